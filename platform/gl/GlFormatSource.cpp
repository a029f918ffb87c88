/*
 * Turns a plain pixel format into the 40-byte WGL descriptor. DescribeSurface splits the colour
 * bits evenly over three channels and packs them with red lowest, then green, blue and alpha,
 * while the target picks between two flag sets. Whatever it leaves unset stays zero.
 */
#include "platform/gl/GlFormatSource.h"

namespace orv {
namespace {

constexpr uint16_t kDescriptorVersion = 1;
constexpr int kColorChannels = 3;
// The layer's accumulation keeps a float per component.
constexpr uint8_t kAccumChannelBits = 32;
// 32 bits times 4 components gives 128, which still fits the descriptor's one-byte total.
constexpr uint8_t kAccumComponents = 4;

constexpr uint32_t kBitmapFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
constexpr uint32_t kWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;

uint8_t Bits(int bits) { return static_cast<uint8_t>(bits); }

}  // namespace

PIXELFORMATDESCRIPTOR DescribeSurface(const GlPixelFormat& format) {
  // 24 colour bits give 8 per channel, hence shifts of 0 for red, 8 for green, 16 for blue and 24
  // for alpha.
  const uint8_t channel = Bits(format.colorBits / kColorChannels);
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  descriptor.nVersion = kDescriptorVersion;
  descriptor.dwFlags = format.target == GlTarget::window ? kWindowFlags : kBitmapFlags;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = Bits(format.colorBits);
  descriptor.cRedBits = channel;
  descriptor.cGreenBits = channel;
  descriptor.cGreenShift = channel;
  descriptor.cBlueBits = channel;
  descriptor.cBlueShift = Bits(2 * channel);
  descriptor.cAlphaBits = Bits(format.alphaBits);
  descriptor.cAlphaShift = format.alphaBits > 0 ? Bits(3 * channel) : 0;
  descriptor.cAccumBits = kAccumChannelBits * kAccumComponents;
  descriptor.cAccumRedBits = kAccumChannelBits;
  descriptor.cAccumGreenBits = kAccumChannelBits;
  descriptor.cAccumBlueBits = kAccumChannelBits;
  descriptor.cAccumAlphaBits = kAccumChannelBits;
  descriptor.cDepthBits = Bits(format.depthBits);
  descriptor.cStencilBits = Bits(format.stencilBits);
  descriptor.iLayerType = PFD_MAIN_PLANE;
  return descriptor;
}

}  // namespace orv
