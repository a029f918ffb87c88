#include "model/elements/structure/beams/Beam.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/columns/Column.h"

namespace {

constexpr char kBeamName[] = "梁";
constexpr char kBeamNameFormat[] = "梁-%d";
// The document's pick filter bit that lets beam faces be picked.
constexpr int32_t kPickBeamFaces = 4;
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;

// The footprint: the first link of the placement, when it has one.
const CLoop3D* Footprint(const CAttach* attach) {
  if (attach == nullptr || attach->GetLinks().empty()) return nullptr;
  return &attach->GetLinks().front()->m_outline;
}

}  // namespace

CBeam::CBeam() {
  m_category = kCategoryStr;
  m_type = kTypeBem;
  SetAlive(true);
  GetTreeInfo()->SetName(kBeamName);
  m_def.m_pOwner = this;
  for (auto& face : m_faces) face = std::make_unique<CRomPnl>(this);
}

CBeam::CBeam(CContainer* carrier, CVector3D& point, int horizontal) : CBeam() {
  m_pDoc = CurrentModelContext();
  if (m_pDoc != nullptr) {
    m_pDoc->AddElement(this);
    m_def = m_pDoc->GetBeamDefaults();
    CMaterial* material = DefaultMaterialOf(m_pDoc, CModelContext::kMtlBeam);
    for (auto& face : m_faces) face->m_pMaterial = material;
  }
  m_pCarrier = carrier;
  m_kind = horizontal != 0 ? kHorizontal : kPerpendicular;
  point = ClampToCarrier(point);
  if (const CPln* plane = GetCarrierPlane()) m_pos = plane->ToPlane(point);
}

CBeam::~CBeam() {
  if (m_pDoc != nullptr) m_pDoc->RemoveElement(this);
}

void CBeam::LeaveCarrier(const std::vector<CBeam*>& beams, const CContainer* panel) {
  const std::vector<CAttach*>& placed = panel->GetAttaches();
  for (CBeam* beam : beams) {
    const auto at = std::find(placed.begin(), placed.end(), beam->m_pAttach);
    if (at != placed.end() && (*at)->GetCarrier() == panel) beam->m_pAttach = nullptr;
    if (beam->m_pCarrier == panel) beam->m_pCarrier = nullptr;
  }
}

CPln* CBeam::GetCarrierPlane() const { return m_pCarrier != nullptr ? m_pCarrier->GetPlane(0) : nullptr; }

void CBeam::GetExtents(double& left, double& right, double& up, double& down) const {
  const double h = m_def.m_height / 2.0;
  if (m_kind == kHorizontal) {
    const auto* panel = dynamic_cast<const CLinPnl*>(m_pCarrier);
    const double half = panel != nullptr ? panel->m_segment.GetLength() / 2.0 : 0.0;
    left = right = half;
    up = h + m_def.m_offsetA;
    down = h + m_def.m_offsetB;
  } else {
    const double w = m_def.m_width / 2.0;
    left = w + m_def.m_offsetA;
    right = w + m_def.m_offsetB;
    up = down = h;
  }
}

double CBeam::GetReachAlongPanel() const {
  if (m_kind == kHorizontal) return 0.0;
  double left = 0.0;
  double right = 0.0;
  double up = 0.0;
  double down = 0.0;
  GetExtents(left, right, up, down);
  return std::max(left, right);
}

void CBeam::Clamp(CVector2D& point) const {
  const auto* panel = dynamic_cast<const CPanelBase*>(m_pCarrier);
  const CPln* plane = GetCarrierPlane();
  CBox2D box;
  if (panel == nullptr || plane == nullptr || !panel->GetFrameBox(plane->m_inverse, m_kind == kHorizontal, box)) {
    return;
  }
  double left = 0.0;
  double right = 0.0;
  double up = 0.0;
  double down = 0.0;
  GetExtents(left, right, up, down);
  // Each second rule is tested with the unclamped value and wins, so a beam
  // larger than the box keeps to its bottom and left.
  const CVector2D given = point;
  if (given.y + up > box.max.y) point.y = box.max.y - up;
  if (given.y - down < box.min.y) point.y = box.min.y + down;
  if (given.x + right > box.max.x) point.x = box.max.x - right;
  if (given.x - left < box.min.x) point.x = box.min.x + left;
}

CVector3D CBeam::ClampToCarrier(const CVector3D& point) const {
  const CPln* plane = GetCarrierPlane();
  if (plane == nullptr) return point;
  CVector2D p = plane->ToPlane(point);
  Clamp(p);
  return plane->ToWorld(p);
}

int CBeam::GetPlanePosition(CVector2D& point) const {
  const CPln* plane = GetCarrierPlane();
  if (m_pAttach == nullptr || plane == nullptr) return 0;
  point = plane->ToPlane(m_pAttach->GetPosition());
  return 1;
}

void CBeam::SetShape(const CBeamDef& def) { m_def = def; }

void CBeam::SetDefName() {
  if (m_pDoc == nullptr) return;
  const int32_t number = ++m_pDoc->GetNameCounter(CModelContext::kCountBeam);
  char name[32];
  std::snprintf(name, sizeof(name), kBeamNameFormat, number);
  GetTreeInfo()->SetName(name);
}

namespace {

// The live face that takes a beam whose face `old` was replaced, and the
// point it stands at there. On a wall, the part of the side that holds the
// place. On a column being turned, which the turn recuts on every side a
// wall now meets, the face that holds the place, else the face of the side
// along whose line the place lies nearest to it. The point then comes in
// from the face's ends by `reach`, as far as its middle, so that the beam
// stands whole on the face beside the wall that cut it, not refused where it
// reaches into that wall. A moved column's beam takes none and leaves: the
// move's record gives back only the placements the faces held.
CWalPnl* FaceTakingOver(const CWalPnl& old, double reach, CVector3D& point) {
  const auto* column = dynamic_cast<const CColumn*>(old.m_pPlate->GetColumn());
  if (column == nullptr || !column->m_turning) return old.FindPanelAt(point);
  if (!column->IsAlive()) return nullptr;
  CVector2D place(point.x, point.y);
  CWalPnl* face = column->FindFaceAt(place, old.m_pPlate->m_index, CColumn::NearestEnd::kAlongLine, reach);
  if (face == nullptr) return nullptr;
  const CLine2D& segment = face->m_segment;
  const double length = segment.GetLength();
  const double margin = std::min(reach, length / 2.0);
  const double along = std::clamp((place - segment.start).Dot(segment.GetDirection()), margin, length - margin);
  place = segment.start + segment.GetDirection() * along;
  point = {place.x, place.y, point.z};
  return face;
}

}  // namespace

bool CBeam::MoveToFaceAtItsPlace() {
  auto* old = dynamic_cast<CWalPnl*>(m_pCarrier);
  CAttach* placed = m_pAttach;
  if (old == nullptr || placed == nullptr) return false;
  CVector3D point = placed->GetPosition();
  CWalPnl* target = FaceTakingOver(*old, GetReachAlongPanel(), point);
  if (target == nullptr) return false;
  CAttach* made = target->TakeOverAttachment(*placed, point);
  if (made != nullptr && made->CElement::IsAlive()) return true;
  // Refused: the placement leaves the face's lists, and the beam keeps the
  // one it had for undo to bring back.
  delete made;
  m_pAttach = placed;
  m_pCarrier = old;
  return false;
}

void CBeam::CountReadName(CModelContext& doc) const {
  int32_t& counter = doc.GetNameCounter(CModelContext::kCountBeam);
  ++counter;
  int number = 0;
  if (std::sscanf(GetTreeInfo()->GetName().c_str(), kBeamNameFormat, &number) == 1 && number > counter) {
    counter = number;
  }
}

void CBeam::SetFaceOutline(int i, std::vector<CVector3D> points) {
  CRomPnl* face = GetFace(i);
  if (points.empty()) {
    face->ReplaceOutline(nullptr, 0);
    face->SetAlive(false);
    return;
  }
  auto outline = std::make_unique<CLoop3D>();
  outline->points = std::move(points);
  face->ReplaceOutline(std::move(outline), 0);
  face->SetAlive(true);
}

void CBeam::Draw(CRC* rc) {
  if (!IsAlive() || m_pAttach == nullptr || !m_pAttach->CElement::IsAlive()) return;
  const CLoop3D* footprint = Footprint(m_pAttach);
  if (footprint == nullptr || !IsInView(rc)) return;
  rc->displayState = GetTreeInfo()->GetDisplay();
  if ((rc->highlightMode & kHighlightAny) != 0) {
    glColor3fv(rc->highlightColor);
    const int mode = rc->SetDrawMode(0);
    glLineWidth((rc->highlightMode & kHighlightSelected) != 0 ? kSelectedLineWidth : kHighlightLineWidth);
    footprint->DrawOutline(rc);
    glLineWidth(kPlainLineWidth);
    rc->SetDrawMode(mode);
    m_pAttach->Draw(rc);
    return;
  }
  for (const auto& face : m_faces) face->Draw(rc);
}

CDspObj* CBeam::HitTest(CPC* pc, const CMatrix3D* /*placement*/) {
  if (!IsAlive() || pc == nullptr || m_pAttach == nullptr || !m_pAttach->CElement::IsAlive()) return nullptr;
  const CLoop3D* footprint = Footprint(m_pAttach);
  if (footprint == nullptr || footprint->HitTest(pc) == 0) return nullptr;
  pc->hitType = m_type;
  pc->hitElement = static_cast<CTreeElm*>(this);
  return this;
}

void CBeam::Update(int force) {
  if (!IsAlive() || m_pAttach == nullptr || !m_pAttach->CElement::IsAlive()) return;
  m_box.Reset();
  for (const auto& face : m_faces) {
    if (!face->IsAlive()) continue;
    face->Update(force);
    m_box.Extend(face->m_box);
  }
  m_dirty = 0;
}

CContainer* CBeam::HitTestFaces(CPC* pc) {
  if (!IsAlive() || m_pDoc == nullptr || (m_pDoc->GetPickFilter() & kPickBeamFaces) == 0) return nullptr;
  for (const auto& face : m_faces) {
    if (face->CDspObj::HitTest(pc, nullptr) != nullptr) return face.get();
  }
  return nullptr;
}

CAttach* CBeam::HitTestAttachments(CPC* pc) {
  if (!IsAlive()) return nullptr;
  for (const auto& face : m_faces) {
    if (CAttach* hit = face->CAttachHolder::HitTest(pc)) return hit;
  }
  return nullptr;
}

void CBeam::ClearPlaneMarks() {
  if (!IsAlive()) return;
  for (const auto& face : m_faces) {
    const CPln* plane = face->IsAlive() ? face->GetPlane(1) : nullptr;
    if (plane == nullptr || plane->m_pMsrAxis == nullptr) continue;
    plane->m_pMsrAxis->m_hasMeasure = 0;
    plane->m_pMsrAxis->m_dimension.SetAlive(false);
  }
}

void CBeam::CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const {
  if (!IsAlive()) return;
  for (const auto& face : m_faces) {
    if (!face->IsAlive()) continue;
    // A part is listed on every face it cuts; it is placed where it is carried.
    for (CAttach* attach : face->GetAttaches()) {
      if (attach->IsAlive() && attach->GetCarrier() == face.get() && attach->m_pElm == part) {
        attachments.push_back(attach);
      }
    }
  }
}

void CBeam::SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed) {
  CCarriedElm::SetDisplayTree(excepted, changed);
  for (const auto& face : m_faces) {
    if (face->IsAlive() && face.get() != excepted) face->SetDisplayTree(excepted, changed);
  }
}

void CBeam::GetFaces(std::vector<CContainer*>& faces) const {
  for (const auto& face : m_faces) {
    if (face->IsAlive()) faces.push_back(face.get());
  }
}

CBox3D CBeam::GetFaceBox() const {
  CBox3D box;
  for (const auto& face : m_faces) {
    if (face->IsAlive() && face->GetOutline() != nullptr) face->GetOutline()->ExtendBox(box);
  }
  return box;
}
