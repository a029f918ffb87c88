/*
 * Turns listed faces over and sets the info text for each step. Do leaves the geometry alone, so
 * the first turn needs its own call to FlipFaces; Undo and Redo call it themselves once the base
 * class accepts the step.
 */
#include "edit/face/RvsCmd.h"

#include <algorithm>

#include "core/scene/mesh/Polygon.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoReverse[] = "【面の向きの反転】";
constexpr char kInfoReverseUndo[] = "【面の向きの反転の取り消し】";
constexpr char kInfoReverseRedo[] = "【面の向きの反転のやり直し】";

}  // namespace

void CRvsCmd::FlipFaces() {
  for (size_t i = 0; i < m_faces.GetSize(); ++i) {
    const int32_t n = m_faces.GetCornerCount(i);
    for (int32_t c = 0; c < n; ++c) {
      CVector3F& normal = m_faces.CornerNormal(i, c);
      normal = -normal;
    }
    std::vector<int32_t>& indices = m_faces.GetPolygon(i).m_indices;
    const auto first = indices.begin() + m_faces.GetFirstCorner(i);
    // Corners 0 1 2 3 become 3 2 1 0 within the same range, so the starts held by the list stay
    // valid.
    std::reverse(first, first + n);
  }
  // Coordinates of a layer are kept per corner or taken from the normals.
  m_faces.UpdateLayers();
}

int CRvsCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  doc->m_state.SetInfo(kInfoReverse);
  return 1;
}

int CRvsCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  FlipFaces();
  doc->m_state.SetInfo(kInfoReverseUndo);
  return 1;
}

int CRvsCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  FlipFaces();
  doc->m_state.SetInfo(kInfoReverseRedo);
  return 1;
}
