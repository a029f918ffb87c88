#include "light/doc/LgtSetRec.h"

#include "core/scene/element/ElementType.h"
#include "light/doc/LgtStatus.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"

CLgtMtlSetRec::CLgtMtlSetRec(CLgtPanel* target, CMaterial* material)
    : oldMaterial(target->material), oldTexture(target->texture), newMaterial(material), panel(target) {}

CLgtMtlSetRec::~CLgtMtlSetRec() {
  // An undone material that the record appended leaves the document with it.
  if (m_document != nullptr && added != 0 && !newMaterial->IsAlive()) m_document->materials.Release(newMaterial);
}

void CLgtMtlSetRec::Show() {
  panel->SetTexture(nullptr);
  panel->SetMaterial(newMaterial);
}

void CLgtMtlSetRec::Revert() {
  panel->SetTexture(oldTexture);
  panel->SetMaterial(oldMaterial);
}

void CLgtMtlSetRec::Do(CLightDoc* doc) {
  m_document = doc;
  int appended = 0;
  // The document holds a copy or an equal material of its own: the dragged
  // or pasted one goes back to its owner to be freed.
  CMaterial* held = doc->materials.Add(newMaterial, &appended);
  added = appended;
  newMaterial->SetAlive(false);
  newMaterial = held;
  Show();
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
  Revert();
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kMaterial, kStatusUndone, nullptr);
  return 1;
}

int CLgtMtlSetRec::Redo(CLightDoc* doc) {
  if (added != 0) {
    newMaterial->SetAlive(true);
    doc->state.NoteAdded(newMaterial, kCategoryAtt);
  }
  Show();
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
  panel->SetTexture(newTexture);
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
  panel->SetTexture(oldTexture);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kTexture, kStatusUndone, nullptr);
  return 1;
}

int CLgtTxtSetRec::Redo(CLightDoc* doc) {
  if (added != 0) {
    newTexture->SetAlive(true);
    doc->state.NoteAdded(newTexture, kCategoryAtt);
  }
  panel->SetTexture(newTexture);
  if (recorded != 0) WriteSetStatus(doc->state, SurfaceKind::kTexture, kStatusRedone, nullptr);
  return 1;
}
