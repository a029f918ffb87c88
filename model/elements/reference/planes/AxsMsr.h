#pragma once

#include "core/geometry/primitives/OptValue.h"
#include "core/scene/render/handles/MsrElm.h"
#include "model/elements/reference/planes/Axs.h"

class CElement;
class CModelContext;

// The measuring line of a work plane: laid along a reference line or a
// surface edge, it holds the distance of one element from itself (measured
// from above the elements it reads: model/elements/measuring/axes/
// MeasureFromLine.h) and lets that element be dragged or placed at a typed
// distance.
class CAxsMsr : public CAxs {
 public:
  CAxsMsr();

  void Draw(CRC* rc) override;
  int HitTest(const CVector2D& /*point*/, CPC* /*pc*/) override { return 0; }
  void Update() override;

  // Lays the line along the segment, stretched or cut to the plane's
  // extents; 0 without a document or owner.
  int SetAxis(CModelContext* doc, const CLine2D& segment);
  // The dragged point of the measured element while a dimension is held.
  COptVector3D GetSnapPoint(CModelContext* doc, CPC* pc);
  // The point at a typed distance from the line; `move` (when given) the
  // vector from the measured point to it.
  COptVector3D GetMovePoint(const COptDouble& distance, CVector3D* move) const;
  // The dimension when the pointer is on it (the pick context then holds
  // its screen direction per plane unit), else null.
  CMsrElm* HitDimension(CPC* pc);

  CVector2D m_measured;  // point of the measured element
  CVector2D m_foot;      // its foot on the line
  CMsrElm m_dimension;
  double m_distance = 0.0;  // signed
  double m_height = 0.0;
  CElement* m_pElement = nullptr;
  uint8_t m_hasMeasure = 0;

 private:
  // The measured point minus the foot, or the dimension's own offset when
  // that is shorter than the tolerance.
  CVector2D GetOffset() const;
};
