#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/Element.h"
#include "core/scene/mesh/FixedRange.h"
#include "edit/marker/MarkerDoc.h"

class CPC;
class CRC;

// A fixed (non-stretching) area of the edited part along one axis: a slab of
// the part's box between start and end, dragged by its near or far face.
class CStcBox : public CElement {
 public:
  static constexpr int kNearFace = 0;
  static constexpr int kFarFace = 1;

  CStcBox(edt::IMarkerDoc* doc, int8_t type, double start, double end);

  // Moves the start (kNearFace) or end edge to *value, clamped to the box;
  // refused (0) when the interval would turn over or overlap another area
  // of the axis. The stored edge goes back through value.
  int MoveEdge(int edge, double* value);
  // The near and far faces in the part's box; 0 without a part.
  int GetFaces(std::array<CQuad3D, 2>& faces) const;
  // In a highlight pass the dragged face (sub-index of the selection or
  // hover), otherwise the slab's outline in the axis colour.
  void Draw(CRC* rc);
  // 1 with the face hit in the pick's hit kind and the drag factor along
  // the face's normal.
  int HitTest(CPC* pc);
  // 0, 1, 2 for X, Y, Z.
  int GetAxis() const { return m_type - kTypeStcBX; }

  edt::IMarkerDoc* m_pDoc;
  double m_start;
  double m_end;
};

// The fixed areas of one axis, sorted by start; it owns them.
class CStcBoxAry {
 public:
  explicit CStcBoxAry(edt::IMarkerDoc* doc) : m_pDoc(doc) {}
  CStcBoxAry(const CStcBoxAry&) = delete;
  CStcBoxAry& operator=(const CStcBoxAry&) = delete;
  virtual ~CStcBoxAry() = default;

  // A new area [range.x, range.y] inside the part's box and overlapping (or
  // touching) no other; null otherwise.
  CStcBox* Add(int8_t type, const CVector2D& range);
  int Remove(const CStcBox* area);
  int IndexOf(const CStcBox* area) const;
  // One area per range, in order.
  void Rebuild(int8_t type, const CFixedRangeList* ranges);
  // Writes the ranges into the areas in order.
  void CopyIntervals(const CFixedRangeList& ranges);
  void DrawAll(CRC* rc);
  // Tests every area; 1 when any was hit (the nearest wins in the context).
  int HitTestAll(CPC* pc);

  std::vector<std::unique_ptr<CStcBox>> m_areas;
  edt::IMarkerDoc* m_pDoc;
};
