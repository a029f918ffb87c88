#include "model/elements/faces/panels/RomPnl.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/reference/planes/SurfacePln.h"

namespace {

constexpr char kFloorName[] = "床面";
constexpr char kCeilingName[] = "天井面";
constexpr char kBeamFaceName[] = "梁面";

}  // namespace

CRomPnl::CRomPnl(CPanelHolder* plate, int kind) : m_pPlate(plate) {
  m_category = kCategoryRomPnl;
  const bool ceiling = kind == kCeilingKind;
  m_type = ceiling ? kTypeCelPnl : kTypeFlrPnl;
  GetTreeInfo()->SetName(ceiling ? kCeilingName : kFloorName);
  if (const CModelContext* doc = GetDoc()) {
    m_pMaterial = DefaultMaterialOf(doc, ceiling ? CModelContext::kMtlCeiling : CModelContext::kMtlFloor);
  }
}

CRomPnl::CRomPnl(CPanelHolder* beam) : m_pBeam(beam) {
  m_category = kCategoryRomPnl;
  m_type = kTypeBemPnl;
  GetTreeInfo()->SetName(kBeamFaceName);
  SetAlive(false);
}

void CRomPnl::SetLoops(std::vector<std::unique_ptr<CLoop3D>> loops) {
  m_holes.clear();
  if (loops.empty()) {
    ReplaceOutline(nullptr, 0);
    return;
  }
  ReplaceOutline(std::move(loops.front()), 0);
  for (size_t i = 1; i < loops.size(); ++i) m_holes.push_back(std::move(loops[i]));
  // A floor faces up and a ceiling down into its room. A room traced round
  // a column that stands over a wall's face crosses itself, and the turns
  // of such a loop cannot tell which way it faces: what it carries would
  // turn about and its lamps hang upside down.
  const double up = m_pOutline->normal.z;
  if ((IsFloor() && up < 0.0) || (IsCeiling() && up > 0.0)) m_pOutline->normal *= -1.0;
}

CPln* CRomPnl::GetSharedPlane() {
  CModelContext* doc = GetDoc();
  if (doc == nullptr || (m_pPlate.Get() == nullptr && m_pBeam.Get() == nullptr) || m_pOutline == nullptr)
    return nullptr;
  CRomPln& plane = doc->GetSharedRoomPlane();
  plane.Fit(this);
  return &plane;
}

void CRomPnl::RefitPlane() {
  if (auto* plane = dynamic_cast<CRomPln*>(m_pPlane.get()); plane != nullptr && m_pOutline->GetSize() > 0) {
    plane->Fit(this);
  }
}

void CRomPnl::Update(int force) {
  // Shown white whatever its state; the mesh is rebuilt only when dirty or
  // forced: a clean surface would get the same mesh again, and a wall end
  // dragged would rebuild every room's surfaces on each move.
  const uint8_t state = m_state;
  m_state = kStateUnchanged;
  CPanelBase::Update(force);
  m_state = state;
}

void CRomPnl::AddHoleLoops(CLoop3DAry& loops) const {
  for (const auto& hole : m_holes) loops.Add(*hole);
}

bool CRomPnl::IsInHole(CPC* pc) const {
  for (const auto& hole : m_holes) {
    CPC probe = *pc;
    probe.ResetHit();
    probe.best = kNoPickDistance;
    probe.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    if (hole->HitTest(&probe)) return true;
  }
  return false;
}

void CRomPnl::DrawHoleOutlines(CRC* rc) const {
  for (const auto& hole : m_holes) hole->DrawOutline(rc);
}

CAttach* CRomPnl::AttachAt(CAttachElm* elm, const CVector3D& point, int /*flag*/) {
  if (elm == nullptr || m_pOutline == nullptr) return nullptr;
  elm->SetAttach(nullptr);
  if (auto* part = dynamic_cast<CParts*>(elm)) {
    const bool roomHeight = (part->m_placeFlags & CParts::kPlaceRoomHeight) != 0;
    const bool wallContact = (part->m_contact & (CParts::kContactFloor | CParts::kContactCeiling)) != 0;
    if (part->m_fixing == CParts::kFixThroughWall) return nullptr;
    if (part->m_carrierKind == CParts::kCarrierWall && wallContact) return nullptr;
    if (!IsFloor() && part->m_carrierKind == CParts::kCarrierFloor && roomHeight) return nullptr;
  }
  CVector3D at = point;
  if (m_type != kTypeBemPnl) at.z = m_pOutline->GetZ(point);
  auto attach = std::make_unique<CAttach>();
  CAttach* made = attach.get();
  made->SetElement(elm, this);
  made->m_position = at;
  // On a beam face the position is kept in the face's plane, so that it
  // follows the face when the beam moves.
  if (m_type == kTypeBemPnl) {
    if (const CPln* plane = GetPlane(0)) made->m_offset = plane->ToPlane(at);
  }
  PlaceAttachment(made, at);
  Add(std::move(attach));
  SettleAttachment(made);
  return made;
}

int CRomPnl::UpdateAttachPositions() {
  if (!IsAlive() || m_type != kTypeBemPnl || m_pOutline == nullptr) return 0;
  const CPln* plane = GetPlane(0);
  if (plane == nullptr) return 0;
  // A copy: re-placing a part may change the list.
  const std::vector<CAttach*> attaches = GetAttaches();
  for (CAttach* attach : attaches) {
    if (attach->GetCarrier() != this || !attach->IsAlive()) continue;
    PlaceAttachment(attach, plane->ToWorld(attach->m_offset));
    // An attachment read with the face has no links yet.
    if (attach->GetLinks().empty()) {
      SettleAttachment(attach);
    } else {
      attach->m_pElm->SetupAttach(attach, 0);
    }
  }
  return 1;
}

void CRomPnl::PlaceAttachment(CAttach* attach, const CVector3D& point) {
  // A beam face's first edge turns what it carries.
  attach->Place(m_pOutline->normal, point, m_type == kTypeBemPnl ? &m_pOutline->points : nullptr);
}

CContainer* CRomPnl::GetFacingPanel(const CVector3D& point) {
  return m_pPlate.Get() != nullptr ? m_pPlate.Get()->FindFacingPanel(*this, point) : nullptr;
}

void CRomPnl::RemoveFromOwner() {
  if (m_pPlate.Get() != nullptr) m_pPlate.Get()->RemovePanel(this);
}

int CRomPnl::HasDaylightOpenings() const { return IsCeiling() && GetSize() > 0 ? 1 : 0; }
