#include "edit/prj/MtAddCmd.h"

#include <utility>

#include "core/geometry/primitives/Box.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjFit.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/surface/Texture.h"
#include "edit/doc/EditMng.h"

namespace {

// The projection the texture asks for: a fixed one keeps the shapes' own
// texture coordinates; a six-face or planar one is sized around the hovered
// shape's box for the texture, then placed where it was dropped, so that the
// pattern the pointer shows on that shape is the one the collected shapes
// take, centred where it was dropped.
std::unique_ptr<CProjection> MakeProjection(CTexture& texture, const CPolygon& hovered, const CVector3D& point,
                                            const CVector3D& normal) {
  if ((texture.m_lastOn & CTexture::kAsksFixedProjection) != 0) {
    auto fixed = std::make_unique<CPrjFixed>();
    fixed->GetTreeInfo()->SetName(texture.GetName());
    fixed->SetTexture(&texture);
    return fixed;
  }
  const uint8_t kind = (texture.m_lastOn & CTexture::kAsksCubeProjection) != 0 ? kPrjKindCube : kPrjKindPlane;
  std::unique_ptr<CProjection> fitted = FitProjection(kind, texture, hovered.GetBox());
  fitted->PlaceOnSurface(normal, point);
  return fitted;
}

}  // namespace

CMtAddCmd::CMtAddCmd(CEditMng* doc, CTexture* texture, const CPolygon& hovered, std::vector<CPolygon*> shapes,
                     const CVector3D& point, const CVector3D& normal)
    : m_doc(doc), m_shapes(std::move(shapes)), m_source(texture) {
  m_owned = MakeProjection(*texture, hovered, point, normal);
  m_prj = m_owned.get();
  m_prj->SetAlive(true);
  texture->SetAlive(true);
  for (CPolygon* shape : m_shapes) {
    CMultiTxtAry* layers = shape->GetLayers();
    if (layers == nullptr) {
      auto fresh = std::make_unique<CMultiTxtAry>();
      layers = fresh.get();
      shape->SetLayers(std::move(fresh));
    }
    const CVtxAry vertices(*shape);
    const CFaceAry faces(*shape);
    layers->Add(std::make_unique<CMultiTxt>(m_prj, &vertices, &faces));
  }
}

CMtAddCmd::~CMtAddCmd() {
  // A texture shown only while the drop was pending is the caller's again.
  if (m_source != nullptr) m_source->SetAlive(false);
  CParts* part = m_doc->GetParts();
  if (part == nullptr) return;
  if (m_addedTexture != nullptr && !m_addedTexture->IsAlive()) {
    m_prj->SetTexture(nullptr);
    part->m_textures.Release(m_addedTexture);
  }
  // The layers of a projection never handed to the part, or handed over and
  // undone, go with the command.
  if (m_owned == nullptr && m_prj->IsAlive()) return;
  for (CPolygon* shape : m_shapes) {
    CMultiTxtAry* layers = shape->GetLayers();
    if (layers == nullptr) continue;
    layers->RemoveProjection(m_prj);
    if (layers->GetSize() == 0) shape->SetLayers(nullptr);
  }
}

void CMtAddCmd::ShowLayers(bool shown) {
  for (CPolygon* shape : m_shapes) {
    CMultiTxtAry* layers = shape->GetLayers();
    if (layers == nullptr) continue;
    if (CMultiTxt* layer = layers->Find(m_prj, 0)) layer->SetAlive(shown);
    layers->SetCurrent();
  }
}

int CMtAddCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  CParts& part = *doc->GetParts();
  int added = 0;
  CTexture* held = part.m_textures.Add(m_prj->GetTexture(), &added);
  if (added != 0) {
    m_addedTexture = held;
    doc->m_state.AddTreeAdded(held, 0);
  }
  m_prj->SetTexture(held);
  // The part holds its own texture: the dropped one is the caller's again.
  m_source->SetAlive(false);
  m_source = nullptr;
  part.m_projections.Append(std::move(m_owned));
  doc->m_state.AddTreeAdded(m_prj, 0);
  return 1;
}

int CMtAddCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  if (m_addedTexture != nullptr) {
    m_addedTexture->SetAlive(false);
    doc->m_state.AddTreeRemoved(m_addedTexture, 0);
  }
  m_prj->SetAlive(false);
  if (IsDone()) doc->m_state.AddTreeRemoved(m_prj, 0);
  ShowLayers(false);
  if (doc->m_state.GetSelected(m_prj->m_type) == m_prj) doc->m_state.ClearSelection();
  return 1;
}

int CMtAddCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  if (m_addedTexture != nullptr) {
    m_addedTexture->SetAlive(true);
    doc->m_state.AddTreeAdded(m_addedTexture, 0);
  }
  m_prj->SetAlive(true);
  if (IsDone()) doc->m_state.AddTreeAdded(m_prj, 0);
  ShowLayers(true);
  return 1;
}
