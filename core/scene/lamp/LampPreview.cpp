#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"

// The library lists show a lamp by the light it throws on a floor: the plane
// z = 0 seen from above, with the lamp a little over it, in plane units of
// 4/9 of the picture's smaller side.

namespace {

constexpr int kFrameWidth = 4;
constexpr uint8_t kFrameGrey = 0x60;  // also the field of a distribution the preview cannot show
constexpr double kPlaneUnitsPerSide = 4.0 / 9.0;
constexpr double kMinSquaredDistance = 0.001;
constexpr double kRightAngle = 1.5707963267948966;
constexpr double kMinLuminous = 0.001;
constexpr double kInverseFourPi = 0.07957747154594767;
constexpr double kMaxByte = 255.0;

// How each distribution kind is shown: the lamp's position over the plane,
// the weight of a single sample, and for a line lamp the x of its first
// sample, the spacing, count and weight of the samples along the tube.
struct PreviewKind {
  CVector3D position;
  double singleWeight;
  double lineStep;
  int lineSamples;
  double lineWeight;
};

const PreviewKind kKinds[] = {
    {{0.0, 0.0, 0.5}, 0.5, 0.25, 5, 0.1},         // 1 uniform, hanging over the middle
    {{0.0, 0.8, 0.2}, 2.0, 1.0 / 6.0, 8, 0.25},   // 2 spot, on a wall, shining along -y
    {{0.0, 0.8, 0.2}, 0.75, 0.25, 5, 0.15},       // 3 on a wall, cosine along -y
    {{0.0, 0.0, 0.2}, 1.0, 1.0 / 6.0, 8, 0.125},  // 4 distribution table
};
constexpr double kLineStart = -0.5;

// The intensity towards v (from the lamp to the point) over the squared
// distance; never negative.
double Intensity(const CLamp& lamp, CVector3D v) {
  const double b = v.x * v.x + v.y * v.y + v.z * v.z;
  if (b < kMinSquaredDistance) return 0.0;
  v.Normalize();
  double value = 0.0;
  switch (lamp.m_distribution) {
    case 1:
      value = -v.z / b;
      break;
    case 2: {
      const double c = -v.y;
      if (c < 0.0) return 0.0;
      if (lamp.m_cutoff < kRightAngle && std::acos(std::min(c, 1.0)) > lamp.m_cutoff) return 0.0;
      value = std::pow(c, lamp.m_spotExponent) / b;
      break;
    }
    case 3:
      value = -v.y / b;
      break;
    case 4: {
      const CLampWeb* web = lamp.GetWeb();
      value = web ? web->GetIntensity(CVector3F(v)) / b : 0.0;
      break;
    }
    default:
      break;
  }
  // Also turns a damaged table's NaN into darkness.
  return value > 0.0 ? value : 0.0;
}

// The distribution table is seen from above with its axes turned: the
// plane's y is the table's z.
CVector3D TableDirection(const CVector3D& s, double zSign) { return {-2.0 * s.x, zSign * 2.0 * s.z, -2.0 * s.y}; }

// The brightness that the lamp throws on plane point q.
double Brightness(const CLamp& lamp, const PreviewKind& kind, const CVector3D& q) {
  const bool table = lamp.m_distribution == CLamp::kDistributionWeb;
  double value = 0.0;
  if (lamp.m_lightType == CLamp::kLightLine) {
    for (int n = 0; n < kind.lineSamples; ++n) {
      CVector3D sample = kind.position;
      sample.x = kLineStart + kind.lineStep * n;
      const CVector3D s = q - sample;
      value += Intensity(lamp, table ? TableDirection(s, 1.0) : s);
    }
    value *= kind.lineWeight;
  } else {
    const CVector3D s = q - kind.position;
    value = kind.singleWeight * Intensity(lamp, table ? TableDirection(s, -1.0) : s);
  }
  if (table && lamp.m_intensity > kMinLuminous) value /= lamp.m_intensity * kInverseFourPi;
  return value;
}

uint8_t ChannelByte(double value, float channel) {
  const double level = value * channel * kMaxByte;
  return static_cast<uint8_t>(level > 0.0 ? std::min(level, kMaxByte) : 0.0);
}

}  // namespace

CBMP* CLamp::MakeImage(int w, int h) {
  if (!m_thumbnail) m_thumbnail = std::make_unique<CBMP>();
  if (!m_thumbnail->Create(w, h)) {
    m_thumbnail.reset();
    return nullptr;
  }
  const bool known = m_distribution >= 1 && m_distribution <= 4;
  const PreviewKind& kind = kKinds[known ? m_distribution - 1 : 0];
  const int cx = w / 2;
  const int cy = h / 2;
  const double unit = std::min(w, h) * kPlaneUnitsPerSide;
  for (int i = 0; i < h; ++i) {
    uint8_t* pixel = m_thumbnail->m_pBits.data() + static_cast<size_t>(i) * m_thumbnail->m_stride;
    for (int j = 0; j < w; ++j, pixel += 3) {
      const bool frame = i < kFrameWidth || i >= h - kFrameWidth || j < kFrameWidth || j >= w - kFrameWidth;
      if (frame || !known) {
        std::fill_n(pixel, 3, kFrameGrey);
        continue;
      }
      const double value = Brightness(*this, kind, CVector3D((j - cx) / unit, (i - cy) / unit, 0.0));
      pixel[0] = ChannelByte(value, m_color.b);
      pixel[1] = ChannelByte(value, m_color.g);
      pixel[2] = ChannelByte(value, m_color.r);
    }
  }
  return m_thumbnail.get();
}
