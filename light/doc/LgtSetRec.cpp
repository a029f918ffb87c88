/*
 * Puts a material or texture on a panel so that it can be undone and redone. A record saves the
 * panel's old look when constructed. Do swaps the caller's surface for the one the document holds,
 * and Undo and Redo then switch between the two looks. Records do not own the panels and surfaces
 * they point to. An entry that a record appended stays in the document's list while undone, marked
 * not alive, and is released if the record is destroyed in that state.
 */
#include "light/doc/LgtSetRec.h"

#include "core/scene/element/ElementType.h"
#include "light/doc/LgtStatus.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/solver/display/LgtMirror.h"
#include "light/solver/driver/LgtClc.h"

namespace {

// Two nulls count as equal, and null never equals a surface.
template <typename Surface>
bool SameValues(const Surface* a, const Surface* b) {
  return a == b || (a != nullptr && b != nullptr && a->IsEqual(b) != 0);
}

}  // namespace

void SetPanelLook(CLightDoc& doc, CLgtPanel& panel, CMaterial* material, CTexture* texture) {
  const CMaterial* oldMaterial = panel.material;
  const CTexture* oldTexture = panel.texture;
  panel.SetTexture(texture);
  panel.SetMaterial(material);
  // Without a calculation or a mesh, the mirror groups are left alone too.
  if (doc.clc == nullptr || panel.mesh == nullptr) return;
  // Compared by value, so a swap to an equal copy skips the mesh update.
  if (!SameValues(oldMaterial, material) || !SameValues(oldTexture, texture))
    doc.clc->SetMeshMtl(panel.mesh.get(), panel.material);
  if (IsMirror(oldMaterial) != IsMirror(material)) doc.mirrors.Rebuild(doc.clc->objects);
}

CLgtMtlSetRec::CLgtMtlSetRec(CLgtPanel* target, CMaterial* material)
    : oldMaterial(target->material), oldTexture(target->texture), newMaterial(material), panel(target) {}

// A record that was never done has a null m_document and leaves the list alone. A material still
// alive is kept as well.
CLgtMtlSetRec::~CLgtMtlSetRec() {
  // An undone material that the record appended leaves the document with it.
  if (m_document != nullptr && added != 0 && !newMaterial->IsAlive()) m_document->materials.Release(newMaterial);
}

void CLgtMtlSetRec::Show(CLightDoc& doc) { SetPanelLook(doc, *panel, newMaterial, nullptr); }

void CLgtMtlSetRec::Revert(CLightDoc& doc) { SetPanelLook(doc, *panel, oldMaterial, oldTexture); }

void CLgtMtlSetRec::Do(CLightDoc* doc) {
  m_document = doc;
  int appended = 0;
  // The document holds a copy or an equal material of its own: the dragged
  // or pasted one goes back to its owner to be freed.
  CMaterial* held = doc->materials.Add(newMaterial, &appended);
  // Say two equal materials are dropped and the first is appended: the first record has added = 1,
  // the second 0. Undoing the second changes only its panel, while undoing the first also marks
  // the shared material not alive.
  added = appended;
  newMaterial->SetAlive(false);
  newMaterial = held;
  Show(*doc);
  if (added != 0) {
    newMaterial->SetAlive(true);
    doc->state.NoteAdded(newMaterial, kCategoryAtt);
  }
}

int CLgtMtlSetRec::Undo(CLightDoc* doc) {
  if (added != 0) {
    newMaterial->SetAlive(false);
    doc->state.NoteRemoved(newMaterial, kCategoryAtt);
  }
  Revert(*doc);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kMaterial, kStatusUndone, nullptr);
  return 1;
}

int CLgtMtlSetRec::Redo(CLightDoc* doc) {
  if (added != 0) {
    newMaterial->SetAlive(true);
    doc->state.NoteAdded(newMaterial, kCategoryAtt);
  }
  Show(*doc);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kMaterial, kStatusRedone, nullptr);
  return 1;
}

CLgtTxtSetRec::CLgtTxtSetRec(CLgtPanel* target, CTexture* texture)
    : oldTexture(target->texture), newTexture(texture), panel(target) {}

CLgtTxtSetRec::~CLgtTxtSetRec() {
  if (m_document != nullptr && added != 0 && !newTexture->IsAlive()) m_document->textures.Release(newTexture);
}

void CLgtTxtSetRec::Do(CLightDoc* doc) {
  m_document = doc;
  int appended = 0;
  CTexture* held = doc->textures.Add(newTexture, &appended);
  added = appended;
  if (added == 0) newTexture->SetAlive(false);
  newTexture = held;
  // The panel's current material is passed back in, so only the texture changes.
  SetPanelLook(*doc, *panel, panel->material, newTexture);
  if (added != 0) {
    newTexture->SetAlive(true);
    doc->state.NoteAdded(newTexture, kCategoryAtt);
  }
}

int CLgtTxtSetRec::Undo(CLightDoc* doc) {
  if (added != 0) {
    newTexture->SetAlive(false);
    doc->state.NoteRemoved(newTexture, kCategoryAtt);
  }
  SetPanelLook(*doc, *panel, panel->material, oldTexture);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kTexture, kStatusUndone, nullptr);
  return 1;
}

int CLgtTxtSetRec::Redo(CLightDoc* doc) {
  if (added != 0) {
    newTexture->SetAlive(true);
    doc->state.NoteAdded(newTexture, kCategoryAtt);
  }
  SetPanelLook(*doc, *panel, panel->material, newTexture);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kTexture, kStatusRedone, nullptr);
  return 1;
}
