#pragma once

#include <cstdint>

class CArchive;
class CParts;

// Format versions of the part record that introduced its later fields.
inline constexpr uint8_t kPartsVersionDisplayState = 1;  // display state, tree flag and view
inline constexpr uint8_t kPartsVersionTimeStamp = 2;
inline constexpr uint8_t kPartsVersionMarker = 3;
inline constexpr uint8_t kPartsVersionProjections = 4;

// Writes the part as one self-contained record: its fields, then every
// material, texture, projection, group, shape, child part, lamp and
// attachment, links between them as indices. With the pack flag set the
// record holds only the items in use (see PackPartsUsed); the part is whole
// again and the flag clear afterwards. Child parts inherit the flag.
CArchive& WritePartsRecord(CArchive& ar, CParts& part);

// Reads a record into a part as constructed, skipping the fields newer than
// the record's format version. A damaged record (a count the rest cannot
// hold, an index that names nothing, nesting too deep) throws
// CArchiveException; the part is then partly filled but owns all it holds.
CArchive& ReadPartsRecord(CArchive& ar, CParts& part);
