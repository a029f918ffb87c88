/*
 * Changes a material or texture as an undoable step. ChangeMaterial and ChangeTexture drop empty
 * or equal requests and hand a record to DoRecord; the record holds the old and new values and
 * copies one set or the other into the target. The target object itself stays in place, so panels
 * that point to it need no new pointer, only a recoloured mesh.
 */
#include "light/doc/LgtChgRec.h"

#include <utility>

#include "core/scene/element/ElementType.h"
#include "light/doc/LgtStatus.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/display/LgtMirror.h"
#include "light/solver/driver/LgtClc.h"

namespace {

std::unique_ptr<CMaterial> CopyOfValues(const CMaterial& target) {
  auto copy = std::make_unique<CMaterial>();
  copy->CopyValues(target);
  return copy;
}

std::unique_ptr<CTexture> CopyOfValues(const CTexture& target) {
  auto copy = std::make_unique<CTexture>();
  copy->CopyValues(target);
  return copy;
}

// The calculation takes an edited surface: every shown panel of the
// material or texture recolours its mesh, and the mirror groups are rebuilt
// when a surface became or stopped being a mirror.
template <typename Surface, typename Take>
void PickUpSurface(CLightDoc& doc, const Surface* edited, bool mirrorsChanged, Take take) {
  // Without a calculation there are no meshes to recolour or mirrors to rebuild. The take
  // callbacks rely on this check, as they use doc->clc untested.
  if (doc.clc == nullptr) return;
  for (size_t r = 0; r < doc.rooms.size(); ++r) {
    for (size_t i = 0; i < doc.rooms[r]->panels.size(); ++i) {
      CLgtPanel& panel = *doc.rooms[r]->panels[i];
      if (panel.m_type != 0 && panel.mesh != nullptr) take(panel, edited);
    }
  }
  if (mirrorsChanged) doc.mirrors.Rebuild(doc.clc->objects);
}

}  // namespace

CLgtMtlChgRec::CLgtMtlChgRec(CMaterial* changed, std::unique_ptr<CMaterial> values)
    : target(changed), oldValues(CopyOfValues(*changed)), newValues(std::move(values)) {}

CLgtMtlChgRec::~CLgtMtlChgRec() = default;

void CLgtMtlChgRec::Take(CLightDoc* doc, const CMaterial& values, ChangeStep step) {
  // Must be read before CopyValues overwrites the target, or the two mirror states would always
  // compare equal.
  const bool wasMirror = IsMirror(target);
  target->CopyValues(values);
  PickUpSurface(*doc, target, wasMirror != IsMirror(target), [&](CLgtPanel& panel, const CMaterial* material) {
    if (panel.material == material) doc->clc->SetMeshMtl(panel.mesh.get(), panel.material);
  });
  WriteChangeStatus(doc->state, SurfaceKind::kMaterial, step);
  doc->state.NoteUpdated(target, kCategoryAtt);
}

void CLgtMtlChgRec::Do(CLightDoc* doc) {
  // Of the two value sets, the one not in use is marked as not alive; Undo and Redo swap the
  // marks.
  oldValues->SetAlive(false);
  newValues->SetAlive(true);
  Take(doc, *newValues, ChangeStep::kDo);
}

int CLgtMtlChgRec::Undo(CLightDoc* doc) {
  Take(doc, *oldValues, ChangeStep::kUndo);
  target->SetAlive(true);
  oldValues->SetAlive(true);
  newValues->SetAlive(false);
  return 1;
}

int CLgtMtlChgRec::Redo(CLightDoc* doc) {
  Take(doc, *newValues, ChangeStep::kRedo);
  target->SetAlive(true);
  newValues->SetAlive(true);
  oldValues->SetAlive(false);
  return 1;
}

// The parameter values is empty once it has been moved, so gamma is read from newValues. That
// needs newValues to be declared before gamma in the class, because members are initialised in
// declaration order.
CLgtTxtChgRec::CLgtTxtChgRec(CTexture* changed, std::unique_ptr<CTexture> values)
    : target(changed), oldValues(CopyOfValues(*changed)), newValues(std::move(values)), gamma(newValues->m_gamma) {}

CLgtTxtChgRec::~CLgtTxtChgRec() = default;

void CLgtTxtChgRec::Take(CLightDoc* doc, CTexture& from, CTexture& keeper, ChangeStep step) {
  // The picture is moved and not copied: the target's goes to keeper before the one in from
  // replaces it. After Do, oldValues holds the old picture and newValues none; Undo passes the two
  // the other way round and so returns both.
  keeper.SetPicture(target->ReleasePicture());
  target->CopyValues(from);
  target->SetPicture(from.ReleasePicture());
  PickUpSurface(*doc, target, false, [&](CLgtPanel& panel, const CTexture* texture) {
    if (panel.texture == texture) doc->clc->SetMeshTxt(panel.mesh.get(), panel.texture);
  });
  if (doc->clc != nullptr) doc->clc->UpdateMtl(target);
  WriteChangeStatus(doc->state, SurfaceKind::kTexture, step);
  doc->state.NoteUpdated(target, kCategoryAtt);
}

void CLgtTxtChgRec::Do(CLightDoc* doc) {
  oldValues->SetAlive(false);
  newValues->SetAlive(true);
  Take(doc, *newValues, *oldValues, ChangeStep::kDo);
}

int CLgtTxtChgRec::Undo(CLightDoc* doc) {
  Take(doc, *oldValues, *newValues, ChangeStep::kUndo);
  target->SetAlive(true);
  oldValues->SetAlive(true);
  newValues->SetAlive(false);
  return 1;
}

int CLgtTxtChgRec::Redo(CLightDoc* doc) {
  Take(doc, *newValues, *oldValues, ChangeStep::kRedo);
  target->SetAlive(true);
  newValues->SetAlive(true);
  oldValues->SetAlive(false);
  return 1;
}

int ChangeMaterial(CLightDoc& doc, CMaterial* target, std::unique_ptr<CMaterial> values) {
  // Equal values return 0 before a record is made, so an OK without changes adds no undo step.
  if (target == nullptr || values == nullptr || values->IsEqual(target) != 0) return 0;
  DoRecord(doc, std::make_unique<CLgtMtlChgRec>(target, std::move(values)));
  return 1;
}

int ChangeTexture(CLightDoc& doc, CTexture* target, std::unique_ptr<CTexture> values) {
  if (target == nullptr || values == nullptr || values->IsEqual(target) != 0) return 0;
  DoRecord(doc, std::make_unique<CLgtTxtChgRec>(target, std::move(values)));
  return 1;
}
