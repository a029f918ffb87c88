#pragma once

#include <array>
#include <cstdint>

class CArchive;
class CElement;

// The settings of a wall: the document keeps one as its defaults and every
// wall embeds a copy. Only the thickness is compared and stored.
class CWallDef {
 public:
  static constexpr double kDefaultThickness = 150.0;
  static constexpr double kDefaultReserved = 100.0;

  CWallDef() = default;
  // Copies every field, the owner included; an embedding wall sets its own.
  CWallDef(const CWallDef&) = default;
  CWallDef& operator=(const CWallDef&) = default;
  virtual ~CWallDef() = default;

  // The record stores the thickness alone; reading keeps the other fields.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  // Equal thickness, compared exactly.
  bool IsEqual(const CWallDef& other) const { return m_thickness == other.m_thickness; }

  CElement* m_pOwner = nullptr;  // the wall that embeds the record; null in the defaults
  int32_t m_reserved0 = 0;
  int32_t m_reserved1 = 1;
  double m_thickness = kDefaultThickness;  // mm
  double m_reservedLength = kDefaultReserved;
  std::array<uint8_t, 4> m_reservedBytes{1, 0, 0, 0};
};
