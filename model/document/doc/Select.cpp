#include <algorithm>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/handles/MsrElm.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// Bits of the state record's pick filter.
constexpr int32_t kPickPanels = 0x1F;
constexpr int32_t kPickPanelsOnly = 0x01;  // panels themselves rather than their planes
constexpr int32_t kPickAttachments = 0x100;
constexpr int32_t kPickWalls = 0x200;
constexpr int32_t kPickColumns = 0x400;
constexpr int32_t kPickBeams = 0x800;
constexpr int32_t kPickPlates = 0x1000;
constexpr int32_t kPickEditLines = 0x2000;
constexpr int32_t kPickPlaneLines = 0x4000;
constexpr int32_t kPickMeasure = 0x8000;
constexpr int32_t kPickPreselect = 0x10000;

CContainer* HitPanel(const CPC* pc) { return dynamic_cast<CContainer*>(static_cast<CTreeElm*>(pc->hitElement)); }

bool IsSection(int type) { return type == kTypeEvnSlp || type == kTypeZigSlp || type == kTypeUneSlp; }

bool IsLine(int type) { return type == kTypeAxsX || type == kTypeAxsY || type == kTypeAxsFre; }

// The live beam that the face is one of, or null.
CBeam* BeamOfFace(const std::vector<CBeam*>& beams, const CContainer* face) {
  for (CBeam* beam : beams) {
    if (!beam->IsAlive()) continue;
    std::vector<CContainer*> faces;
    beam->GetFaces(faces);
    if (std::find(faces.begin(), faces.end(), face) != faces.end()) return beam;
  }
  return nullptr;
}

// The panel's own work plane, made for it on first use.
CPln* OwnPlane(CModelDoc* doc, CContainer* panel) {
  if (CPln* own = panel->GetPlane(1)) return own;
  std::unique_ptr<CSurfacePln> plane;
  if (panel->m_type == kTypeWalPnl) {
    plane = std::make_unique<CWalPln>(panel);
  } else if (panel->m_category == kCategoryRomPnl) {
    plane = std::make_unique<CRomPln>(panel);
  } else {
    return nullptr;
  }
  plane->m_pDoc = doc;
  CPln* made = plane.release();
  panel->SetOwnPlane(made);
  return made;
}

// The first element that the pick hits. Walls, columns and beams seen from
// afar are a pixel or two wide: when none is hit exactly, the first whose
// outline passes within a few pixels of the pointer is taken (edges tested
// first, CPC::kEdgesFirst). near tells which of the two found it.
template <typename Element, typename Hits>
Element* PickThin(CPC* pc, const std::vector<Element*>& elements, Hits hits, bool& near) {
  const uint8_t faceFlags = pc->faceFlags;
  for (const bool edges : {false, true}) {
    pc->faceFlags = edges ? faceFlags | CPC::kEdgesFirst : faceFlags;
    pc->ResetHit();
    for (Element* element : elements) {
      if (!hits(element)) continue;
      pc->faceFlags = faceFlags;
      near = edges;
      return element;
    }
  }
  pc->faceFlags = faceFlags;
  return nullptr;
}

}  // namespace

void CModelDoc::SetPicked(CPC* pc, int pre, int type, int subKind, std::vector<CElement*> elements) {
  CModelState& state = m_state;
  if (pre) {
    state.ClearPreselection();
    state.m_preType = type;
    state.m_preSubKind = subKind;
    state.m_preselection = std::move(elements);
    state.m_preItem = subKind == kSubKindHandle ? pc->hitItem : nullptr;
    state.m_prePoint = pc->hitPoint;
  } else {
    state.ClearSelection();
    state.m_selType = type;
    state.m_selSubKind = subKind;
    state.m_selection = std::move(elements);
    state.m_selItem = subKind == kSubKindHandle ? pc->hitItem : nullptr;
    state.m_pickPoint = pc->hitPoint;
    UpdateActive(1);
  }
  state.m_cursor = COptVector3D(pc->hitPoint, COptVector3D::kSet);
}

int CModelDoc::Select(CPC* pc) {
  CModelState& state = m_state;
  const int32_t filter = state.m_pickFilter;
  const int pre = (filter & kPickPreselect) != 0 ? 1 : 0;
  m_panelHit = {};
  // A click ends the drag of a measuring dimension picked before.
  if (!pre) state.m_pMsrDim = nullptr;
  if ((filter & kPickAttachments) && PickAttachment(pc, pre)) return 1;
  if ((filter & kPickEditLines) && PickEditLine(pc, pre)) return 1;
  if ((filter & kPickPlates) && PickPlate(pc, pre)) return 1;
  if ((filter & kPickBeams) && PickBeam(pc, pre)) return 1;
  if ((filter & kPickColumns) && PickColumn(pc, pre)) return 1;
  if ((filter & kPickWalls) && PickWall(pc, pre)) return 1;
  if ((filter & kPickPanels) && PickPanel(pc, pre, (filter & kPickPanels) != kPickPanelsOnly) &&
      !(filter & (kPickPlaneLines | kPickMeasure))) {
    return 1;
  }
  if ((filter & kPickMeasure) && PickMeasure(pc, pre)) return 1;
  if ((filter & kPickPlaneLines) && PickPlaneLine(pc, pre)) return 1;
  if (pre) {
    state.ClearPreselection();
  } else {
    state.ClearSelection();
    UpdateActive(1);
  }
  return 0;
}

int CModelDoc::PickWall(CPC* pc, int pre) {
  bool near = false;
  CWall* wall = PickThin(
      pc, m_walls, [pc](CWall* w) { return w->HitTest(pc, nullptr) != nullptr; }, near);
  if (wall == nullptr) return 0;
  SetPicked(pc, pre, kTypeWal, pc->hitKind, {wall, wall});
  return 1;
}

int CModelDoc::PickColumn(CPC* pc, int pre) {
  bool near = false;
  CColumn* column = PickThin(
      pc, m_columns, [pc](CColumn* c) { return c->HitTest(pc, nullptr) != nullptr; }, near);
  if (column == nullptr) return 0;
  SetPicked(pc, pre, kTypeClm, pc->hitKind, {column, column});
  return 1;
}

int CModelDoc::PickBeam(CPC* pc, int pre) {
  bool near = false;
  CBeam* beam = PickThin(
      pc, m_beams, [pc](CBeam* b) { return b->IsAlive() && b->HitTest(pc, nullptr) != nullptr; }, near);
  if (beam == nullptr) return 0;
  // An edge of the footprint taken near the pointer picks the beam's body,
  // not a corner handle.
  if (near) pc->hitKind = kHitKindLoopFace;
  SetPicked(pc, pre, kTypeBem, pc->hitKind, {beam, beam});
  return 1;
}

int CModelDoc::PickPlate(CPC* pc, int pre) {
  pc->ResetHit();
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  for (CRoom* room : m_rooms) room->HitTest(pc);
  auto* surface = dynamic_cast<CRomPnl*>(HitPanel(pc));
  if (surface == nullptr || surface->m_category != kCategoryRomPnl || surface->m_pPlate == nullptr) return 0;
  SetPicked(pc, pre, kTypeRomPlt, 0, {surface->m_pPlate});
  return 1;
}

int CModelDoc::PickAttachment(CPC* pc, int pre) {
  pc->ResetHit();
  pc->faceFlags &= static_cast<uint8_t>(~CPC::kEdgesFirst);
  CAttach* hit = nullptr;
  const auto test = [&](const std::vector<CContainer*>& panels) {
    CAttach* found = nullptr;
    for (CContainer* panel : panels) {
      if (CAttach* attach = panel->CAttachHolder::HitTest(pc)) found = attach;
    }
    if (found != nullptr) hit = found;
  };
  for (CRoom* room : m_rooms) {
    if (!room->IsAlive()) continue;
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels);
    test(panels);
  }
  for (CBeam* beam : m_beams) {
    if (!beam->IsAlive()) continue;
    std::vector<CContainer*> faces;
    beam->GetFaces(faces);
    test(faces);
  }
  if (hit == nullptr) return 0;
  // A beam's placement picks the beam, when beams may be picked: it is no
  // placed part, and only the beam has a move, values and settings.
  if (!hit->IsNotBeam()) {
    auto* beam = static_cast<CBeam*>(hit->m_pElm);
    if (!(m_state.m_pickFilter & kPickBeams) || !beam->IsAlive()) return 0;
    SetPicked(pc, pre, kTypeBem, kHitKindLoopFace, {beam, beam});
    return 1;
  }
  // A placed part hit by one of its shapes (or of the parts on it) keeps the
  // shape: its face is where a dragged part goes.
  std::vector<CElement*> elements{hit};
  if (pc->hitElement != nullptr && hit->m_pElm->m_type == kTypePrt) {
    elements.push_back(static_cast<CPolygon*>(pc->hitElement));
  }
  SetPicked(pc, pre, hit->m_type, pc->hitKind, std::move(elements));
  return 1;
}

int CModelDoc::PickEditLine(CPC* pc, int pre) {
  CModelState& state = m_state;
  if (state.m_selection.empty()) return 0;
  CElement* selected = state.m_selection.front();
  CSlp* section = nullptr;
  if (state.m_selType == kTypeRomPlt) {
    section = static_cast<CRomPlt*>(selected)->GetSlope(0);
  } else if (IsSection(state.m_selType)) {
    section = static_cast<CSlp*>(selected);
  }
  if (section == nullptr) return 0;
  pc->ResetHit();
  // The surface spans the whole work plane: only a filter that picks ceiling
  // and floor plates takes it, or the section would take every click.
  const bool withSurface = (state.m_pickFilter & kPickPlates) != 0;
  if (!(withSurface ? section->HitTest(pc) : section->HitHandleOrLines(pc))) return 0;
  std::vector<CElement*> elements{selected};
  if (pc->hitKind == kTypeSlpEdg && pc->hitItem != nullptr) {
    elements.push_back(const_cast<CSlpEdg*>(static_cast<const CSlpEdg*>(pc->hitItem)));
  }
  SetPicked(pc, pre, state.m_selType, pc->hitKind, std::move(elements));
  return 1;
}

int CModelDoc::PickPanel(CPC* pc, int pre, int makePlane) {
  pc->ResetHit();
  for (CRoom* room : m_rooms) room->HitTest(pc);
  for (CBeam* beam : m_beams) {
    if (!beam->IsAlive()) continue;
    std::vector<CContainer*> faces;
    beam->GetFaces(faces);
    for (CContainer* face : faces) face->HitTest(pc, nullptr);
  }
  CContainer* panel = HitPanel(pc);
  if (panel == nullptr) return 0;
  // The beam command picks a beam by any face it shows: its footprint lies
  // on the face it hangs from, which the plan and most views do not see.
  const int32_t filter = m_state.m_pickFilter;
  if ((filter & kPickBeams) && (filter & kPickPanels) == kPickPanelsOnly) {
    if (CBeam* beam = BeamOfFace(m_beams, panel)) {
      SetPicked(pc, pre, kTypeBem, kHitKindLoopFace, {beam, beam});
      return 1;
    }
  }
  // The panel alone again, edges first, for the edge or vertex under the pointer.
  pc->faceFlags |= CPC::kEdgesFirst;
  pc->best = kNoPickDistance;
  panel->HitTest(pc, nullptr);
  const int kind = panel->m_type;
  m_panelHit = {panel, pc->hitKind, pc->hitObject};
  if (pre) {
    SetPicked(pc, pre, kind, makePlane ? pc->hitKind : 0, {panel});
    return 1;
  }
  if (m_state.m_pickFilter & (kPickPlaneLines | kPickMeasure)) return 1;
  if (!makePlane) {
    SetPicked(pc, pre, kind, 0, {panel});
    return 1;
  }
  // The selection goes first: it may free a plane that the panel no longer needs.
  m_state.ClearSelection();
  CPln* plane = OwnPlane(this, panel);
  if (plane == nullptr) return 0;
  SetPicked(pc, pre, plane->m_type, 0, {plane});
  return 1;
}

int CModelDoc::PickMeasure(CPC* pc, int pre) {
  CModelState& state = m_state;
  state.ClearPreselection();
  CPln* plane = &m_basPln;
  const auto hitOn = [pc](CPln* on) -> CMsrElm* {
    if (on == nullptr || on->m_pMsrAxis == nullptr) return nullptr;
    pc->best = kNoPickDistance;
    return on->m_pMsrAxis->HitDimension(pc);
  };
  CMsrElm* dimension = hitOn(plane);
  CContainer* panel = m_panelHit.panel;
  if (dimension == nullptr && panel != nullptr &&
      (panel->m_category == kCategoryPltPnl || panel->m_category == kCategoryRomPnl)) {
    plane = panel->GetPlane(1);
    dimension = hitOn(plane);
  }
  if (dimension == nullptr) return 0;
  state.m_pSnapPlane = &plane->m_matrix;
  if (pre) {
    state.m_preType = kTypeArw2D;
    state.m_preselection = {dimension};
    return 1;
  }
  // The drag of the dimension: the pointer's travel along its screen
  // direction lengthens the measured distance.
  state.m_pMsrDim = dimension;
  state.m_pickedHandle = 1;
  state.m_cursor = COptVector3D(pc->hitPoint, COptVector3D::kSet);
  state.m_msrScale = pc->snapDir;
  state.m_msrDir = dimension->m_line.GetVector();
  return 1;
}

int CModelDoc::PickPlaneLine(CPC* pc, int pre) {
  CModelState& state = m_state;
  pc->ResetHit();
  pc->faceFlags &= static_cast<uint8_t>(~CPC::kEdgesFirst);
  CContainer* panel = m_panelHit.panel;
  CPln* plane = &m_basPln;
  if (panel != nullptr && panel->m_type == kTypeWalPnl) {
    plane = panel->GetWalPln();
  } else if (panel != nullptr && panel->m_category == kCategoryRomPnl) {
    plane = panel->GetRomPln();
    pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  }
  if (plane == nullptr || !plane->HitTest(pc) || !IsLine(pc->hitType)) return 0;
  auto* line = static_cast<CAxs*>(pc->hitElement);
  if (pre) {
    SetPicked(pc, pre, pc->hitType, pc->hitKind, {line});
    ModelModule().lastHitCode = pc->hitKind;
    return 1;
  }
  const int type = pc->hitType;
  const int kind = pc->hitKind;
  state.ClearSelection();
  if (panel != nullptr) OwnPlane(this, panel);
  ModelModule().lastHitCode = 0;
  SetPicked(pc, pre, type, kind, {line});
  return 1;
}

int CModelDoc::SelectMeasureAxis(CPC* pc) {
  const bool lay = (m_state.m_pickFilter & kPickPreselect) == 0;
  const int picked = Select(pc);
  const CModelState& state = m_state;
  const std::vector<CElement*>& list = lay ? state.m_selection : state.m_preselection;
  if (picked && list.size() > 1 && list[1]->m_type == kTypeSlpEdg) {
    if (lay) m_basPln.SetMeasureAxis(static_cast<CSlpEdg*>(list[1])->GetWorldLine());
    return 1;
  }
  const PanelHit hit = m_panelHit;
  if (hit.panel == nullptr || hit.kind != kHitKindPoint) {
    if (!picked || list.empty()) return 0;
    if (list[0]->m_category == kCategoryAxs && lay) {
      auto* line = static_cast<CAxs*>(list[0]);
      if (line->m_pOwner != nullptr) line->m_pOwner->SetMeasureAxis(line->GetLine());
    }
    return 1;
  }
  if (!lay) return 1;
  CPln* plane = OwnPlane(this, hit.panel);
  auto* panel = dynamic_cast<CPanelBase*>(hit.panel);
  if (plane == nullptr || panel == nullptr) return 0;
  CLine2D edge;
  if (panel->GetEdgeInPlane(static_cast<const CVector3D*>(hit.item), edge)) plane->SetMeasureAxis(edge);
  return 1;
}
