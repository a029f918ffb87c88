#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/ui/TreeItem.h"

class CArchive;

// Display states of a tree entry. The value is also the index of the item's
// state image in the host's tree view; drawing and picking skip hidden ones.
inline constexpr uint8_t kDisplayShown = 1;
inline constexpr uint8_t kDisplayState2 = 2;
inline constexpr uint8_t kDisplayHidden = 3;

// The entry of an element in the host's element tree: the item handle, the
// display name, the display state and a flag byte whose meaning belongs to
// the element kinds that use it.
class CTreeInfo {
 public:
  CTreeInfo() = default;
  CTreeInfo(const CTreeInfo&) = default;
  // Copies the item handle too: a copy refers to its source's item until the
  // caller changes it.
  CTreeInfo& operator=(const CTreeInfo&) = default;
  virtual ~CTreeInfo() = default;

  virtual void SetShown() { m_display = kDisplayShown; }
  virtual void SetState2() { m_display = kDisplayState2; }
  virtual void SetHidden() { m_display = kDisplayHidden; }
  virtual void SetFlag(char flag) { m_flag = static_cast<uint8_t>(flag); }

  // Set by the host when it inserts the item, cleared when it deletes it.
  HTREEITEM GetItem() const { return m_item; }
  void SetItem(HTREEITEM item) { m_item = item; }

  std::string GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  uint8_t GetDisplay() const { return m_display; }
  void SetDisplay(uint8_t state) { m_display = state; }
  bool IsHidden() const { return m_display == kDisplayHidden; }

  uint8_t GetFlag() const { return m_flag; }

  // The display state and the flag, one byte each, as element records store
  // them; the item handle is never stored.
  void WriteState(CArchive& ar) const;
  void ReadState(CArchive& ar);

 private:
  HTREEITEM m_item = nullptr;
  std::string m_name;
  uint8_t m_display = kDisplayShown;
  uint8_t m_flag = 0;
};

// Archive form of a tree entry: the name, the display state and the flag.
CArchive& operator<<(CArchive& ar, const CTreeInfo& info);
CArchive& operator>>(CArchive& ar, CTreeInfo& info);
