/*
 * Gives panels their shared behaviour: an outline loop, the mesh built from it, the attachments
 * placed on it, and drawing and picking. A new outline or a moved attachment raises m_dirty;
 * Update then refits the plane, builds the mesh with its holes and calls OnMeshBuilt. An
 * attachment is first placed against the outline's normal and then settled, which decides by its
 * links whether it lives. The first m_floorCount outline points belong to the floor and the rest
 * to the ceiling. A panel may also list attachments that another panel carries and that only cut
 * it, so some loops compare GetCarrier before they act.
 */
#include "model/elements/faces/panels/PanelBase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/mesh/PgnMesh.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/PanelHandOver.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/reference/planes/SurfacePln.h"

namespace {

constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr double kFarDistance = 1e10;

}  // namespace

CPanelBase::CPanelBase() {
  SetAlive(true);
  m_pDoc = CurrentModelContext();
}

CPanelBase::~CPanelBase() {
  // The placements of beams go with the panel; the beams stay in the
  // document's list, left without a carrier. They are found through that
  // list, never through the placements' elements: a panel that an undo
  // record frees may carry placements of a part or shape that a newer
  // record freed first.
  if (m_pDoc != nullptr) m_pDoc->ReleaseBeams(this);
  // The plane asks this panel to forget it while it is destroyed; the
  // pointer is already released then.
  delete m_pPlane.release();
  // The document's shared planes stay fitted to the last panel that asked.
  if (m_pDoc != nullptr) {
    for (CSurfacePln* shared : {static_cast<CSurfacePln*>(&m_pDoc->GetSharedWallPlane()),
                                static_cast<CSurfacePln*>(&m_pDoc->GetSharedRoomPlane())}) {
      // Only a plane still fitted to this panel is cleared; one fitted to another panel since then
      // keeps its surface.
      if (shared->m_pSurface == this) shared->m_pSurface = nullptr;
    }
  }
}

// With ownOnly set the answer may be null. Otherwise a panel without its own plane gets the
// document's shared one, which is refitted for the next panel that asks, so the pointer should not
// be kept.
CPln* CPanelBase::GetPlane(int ownOnly) {
  if (m_pPlane != nullptr || ownOnly) return m_pPlane.get();
  return GetSharedPlane();
}

// Takes ownership of the plane. Null lets go of the held plane without deleting it, as a plane
// needs when it is itself being destroyed. Passing the plane already held must change nothing,
// since reset would delete it and keep the dangling pointer.
void CPanelBase::SetOwnPlane(CPln* plane) {
  if (plane == nullptr) {
    (void)m_pPlane.release();
    return;
  }
  if (plane != m_pPlane.get()) m_pPlane.reset(plane);
}

// The floor count has to match the new points, because it alone tells floor from ceiling. The
// normal is computed at once, as placing attachments and hiding the panel's back read it from the
// outline.
void CPanelBase::ReplaceOutline(std::unique_ptr<CLoop3D> outline, int floorCount) {
  m_pOutline = std::move(outline);
  if (m_pOutline != nullptr) m_pOutline->CalcNormal();
  m_floorCount = floorCount;
  m_dirty = 1;
}

// SetupAttach runs before CheckLinks, so the verdict is on the attachment as it now stands. The
// element points back only to an attachment that lives; a dead one stays in the panel's list but
// its element forgets it.
void CPanelBase::SettleAttachment(CAttach* attach) {
  CAttachElm* elm = attach->m_pElm;
  if (elm == nullptr) return;
  elm->SetupAttach(attach, 1);
  attach->SetAlive(attach->CheckLinks() != 0);
  elm->SetAttach(attach->CElement::IsAlive() ? attach : nullptr);
}

// Settles again each attachment this panel carries, after its outline or surroundings changed, and
// returns how many died although their element is still alive.
int CPanelBase::RebindAttachments() {
  if (m_pPlane != nullptr && m_pOutline != nullptr) m_pPlane->RebuildLines(*m_pOutline);
  int lost = 0;
  // Iterates over a copy, because setting up an attachment may change the panel's list.
  const std::vector<CAttach*> attaches = GetAttaches();
  for (CAttach* attach : attaches) {
    if (attach->GetCarrier() != this) continue;
    SettleAttachment(attach);
    if (!attach->CElement::IsAlive() && attach->m_pElm != nullptr && attach->m_pElm->IsAlive()) ++lost;
  }
  m_dirty = 1;
  return lost;
}

// Needs an outline: its normal orients the attachment.
void CPanelBase::PlaceAttachment(CAttach* attach, const CVector3D& point) {
  attach->SetMatrix(m_pOutline->normal, point);
}

CAttach* CPanelBase::TakeOverAttachment(const CAttach& old) { return TakeOverAttachment(old, old.m_position); }

// Makes a new attachment for the old one's element through AttachAt and copies the tree name,
// display state and outline to it. The old attachment is not removed here. Null means the place
// was refused; a returned attachment may still be dead, so callers have to check it.
CAttach* CPanelBase::TakeOverAttachment(const CAttach& old, const CVector3D& point) {
  CAttach* made = AttachAt(old.m_pElm, point, 0);
  if (made == nullptr) return nullptr;
  const bool same = made->m_angle == old.m_angle && made->m_scale == old.m_scale;
  // Whether it fits is judged as it stood: a turned part whose footprint,
  // unturned, would cross an edge of the panel may fit turned.
  if (same && !made->CElement::IsAlive()) return made;
  CTreeInfo* info = made->GetTreeInfo();
  info->SetName(old.GetTreeInfo()->GetName());
  info->SetDisplay(old.GetTreeInfo()->GetDisplay());
  made->m_outline = old.m_outline;
  if (same) return made;
  // Turned or scaled: placed and set up again as it stood.
  made->m_angle = old.m_angle;
  made->m_scale = old.m_scale;
  PlaceAttachment(made, made->m_position);
  SettleAttachment(made);
  return made;
}

// Moves the same attachment object between panels, where TakeOverAttachment makes a new one. Its
// position and links are not worked out again here. Both panels become dirty, since one loses the
// opening and the other gains it.
void CPanelBase::MoveAttachmentHere(CAttach& attach) {
  if (auto* from = dynamic_cast<CPanelBase*>(attach.GetCarrier())) {
    from->Remove(&attach);
    // The opening it cut there closes.
    from->m_dirty = 1;
  }
  attach.SetCarrier(this);
  // A panel it cuts lists it already.
  const std::vector<CAttach*>& listed = GetAttaches();
  if (std::find(listed.begin(), listed.end(), &attach) == listed.end()) Add(&attach);
  m_dirty = 1;
}

int CPanelBase::BuildPlateCuts(const std::vector<CTreeElm*>& elements) {
  HandOverAttachments(*this, elements);
  return 1;
}

// Returns the number of attachments that found no place. They are appended to the caller's list,
// which is not cleared first.
int CPanelBase::HandOverPlacements(const std::vector<CTreeElm*>& elements, std::vector<CAttach*>* refused) {
  std::vector<CAttach*> left;
  HandOverAttachments(*this, elements, true, &left);
  if (refused != nullptr) refused->insert(refused->end(), left.begin(), left.end());
  return static_cast<int>(left.size());
}

int CPanelBase::Detach(CAttachElm* elm) {
  CAttach* attach = FindByElement(elm);
  if (attach == nullptr) return 0;
  // The back pointer goes before the attachment does, so the element never points to freed memory.
  elm->SetAttach(nullptr);
  delete attach;
  // Forced, because nothing here raised m_dirty and the hole of the deleted attachment has to
  // close.
  Update(1);
  return 1;
}

// Tests the link's whole outline rather than a single point: it is brought into the panel's own
// frame and must lie within the panel's outline.
int CPanelBase::ContainsPoint(CAttach* /*attach*/, CAtcLink* link) {
  if (m_pOutline == nullptr || link == nullptr) return 0;
  const std::unique_ptr<CMatrix3D> frame = m_pOutline->CreateMatrix();
  if (frame == nullptr) return 0;
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  return m_pOutline->ContainsLoop(toOwn, link->m_outline) ? 1 : 0;
}

int CPanelBase::GetCeilingCount() const {
  if (m_pOutline == nullptr) return 0;
  return std::max(0, m_pOutline->GetSize() - m_floorCount);
}

CColor CPanelBase::GetStateColor(uint8_t state) {
  switch (state) {
    case kStateCleared:
      return CColor::Red;
    case kStateUnchanged:
      return CColor::White;
    case kStateNew:
      return CColor::Yellow;
    case kStateRemoved:
      return CColor::Black;
    default:
      return CColor::Green;
  }
}

// Measures the outline's box in its own frame and puts the texture origin at the box's lower
// corner, on the panel's plane. An outline reaching from x -1500 to 1500 and y 0 to 2400 gives
// width 3000, height 2400 and the origin at (-1500, 0) of that frame.
bool CPanelBase::GetTextureFrame(CMatrix3D& frame, double& width, double& height) const {
  const std::unique_ptr<CMatrix3D> own = m_pOutline->CreateMatrix();
  if (own == nullptr) return false;
  CMatrix3D toOwn;
  own->Inverse(toOwn);
  CBox2D box;
  for (const CVector3D& p : m_pOutline->points) {
    const CVector3D q = toOwn.Transform(p);
    box.Extend({q.x, q.y});
  }
  width = box.max.x - box.min.x;
  height = box.max.y - box.min.y;
  frame = CMatrix3D();
  frame.SetZAxis(m_pOutline->normal);
  frame.SetOrigin(own->Transform(CVector3D(box.min.x, box.min.y, 0.0)));
  return true;
}

void CPanelBase::Update(int force) {
  if (!IsAlive() || m_pOutline == nullptr) return;
  // A clean panel keeps its mesh and only takes the colour of its present state, so a state change
  // alone costs no rebuild.
  if (m_dirty == 0 && force == 0) {
    if (CPolygon* mesh = GetMesh()) mesh->m_colors.assign(1, GetStateColor(m_state));
    return;
  }
  RefitPlane();
  BuildMesh();
  OnMeshBuilt();
}

void CPanelBase::BuildMesh() {
  CMatrix3D frame;
  double width = 0.0;
  double height = 0.0;
  const bool textured = m_pTexture != nullptr && GetTextureFrame(frame, width, height);
  CMatrix3D toFrame;
  if (textured) frame.Inverse(toFrame);

  // One region is built from the outline, the panel's own holes and the hole that each attachment
  // cuts in this panel.
  CLoop3DAry loops;
  loops.Add(*m_pOutline);
  AddHoleLoops(loops);
  for (CAttach* attach : GetAttaches()) {
    if (const CLoop3D* hole = attach->GetHoleLoop(this)) loops.Add(*hole);
    if (textured) {
      if (CPolygon* linkMesh = attach->GetPanelMesh(this))
        linkMesh->ProjectTexCoords(toFrame, width, height, m_pTexture);
    }
  }

  m_box.Reset();
  m_pOutline->ExtendBox(m_box);
  // Cleared before the mesh is made, so a region that yields no mesh is not tried again until the
  // next change or forced update.
  m_dirty = 0;
  DeleteMesh();

  std::unique_ptr<CPolygon> mesh = CreateRegionMesh(&loops);
  if (mesh == nullptr) return;
  if (textured) mesh->ProjectTexCoords(toFrame, width, height, m_pTexture);
  mesh->m_colors.assign(1, GetStateColor(m_state));
  SetMesh(std::move(mesh));
}

void CPanelBase::Draw(CRC* rc) {
  if (!IsAlive()) return;
  const uint8_t display = GetTreeInfo()->GetDisplay();
  // The highlight pass draws outlines only and returns before the attachments; line width and draw
  // mode are put back for the caller.
  if ((rc->highlightMode & kHighlightAny) != 0) {
    if (m_pOutline == nullptr) return;
    rc->displayState = display;
    // With a picked part of the selection the panel shows its work plane
    // under a thinner outline. The plane alone: its own highlight would draw
    // this panel again, and the panel its plane, without end.
    const bool detail = rc->selectedPart != nullptr;
    if (detail) {
      if (auto* plane = dynamic_cast<CSurfacePln*>(GetPlane(0))) plane->DrawOverSurface(rc, 0);
    }
    const int mode = rc->SetDrawMode(0);
    glLineWidth(detail                                          ? kOutlineLineWidth
                : (rc->highlightMode & kHighlightSelected) != 0 ? kSelectedLineWidth
                                                                : kHighlightLineWidth);
    glColor3fv(rc->highlightColor);
    m_pOutline->DrawOutline(rc);
    DrawHoleOutlines(rc);
    glLineWidth(rc->runLineWidth);
    rc->SetDrawMode(mode);
    return;
  }
  rc->displayState = display;
  if (ShowsViewerItsBack(rc)) {
    // Its attachments stand out of the plane and may still be seen.
    ForEachAttach(rc);
    return;
  }
  rc->SetTexture(m_pTexture);
  rc->SetMaterial(m_pMaterial);
  if ((rc->drawMode & kDrawFilled) != 0) {
    if (CPolygon* mesh = GetMesh()) mesh->Draw(rc, nullptr);
  } else if (m_pOutline != nullptr) {
    const CColor color = m_pTexture != nullptr    ? m_pTexture->m_color
                         : m_pMaterial != nullptr ? m_pMaterial->m_color
                                                  : CColor::White;
    // In a run of outlines GL holds their width already.
    const bool held = rc->runLineWidth == kOutlineLineWidth;
    if (!held) glLineWidth(kOutlineLineWidth);
    glColor3fv(color);
    m_pOutline->DrawOutline(rc);
    if (!held) glLineWidth(rc->runLineWidth);
  }
  // The panel's finish is cleared before the attachments draw, so that it does not carry over to
  // them.
  rc->SetMaterial(nullptr);
  rc->SetTexture(nullptr);
  // Attachments draw their lines from the plain width and put it back.
  if (rc->runLineWidth == kPlainLineWidth || GetAttaches().empty()) {
    ForEachAttach(rc);
    return;
  }
  glLineWidth(kPlainLineWidth);
  ForEachAttach(rc);
  glLineWidth(rc->runLineWidth);
}

// Applies to filled drawing only, as outlines show from both sides, and not to a two-sided mesh.
// The first outline point stands for the panel's plane.
bool CPanelBase::ShowsViewerItsBack(const CRC* rc) {
  if ((rc->drawMode & kDrawFilled) == 0 || m_pDoc == nullptr || m_pOutline == nullptr || m_pOutline->points.empty()) {
    return false;
  }
  const CPolygon* mesh = GetMesh();
  if (mesh != nullptr && mesh->m_attr.IsTwoSided()) return false;
  return m_pDoc->IsHiddenFromViewer(m_pOutline->normal, m_pOutline->points.front());
}

CDspObj* CPanelBase::HitTest(CPC* pc, const CMatrix3D* /*placement*/) {
  if (!IsAlive() || GetTreeInfo()->IsHidden() || m_pOutline == nullptr) return nullptr;
  // A pick through an opening must miss the panel, so that what lies behind can be hit.
  if (IsInHole(pc)) return nullptr;
  if (!m_pOutline->HitTest(pc)) return nullptr;
  pc->hitType = m_type;
  pc->hitElement = static_cast<CTreeElm*>(this);
  return this;
}

void CPanelBase::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  if (!IsAlive() || GetTreeInfo()->GetItem() == nullptr) return;
  CContainer::SetDisplay(changed, state);
  for (CAttach* attach : GetAttaches()) {
    // Attachments that only cut this panel are left to the panel that carries them.
    if (attach->IsAlive() && attach->GetCarrier() == this) attach->SetDisplay(changed, state);
  }
}

// The box of the outline as seen through the matrix. The inner box is cut to the highest floor
// point and the lowest ceiling point: floor heights 0 and 200 with ceiling heights 2300 and 2400
// give 0 to 2400, or 200 to 2300 when inner.
bool CPanelBase::GetFrameBox(const CMatrix3D& matrix, bool inner, CBox2D& box) const {
  if (m_pOutline == nullptr || m_pOutline->GetSize() == 0) return false;
  box.Reset();
  double floorTop = -kFarDistance;
  double ceilingBottom = kFarDistance;
  const auto& points = m_pOutline->points;
  for (size_t i = 0; i < points.size(); ++i) {
    const CVector3D p = matrix.Transform(points[i]);
    box.Extend({p.x, p.y});
    if (static_cast<int>(i) < m_floorCount) {
      floorTop = std::max(floorTop, p.y);
    } else {
      ceilingBottom = std::min(ceilingBottom, p.y);
    }
  }
  if (inner) {
    if (m_floorCount > 0) box.min.y = floorTop;
    if (GetCeilingCount() > 0) box.max.y = ceilingBottom;
  }
  return true;
}

// The vertex must be an address within the outline's own points, since its index comes from
// pointer subtraction. The edge runs to the next point and wraps at the end: with four points,
// vertex 3 gives the edge from 3 to 0.
bool CPanelBase::GetEdgeInPlane(const CVector3D* vertex, CLine2D& edge) {
  if (m_pOutline == nullptr || !m_pOutline->Contains(vertex)) return false;
  CPln* plane = GetPlane(0);
  if (plane == nullptr) return false;
  const auto& points = m_pOutline->points;
  const size_t i = static_cast<size_t>(vertex - points.data());
  edge = {plane->ToPlane(points[i]), plane->ToPlane(points[(i + 1) % points.size()])};
  return true;
}

void CPanelBase::DrawPickedEdge(CRC* rc, const void* vertex) const {
  const auto* point = static_cast<const CVector3D*>(vertex);
  if (m_pOutline == nullptr || !m_pOutline->Contains(point)) return;
  const auto& points = m_pOutline->points;
  const size_t i = static_cast<size_t>(point - points.data());
  glLineWidth(kOutlineLineWidth);
  glColor3fv(rc->highlightColor);
  CLine3D(points[i], points[(i + 1) % points.size()]).Draw(rc);
  glLineWidth(kPlainLineWidth);
}

int CPanelBase::CalcAttachAngle(const CVector2D& facing, const CVector3D& point, double& angle) const {
  CVector3D unmoved = point;
  return TurnToNearestEdge(facing, nullptr, unmoved, angle);
}

int CPanelBase::CalcAttachPlace(const CVector2D& facing, double back, CVector3D& point, double& angle) const {
  return TurnToNearestEdge(facing, &back, point, angle);
}

// The length of facing is the reach: an edge farther away than that leaves the angle 0 and returns
// 0. With back given, the point is moved as well.
int CPanelBase::TurnToNearestEdge(const CVector2D& facing, const double* back, CVector3D& point, double& angle) const {
  angle = 0.0;
  if (m_pOutline == nullptr || m_pOutline->GetSize() < 2) return 0;
  const std::unique_ptr<CMatrix3D> frame = m_pOutline->CreateMatrix();
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  const CLoop2D outline(*m_pOutline, &toOwn);
  const CVector3D local = toOwn.Transform(point);
  const CVector2D p(local.x, local.y);
  double best = kFarDistance;
  CLine2D nearest;
  for (int i = 0; i < outline.GetSize(); ++i) {
    const CLine2D edge = outline.GetEdge(i);
    // An edge counts only where the perpendicular from the point meets it, not its extension.
    if (!edge.IsNear(edge.GetFoot(p))) continue;
    const double distance = std::fabs(edge.GetDistance(p));
    if (distance < best) {
      best = distance;
      nearest = edge;
    }
  }
  const double reach = facing.GetLength();
  // Without a matching edge, best is still kFarDistance and exceeds any ordinary reach. A facing
  // of no length has no direction to turn from.
  if (best > reach || reach < kTolerance) return 0;
  // The edge's direction turned towards the point's side.
  CVector2D away = nearest.GetDirection();
  away.RotateQuarter(nearest.GetDistance(p) < 0.0 ? 1 : -1);
  const CVector2D f = facing.GetNormalized();
  // Rounding can push the dot product slightly past 1, where acos gives no number. Since acos has
  // no sign, the cross product supplies the side to turn to.
  angle = std::acos(std::clamp(away.Dot(f), -1.0, 1.0));
  if (f.Cross(away) < 0.0) angle = -angle;
  // With the edge 300 away and back 200, the point moves 100 towards the edge; with the edge 50
  // away it moves 150 off it. Either way it ends 200 from the edge, at its old height above the
  // panel.
  if (back != nullptr) {
    // Along the edge's normal, to where the part's back meets the edge.
    const CVector2D at = p + away * (*back - best);
    point = frame->Transform(CVector3D(at.x, at.y, local.z));
  }
  return 1;
}
