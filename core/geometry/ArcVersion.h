#pragma once

#include <cstdint>

class CArchive;

// The writer's application version, written into every record.
inline constexpr uint8_t kArcAppMajor = 1;
inline constexpr uint8_t kArcAppMinor = 1;
// Level of model documents and part records; every other record has level 0.
inline constexpr uint8_t kArcDocumentLevel = 1;
// The int32 that follows every version record (and every version byte).
inline constexpr int32_t kArcRecordEnd = -1;

// Record kinds and the format versions the system writes.
inline constexpr uint8_t kArcKindModelDocument = 2;
inline constexpr uint8_t kArcVersionModelDocument = 5;
inline constexpr uint8_t kArcVersionStage = 4;
inline constexpr uint8_t kArcKindCoreBlock = 5;
inline constexpr uint8_t kArcVersionCoreBlock = 2;
inline constexpr uint8_t kArcKindPart = 5;
inline constexpr uint8_t kArcVersionPart = 4;
inline constexpr uint8_t kArcKindMaterial = 6;
inline constexpr uint8_t kArcVersionMaterial = 3;
inline constexpr uint8_t kArcKindTexture = 7;
inline constexpr uint8_t kArcVersionTexture = 3;
inline constexpr uint8_t kArcKindLamp = 8;
inline constexpr uint8_t kArcVersionLamp = 3;

// The 16-byte version record that opens documents and the larger records
// (core block, parts, materials, textures, lamps). Readers compare its format
// version with the version that introduced each field.
class CArcVersion {
 public:
  // Results of CompareVersion and CompareLevel: the stored value is ...
  enum Comparison { kLower = 1, kEqual = 2, kHigher = 3 };

  CArcVersion() = default;

  void SetAppVersion(uint8_t major, uint8_t minor) {
    appMajor = major;
    appMinor = minor;
  }
  void SetLevel(uint8_t n) { level = n; }
  void SetFileVersion(uint8_t kind, uint8_t version) {
    fileKind = kind;
    fileVersion = version;
  }

  // 1 when the stored format version is below v, 2 when equal, 3 when above.
  int CompareVersion(int v) const { return Compare(fileVersion, v); }
  // The same on the level.
  int CompareLevel(int v) const { return Compare(level, v); }
  // True when the record holds the fields introduced in format version v.
  bool HasVersion(int v) const { return CompareVersion(v) != kLower; }

  uint8_t appMajor = kArcAppMajor;
  uint8_t appMinor = 0;
  uint8_t reserved2 = 0;
  uint8_t level = 0;
  uint8_t fileKind = 0;
  uint8_t fileVersion = 0;
  uint8_t reserved6 = 0;
  uint8_t reserved7 = 0;
  int32_t reserved8 = 0;
  int32_t reserved12 = 0;

 private:
  static int Compare(int stored, int v) { return stored < v ? kLower : stored == v ? kEqual : kHigher; }
};

static_assert(sizeof(CArcVersion) == 16);

// The record a writer puts before its fields: application version 1.1, the
// kind, its format version and the level.
CArcVersion MakeArcVersion(uint8_t kind, uint8_t version, uint8_t level = 0);

// The eight bytes one at a time, then the two int32.
CArchive& operator<<(CArchive& ar, const CArcVersion& record);
CArchive& operator>>(CArchive& ar, CArcVersion& record);

// Writes the record and the int32 -1 that follows it.
void StoreArcVersion(CArchive& ar, const CArcVersion& record);
// Reads a record and skips the int32 that follows it.
CArcVersion LoadArcVersion(CArchive& ar);

// Reads past the byte that closes a record or a block of it: readers do not
// check its value.
void SkipRecordClose(CArchive& ar);

// True when the archive's document record is set and has level 1 or more:
// nested records then write and read their level-dependent fields.
bool HasDocumentLevel(const CArchive& ar);

// Installs a record as the archive's document record for the time of a write
// or read, and puts the previous one back afterwards, also when it throws.
// This slot is the one route to the record: documents keep no pointer of their own.
class ScopedDocumentRecord {
 public:
  ScopedDocumentRecord(CArchive& ar, CArcVersion* record);
  ~ScopedDocumentRecord();

  ScopedDocumentRecord(const ScopedDocumentRecord&) = delete;
  ScopedDocumentRecord& operator=(const ScopedDocumentRecord&) = delete;

 private:
  CArchive& m_archive;
  CArcVersion* m_previous;
};
