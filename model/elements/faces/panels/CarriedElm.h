#pragma once

#include <memory>

#include "core/scene/attach/AttachElm.h"

class CArchive;
class CAttach;
class CContainer;
class CModelContext;

// An element that a wall-surface panel carries and whose record travels
// inside the panel's record (the beams). It keeps its placement and the panel
// that carries it; the panel's record, its take-over and its destruction keep
// both right.
class CCarriedElm : public CAttachElm {
 public:
  using Maker = std::unique_ptr<CCarriedElm> (*)();

  // An empty beam for the reader of a panel record, made by the maker that
  // the beams name from above (SetBeamMaker); null while none is named.
  static std::unique_ptr<CCarriedElm> MakeBeam();
  // Names the maker of the beams; the document module names CBeam's
  // (model/document/doc/ModelModule.cpp).
  static void SetBeamMaker(Maker maker);

  // The record that follows the placement in the carrier's record; reading
  // a damaged record throws CArchiveException.
  virtual void Write(CArchive& ar, const CModelContext& doc) const = 0;
  virtual void Read(CArchive& ar, CModelContext& doc) = 0;
  // How far its body reaches along its panel to either side of its place
  // (mm); 0 for a body that runs along the whole panel.
  virtual double GetReachAlongPanel() const { return 0.0; }

  CAttach* m_pAttach = nullptr;      // its placement on the carrier; held by the carrier
  CContainer* m_pCarrier = nullptr;  // the wall-surface panel it stands on
};
