/*
 * Turns a tool's pick into a point on a work plane. GetSnapPoint asks ChoosePlane for the plane,
 * which comes from the selection, the preselection or the base plane, and PlaneOfElement maps a
 * chosen element to its plane by type code. The point goes back by value, while m_pSnapPlane and
 * m_snapDir in the model state carry the plane's matrix and the snap direction.
 */
#include "model/document/doc/Snap.h"

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"

namespace {

CContainer* AsPanel(CElement* element) { return dynamic_cast<CContainer*>(element); }

// The plane of the surface that carries an attachment.
CPln* CarrierPlane(CAttach* attach) {
  CContainer* carrier = attach != nullptr ? AsPanel(attach->GetCarrier()) : nullptr;
  return carrier != nullptr ? carrier->GetPlane(0) : nullptr;
}

// The type code must match the real class of first, since the beam, plane, axis and attachment
// cases cast without a check. The panel cases go through AsPanel and give null on a mismatch.
CPln* PlaneOfElement(CModelDoc* doc, int type, CElement* first) {
  if (first == nullptr) return nullptr;
  switch (type) {
    case kTypeBem:
      return CarrierPlane(static_cast<CBeam*>(first)->m_pAttach);
    case kTypeWalPnl:
      return AsPanel(first) != nullptr ? AsPanel(first)->GetWalPln() : nullptr;
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      return AsPanel(first) != nullptr ? AsPanel(first)->GetRomPln() : nullptr;
    case kTypeBasPln:
      return &doc->m_basPln;
    case kTypeWalPln:
    case kTypeRomPln:
      return static_cast<CPln*>(first);
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
      return static_cast<CAxs*>(first)->m_pOwner;
    case kTypePnlAtc:
      return CarrierPlane(static_cast<CAttach*>(first));
    default:
      return nullptr;
  }
}

}  // namespace

CPln* ChoosePlane(CModelDoc* doc, const CPC* pc) {
  const CModelState& state = doc->m_state;
  if (pc->planeSource == CPC::kPlaneOfSelection) {
    return PlaneOfElement(doc, state.m_selType, state.m_selection.empty() ? nullptr : state.m_selection.front());
  }
  if (pc->planeSource == CPC::kPlaneOfKeptElement) {
    return PlaneOfElement(doc, state.m_preType, state.m_preselection.empty() ? nullptr : state.m_preselection.front());
  }
  return &doc->m_basPln;
}

COptVector3D GetSnapPoint(CModelDoc* doc, CPC* pc, int polar) {
  CModelState& state = doc->m_state;
  CPln* plane = ChoosePlane(doc, pc);
  if (plane == nullptr) {
    // Both are reset so that no matrix or direction from an earlier call lingers when there is no
    // plane.
    state.m_pSnapPlane = nullptr;
    state.m_snapDir = CVector3D();
    return COptVector3D(COptVector3D::kUnset);
  }
  // The state borrows the address of the plane's own matrix, so it is valid only as long as that
  // plane lives.
  state.m_pSnapPlane = &plane->m_matrix;
  if (plane->m_pMsrAxis != nullptr) {
    // The measuring axis is asked first; a set point from it skips both snaps below.
    const COptVector3D dragged = plane->m_pMsrAxis->GetSnapPoint(doc, pc);
    if (dragged.IsSet()) return dragged;
  }
  CVector2D direction;
  int code = 0;
  if (polar && state.m_polar) {
    code = plane->PolarSnap(pc);
  } else {
    code = plane->SnapPoint(pc, &direction);
  }
  state.m_snapDir = CVector3D(direction);
  // Masking keeps the kind within one byte: a code of 0x0102 gives kind 0x02.
  return COptVector3D(pc->snapPoint, static_cast<uint8_t>(code & 0xFF));
}
