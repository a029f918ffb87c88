/*
 * Keeps one program-wide maker function for beams, so that a panel's reader can create one without
 * knowing its class.
 */
#include "model/elements/faces/panels/CarriedElm.h"

namespace {

CCarriedElm::Maker& BeamMaker() {
  static CCarriedElm::Maker maker = nullptr;
  return maker;
}

}  // namespace

std::unique_ptr<CCarriedElm> CCarriedElm::MakeBeam() {
  const Maker maker = BeamMaker();
  return maker != nullptr ? maker() : nullptr;
}

void CCarriedElm::SetBeamMaker(Maker maker) { BeamMaker() = maker; }
