#pragma once

#include "core/geometry/primitives/Vector.h"
#include "model/elements/faces/panels/LinPnl.h"

class CSidePlt;

// A piece of a wall or column side between two junctions, kept by the side's
// plate. Its interval holds the signed distances of its ends from the plate's
// reference point, measured along the side's line.
class CWalPnl : public CLinPnl {
 public:
  // A panel of the plate on the segment; material from the plate's kind.
  CWalPnl(CSidePlt* plate, const CLine2D& segment, const CVector2D& interval);
  ~CWalPnl() override = default;

  // The finish of a panel this one replaces on its side: its material,
  // pattern, name, mesh setting and own work plane.
  void TakeFinishOf(const CWalPnl& old);

  // 1 wall or 2 column: the element that holds the plate when it is of that
  // kind, else null.
  CTreeElm* GetOwner(int kind) override;
  void RemoveFromOwner() override;
  // The panel across the wall at the point (the opposite side's panel that
  // holds it); null on a column.
  CContainer* GetFacingPanel(const CVector3D& point) override;
  CPln* GetWalPln() override { return GetPlane(0); }
  // The live panel of the same side whose segment holds the point, brought
  // onto the side's line first; null on a column side.
  CWalPnl* FindPanelAt(const CVector3D& point) const;
  int GetPanelCount() const;
  // A coordinate of the panel's work plane at its left or right extent
  // moves to the end, on that side, of the panel across the wall there, so
  // that a penetration fits the back face; 1 when it moved.
  int AlignToPanelEdge(double& x);

  CSidePlt* m_pPlate;  // not owned: the plate owns the panel
  CVector2D m_interval;
};
