#pragma once

#include <cstdint>

#include "core/geometry/primitives/Line.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/PanelHolder.h"

class CRoom;
class CSlp;

// A panel standing on a segment of the plan: a side panel of a wall or
// column, or the face across a free wall end. Its outline holds the floor
// points along the segment first, then the ceiling points back to its start;
// the segment has the element's body on its left.
//
// Room formation reads: the segment's ends, the forward and visited bytes,
// the update state, the owning room, and the owner element (GetOwner).
class CLinPnl : public CPanelBase {
 public:
  // GetOwner's kinds: the wall, or the column, that holds the panel.
  static constexpr int kOwnerWall = 1;
  static constexpr int kOwnerColumn = 2;
  // The name of wall and column side panels and wall end faces.
  static constexpr char kSidePanelName[] = "壁面";

  CLinPnl();
  ~CLinPnl() override = default;

  // The outline from the floor and ceiling sections of the panel's room, or
  // of the document's common sections without a room: the floor profile
  // along the segment, then the ceiling profile backwards. 0 (outline kept)
  // when either profile has fewer than two points.
  int BuildOutline();
  // The same from the given sections; the outline is replaced only when it
  // changed, so that an unchanged panel keeps its mesh.
  int BuildOutline(const CSlp* floor, const CSlp* ceiling);

  // Attaches the element at the point of the segment (within 0.001 of its
  // line, at most half its length from the midpoint); null when refused.
  CAttach* AttachAt(CAttachElm* elm, const CVector3D& point, int flag) override;
  // Moves the live attachments with the segment: the same distance from its
  // midpoint, the same height; on a segment that stayed on its line they
  // keep their places where it keeps them. 0 for a dead panel.
  int UpdateAttachPositions() override;
  // Moves an attachment it carries up by the rise (down when negative), as
  // the floor under it moved, and sets it up again there: it stays alive
  // only where its links hold.
  void LiftAttachment(CAttach* attach, double rise);
  // (signed distance from the segment's midpoint towards its end, height)
  // of a point on the segment's line; (0, 0) off the line.
  CVector2D GetAttachPos(const CVector3D& point) const;
  // Whether a designer gave the face its finish: a pattern, an own work
  // plane, a mesh setting or a material other than the home's defaults for
  // walls, columns and their cut ends.
  bool WearsDesignedFinish() const;
  CVector2D ToPanel2D(const CVector3D& point) const override { return GetAttachPos(point); }
  // 1 when the panel carries an attachment and faces the outer room.
  int HasDaylightOpenings() const;
  // Marks its room's mouldings for rebuilding after the mesh changed.
  void OnMeshBuilt() override;
  // The wall default that a room taking the face gives it: a room inside
  // the home turns the outer-wall default into the inner-wall one, and the
  // face remembers that it had the outer one, which it takes back when undo
  // or redo returns it to the outer room. Other finishes stay.
  void TakeRoomDefault(bool outerRoom, CMaterial* outer, CMaterial* inner);

  const CVector2D& GetStart() const { return m_segment.start; }
  const CVector2D& GetEnd() const { return m_segment.end; }

  uint8_t m_forward = 1;          // the traced loop meets the panel at its start
  uint8_t m_visited = 0;          // set while loops are traced
  CLine2D m_segment;              // plan, millimetres
  CHolderPtr<CRoom> m_pRoom;      // the room whose loop holds the panel; not owned
  uint8_t m_hadOuterDefault = 0;  // an inner room turned its outer-wall default into the inner one

 protected:
  CPln* GetSharedPlane() override;
  void RefitPlane() override;
  // Whether a segment still on its line only grew or shrank (another wall
  // moved at its end), so that what it carries keeps its place.
  virtual bool KeepsPlacesOnItsLine() const { return true; }
};
