/*
 * Computes the red, green and blue of each drawing colour index and writes them out as a text
 * material file. AciColor splits the index range in three: a fixed table for the first ten, hues
 * in steps of 15 degrees up to 249, and a grey ramp from 250. WriteDxfColorFile takes its colours
 * from AciColor too, so the file and the lookup agree.
 */
#include "edit/import/dxf/DxfColors.h"

#include <cmath>
#include <cstdio>

#include "edit/import/TxtHdr.h"
#include "edit/import/mtl/Mtl.h"
#include "platform/io/ReplaceFile.h"

namespace {

constexpr int kFirstHue = 10;
constexpr int kFirstGrey = 250;
constexpr double kHueStep = 15.0;
// Brightness of the five shades of each hue, full and pastel in turn.
constexpr double kShade[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
constexpr double kPastel = 0.5;
constexpr int kGreyBase = 51;
// Five steps lead from 51 at index 250 to 255 at index 255; index 251 gives 91.8, rounded to 92.
constexpr double kGreyStep = 40.8;

constexpr std::array<std::array<int, 3>, kFirstHue> kFixed = {{{255, 255, 255},
                                                               {255, 0, 0},
                                                               {255, 255, 0},
                                                               {0, 255, 0},
                                                               {0, 255, 255},
                                                               {0, 0, 255},
                                                               {255, 0, 255},
                                                               {255, 255, 255},
                                                               {128, 128, 128},
                                                               {192, 192, 192}}};

// Hue in degrees, saturation and value 0 to 1.
std::array<int, 3> FromHsv(double h, double s, double v) {
  // c is the spread between the largest and smallest channel, x places the middle one, and m lifts
  // all three. Hue 30 with s and v of 1 gives c = 1, x = 0.5, m = 0, so 255, 127, 0.
  const double c = v * s;
  const double x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
  const double m = v - c;
  double r = 0;
  double g = 0;
  double b = 0;
  switch (static_cast<int>(h / 60.0) % 6) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  // The table's bytes are the shares of 255 cut down.
  auto byte = [&](double t) { return static_cast<int>(std::floor((t + m) * 255.0 + 1e-6)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace

std::array<int, 3> AciColor(int index) {
  if (index < 0 || index >= kDxfColorCount) return {255, 255, 255};
  if (index < kFirstHue) return kFixed[static_cast<size_t>(index)];
  if (index >= kFirstGrey) {
    const int g = static_cast<int>(std::lround(kGreyBase + (index - kFirstGrey) * kGreyStep));
    return {g, g, g};
  }
  // The last digit picks the shade, even full and odd pastel. Index 35 has hue 30, s 0.5 and v
  // 0.5, which gives 127, 95, 63.
  const double hue = (index / 10 - 1) * kHueStep;
  const int row = index % 10;
  return FromHsv(hue, row % 2 == 0 ? 1.0 : kPastel, kShade[row / 2]);
}

int WriteDxfColorFile(const std::string& path) {
  // The first write that fails ends the callback with false.
  const bool saved = orv::WriteFileReplacing(path, [](std::FILE* out) {
    if (WrtTxtHdr(out, "mtl", kMtlBlockVersion) != 0) return false;
    for (int i = 0; i < kDxfColorCount; ++i) {
      const std::array<int, 3> c = AciColor(i);
      const std::string name = i == 0 ? "default" : "DXF-" + std::to_string(i);
      if (std::fprintf(out, "Material { name %s diffuse %.4f %.4f %.4f }\n", name.c_str(), c[0] / 255.0, c[1] / 255.0,
                       c[2] / 255.0) < 0) {
        return false;
      }
    }
    return true;
  });
  return saved ? 0 : -1;
}
