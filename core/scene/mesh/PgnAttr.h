#pragma once

#include <cstdint>

class CArchive;

// The four attribute bytes of a polygon set, also carried by surface panels:
// flags, a byte that is only kept, the mesh fineness of the light calculation
// and a byte that only level-1 documents store.
class CPgnAttr {
 public:
  // Flag bits.
  static constexpr uint8_t kMark = 0x01;          // built by surface processing
  static constexpr uint8_t kAutoTexCoord = 0x01;  // on a part's shape: texture coordinates follow the shape
  static constexpr uint8_t kTwoSided = 0x04;      // lit on both sides when drawn
  static constexpr uint8_t kMeshDivision = 0x10;  // own mesh division for the light calculation
  static constexpr uint8_t kNotPickable = 0x20;
  // Range of the level.
  static constexpr int kMinLevel = -5;
  static constexpr int kMaxLevel = 5;
  static constexpr uint8_t kDefaultFourth = 255;
  // Tag byte that opens and closes the record.
  static constexpr uint8_t kRecordTag = 5;

  CPgnAttr() = default;
  CPgnAttr(const CPgnAttr&) = default;
  CPgnAttr& operator=(const CPgnAttr&) = default;

  void Copy(const CPgnAttr& other) { *this = other; }
  // 1 when all four bytes are equal.
  int IsEqual(const CPgnAttr& other) const;

  void SetMark(int on) { SetFlag(kMark, on); }
  void SetMeshDivision(int on) { SetFlag(kMeshDivision, on); }
  // Keeps the level within kMinLevel .. kMaxLevel.
  void SetLevel(int level);

  bool IsTwoSided() const { return (flags & kTwoSided) != 0; }
  bool IsPickable() const { return (flags & kNotPickable) == 0; }

  // Tag, -1, flags, second byte, level, the fourth byte when the archive's
  // document record has level 1 or more, tag.
  static void Write(CArchive& ar, const CPgnAttr& attr);
  // Reads the same fields under the same condition (the fourth byte keeps its
  // value otherwise); tags and -1 are read and ignored. Nothing changes when it throws.
  static void Read(CArchive& ar, CPgnAttr& attr);
  // The fields after the opening tag and the -1, up to the closing tag, for a
  // reader that has taken those two itself.
  static void ReadFields(CArchive& ar, CPgnAttr& attr);

  uint8_t flags = 0;
  uint8_t second = 0;  // stored, copied and compared only
  int8_t level = 0;
  uint8_t fourth = kDefaultFourth;

 private:
  void SetFlag(uint8_t bit, int on) {
    flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
  }
};

static_assert(sizeof(CPgnAttr) == 4);
