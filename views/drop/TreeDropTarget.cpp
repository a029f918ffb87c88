/*
 * Lets parts, lamps, materials and textures be dropped on the element tree, with the result shown
 * while the pointer still hovers. Entering or moving over an element that accepts the data pastes
 * at once and remembers the element in m_preview; moving on or leaving undoes that paste, and a
 * drop simply keeps it. The engine's undo stack therefore carries at most one preview paste, and
 * m_preview must be set exactly while it is there.
 */
#include "views/drop/TreeDropTarget.h"

#include "edit/app/EditApp.h"
#include "light/app/LightApp.h"
#include "model/app/ModelApp.h"
#include "views/doc/ElmFlags.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

// The paste mode that pastes as one undoable step.
constexpr int kPasteUndoable = 6;

// Which of the tree's formats the data offers; the first one decides.
struct Offer {
  bool part = false;
  bool lamp = false;
  bool material = false;
  bool texture = false;
};

// A format of 0 counts as not offered, and the data is not asked about it.
bool Offers(COleDataObject& data, CLIPFORMAT format) { return format != 0 && data.IsDataAvailable(format); }

Offer OfferOf(COleDataObject& data) {
  // The values fill Offer by position, so their order must match that of its fields.
  return {Offers(data, theApp.m_partsFormat), Offers(data, theApp.m_lampFormat), Offers(data, theApp.m_materialFormat),
          Offers(data, theApp.m_textureFormat)};
}

// The engine's paste onto an element, by the document's kind; 1 when pasted.
int EnginePaste(CViewDoc& doc, COleDataObject& data, CElement* element) {
  switch (doc.GetKind()) {
    case CViewDoc::kModel:
      return COrvModelApp::Paste(doc.m_engine, &data, element, nullptr, kPasteUndoable);
    case CViewDoc::kEdit:
      return COrvEditApp::Paste(doc.m_engine, &data, element, nullptr, kPasteUndoable);
    case CViewDoc::kLight:
      return COrvLightApp::Paste(doc.m_engine, &data, element, nullptr, kPasteUndoable);
    default:
      // Reports nothing pasted for any other kind, so no preview is recorded and no undo follows.
      return 0;
  }
}

// Takes back the engine's latest command, whatever it was, so it may be called only while the
// preview paste is that command.
void EngineUndo(CViewDoc& doc) {
  switch (doc.GetKind()) {
    case CViewDoc::kModel:
      COrvModelApp::Undo(doc.m_engine);
      break;
    case CViewDoc::kEdit:
      COrvEditApp::Undo(doc.m_engine);
      break;
    case CViewDoc::kLight:
      COrvLightApp::Undo(doc.m_engine);
      break;
    default:
      break;
  }
}

}  // namespace

void CTreeDropTarget::SetDocument(CViewDoc* doc) {
  m_pDoc = doc;
  // The remembered element belonged to the previous document, so it must not be compared with or
  // undone in the new one.
  m_preview = nullptr;
}

CElement* CTreeDropTarget::Candidate(CPoint point) const { return m_owner->ElementAt(point.x, point.y); }

// The result tells whether the candidate accepts the data; whether the engine really pasted is
// recorded in m_preview alone.
bool CTreeDropTarget::TryPaste(COleDataObject& data, CElement* candidate) {
  if (candidate == nullptr) return false;
  CMenuFlags flags;
  if (m_pDoc->GetKind() == CViewDoc::kLight) {
    flags.SetForElement(candidate);
  } else {
    flags.Set(candidate);
  }
  const Offer offer = OfferOf(data);
  if (!flags.AcceptsDrop(offer.part, offer.lamp, offer.material, offer.texture)) return false;
  if (EnginePaste(*m_pDoc, data, candidate)) {
    m_preview = candidate;
    m_pDoc->RedrawAll();
  }
  return true;
}

// Leaves the redraw to the caller, because a paste on the next element may follow at once and
// redraws by itself.
void CTreeDropTarget::UndoPreview() {
  EngineUndo(*m_pDoc);
  m_preview = nullptr;
}

DROPEFFECT CTreeDropTarget::OnDragEnter(QWidget* /*window*/, COleDataObject* data, unsigned /*keyState*/,
                                        CPoint point) {
  if (m_pDoc == nullptr || data == nullptr) return DROPEFFECT_NONE;
  return TryPaste(*data, Candidate(point)) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CTreeDropTarget::OnDragOver(QWidget* /*window*/, COleDataObject* data, unsigned /*keyState*/, CPoint point) {
  if (m_pDoc == nullptr || data == nullptr) return DROPEFFECT_NONE;
  CElement* candidate = Candidate(point);
  // Staying on the same element must not paste again with every mouse move. The null test keeps
  // empty space from passing as a match when there is no preview.
  if (m_preview != nullptr && m_preview == candidate) return DROPEFFECT_COPY;
  bool undone = false;
  if (m_preview != nullptr) {
    UndoPreview();
    undone = true;
  }
  if (TryPaste(*data, candidate)) return DROPEFFECT_COPY;
  // A refused candidate has caused no redraw, so the undone paste would otherwise stay on the
  // screen.
  if (undone) m_pDoc->RedrawAll();
  return DROPEFFECT_NONE;
}

// The data is not needed any more, since hovering has already pasted it. Without a preview there
// is nothing to keep and the drop is refused.
bool CTreeDropTarget::OnDrop(QWidget* /*window*/, COleDataObject* /*data*/, DROPEFFECT /*effect*/, CPoint /*point*/) {
  if (m_pDoc == nullptr || m_preview == nullptr) return false;
  m_owner->ApplyShownTreeChanges();
  // The paste stays on the engine's undo stack as an ordinary command.
  m_preview = nullptr;
  m_owner->FireUpdate();
  return true;
}

void CTreeDropTarget::OnDragLeave(QWidget* /*window*/) {
  if (m_pDoc == nullptr || m_preview == nullptr) return;
  UndoPreview();
  m_pDoc->RedrawAll();
}
