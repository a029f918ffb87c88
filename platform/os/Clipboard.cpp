/*
 * Numbers clipboard formats by name and keeps the clipboard's content behind a replaceable back
 * end. Two function-local statics hold the state for the whole process: the list of names, and the
 * current back end, which starts as an in-process map. A data source moves its blocks there in one
 * step; a data object reads from its attached source or, without one, from the back end current at
 * that moment.
 */
#include "platform/os/Clipboard.h"

#include <vector>

namespace orv {
namespace {

// Registered formats start at 0xC000, above every predefined format.
constexpr CLIPFORMAT kFirstRegisteredFormat = 0xC000;

class InProcessClipboard : public ClipboardBackend {
 public:
  void SetData(ClipboardData data) override { m_data = std::move(data); }
  HGLOBAL GetData(CLIPFORMAT format) const override {
    auto it = m_data.find(format);
    return it == m_data.end() ? nullptr : it->second;
  }
  void Clear() override { m_data.clear(); }

 private:
  ClipboardData m_data;
};

// A name's index is its number less 0xC000, so the list may only grow: the third name stays
// 0xC002.
std::vector<std::string>& FormatNames() {
  static std::vector<std::string> names;
  return names;
}

std::unique_ptr<ClipboardBackend>& Backend() {
  static std::unique_ptr<ClipboardBackend> backend = std::make_unique<InProcessClipboard>();
  return backend;
}

}  // namespace

CLIPFORMAT RegisterClipboardFormat(const std::string& name) {
  if (const CLIPFORMAT known = FindClipboardFormat(name)) return known;
  std::vector<std::string>& names = FormatNames();
  names.push_back(name);
  return kFirstRegisteredFormat + static_cast<CLIPFORMAT>(names.size() - 1);
}

std::string GetClipboardFormatName(CLIPFORMAT format) {
  const std::vector<std::string>& names = FormatNames();
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size()) return {};
  return names[format - kFirstRegisteredFormat];
}

CLIPFORMAT FindClipboardFormat(const std::string& name) {
  const std::vector<std::string>& names = FormatNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return kFirstRegisteredFormat + static_cast<CLIPFORMAT>(i);
  }
  return 0;
}

std::unique_ptr<ClipboardBackend> SetClipboardBackend(std::unique_ptr<ClipboardBackend> backend) {
  // Nothing is copied from the previous back end to the new one; the caller now owns it and its
  // content.
  std::unique_ptr<ClipboardBackend> previous = std::move(Backend());
  Backend() = backend ? std::move(backend) : std::make_unique<InProcessClipboard>();
  return previous;
}

ClipboardBackend& Clipboard() { return *Backend(); }

}  // namespace orv

void COleDataSource::SetClipboard() {
  orv::Clipboard().SetData(std::move(m_data));
  // A moved-from map is valid but not surely empty, so it is cleared.
  m_data.clear();
}

HGLOBAL COleDataSource::GetData(CLIPFORMAT format) const {
  auto it = m_data.find(format);
  return it == m_data.end() ? nullptr : it->second;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
  return m_source ? m_source->GetData(format) : orv::Clipboard().GetData(format);
}
