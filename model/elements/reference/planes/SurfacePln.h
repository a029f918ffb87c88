#pragma once

#include "model/elements/reference/planes/Pln.h"

// The work plane of a surface: a wall-surface panel (CWalPln) or a floor,
// ceiling or beam surface (CRomPln). A surface may own one; the document
// keeps one of each kind that is fitted onto whichever surface asks.
class CSurfacePln : public CPln {
 public:
  // Takes itself off the surface that owns it as its plane.
  ~CSurfacePln() override;

  // In a highlight the surface is drawn first, then the plane over it.
  void Draw(CRC* rc, int flag) override;
  // The plane alone, over its surface: its extents, grid and lines.
  void DrawOverSurface(CRC* rc, int flag);
  CContainer* GetSurface() const override { return m_pSurface; }

  CContainer* m_pSurface = nullptr;  // not owned
};

class CWalPln : public CSurfacePln {
 public:
  // A plane with no surface (the document's shared one).
  CWalPln();
  explicit CWalPln(CContainer* panel);
  // Refits the plane onto a wall-surface panel: x along the wall, y upwards.
  void Fit(CContainer* panel);
};

class CRomPln : public CSurfacePln {
 public:
  CRomPln();
  explicit CRomPln(CContainer* surface);
  // Refits the plane onto a floor, ceiling or beam surface.
  void Fit(CContainer* surface);
};
