/*
 * Compares, limits and serialises the four attribute bytes; Read takes the opening tag and the -1,
 * then leaves the rest to ReadFields, which fills a copy and assigns it once the closing tag is
 * in.
 */
#include "core/scene/mesh/PgnAttr.h"

#include <algorithm>

#include "core/geometry/ArcVersion.h"
#include "platform/io/Archive.h"

int CPgnAttr::IsEqual(const CPgnAttr& other) const {
  return flags == other.flags && second == other.second && level == other.level && fourth == other.fourth ? 1 : 0;
}

// A level of 9 is stored as 5, and -7 as -5.
void CPgnAttr::SetLevel(int newLevel) { level = static_cast<int8_t>(std::clamp(newLevel, kMinLevel, kMaxLevel)); }

void CPgnAttr::Write(CArchive& ar, const CPgnAttr& attr) {
  ar << kRecordTag << kArcRecordEnd << attr.flags << attr.second << attr.level;
  if (HasDocumentLevel(ar)) ar << attr.fourth;
  ar << kRecordTag;
}

void CPgnAttr::Read(CArchive& ar, CPgnAttr& attr) {
  uint8_t tag = 0;
  int32_t end = 0;
  ar >> tag >> end;
  ReadFields(ar, attr);
}

void CPgnAttr::ReadFields(CArchive& ar, CPgnAttr& attr) {
  CPgnAttr read = attr;  // an unstored fourth byte keeps its value
  uint8_t tag = 0;
  ar >> read.flags >> read.second >> read.level;
  if (HasDocumentLevel(ar)) ar >> read.fourth;
  ar >> tag;
  attr = read;
}
