#pragma once

#include <array>

class CArchive;
class CLgtDsp;

// The display mapping a light document stores: exposure, gamma and contrast,
// and the highlight, midtone and shadow balance (R, G, B each).
struct KvrDisplay {
  double exposure = 1.0;
  double gamma = 1.0;
  double contrast = 1.0;
  std::array<float, 9> balance{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

  void Write(CArchive& ar) const;
  void Read(CArchive& ar);
  // The values of a calculation's display mapping, and back into one.
  static KvrDisplay Of(const CLgtDsp& display);
  void ApplyTo(CLgtDsp& display) const;
};
