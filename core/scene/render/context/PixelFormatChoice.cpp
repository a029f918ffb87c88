/*
 * Turns creation flags into a request for a pixel format and picks the formats that meet it.
 * MakePixelFormatRequest splits the flags into kind and waivers and has BuildPixelFormat fill in
 * the descriptor; FittingPixelFormats then holds a list of formats against that request. Nothing
 * here touches a device, so the choice depends on the arguments alone.
 */
#include "core/scene/render/context/PixelFormatChoice.h"

namespace {

constexpr uint16_t kDescriptorVersion = 1;
// Colour depth wanted by the kinds that do not draw into a window.
constexpr int kBitmapColorBits = 24;
// These sizes only fill the descriptor. PixelFormatFits measures against the request's minimums,
// so a depth of 24 passes although 32 is wanted.
constexpr uint8_t kWantedAccumBits = 24;
constexpr uint8_t kWantedDepthBits = 32;
constexpr uint8_t kWantedStencilBits = 8;

// Each kind asks for PFD_SUPPORT_OPENGL. That keeps an all-zero descriptor from fitting, since its
// pixel type 0 equals PFD_TYPE_RGBA and would pass.
uint32_t WantedFlags(int type) {
  switch (type) {
    case kPixelFormatWindow:
      return PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    case kPixelFormatGenericWindow:
      return PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;
    case kPixelFormatBitmap:
      return PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
    default:
      return PFD_SUPPORT_OPENGL;
  }
}

bool IsWindowType(int type) { return type == kPixelFormatWindow || type == kPixelFormatGenericWindow; }

}  // namespace

PIXELFORMATDESCRIPTOR BuildPixelFormat(int type, int deviceBits) {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  format.nVersion = kDescriptorVersion;
  format.dwFlags = WantedFlags(type);
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = static_cast<uint8_t>(IsWindowType(type) ? deviceBits : kBitmapColorBits);
  format.cAccumBits = kWantedAccumBits;
  format.cDepthBits = kWantedDepthBits;
  format.cStencilBits = kWantedStencilBits;
  format.iLayerType = PFD_MAIN_PLANE;
  return format;
}

std::optional<PixelFormatRequest> MakePixelFormatRequest(int flags, int deviceBits) {
  const int type = flags & kPixelFormatTypeMask;
  if (type == 0 || type > kPixelFormatBitmap) {
    return std::nullopt;
  }
  PixelFormatRequest request;
  request.wanted = BuildPixelFormat(type, deviceBits);
  // Flags 0x31 are kind 1 with colour and depth waived: any depth and colour size will do, while
  // stencil 8 and accumulation 24 still hold. With 0x33, a bitmap, the same waivers have no
  // effect.
  if (type == kPixelFormatWindow) {
    if (flags & kWaiveDepth) request.minDepthBits = 0;
    if (flags & kWaiveStencil) request.minStencilBits = 0;
    if (flags & kWaiveAccum) request.minAccumBits = 0;
    if (flags & kWaiveColorBits) request.matchColorBits = false;
  }
  return request;
}

bool PixelFormatFits(const PIXELFORMATDESCRIPTOR& format, const PixelFormatRequest& request) {
  const PIXELFORMATDESCRIPTOR& wanted = request.wanted;
  // Extra flag bits in the format do no harm, but the colour depth must match exactly: a 32-bit
  // format does not serve a request for 24.
  return format.iPixelType == wanted.iPixelType && (format.dwFlags & wanted.dwFlags) == wanted.dwFlags &&
         format.cDepthBits >= request.minDepthBits && format.cStencilBits >= request.minStencilBits &&
         format.cAccumBits >= request.minAccumBits &&
         (!request.matchColorBits || format.cColorBits == wanted.cColorBits);
}

std::vector<int> FittingPixelFormats(std::span<const PIXELFORMATDESCRIPTOR> formats,
                                     const PixelFormatRequest& request) {
  std::vector<int> fitting;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (PixelFormatFits(formats[i], request)) {
      fitting.push_back(static_cast<int>(i) + 1);
    }
  }
  return fitting;
}
