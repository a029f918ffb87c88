#include "model/tools/surface/HolRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/tools/common/PanelPlacement.h"
#include "platform/os/Time.h"

namespace {

// Hands the shape to the document's part list (when the record still holds
// it), ends its drawing, regroups, names and dates it; the placement takes
// its name.
void CommitShape(CModelDoc* doc, CAttach* attach, CHol* shape, std::unique_ptr<CHol>& owned, bool regroup) {
  if (owned != nullptr) {
    std::unique_ptr<CParts> part = std::move(owned);
    doc->m_parts.Add(part);
  }
  shape->m_pDoc = doc;
  shape->m_drawing = 0;
  if (regroup) shape->CreateParts();
  shape->SetDefName();
  shape->m_time = CTime::GetCurrentTime();
  attach->GetTreeInfo()->SetName(shape->GetTreeInfo()->GetName());
}

// Whether a placement on a panel of the document places the shape: a copy
// pasted elsewhere shares the shape of the placement it was copied from.
bool PlacedInDoc(const CModelDoc& doc, const CHol* shape) {
  std::vector<CContainer*> panels;
  doc.CollectPanels(panels, 0);
  const auto* element = static_cast<const CAttachElm*>(shape);
  return std::any_of(panels.begin(), panels.end(), [element](const CContainer* panel) {
    const std::vector<CAttach*>& placed = panel->GetAttaches();
    return std::any_of(placed.begin(), placed.end(), [element](const CAttach* a) { return a->m_pElm == element; });
  });
}

// Deletes the shape: from the document's part list when it is there, unless
// a copy still places it (the list then keeps it for that copy).
void DeleteShape(CModelDoc* doc, CHol* shape, std::unique_ptr<CHol>& owned) {
  if (owned != nullptr) {
    owned.reset();
  } else if (doc != nullptr && !PlacedInDoc(*doc, shape)) {
    doc->m_parts.DeletePtr(shape);
  }
}

}  // namespace

CHolShapeRec::CHolShapeRec(CAttach* attach, std::unique_ptr<CHol> shape)
    : m_pAttach(attach), m_pShape(shape.get()), m_owned(std::move(shape)) {}

CHolShapeRec::~CHolShapeRec() {
  if (m_pAttach->CElement::IsAlive()) return;
  CModelDoc* doc = ModelDocOf(m_pShape->m_pDoc);
  // The placement first: it leaves the lists of the panels it cut.
  delete m_pAttach;
  DeleteShape(doc, m_pShape, m_owned);
}

void CHolShapeRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  doc->m_state.QueueAdd(m_pAttach, 0);
  doc->m_state.QueueAdd(m_pShape, 0);
  CommitShape(doc, m_pAttach, m_pShape, m_owned, true);
}

void CHolShapeRec::SetAliveAll(CModelDoc* doc, bool alive) {
  m_pAttach->SetAlive(alive);
  m_pAttach->UpdatePanels(1);
  doc->UpdateRooms(0);
}

int CHolShapeRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  // A pending shape never reached the host's tree.
  if (IsDone()) {
    doc->m_state.QueueDelete(m_pAttach, 0);
    doc->m_state.QueueDelete(m_pShape, 0);
  }
  SetAliveAll(doc, false);
  return 1;
}

int CHolShapeRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (IsDone()) {
    doc->m_state.QueueAdd(m_pAttach, 0);
    doc->m_state.QueueAdd(m_pShape, 0);
  }
  ListLastOnCarrier(m_pAttach);
  SetAliveAll(doc, true);
  return 1;
}

CPlyHolRec::CPlyHolRec(uint8_t kind, CAttach* attach, CPlyHol* shape, const CVector2D& point)
    : m_kind(kind), m_pAttach(attach), m_pShape(shape), m_point(point) {}

CPlyHolRec::CPlyHolRec(CAttach* attach, std::unique_ptr<CPlyHol> shape, const CVector2D& point)
    : m_kind(kFirst), m_pAttach(attach), m_pShape(shape.get()), m_point(point), m_owned(std::move(shape)) {}

CPlyHolRec::~CPlyHolRec() {
  // The first step holds the shape: it goes when the shape died with the
  // step, or when the finished polygon was taken back.
  const bool gone = (m_kind == kFirst && !m_pShape->IsAlive()) ||
                    (m_kind == kFinished && !m_pAttach->CElement::IsAlive());
  if (!gone) return;
  CModelDoc* doc = ModelDocOf(m_pShape->m_pDoc);
  delete m_pAttach;
  std::unique_ptr<CHol> owned = std::move(m_owned);
  DeleteShape(doc, m_pShape, owned);
}

std::string CPlyHolRec::GetOperationName() const {
  // Only the finished polygon names itself when it is undone or redone.
  return m_kind == kFinished ? "多角形の作成" : std::string();
}

void CPlyHolRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  if (m_kind == kFirst) {
    doc->m_state.QueueAdd(m_pAttach, 0);
    doc->m_state.QueueAdd(m_pShape, 0);
    std::unique_ptr<CHol> owned = std::move(m_owned);
    CommitShape(doc, m_pAttach, m_pShape, owned, false);
    m_pShape->m_drawing = 1;
    doc->m_polygon = {this, m_pShape, m_pAttach};
  } else if (m_kind == kClosing) {
    // Finishing drops this record from the stack: nothing may follow.
    FinishPolygon(doc);
  }
}

int CPlyHolRec::Flip(CModelDoc* doc, bool redo) {
  // A step of the polygon being drawn first takes back the point under the
  // pointer.
  if (IsDone() && m_kind != kFinished && doc == CurrentModelDoc() && dynamic_cast<CPlyHolRec*>(GetPendingRec())) {
    CancelPendingRec(doc);
  }
  if (redo) {
    CUndoRec::Redo(doc);
  } else {
    CUndoRec::Undo(doc);
  }
  CModelState& state = doc->m_state;
  const auto queue = [&state, redo](CTreeElm* element) {
    if (redo) {
      state.QueueAdd(element, 0);
    } else {
      state.QueueDelete(element, 0);
    }
  };
  switch (m_kind) {
    case kFirst:
      if (IsDone()) {
        queue(m_pAttach);
        queue(m_pShape);
      }
      m_pShape->SetAlive(redo);
      doc->m_polygon = redo ? CModelDoc::CPolygonDraft{this, m_pShape, m_pAttach} : CModelDoc::CPolygonDraft{};
      doc->m_gui.m_started = redo ? 1 : 0;
      m_pAttach->UpdatePanels(1);
      break;
    case kAdded:
      if (redo) {
        m_pShape->AddPoint(m_pAttach, m_point);
      } else {
        m_pShape->RemoveLastPoint(m_pAttach);
      }
      break;
    case kFinished:
      queue(m_pAttach);
      queue(m_pShape);
      if (redo) ListLastOnCarrier(m_pAttach);
      m_pAttach->SetAlive(redo);
      m_pAttach->UpdatePanels(1);
      break;
    default:
      break;
  }
  doc->UpdateRooms(0);
  return 1;
}

int CPlyHolRec::Undo(CModelDoc* doc) { return Flip(doc, false); }

int CPlyHolRec::Redo(CModelDoc* doc) { return Flip(doc, true); }

void FinishPolygon(CModelDoc* doc) {
  auto* first = static_cast<CPlyHolRec*>(doc->m_polygon.rec);
  doc->m_polygon = {};
  if (first == nullptr) return;
  CPlyHol* shape = first->m_pShape;
  shape->m_drawing = 0;
  const bool kept = shape->m_outline.GetSize() > 2;
  if (kept) {
    shape->CreateParts();
    first->m_kind = CPlyHolRec::kFinished;
    doc->DropUndo(first, 1);
    return;
  }
  // Too few points for a shape: its steps are taken back before they go, so
  // the shape dies with its first record.
  for (int i = doc->m_undoIndex - 1; i >= 0; --i) {
    CUndoRec* rec = doc->GetUndoRec(i);
    rec->Undo(doc);
    if (rec == first) break;
  }
  doc->DropUndo(first, 0);
}
