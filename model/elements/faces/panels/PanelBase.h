#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Container.h"
#include "core/scene/mesh/PgnAttr.h"

class CArchive;
class CModelContext;
class CPln;

// What the model's panels share on top of the scene library's panel
// interface: the update state that the network update and room formation
// read, an optional work plane of their own, the outline, the number of floor
// points at its start, and the attribute record of the surface settings. The
// mesh is the outline cut around the openings of the attachments.
class CPanelBase : public CContainer {
 public:
  // Update states. Side panels get them from their plate's SetSegments; room
  // checks ignore states from kStateIgnored up.
  static constexpr uint8_t kStateCleared = 0;
  static constexpr uint8_t kStateUnchanged = 1;
  static constexpr uint8_t kStateNew = 2;
  static constexpr uint8_t kStateRemoved = 3;
  static constexpr uint8_t kStateMoved = 5;  // both ends moved
  static constexpr uint8_t kStateStartMoved = 6;
  static constexpr uint8_t kStateEndMoved = 7;
  static constexpr uint8_t kStateMatched = 8;  // unchanged on an edited element
  static constexpr uint8_t kStateIgnored = 9;

  // The width of a panel's outline where views draw outlines.
  static constexpr float kOutlineLineWidth = 2.0f;

  CPanelBase();
  CPanelBase(const CPanelBase&) = delete;
  CPanelBase& operator=(const CPanelBase&) = delete;
  // Deletes the own work plane, the outline and (through the holder) the
  // attachments it lists; a beam it carries forgets its placement.
  ~CPanelBase() override;

  CLoop3D* GetLoop() override { return m_pOutline.get(); }
  CLoop3D* GetOutline() override { return m_pOutline.get(); }
  // The own plane; without ownOnly the document's shared plane of the
  // panel's kind, fitted to it, when it has none.
  CPln* GetPlane(int ownOnly) override;
  // Takes the plane as its own (deleting a previous one); null forgets the
  // plane without deleting it, as a plane does when it is destroyed.
  void SetOwnPlane(CPln* plane) override;

  // Rebuilds the mesh when the panel is dirty or force is set; otherwise
  // only refreshes the mesh colour of the update state.
  void Update(int force) override;
  void Draw(CRC* rc) override;
  // The panel itself when the pick hits its outline (not inside a hole);
  // the pick context then names the panel. Dead and hidden panels are not hit.
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override;
  using CContainer::HitTest;

  // Takes the element's attachment off the panel (deleting it) and rebuilds
  // the mesh without its opening; 1 when the element was attached here.
  int Detach(CAttachElm* elm) override;
  // Non-zero when the outline, seen in its own plane, holds the link's loop.
  int ContainsPoint(CAttach* attach, CAtcLink* link) override;

  // Sets the outline (replacing the old one), its normal and the number of
  // floor points at its start, and marks the panel dirty.
  void ReplaceOutline(std::unique_ptr<CLoop3D> outline, int floorCount);
  // The points of the outline after the floor points: the ceiling points,
  // in reverse order along the panel.
  int GetCeilingCount() const;
  // The panel record: name and display byte, the indices of the material
  // and texture in the document's lists, the attribute record, the own work
  // plane, and the attachments the panel carries with the index of each
  // one's part in the document's part list.
  void WriteRecord(CArchive& ar, const CModelContext& doc) const;
  // Reads the record into this panel (a placeholder of the reader). A stored
  // index outside its list, an unknown plane type or a beam on a panel that
  // is no wall surface is a damaged record: CArchiveException, and the panel
  // stays as it was. A beam read here joins the document's beam list.
  void ReadRecord(CArchive& ar, CModelContext& doc);
  // Takes over what a placeholder read: name, display byte, material,
  // texture, attribute record, own plane and the attachments, which are set
  // up again on this panel.
  void TakeStored(CPanelBase& placeholder);
  // Takes the finish of a panel it replaces, which stays as it is for an
  // undo that brings it back: name, display byte, material, texture,
  // attribute record and a copy of its own work plane (a plane of its own
  // kept as it is). What the old panel carries is handed over apart
  // (HandOverAttachments).
  void CopyFinish(const CPanelBase& from);
  // Whether the two wear the same material, pattern and mesh setting, and
  // both or neither an own work plane.
  bool WearsSameFinish(const CPanelBase& other) const;
  // After a rebuild moved the outline: the own plane's outline lines follow
  // it, and every attachment the panel carries is set up on it again (it
  // stays alive only where its links hold).
  // Returns how many of them, their elements alive, it holds no longer.
  int RebindAttachments();
  // Attaches the element of another panel's attachment at that attachment's
  // position (or at the point given), with its name, display state, outline
  // flag, angle and scale; null, or an attachment that is not alive, when
  // refused.
  CAttach* TakeOverAttachment(const CAttach& old);
  CAttach* TakeOverAttachment(const CAttach& old, const CVector3D& point);
  // Takes over the carrying of another panel's attachment, the very
  // placement, as it stands: the caller has put it where this panel holds
  // it, and placing the panel's attachments again sets it up here.
  void MoveAttachmentHere(CAttach& attach);
  // Hands the attachments it carries over to the panels among the elements
  // that now cover their places (HandOverAttachments). Returns 1.
  int BuildPlateCuts(const std::vector<CTreeElm*>& elements) override;
  // The same hand-over; returns how many of the attachments no panel took,
  // which `refused` takes when given.
  int HandOverPlacements(const std::vector<CTreeElm*>& elements, std::vector<CAttach*>* refused = nullptr);

  // A live panel with a tree item takes the display state and passes it on
  // to the attachments it carries.
  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;
  // The bounding rectangle of the outline's points taken through the matrix;
  // with inner, between the highest floor point and the lowest ceiling
  // point (the clear height). False without an outline.
  bool GetFrameBox(const CMatrix3D& matrix, bool inner, CBox2D& box) const;
  // The outline edge from the vertex (a point of the outline) to the next,
  // in the panel's work plane; false for another point.
  bool GetEdgeInPlane(const CVector3D* vertex, CLine2D& edge);
  // Draws that edge in the highlight colour when the vertex is one of the
  // outline's points (the point a pick of an edge names).
  void DrawPickedEdge(CRC* rc, const void* vertex) const;
  // The angle (radians, about the outline's normal) that turns a part placed
  // at the point so that its facing vector (from its reference point to the
  // side that meets a wall, in the panel's plane) points away from the
  // nearest outline edge. 0 when no edge lies within the facing vector's
  // length of the point.
  int CalcAttachAngle(const CVector2D& facing, const CVector3D& point, double& angle) const;
  // As CalcAttachAngle; when it turns the part, the point also moves along
  // the nearest edge's normal to where the turned part's back (`back` behind
  // its reference point, opposite its facing vector) stands at that edge,
  // so that a part dropped nearer the wall than its depth does not reach
  // through the wall.
  int CalcAttachPlace(const CVector2D& facing, double back, CVector3D& point, double& angle) const;

  // The mesh colour of an update state.
  static CColor GetStateColor(uint8_t state);
  // The document the panel belongs to, or null.
  virtual CModelContext* GetDoc() const { return m_pDoc; }
  // The texture frame: origin at the lower corner of the outline's bounding
  // rectangle in its own plane, Z along its normal; false without one.
  bool GetTextureFrame(CMatrix3D& frame, double& width, double& height) const;
  // Surfaces add their hole loops after the outline.
  virtual void AddHoleLoops(CLoop3DAry& /*loops*/) const {}

  uint8_t m_state = kStateNew;
  std::unique_ptr<CPln> m_pPlane;       // own work plane, bound to this panel
  std::unique_ptr<CLoop3D> m_pOutline;  // world coordinates; null until built
  int32_t m_floorCount = 0;             // floor points at the outline's start
  CPgnAttr m_attr;
  CModelContext* m_pDoc = nullptr;  // set from the current document at construction

 protected:
  // The shared plane of the document for this kind of panel, or null.
  virtual CPln* GetSharedPlane() { return nullptr; }
  // Sets the attachment's placement at the point on the outline's plane, by
  // its angle and scale.
  virtual void PlaceAttachment(CAttach* attach, const CVector3D& point);
  // Lets the attachment's element set it up on this panel (the panel lists
  // it already); the attachment stays alive only when its links hold, and the
  // element takes it when it does.
  static void SettleAttachment(CAttach* attach);
  // True when the pick falls into one of the panel's own holes.
  virtual bool IsInHole(CPC* /*pc*/) const { return false; }
  // Called after the mesh was rebuilt.
  virtual void OnMeshBuilt() {}
  // Draws the hole loops as well in highlight mode.
  virtual void DrawHoleOutlines(CRC* /*rc*/) const {}
  // Refits the own plane to the new outline.
  virtual void RefitPlane() {}

 private:
  void BuildMesh();
  // CalcAttachAngle and CalcAttachPlace: with `back`, the point is moved.
  int TurnToNearestEdge(const CVector2D& facing, const double* back, CVector3D& point, double& angle) const;
  // The filled panel shows the frame's viewer its back or its edge: GL would
  // cull every face of it.
  bool ShowsViewerItsBack(const CRC* rc);
};
