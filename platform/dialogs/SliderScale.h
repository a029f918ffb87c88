#pragma once

#include <array>
#include <limits>

// How a dialog's track-bar slider stands for a value, written as a table:
// the runs of evenly spaced steps that give each position its value, and the
// stretches of values that find a value's position. Each dialog declares its
// scales as constants of this one type.
namespace orv {

inline constexpr int kRestOfPositions = std::numeric_limits<int>::max();
inline constexpr double kRestOfValues = std::numeric_limits<double>::infinity();

// Positions up to `lastPos` (from the previous run's end) hold
// (pos + posShift) * perPos + base.
struct ScaleRun {
  int lastPos = kRestOfPositions;
  double posShift = 0.0;
  double perPos = 1.0;
  double base = 0.0;
};

// Values below `below` (from the previous stretch's end; NaN falls in the
// first stretch) go to trunc((value - origin) * perValue + bias) + shift,
// at most `cap`; perValue 0 gives `shift` for every value of the stretch.
struct ScaleStretch {
  double below = kRestOfValues;
  double origin = 0.0;
  double perValue = 1.0;
  double bias = 0.0;
  int shift = 0;
  int cap = kRestOfPositions;
};

inline constexpr int kMaxScaleRuns = 4;
inline constexpr int kMaxScaleStretches = 5;

struct SliderScale {
  int steps = 0;  // the slider's positions are 0..steps
  std::array<ScaleRun, kMaxScaleRuns> runs{};
  std::array<ScaleStretch, kMaxScaleStretches> stretches{};
  // Positions off 0..steps are held at the ends; otherwise they are given as
  // they come and the slider holds them.
  bool hold = false;
  // Values are held to low..high before their stretch is found.
  double low = -kRestOfValues;
  double high = kRestOfValues;
  // Added away from zero before truncating: a value computed from a float
  // setting just below a step still reaches that step.
  double tolerance = 0.0;
  // Values are multiplied by inScale before finding a position, and by
  // outScale after a position gives them: one table serves in other units.
  double inScale = 1.0;
  double outScale = 1.0;
  // One value a position (steps + 1 of them) instead of the runs; a value
  // then goes to the first position whose value is not below it.
  const double* values = nullptr;
  // A scale that no stretch describes finds positions with this.
  int (*findPos)(double value) = nullptr;

  double ToValue(int pos) const;
  int ToPos(double value) const;

  // The same table in other units.
  constexpr SliderScale Scaled(double in, double out) const {
    SliderScale scaled = *this;
    scaled.inScale = in;
    scaled.outScale = out;
    return scaled;
  }
};

// Towards zero, held within int (NaN gives 0): safe for any value a field
// or a record may hold.
int TruncateToInt(double value);

}  // namespace orv
