#pragma once

#include <memory>

class CArchive;
class CMultiTxtAry;
class CPolygon;
class CRC;

// Deletes a polygon's texture layer list.
struct CLayerListDeleter {
  void operator()(CMultiTxtAry* layers) const;
};
using CLayerListPtr = std::unique_ptr<CMultiTxtAry, CLayerListDeleter>;

// What a polygon needs of its texture layer list, which is defined with the
// texture layers. The layer module's operations are installed from the
// start; without operations no polygon carries layers, and a polygon record
// that holds layers cannot be read.
struct CPgnLayerOps {
  void (*destroy)(CMultiTxtAry* layers) = nullptr;
  int (*getSize)(const CMultiTxtAry& layers) = nullptr;
  // A copy for `target`, its projections resolved in the target's owner.
  CLayerListPtr (*copy)(const CMultiTxtAry& layers, CPolygon& target) = nullptr;
  // 1 when the layers cover the polygon, so that its own pass is skipped.
  int (*useOffset)(CMultiTxtAry& layers, CRC* rc) = nullptr;
  // Draws the layers over the polygon's own pass.
  void (*draw)(CMultiTxtAry& layers, CPolygon& polygon, CRC* rc) = nullptr;
  // Recomputes the layers' coordinates after the polygon's vertices changed.
  void (*update)(CMultiTxtAry& layers, CPolygon& polygon) = nullptr;
  // The list's own record, between the polygon's markers.
  void (*write)(CArchive& ar, const CMultiTxtAry& layers, const CPolygon& polygon) = nullptr;
  // Reads a list for the polygon; null when it could not be read. Throws the
  // archive's exception for a record cut short.
  CLayerListPtr (*read)(CArchive& ar, CPolygon& polygon) = nullptr;
};

// Installs other operations (null removes them).
void SetPgnLayerOps(const CPgnLayerOps* ops);
// The installed operations, or null.
const CPgnLayerOps* GetPgnLayerOps();
