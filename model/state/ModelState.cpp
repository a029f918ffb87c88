/*
 * Holds a document's selection and pre-selection and queues elements for updates of the tree. A
 * selection is a type code plus a list of elements; the code decides how the first element is
 * cast, so the two must be set together. The tree queues accept elements only while m_treeUpdate
 * is set, which ResetTreeLists does.
 */
#include "model/state/ModelState.h"

#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/TreeElm.h"
#include "model/beams/Beam.h"
#include "model/doc/ModelDoc.h"
#include "model/doc/ModelModule.h"
#include "model/planes/Axs.h"
#include "model/planes/SurfacePln.h"

CModelState::CModelState(CModelDoc* doc) : m_pDoc(doc) {
  // The settings are copied once, so later changes to the module's values do not reach this state
  // by themselves.
  const COrvState& settings = ModelModule().orvState;
  m_gridSpacing = settings.m_gridSpacing;
  m_dispGridSpacing = settings.m_dispGridSpacing;
  m_angleGrid = settings.m_angleGrid;
  m_lengthGrid = settings.m_lengthGrid;
  m_handleSize = settings.m_handleSize;
  m_lightTime = settings.m_time;
}

void CModelState::ClearSelection() {
  if ((m_selType == kTypeWalPln || m_selType == kTypeRomPln) && !m_selection.empty()) {
    // A surface's own plane made for the selection goes again unless the
    // user drew lines on it; the document's shared planes always stay.
    auto* plane = static_cast<CSurfacePln*>(m_selection.front());
    const CModelDoc* doc = ModelDocOf(plane->m_pDoc);
    // The shared planes are members of the document, so they are recognised by address and must
    // not reach the delete below.
    const bool shared = doc != nullptr && (plane == &doc->m_walPln || plane == &doc->m_romPln);
    // After this the list holds a dangling pointer until it is cleared below, so nothing in
    // between may read the first element.
    if (!shared && plane->m_lines.empty()) delete plane;
  }
  m_selType = 0;
  m_selSubKind = 0;
  m_selection.clear();
  ClearPreselection();
  m_selectionChanged = 1;
}

void CModelState::ClearPreselection() {
  m_preType = 0;
  m_preSubKind = 0;
  m_preselection.clear();
}

CElement* CModelState::GetSelected(int type) const {
  if (m_selType != type || m_selection.empty()) return nullptr;
  return m_selection.front();
}

CPln* CModelState::GetSelectedSurfacePlane() const {
  if (m_selection.empty()) return nullptr;
  CElement* first = m_selection.front();
  switch (m_selType) {
    case kTypeWalPnl:
      return static_cast<CContainer*>(static_cast<CTreeElm*>(first))->GetWalPln();
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      return static_cast<CContainer*>(static_cast<CTreeElm*>(first))->GetRomPln();
    case kTypeBasPln:
    case kTypeWalPln:
    case kTypeRomPln:
      return static_cast<CPln*>(first);
    default:
      return nullptr;
  }
}

// Finds the plane the selection lies on: the base plane for walls, columns and sections, the owner
// for axes, the carrier's plane for attachments. Other types fall through to the surface plane
// lookup, which may give null.
CPln* CModelState::GetSelectionPlane() const {
  if (m_selection.empty()) return nullptr;
  CElement* first = m_selection.front();
  switch (m_selType) {
    case kTypeWal:
    case kTypeClm:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      return m_pDoc != nullptr ? &m_pDoc->m_basPln : nullptr;
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
      return static_cast<CAxs*>(first)->m_pOwner;
    case kTypePnlAtc: {
      // The carrier need not be a container, hence the checked cast and the null result.
      auto* carrier = dynamic_cast<CContainer*>(static_cast<CAttach*>(first)->GetCarrier());
      return carrier != nullptr ? carrier->GetPlane(0) : nullptr;
    }
    default:
      return GetSelectedSurfacePlane();
  }
}

// Opens a batch with empty queues; the elements themselves are not deleted.
void CModelState::ResetTreeLists() {
  m_treeUpdate = 1;
  m_treeDelete.clear();
  m_treeAdd.clear();
  m_treeUpdateList.clear();
}

namespace {

// Category 0 accepts any element, another value only its own category. Returns 1 when queued;
// duplicates are not filtered, so an element queued twice is listed twice.
int Queue(std::vector<CTreeElm*>& list, uint8_t batchOpen, CTreeElm* element, int category) {
  if (!batchOpen || element == nullptr) return 0;
  if (category != 0 && category != element->m_category) return 0;
  list.push_back(element);
  return 1;
}

}  // namespace

int CModelState::QueueDelete(CTreeElm* element, int category) {
  return Queue(m_treeDelete, m_treeUpdate, element, category);
}

int CModelState::QueueAdd(CTreeElm* element, int category) { return Queue(m_treeAdd, m_treeUpdate, element, category); }

int CModelState::QueueUpdate(CTreeElm* element, int category) {
  return Queue(m_treeUpdateList, m_treeUpdate, element, category);
}

void CModelState::SetStatusText(std::string text) {
  m_statusText = std::move(text);
  m_info = 1;
}
