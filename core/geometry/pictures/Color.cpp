/*
 * Converts colours between float components, where 1.0 is full intensity, and the packed COLORREF
 * of the Windows API with one byte per channel, and defines the named colours. Neither direction
 * clamps: a component outside 0 to 1 wraps round on its way to a byte.
 */
#include "core/geometry/pictures/Color.h"

#include <cmath>

namespace {

constexpr float kByteScale = 255.0f;
constexpr double kByteModulus = 256.0;

// The low byte of the component scaled to 0..255 and truncated; values that
// are not finite give 0.
uint8_t ComponentByte(float component) {
  // Truncation, not rounding: 0.5 gives 127.5 and so 127. A component of 1.1 gives 280, which
  // wraps to 24.
  double scaled = std::trunc(static_cast<double>(component * kByteScale));
  // Very large finite components can overflow to infinity in the float product and end here too.
  if (!std::isfinite(scaled)) return 0;
  double low = std::fmod(scaled, kByteModulus);
  // std::fmod keeps the sign of its first argument, so a negative rest is shifted up: -0.1 gives
  // -25 and then 231.
  if (low < 0) low += kByteModulus;
  return static_cast<uint8_t>(low);
}

}  // namespace

COLORREF CColor::GetRGB() const { return RGB(ComponentByte(r), ComponentByte(g), ComponentByte(b)); }

void CColor::SetRGB(COLORREF color) {
  r = GetRValue(color) / kByteScale;
  g = GetGValue(color) / kByteScale;
  b = GetBValue(color) / kByteScale;
}

// With constinit the values are in place before any dynamic initialisation, so static objects in
// other source files can use them while they are being built.
constinit const CColor CColor::Black{0.0f, 0.0f, 0.0f};
constinit const CColor CColor::Red{1.0f, 0.0f, 0.0f};
constinit const CColor CColor::Green{0.0f, 1.0f, 0.0f};
constinit const CColor CColor::Blue{0.0f, 0.0f, 1.0f};
constinit const CColor CColor::Yellow{1.0f, 1.0f, 0.0f};
constinit const CColor CColor::Magenta{1.0f, 0.0f, 1.0f};
constinit const CColor CColor::Cyan{0.0f, 1.0f, 1.0f};
constinit const CColor CColor::White{1.0f, 1.0f, 1.0f};
constinit const CColor CColor::Gray10{0.1f, 0.1f, 0.1f};
constinit const CColor CColor::Gray20{0.2f, 0.2f, 0.2f};
constinit const CColor CColor::Gray30{0.3f, 0.3f, 0.3f};
constinit const CColor CColor::Gray40{0.4f, 0.4f, 0.4f};
constinit const CColor CColor::Gray50{0.5f, 0.5f, 0.5f};
constinit const CColor CColor::Gray60{0.6f, 0.6f, 0.6f};
constinit const CColor CColor::Gray70{0.7f, 0.7f, 0.7f};
constinit const CColor CColor::Gray80{0.8f, 0.8f, 0.8f};
constinit const CColor CColor::Gray90{0.9f, 0.9f, 0.9f};
constinit const CColor CColor::Orange{1.0f, 0.5f, 0.0f};
constinit const CColor CColor::LightRed{1.0f, 0.5f, 0.5f};
constinit const CColor CColor::LightGreen{0.5f, 1.0f, 0.5f};
constinit const CColor CColor::LightBlue{0.5f, 0.5f, 1.0f};
constinit const CColor CColor::LightYellow{1.0f, 1.0f, 0.5f};
constinit const CColor CColor::DarkRed{0.5f, 0.0f, 0.0f};
constinit const CColor CColor::DarkGreen{0.0f, 0.5f, 0.0f};
constinit const CColor CColor::DarkBlue{0.0f, 0.0f, 0.5f};
constinit const CColor CColor::Olive{0.5f, 0.5f, 0.0f};
