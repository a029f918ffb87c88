#include "edit/pick/SelectPick.h"

#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Texture.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"

namespace edt {

namespace {

constexpr uint8_t kBothFaces = CPC::kFrontFaces | CPC::kBackFaces;

// One category's pick: the document, its state, the context and the mode.
struct Pick {
  CEditMng& doc;
  CEditState& state;
  CPC* pc;
  bool hover;

  // Every category starts by forgetting the hover, or the selection.
  void Start(bool keepFaces = false) {
    if (hover) {
      state.m_hoverKind = 0;
      state.m_hoverList.clear();
    } else if (!keepFaces || state.m_selKind != kSelFaces) {
      state.ClearSelection();
    }
  }

  void Record(int kind, int sub, CElement* element) {
    if (hover) {
      state.m_hoverKind = kind;
      state.m_hoverSub = sub;
      state.m_hoverList = {element};
    } else {
      state.SetSelection(kind, sub, element);
    }
  }

  void SetDropPoint() { state.m_dropPoint.Set(pc->hitPoint); }

  // The hit point, its normal and the face index.
  void SetHitValues() {
    state.m_hiPoly = pc->hitKind;
    state.m_dropNormal = pc->hitNormal;
    SetDropPoint();
  }

  CParts* Part() const { return doc.GetParts(); }
};

int PickSize(Pick& p) {
  p.Start();
  if (p.state.m_dspSiz == 0 || p.doc.m_sizeBox.HitTest(p.pc) == 0) return 0;
  p.Record(p.pc->hitType, p.pc->hitKind, static_cast<CElement*>(p.pc->hitElement));
  p.SetHitValues();
  return 1;
}

int PickAttached(Pick& p) {
  p.Start();
  p.pc->faceFlags = kBothFaces;
  CAttach* attach = PickAttach(*p.Part(), p.pc);
  if (attach == nullptr) return 0;
  p.Record(kTypePrtAtc, p.pc->hitKind, attach);
  p.SetDropPoint();
  return 1;
}

int PickFixed(Pick& p) {
  p.Start();
  const uint8_t shown[] = {p.state.m_dspStcX, p.state.m_dspStcY, p.state.m_dspStcZ};
  int hit = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (shown[axis] != 0) hit |= p.doc.FixedSet(axis).HitTestAll(p.pc);
  }
  if (hit == 0) return 0;
  p.Record(p.pc->hitType, p.pc->hitKind, static_cast<CElement*>(p.pc->hitElement));
  p.SetHitValues();
  return 1;
}

// The last marker of the list whose test hits.
CAtcPnl* LastHit(const std::vector<CAtcPnl*>& markers, CPC* pc) {
  CAtcPnl* found = nullptr;
  for (CAtcPnl* marker : markers) {
    if (marker->HitTest(pc) != 0) found = marker;
  }
  return found;
}

int PickPanels(Pick& p) {
  p.Start();
  if (p.state.m_dspPnl == 0) return 0;
  p.pc->faceFlags = kBothFaces;
  CAtcPnl* marker = LastHit(p.doc.m_pickSurfaces, p.pc);
  if (marker == nullptr) return 0;
  p.Record(kTypeAtcPnl, 0, marker);
  p.SetHitValues();
  return 1;
}

// The projection of the last layer, from the top one down, whose
// projection's handles or frame are under the pointer. A layer that is not
// alive (hidden while the shape shows a plain texture) is skipped although
// its projection lives on for the shape's other layers and for undo; a
// projection deleted in the multi-texture dialog stays in its layers, dead,
// and is not picked either. A reflection-mapped layer follows the view, not its projection, and the
// context's object (the projection tested first, with its handles) is not
// tested again.
CProjection* PickLayers(const CPolygon* polygon, CPC* pc) {
  CMultiTxtAry* layers = polygon != nullptr ? polygon->GetLayers() : nullptr;
  if (layers == nullptr) return nullptr;
  for (int i = layers->GetSize() - 1; i >= 0; --i) {
    CMultiTxt* layer = layers->GetAt(i);
    if (layer == nullptr || !layer->IsAlive()) continue;
    CProjection* projection = layer->GetProjection();
    if (projection == nullptr || !projection->IsAlive() || projection == pc->hitObject) continue;
    const CTexture* texture = layer->GetTexture();
    if (texture == nullptr || texture->m_reflectionOn != 0) continue;
    if (projection->HitTest(pc) != 0) return projection;
  }
  return nullptr;
}

// The last hit of a shape list's layers, or `found`.
CProjection* PickShapeLayers(const CPolygonAry& shapes, CPC* pc, CProjection* found) {
  for (int i = 0; i < shapes.GetSize(); ++i) {
    if (CProjection* hit = PickLayers(shapes[i], pc)) found = hit;
  }
  return found;
}

// A deleted group is not asked at all; a hidden one still lets its
// sub-groups answer for themselves, as its drawing does.
CProjection* PickGroupLayers(const CShapeGrp& group, CPC* pc, CProjection* found) {
  if (!group.IsAlive()) return found;
  if (!group.GetTreeInfo()->IsHidden()) found = PickShapeLayers(group.m_polygons, pc, found);
  for (int i = 0; i < group.m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = group.m_children[i]) found = PickGroupLayers(*child, pc, found);
  }
  return found;
}

CProjection* PickProjection(const CParts& part, CPC* pc) {
  CProjection* found = PickShapeLayers(part.m_shapes, pc, nullptr);
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = part.m_groups[i]) found = PickGroupLayers(*group, pc, found);
  }
  return found;
}

int PickProjections(Pick& p) {
  p.Start();
  if (p.hover) p.state.m_hoverSub = 0;
  CElement* hovered = p.state.GetHovered(kTypePrj);
  CElement* candidate = p.pc->refSnap != 0 && hovered != nullptr ? hovered : p.state.GetSelected(kTypePrj);
  p.pc->faceFlags = kBothFaces;
  // The candidate is the context's object: its handles take part in its test.
  auto* current = static_cast<CProjection*>(candidate);
  p.pc->hitObject = current;
  CProjection* projection = nullptr;
  if (current != nullptr && current->HitTest(p.pc) != 0) {
    projection = current;
  } else {
    projection = PickProjection(*p.Part(), p.pc);
  }
  p.pc->hitObject = nullptr;
  if (projection == nullptr) return 0;
  p.Record(kTypePrj, p.pc->hitKind, projection);
  p.SetDropPoint();
  return 1;
}

int PickShapes(Pick& p) {
  p.Start();
  p.pc->faceFlags = CPC::kFrontFaces;
  if (p.Part()->HitTest(p.pc, nullptr) == nullptr) return 0;
  // Only the part's own shapes, through its groups: not those of a part
  // attached to it.
  auto* polygon = static_cast<CPolygon*>(p.pc->hitElement);
  if (polygon == nullptr || polygon->GetOwner() != p.Part()) return 0;
  p.Record(kTypePgn, 0, polygon);
  if (!p.hover) p.doc.UpdateStatus();
  p.SetDropPoint();
  return 1;
}

int PickSurfaces(Pick& p) {
  p.Start();
  if (p.state.m_dspPnl == 0) return 0;
  p.pc->faceFlags = kBothFaces;
  std::vector<CAtcPnl*> markers{&p.doc.m_attachSurface};
  for (const std::unique_ptr<CAtcPnl>& extra : p.doc.m_extraSurfaces) markers.push_back(extra.get());
  CAtcPnl* marker = LastHit(markers, p.pc);
  if (marker == nullptr) return 0;
  p.Record(kSelSurface, 0, marker);
  p.SetHitValues();
  return 1;
}

int PickFaces(Pick& p) {
  p.Start(true);
  // Faces are taken from the front: a context that accepts no face side
  // would never find one.
  if ((p.pc->faceFlags & (CPC::kFrontFaces | CPC::kBackFaces)) == 0) p.pc->faceFlags = CPC::kFrontFaces;
  if (p.Part()->HitTest(p.pc, nullptr) == nullptr || p.pc->hitElement == nullptr) return 0;
  auto* polygon = static_cast<CPolygon*>(p.pc->hitElement);
  const int face = p.pc->hitKind;
  CEditState& s = p.state;
  if (p.hover) {
    s.m_hoverKind = kSelFaces;
    s.m_hoverSub = face;
    s.m_hoverList.push_back(polygon);
    s.m_hiPoly = face;
    s.m_dropNormal = p.pc->hitNormal;
    p.SetDropPoint();
    return 1;
  }
  s.m_selKind = kSelFaces;
  p.SetDropPoint();
  for (size_t i = 0; i < s.m_selList.size() && i < s.m_selPolys.size(); ++i) {
    if (s.m_selList[i] != polygon || s.m_selPolys[i] != face) continue;
    s.m_selList.erase(s.m_selList.begin() + static_cast<std::ptrdiff_t>(i));
    s.m_selPolys.erase(s.m_selPolys.begin() + static_cast<std::ptrdiff_t>(i));
    if (s.m_selList.empty()) s.m_selKind = 0;
    s.m_selChanged = 1;
    p.doc.UpdateStatus();
    return 0;
  }
  s.m_selList.push_back(polygon);
  s.m_selPolys.push_back(face);
  s.m_selChanged = 1;
  s.m_hiPoly = face;
  s.m_dropNormal = p.pc->hitNormal;
  p.doc.UpdateStatus();
  return 1;
}

}  // namespace

int SelectPick(CEditMng* doc, CPC* pc) {
  if (doc == nullptr || pc == nullptr || doc->GetParts() == nullptr || pc->camera == nullptr) return 0;
  CEditState& state = doc->m_state;
  const int32_t mask = state.m_pickMask;
  Pick p{*doc, state, pc, (mask & kPickHover) != 0};
  const uint8_t mode = pc->pickMode;
  pc->ResetHit();
  pc->pickMode = mode;
  // In this order; the first category that finds something wins.
  const struct {
    int32_t bit;
    int (*pick)(Pick&);
  } categories[] = {{kPickSize, PickSize},        {kPickAttached, PickAttached},       {kPickFixed, PickFixed},
                    {kPickPanels, PickPanels},    {kPickProjections, PickProjections}, {kPickShapes, PickShapes},
                    {kPickSurfaces, PickSurfaces}};
  for (const auto& category : categories) {
    if ((mask & category.bit) != 0 && category.pick(p) != 0) return 1;
  }
  if ((mask & kPickFaces) == 0) return 0;
  if ((mask & kPickOwnFaces) != 0) {
    pc->pickMode |= CPC::kPickOwnShapes;
  } else {
    pc->pickMode &= static_cast<uint8_t>(~CPC::kPickOwnShapes);
  }
  return PickFaces(p);
}

}  // namespace edt
