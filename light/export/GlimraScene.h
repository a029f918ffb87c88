#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CLgtPat;
class CLgtPgn;
class CLightDoc;
struct CLampItem;

// What the text scene takes from the calculation: the display colours (and
// radiance) of a polygon record's vertices, false without computed light;
// the radiance of each vertex of a refined patch's faces (its `refined`
// output, in order), false without; a placed lamp's dimming factor, false for
// a lamp without an entry or switched off; and the display mapping's exposure
// and gamma as they stand.
struct GlimraLight {
  double exposure = 1.0;
  double gamma = 1.0;
  std::function<bool(const CLgtPgn&, std::vector<std::array<float, 3>>& colours,
                     std::vector<std::array<float, 3>>& radiance)>
      recordLight;
  std::function<bool(const CLgtPat&, std::vector<std::array<float, 3>>& radiance)> refinedLight;
  std::function<bool(const CLampItem&, float& dimming)> lampDimming;
};

// Writes the light scene as six text files for an external renderer: the
// path itself (its own name), path + ".sga" (the scene), ".mtl" (two
// materials), ".lgt" (the lamps), ".view" (the views) and ".rndr" (the render
// settings). Mode 0 writes display values, any other the computed radiance.
// 1 when all six were written; 0 at the first that cannot be, the earlier
// ones staying.
int WriteGlimra(const CLightDoc& doc, const std::string& path, int mode, const GlimraLight& light);
