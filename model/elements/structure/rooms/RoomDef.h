#pragma once

#include <cstdint>

class CArchive;
class CElement;

// The settings of a room: heights and switches of its skirting and cornice.
// The document keeps one as its defaults and every room embeds a copy.
class CRoomDef {
 public:
  static constexpr int32_t kKindRoom = 1;
  static constexpr int32_t kKindOuter = 2;

  CRoomDef() = default;
  // Copies everything from the kind on; the owner stays.
  CRoomDef(const CRoomDef& other) { *this = other; }
  CRoomDef& operator=(const CRoomDef& other);
  virtual ~CRoomDef() = default;

  // Kind, reserved lengths, switches and the four moulding lengths, exactly;
  // the changed bytes take no part.
  bool IsEqual(const CRoomDef& other) const;

  // The stored settings, 50 bytes: the reserved lengths, the two switches
  // and the four moulding lengths. The kind and the changed bytes are not stored.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  CElement* m_pOwner = nullptr;  // the room that embeds the record; null in the defaults
  int32_t m_reserved = 0;
  int32_t m_kind = kKindRoom;
  double m_reservedLength1 = 250.0;
  double m_reservedLength2 = 2750.0;
  uint8_t m_skirtingOn = 1;  // 幅木をつける
  uint8_t m_corniceOn = 1;   // 廻り縁をつける
  // Whether the room dialog changed the use of the common floor or ceiling section.
  uint8_t m_floorSlpChanged = 0;
  uint8_t m_ceilingSlpChanged = 0;
  double m_skirtingHeight = 100.0;
  double m_skirtingThickness = 25.0;
  double m_corniceHeight = 50.0;
  double m_corniceThickness = 12.5;
};
