#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Vector.h"
#include "model/elements/faces/panels/CarriedElm.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/structure/beams/BeamDef.h"

class CArchive;
class CAttach;
class CContainer;
class CModelContext;
class CParts;
class CPln;
class CRomPnl;

// A beam (梁) placed on a wall-surface panel: horizontal along the wall
// (kind 1) or perpendicular to it across the room (kind 2). Its placement on
// the carrier cuts its footprint out of the carrier and, through further
// links, out of the neighbouring faces, the ceiling and the floor; its
// visible surfaces are up to four embedded beam faces.
class CBeam : public CCarriedElm, public CPanelHolder {
 public:
  static constexpr int32_t kHorizontal = 1;
  static constexpr int32_t kPerpendicular = 2;
  // Faces: 0 top, 1 bottom, 2 front (horizontal) or A side, 3 B side
  // (perpendicular only).
  static constexpr int kFaceCount = 4;
  static constexpr int kFaceTop = 0;
  static constexpr int kFaceBottom = 1;
  static constexpr int kFaceFront = 2;
  static constexpr int kFaceSideB = 3;

  // An empty beam for the reader: no document, kind 0, four dead faces.
  CBeam();
  // One for the reader of a panel record, which makes it through
  // CCarriedElm::MakeBeam.
  static std::unique_ptr<CCarriedElm> MakeForReader();
  // A beam of the current document's defaults on the carrier: it joins the
  // document's beam list. The world point is clamped into the carrier in
  // place (the caller attaches the beam there) and kept as the position.
  CBeam(CContainer* carrier, CVector3D& point, int horizontal);
  CBeam(const CBeam&) = delete;
  CBeam& operator=(const CBeam&) = delete;
  // Takes the beam off its document's list; the faces go with it.
  ~CBeam() override;

  // The panel is going: the beams of the list that it carries lose their
  // carrier, and their placement where the panel holds it. Found through the
  // list, never through the panel's placements: a panel an undo record frees
  // may carry a placement whose element a newer record freed first.
  static void LeaveCarrier(const std::vector<CBeam*>& beams, const CContainer* panel);

  // Attachable element.
  void SetAttach(CAttach* attach) override { m_pAttach = attach; }
  int GetAttachKind() override { return kAttachKindBeam; }
  // Builds the footprint, the ends, the faces and the links of the placement
  // from the settings; fresh rebuilds every link, otherwise the links are
  // taken again in order. 1.
  int SetupAttach(CAttach* attach, int fresh) override;
  // Shown or hidden with its carrier, and its live faces with it (but for
  // the excepted one): they draw and are picked by their own display state.
  void SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed) override;

  // Takes W, H, A and B; the carrier's re-placing rebuilds the geometry.
  void SetShape(const CBeamDef& def);
  // The world point brought into the carrier, as construction clamps it.
  CVector3D ClampToCarrier(const CVector3D& point) const;
  // The placement point in the carrier's work-plane coordinates; 0 without a
  // placement or plane.
  int GetPlanePosition(CVector2D& point) const;
  // Takes the next beam number of the document and the name "梁-n".
  void SetDefName();
  // A beam whose face a new join cut in two goes onto the part of the face
  // that holds its place, standing as it stood; one on the side of a column
  // being turned that a wall now meets goes onto the nearest face of that
  // side. False when none takes it.
  bool MoveToFaceAtItsPlace();
  // A beam read from a file counts towards the document's beam numbers, so
  // that no new beam takes the name of one the file holds.
  void CountReadName(CModelContext& doc) const;

  // Display: the four faces, or in highlight modes the footprint and the
  // placement's outline.
  void Draw(CRC* rc) override;
  // The footprint under the pointer names the beam; faces are picked apart.
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override;
  // Rebuilds the faces' meshes and the box from them.
  void Update(int force) override;

  // The first face hit (with the document's pick filter bit for beam faces).
  CContainer* HitTestFaces(CPC* pc);
  // The first attachment carried by a face that the pointer hits.
  CAttach* HitTestAttachments(CPC* pc);
  // The measure marks of the faces' own planes go.
  void ClearPlaneMarks();
  void ClearHighlight() { ClearPlaneMarks(); }
  // Appends the live attachments on live faces whose element is `part`.
  void CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const;
  // Appends the live faces in order.
  void GetFaces(std::vector<CContainer*>& faces) const;
  // The box of its live faces; empty while none is built.
  CBox3D GetFaceBox() const;
  CRomPnl* GetFace(int i) const { return m_faces[static_cast<size_t>(i)].get(); }
  // Gives the face a new outline and makes it alive; an empty outline
  // leaves it without one and dead.
  void SetFaceOutline(int i, std::vector<CVector3D> points);

  // The beam record that follows its placement in the carrier's record:
  // name and display byte, settings, kind, position, the faces' alive bytes
  // and the four face records. Reading fills a beam of the reader and joins
  // the document's beam list; a damaged record throws CArchiveException.
  void Write(CArchive& ar, const CModelContext& doc) const override;
  void Read(CArchive& ar, CModelContext& doc) override;
  // A beam across from its panel: the farther of its two sides.
  double GetReachAlongPanel() const override;

  // The holder of its faces.
  CTreeElm* GetHolderElement() override { return this; }

  CBeamDef m_def;
  int32_t m_kind = 0;  // 0 until placed or read
  CVector2D m_pos;     // footprint centre on the carrier's work plane

 private:
  // Clamps a point of the carrier's work plane into the carrier's box.
  void Clamp(CVector2D& point) const;
  // The carrier's work plane, or null.
  CPln* GetCarrierPlane() const;
  // Left, right, up and down extents of the footprint about its centre.
  void GetExtents(double& left, double& right, double& up, double& down) const;

  std::array<std::unique_ptr<CRomPnl>, kFaceCount> m_faces;
};
