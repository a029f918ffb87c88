#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/gl/PixelFormat.h"

// Pixel-format kinds, the low four bits of the render context's creation flags.
inline constexpr int kPixelFormatWindow = 1;         // double-buffered window
inline constexpr int kPixelFormatGenericWindow = 2;  // the same in a generic (software) format
inline constexpr int kPixelFormatBitmap = 3;         // drawing into a bitmap
inline constexpr int kPixelFormatTypeMask = 0xF;

// Flag bits that waive a requirement for window kind 1.
inline constexpr int kWaiveColorBits = 0x10;
inline constexpr int kWaiveDepth = 0x20;
inline constexpr int kWaiveStencil = 0x40;
inline constexpr int kWaiveAccum = 0x80;

// What every format must offer unless waived.
inline constexpr int kRequiredDepthBits = 24;
inline constexpr int kRequiredStencilBits = 8;
inline constexpr int kRequiredAccumBits = 24;

// The descriptor wanted for a pixel-format kind; deviceBits is the colour
// depth of the window's device, which the window kinds ask for.
PIXELFORMATDESCRIPTOR BuildPixelFormat(int type, int deviceBits);

// What a format must offer to serve the creation flags.
struct PixelFormatRequest {
  PIXELFORMATDESCRIPTOR wanted{};
  int minDepthBits = kRequiredDepthBits;
  int minStencilBits = kRequiredStencilBits;
  int minAccumBits = kRequiredAccumBits;
  bool matchColorBits = true;
};

// The request for the flags; empty for a kind of 0 or above 3.
std::optional<PixelFormatRequest> MakePixelFormatRequest(int flags, int deviceBits);
// The wanted pixel type, every wanted flag bit and the required sizes.
bool PixelFormatFits(const PIXELFORMATDESCRIPTOR& format, const PixelFormatRequest& request);
// The numbers (from 1, in list order) of the formats that fit.
std::vector<int> FittingPixelFormats(std::span<const PIXELFORMATDESCRIPTOR> formats, const PixelFormatRequest& request);
