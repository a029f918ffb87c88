#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/element/TreeElm.h"

class CArchive;
class CAttach;
class CAttachElm;
class CAttachHolder;
class CDspObj;
class CLine2D;
class CLoop3D;
class CPolygon;
class CRC;

// A placement as an undo record keeps it, which reads null once the
// placement is freed: the holder that carries a placement frees it when
// that holder goes, and what carries a placement can change after the
// record was made (a column's face handing a beam to the face that now
// holds its place), so a record may outlive it.
class CAttachRef {
 public:
  CAttachRef() = default;
  explicit CAttachRef(CAttach* attach);
  CAttach* Get() const { return m_cell != nullptr ? *m_cell : nullptr; }

 private:
  std::shared_ptr<CAttach*> m_cell;
};

// The placement of one attachable element (part, lamp, beam, opening) on the
// element that carries it: its placement matrix, position, angle and scale,
// and its links to every panel that it touches.
class CAttach : public CTreeElm {
 public:
  // First and last byte of the record.
  static constexpr uint8_t kRecordMarker = 3;

  CAttach();
  // Links are tied into the lists of their targets: attachments are made,
  // not copied.
  CAttach(const CAttach&) = delete;
  CAttach& operator=(const CAttach&) = delete;
  // Takes the attachment off its carrier's and its targets' lists and
  // deletes the links.
  ~CAttach() override;

  // Makes this the attachment of the element on the carrier: element, kind,
  // name and carrier. The caller places it and sets up its links.
  void SetElement(CAttachElm* elm, CTreeElm* carrier);
  CTreeElm* GetCarrier() const { return m_pCarrier; }
  // Also finds the carrier's attachment list and display part.
  void SetCarrier(CTreeElm* carrier);
  CAttachHolder* GetCarrierHolder() const { return m_pCarrierHolder; }

  // Draws the attached element under the placement, or the outline while the
  // context highlights or while a tool moves the attachment.
  virtual void Draw(CRC* rc);
  // 1 when every link still holds: a required target must be alive, and a
  // live target must accept the attachment.
  virtual int CheckLinks();

  // Places the element on a surface of the normal at the position: with at
  // least two direction points, their first segment is the X direction.
  int Place(const CVector3D& normal, const CVector3D& position, const std::vector<CVector3D>* directions = nullptr);
  // The placement from the surface frame and the position, which becomes
  // the placement point: a beam takes the surface frame, a lamp turns by the
  // angle in it, a part, opening or processing shape also sits on it by its
  // attachment frame at its scale. 0 and nothing changed for an element that
  // has no attachment frame (a part without a footprint) or is of another
  // type.
  int SetMatrix(const CVector3D& normal, const CVector3D& position);
  // The placement SetMatrix would give, without taking it; false where
  // SetMatrix would refuse.
  bool MatrixAt(const CVector3D& normal, const CVector3D& position, CMatrix3D& placement) const;
  // The same with the surface's X direction given (of any length); every
  // element but a beam is placed by its attachment frame.
  int SetMatrixZX(const CVector3D& normal, const CVector3D& xDirection, const CVector3D& position);
  // Rescales a part set on its surface about its attachment frame; 0 for
  // anything else, the placement unchanged.
  int SetScale(double scale);
  const CVector3D& GetPosition() const { return m_position; }
  // Sets the position and the placement's translation.
  void SetPosition(const CVector3D& position);

  // The element's outline placed by the placement, then by `extra` when
  // given; 0 when the element has none.
  int GetOutline(CLoop3D& outline, const CMatrix3D* extra = nullptr) const;

  // Makes the panels that the attachment cuts rebuild their meshes.
  void UpdatePanels(int force);
  // Appends the carrier and the cut panels that are not listed yet; 1 when
  // the list is not empty. An attachment that cuts nothing adds nothing.
  int GetRelatedElms(std::vector<CTreeElm*>& elements) const;

  // The first link to the target, or null.
  CAtcLink* GetLink(const CTreeElm* target) const;
  CPolygon* GetPanelMesh(const CTreeElm* panel) const;
  CLoop3D* GetLinkLoop(const CTreeElm* panel) const;
  // The outline of the opening to cut into the panel, or null.
  CLoop3D* GetHoleLoop(const CTreeElm* panel) const;

  // The attachment, its carrier and its element are all alive;
  // CElement::IsAlive tells the attachment's own byte.
  bool IsAlive() const;
  bool IsNotBeam() const;

  // Draws the meshes of the links to the panel, with the panel's texture
  // and material, when the context fills polygons.
  void DrawLinkMesh(CRC* rc, const CTreeElm* panel) const;
  // The point to measure from towards the line, in the plan of `matrix`:
  // the outline point nearest the line, or the middle of an outline edge
  // parallel to it; the position itself with `flag` or without a link to
  // the carrier.
  CVector2D GetMeasurePoint(const CLine2D& line, const CMatrix3D* matrix, int flag) const;

  // Deletes the links, taking the attachment off their targets' lists but
  // for its carrier's, where it keeps its place.
  void ClearLinks();
  void DeleteLinkMeshes();
  CAtcLink* AddLink(std::unique_ptr<CAtcLink> link);
  const std::vector<std::unique_ptr<CAtcLink>>& GetLinks() const { return m_links; }

  // Forgets the carrier and the link targets whose list is `holder`: that
  // list is going away.
  void ForgetHolder(const CAttachHolder* holder);

  int8_t m_kind = 0;      // 1 cuts nothing and never lists target panels
  uint8_t m_outline = 0;  // 1 draws the outline on top, even when not alive
  uint8_t m_pending = 0;  // set by tools while a placement is pending, which picks pass by; not stored
  CAttachElm* m_pElm = nullptr;
  CMatrix3D m_placement;   // from the element's own frame to the world
  CMatrix3D m_workMatrix;  // kept by tools; not stored
  CVector2D m_offset;      // on the carrying surface
  CVector3D m_position;    // the placement point
  double m_angle = 0.0;    // radians, about the surface normal
  double m_depth = 0.0;    // read by the element's set-up
  double m_scale = 1.0;    // uniform scale of a placed part

 private:
  // The element's attachment frame for a scale; a lamp sits on its own
  // origin. False when the element has none.
  bool GetAttachFrame(double scale, CMatrix3D& frame) const;
  // Placement of a part, opening or lamp from the surface frame.
  bool FramedMatrix(const CMatrix3D& surface, CMatrix3D& placement) const;

  void DrawHighlighted(CRC* rc);
  void DrawElement(CRC* rc);
  void DrawOutlineOnTop(CRC* rc);
  void DrawFirstLinkFrame(CRC* rc) const;

  CTreeElm* m_pCarrier = nullptr;
  CAttachHolder* m_pCarrierHolder = nullptr;
  CDspObj* m_pCarrierDspObj = nullptr;
  std::vector<std::unique_ptr<CAtcLink>> m_links;
  // What its references read; made by the first one, emptied when it is freed.
  std::shared_ptr<CAttach*> m_refCell;

  friend class CAttachRef;
};

// The record of an attachment: marker, name, tree state, kind, outline flag,
// placement, offset, position, angle and depth. The element, the carrier and
// the links are not in it; reading sets the scale from the placement.
CArchive& operator<<(CArchive& ar, const CAttach& attach);
// Reads the whole record before changing the attachment.
CArchive& operator>>(CArchive& ar, CAttach& attach);
