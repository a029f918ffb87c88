#pragma once

#include <optional>

class CBeam;

// The largest whole-millimetre height and width with which a beam still
// holds on its face where it stands, each with its other settings as they
// are; none where not even 1 mm holds, or for a beam without a placement.
struct BeamFit {
  std::optional<int> height;
  std::optional<int> width;
};

// Tries the beam in place at each size and leaves it as it was.
BeamFit LargestBeamFit(CBeam* beam);
