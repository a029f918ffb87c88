#include "model/props/BeamFit.h"

#include "core/scene/attach/Attach.h"
#include "model/elements/structure/beams/Beam.h"

namespace {

// The range of sizes that the beam dialogs take.
constexpr int kSmallest = 1;
constexpr int kLargest = 100000;

bool HoldsWith(CBeam* beam, const CBeamDef& def) {
  beam->SetShape(def);
  beam->SetupAttach(beam->m_pAttach, 0);
  return beam->m_pAttach->CheckLinks() != 0;
}

// The largest value of one size with the others as in `def`. A larger size
// only reaches further over the beam's face and its neighbours, so what
// holds is a range from the smallest size up: its end is found by halving.
std::optional<int> Largest(CBeam* beam, CBeamDef def, double CBeamDef::*size) {
  const auto holds = [&](int value) {
    def.*size = value;
    return HoldsWith(beam, def);
  };
  if (!holds(kSmallest)) return std::nullopt;
  if (holds(kLargest)) return kLargest;
  int low = kSmallest;  // holds
  int high = kLargest;  // does not
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (holds(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

BeamFit LargestBeamFit(CBeam* beam) {
  if (beam->m_pAttach == nullptr) return {};
  const CBeamDef now = beam->m_def;
  const BeamFit fit{Largest(beam, now, &CBeamDef::m_height), Largest(beam, now, &CBeamDef::m_width)};
  beam->SetShape(now);
  beam->SetupAttach(beam->m_pAttach, 0);
  return fit;
}
