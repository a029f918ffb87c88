/*
 * Stores and loads a tree entry through an archive, where reading has to follow the writing order:
 * name, display state, flag.
 */
#include "core/scene/element/TreeInfo.h"

#include "platform/io/Archive.h"

void CTreeInfo::WriteState(CArchive& ar) const { ar << m_display << m_flag; }

void CTreeInfo::ReadState(CArchive& ar) {
  // Both bytes go into locals first, so an exception from a record that ends early leaves the old
  // state and flag in place.
  uint8_t display = 0;
  uint8_t flag = 0;
  ar >> display >> flag;
  m_display = display;
  m_flag = flag;
}

CArchive& operator<<(CArchive& ar, const CTreeInfo& info) {
  ar << info.GetName();
  info.WriteState(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, CTreeInfo& info) {
  std::string name;
  ar >> name;
  info.SetName(std::move(name));
  info.ReadState(ar);
  return ar;
}
