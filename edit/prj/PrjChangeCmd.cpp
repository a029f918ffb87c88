/*
 * Swaps one projection of a part for another and lets undo and redo swap them back.
 * MakeProjectionChange turns away a change that alters nothing; otherwise the constructor applies
 * the swap at once, so Do only reports it to the tree and the info text. Undo and Redo run the
 * same Replace with its arguments exchanged, which works because m_held owns whichever projection
 * the last Replace took out.
 */
#include "edit/prj/PrjChangeCmd.h"

#include <cmath>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoPrjChange[] = "【投影の設定変更】";
constexpr char kInfoPrjChangeUndo[] = "【投影の設定変更の取り消し】";
constexpr char kInfoPrjChangeRedo[] = "【投影の設定変更のやり直し】";

}  // namespace

namespace edt {

std::unique_ptr<CPrjChangeCmd> MakeProjectionChange(CEditMng* doc, CProjection* old,
                                                    std::unique_ptr<CProjection> replacement) {
  if (old == nullptr || replacement == nullptr || doc->GetParts() == nullptr) return nullptr;
  if (old->IsEqual(replacement.get()) != 0 && std::fabs(old->m_size - replacement->m_size) < kTolerance) {
    return nullptr;
  }
  return std::make_unique<CPrjChangeCmd>(doc, old, std::move(replacement));
}

}  // namespace edt

// The initializers run in declaration order, so m_new reads the raw pointer while `replacement`
// still owns the object, before m_held takes it over.
CPrjChangeCmd::CPrjChangeCmd(CEditMng* doc, CProjection* old, std::unique_ptr<CProjection> replacement)
    : m_old(old), m_new(replacement.get()), m_held(std::move(replacement)) {
  std::vector<CPolygon*> shapes;
  doc->GetParts()->GetAllShapes(&shapes);
  // The users of the old projection are gathered before Replace, since afterwards no layer found
  // by it would still name `old`. Undo and Redo reuse this list.
  for (CPolygon* shape : shapes) {
    if (shape != nullptr && shape->GetLayers() != nullptr && shape->GetLayers()->UsesProjection(old)) {
      m_shapes.push_back(shape);
    }
  }
  m_old->SetAlive(false);
  m_new->SetAlive(true);
  Replace(doc, m_old, m_new);
}

CPrjChangeCmd::~CPrjChangeCmd() = default;

void CPrjChangeCmd::Replace(CEditMng* doc, CProjection* from, CProjection* to) {
  for (CPolygon* shape : m_shapes) {
    CMultiTxtAry* layers = shape->GetLayers();
    CMultiTxt* layer = layers != nullptr ? layers->Find(from, 0) : nullptr;
    if (layer == nullptr) continue;
    layer->SetProjection(to);
    const CVtxAry vertices(*shape);
    const CFaceAry faces(*shape);
    layer->Update(&vertices, &faces);
  }
  // A selection of the outgoing projection follows to its successor, so that it does not name an
  // object outside the part.
  for (CElement*& selected : doc->m_state.m_selList) {
    if (selected == from) selected = to;
  }
  // Emptying the array and refilling it in the same order keeps the slot: [a, from, c] becomes [a,
  // to, c]. On entry m_held must own `to`; the swap leaves it owning `from`.
  CPrjAry& projections = doc->GetParts()->m_projections;
  std::vector<std::unique_ptr<CProjection>> all = projections.TakeAll();
  for (std::unique_ptr<CProjection>& held : all) {
    if (held.get() == from) std::swap(held, m_held);
    projections.Append(std::move(held));
  }
}

void CPrjChangeCmd::MoveTreeItem(CProjection* from, CProjection* to) {
  if (from->GetTreeInfo() == nullptr || to->GetTreeInfo() == nullptr) return;
  to->GetTreeInfo()->SetItem(from->GetTreeInfo()->GetItem());
}

int CPrjChangeCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  MoveTreeItem(m_old, m_new);
  doc->m_state.AddTreeRemoved(m_old, 0);
  doc->m_state.AddTreeAdded(m_new, 0);
  doc->m_state.SetInfo(kInfoPrjChange);
  return 1;
}

int CPrjChangeCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  m_old->SetAlive(true);
  m_new->SetAlive(false);
  Replace(doc, m_new, m_old);
  // The swap above runs in any case, but the tree and the info text hear of it only when IsDone()
  // holds.
  if (IsDone()) {
    MoveTreeItem(m_new, m_old);
    doc->m_state.AddTreeRemoved(m_new, 0);
    doc->m_state.AddTreeAdded(m_old, 0);
    doc->m_state.SetInfo(kInfoPrjChangeUndo);
  }
  return 1;
}

int CPrjChangeCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  m_old->SetAlive(false);
  m_new->SetAlive(true);
  Replace(doc, m_old, m_new);
  if (IsDone()) {
    MoveTreeItem(m_old, m_new);
    doc->m_state.AddTreeRemoved(m_old, 0);
    doc->m_state.AddTreeAdded(m_new, 0);
    doc->m_state.SetInfo(kInfoPrjChangeRedo);
  }
  return 1;
}
