#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/Box.h"
#include "core/scene/element/Element.h"
#include "core/scene/element/StructElm.h"
#include "model/rooms/RoomDef.h"

class CAttach;
class CContainer;
class CPC;
class CParts;
class CPolygon;
class CRC;
class CRoom;
class CSlp;

// The floor (kind 1) or ceiling (kind 0) plate of a room: its surfaces, an
// optional cross-section of its own and its moulding.
class CRomPlt : public CElement {
 public:
  static constexpr uint8_t kCeiling = 0;
  static constexpr uint8_t kFloor = 1;

  CRomPlt(CRoom* room, uint8_t kind);
  ~CRomPlt() override;

  // The plate's own section, else (unless ownOnly) the document's common one.
  CSlp* GetSlope(int ownOnly) const;
  bool IsFloor() const { return m_subKind == kFloor; }

  std::vector<CContainer*> m_surfaces;  // floor or ceiling surfaces, owned
  CRoom* m_pRoom;
  std::unique_ptr<CSlp> m_pSlp;         // null: the common section
  std::unique_ptr<CPolygon> m_pMolding; // skirting or cornice
};

// A room (部屋), formed where wall and column faces close into a loop; the
// outer room (外壁) is the space around the building.
class CRoom : public CStructElm {
 public:
  // A room of the current document: it joins its room list, takes its room
  // defaults and the next room number.
  CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;
  // Takes the room off its document's list.
  ~CRoom() override;

  bool IsOuter() const { return m_outer != 0; }
  // Area of the first outline loop, mm²; 0 while the room has no loops.
  double GetArea() const;
  // The box of its plates' outlines; empty while none is built.
  CBox3D GetBox() const;
  // Runs the room's update with the code; 1 when the room changed.
  int Update(int code);
  // The display update of every face and surface with the flag.
  void UpdateAll(int flag);
  // Appends its live panels, plates and surfaces.
  void GetPanelAry(std::vector<CContainer*>& panels, int flag) const;
  void CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const;
  void ClearHighlight();
  void Draw(CRC* rc);
  int HitTest(CPC* pc);

  CRoomDef m_def;
  uint8_t m_outer = 0;
  uint8_t m_dirty = 0;
  CRomPlt m_floor;
  CRomPlt m_ceiling;
};
