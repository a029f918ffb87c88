#pragma once

#include <array>
#include <cstdint>

class CArchive;
class CElement;

// The settings of a column: four corner marks and the distances from the
// centre to its sides A (-y), B (+x), C (+y) and D (-x). The document keeps
// one as its defaults and every column one copy.
class CColumnDef {
 public:
  static constexpr double kDefaultSide = 400.0;

  CColumnDef() = default;
  // Copies the marks and distances; the owner stays.
  CColumnDef(const CColumnDef& other) : m_marks(other.m_marks), m_sides(other.m_sides) {}
  CColumnDef& operator=(const CColumnDef& other) {
    m_marks = other.m_marks;
    m_sides = other.m_sides;
    return *this;
  }
  virtual ~CColumnDef() = default;

  // The record: for the sides A to D in turn, the corner mark of that
  // position and the distance. Reading replaces marks and distances only
  // when the whole record was read.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  // Marks byte by byte and distances exactly.
  bool IsEqual(const CColumnDef& other) const { return m_marks == other.m_marks && m_sides == other.m_sides; }

  CElement* m_pOwner = nullptr;      // the column that holds the record; null in the defaults
  std::array<uint8_t, 4> m_marks{};  // corners A/D, A/B, B/C, C/D
  std::array<double, 4> m_sides{kDefaultSide, kDefaultSide, kDefaultSide, kDefaultSide};  // A, B, C, D, mm
};
