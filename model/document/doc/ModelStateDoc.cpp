// The members of the model state that read its document: the settings a new
// state starts from, the document's shared planes that a cleared selection
// keeps, the main plane of a selection and the box that frames the document.
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/state/ModelState.h"
#include "model/document/state/PickedBox.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/reference/planes/SurfacePln.h"

CModelState::CModelState(CModelDoc* doc) : m_pDoc(doc) {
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
    const bool shared = doc != nullptr && (plane == &doc->m_walPln || plane == &doc->m_romPln);
    if (!shared && plane->m_lines.empty()) delete plane;
  }
  m_selType = 0;
  m_selSubKind = 0;
  m_selection.clear();
  m_selItem = nullptr;
  ClearPreselection();
  m_selectionChanged = 1;
}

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
      auto* carrier = dynamic_cast<CContainer*>(static_cast<CAttach*>(first)->GetCarrier());
      return carrier != nullptr ? carrier->GetPlane(0) : nullptr;
    }
    default:
      return GetSelectedSurfacePlane();
  }
}

CBox3D CModelState::GetActiveBox() const {
  CBox3D box = PickedBox(m_selType, m_selection);
  if (box.IsValid() || m_pDoc == nullptr) return box;
  const CBasPln& basPln = m_pDoc->m_basPln;
  if (basPln.GetImage() != nullptr) {
    for (const CVector2D& corner : basPln.m_imageCorners.corners) box.Extend(CVector3D(corner));
  }
  box.Extend(m_pDoc->GetRoomsBox());
  return box;
}
