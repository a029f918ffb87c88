#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/os/GlobalMemory.h"

// The system clipboard with named formats. Each name is registered once and
// keeps its number for the life of the process. Without a window system an
// in-process clipboard serves; the views install the desktop's.
using CLIPFORMAT = unsigned;

namespace orv {

// The same name always gives the same number; numbers start above the
// predefined formats, as RegisterClipboardFormat's numbers do on Win32.
CLIPFORMAT RegisterClipboardFormat(const std::string& name);
// The name a number was registered under; empty when none.
std::string GetClipboardFormatName(CLIPFORMAT format);
// The number of a name already registered, without registering it; 0 when
// it is not (names from other programs register nothing).
CLIPFORMAT FindClipboardFormat(const std::string& name);

// What the clipboard holds: one block per format.
using ClipboardData = std::map<CLIPFORMAT, HGLOBAL>;

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  // Replaces the whole content.
  virtual void SetData(ClipboardData data) = 0;
  // The block of a format; null when absent.
  virtual HGLOBAL GetData(CLIPFORMAT format) const = 0;
  virtual void Clear() = 0;
};

// Installs a back end (null restores the in-process one); returns the previous.
std::unique_ptr<ClipboardBackend> SetClipboardBackend(std::unique_ptr<ClipboardBackend> backend);
ClipboardBackend& Clipboard();

}  // namespace orv

// Collects the blocks of one copy and hands them to the clipboard together.
class COleDataSource {
 public:
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL data) { m_data[format] = std::move(data); }
  // Gives the cached blocks to the clipboard; the source is empty afterwards.
  void SetClipboard();
  HGLOBAL GetData(CLIPFORMAT format) const;
  // Every block cached, by format.
  const orv::ClipboardData& GetAllData() const { return m_data; }

 private:
  orv::ClipboardData m_data;
};

// Reads what a paste offers: the clipboard's content, or a data source
// handed over directly (drag and drop).
class COleDataObject {
 public:
  void AttachClipboard() { m_source = nullptr; }
  void Attach(const COleDataSource* source) { m_source = source; }
  bool IsDataAvailable(CLIPFORMAT format) const { return GetGlobalData(format) != nullptr; }
  HGLOBAL GetGlobalData(CLIPFORMAT format) const;

 private:
  const COleDataSource* m_source = nullptr;
};
