#pragma once

#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"

class CLamp;

// How the light of a sample lamp spreads about its axis.
enum class Spread {
  cosine,      // a diffuse downlight: cos θ
  narrow,      // a focused downlight: cos⁸ θ
  glass,       // a glass shade: mostly down, a glow all round
  shade,       // an opaque shade cutting off at 70°
  spotMedium,  // a spot's bell-shaped beam, 30° wide at half intensity
  spotNarrow,  // 16° wide
  standard,    // a floor lamp's fabric shade: sideways as well as up and down
  uplight,     // a floor uplight: cos² θ towards the ceiling
};

// One lamp of the sample library: the folder below Lamp/, its name (also
// its file title), its spread, its intensity on the axis in candela and
// its colour.
struct SampleLamp {
  const char* folder;
  const char* name;
  Spread spread;
  float intensity;
  CColor color;
};

// The sample library's lamps, folder by folder in the order the folder
// list shows them.
const std::vector<SampleLamp>& SampleLamps();

// The relative intensity (1 on the strongest direction) at the polar angle
// in radians from the lamp's axis.
double SpreadIntensity(Spread spread, double polar);

// A point lamp with the spread's distribution table in candela, its flux
// factor and its list picture.
std::unique_ptr<CLamp> MakeSampleLamp(const SampleLamp& sample);
