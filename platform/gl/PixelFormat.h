#pragma once

#include <cstdint>

// The pixel-format descriptor of WGL's binding (PIXELFORMATDESCRIPTOR), with its
// documented 40-byte layout, and the flag and type values the system uses.
struct PIXELFORMATDESCRIPTOR {
  uint16_t nSize;
  uint16_t nVersion;
  uint32_t dwFlags;
  uint8_t iPixelType;
  uint8_t cColorBits;  // red, green and blue, without alpha
  uint8_t cRedBits;
  uint8_t cRedShift;
  uint8_t cGreenBits;
  uint8_t cGreenShift;
  uint8_t cBlueBits;
  uint8_t cBlueShift;
  uint8_t cAlphaBits;
  uint8_t cAlphaShift;
  uint8_t cAccumBits;
  uint8_t cAccumRedBits;
  uint8_t cAccumGreenBits;
  uint8_t cAccumBlueBits;
  uint8_t cAccumAlphaBits;
  uint8_t cDepthBits;
  uint8_t cStencilBits;
  uint8_t cAuxBuffers;
  uint8_t iLayerType;
  uint8_t bReserved;
  uint32_t dwLayerMask;
  uint32_t dwVisibleMask;
  uint32_t dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

inline constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr uint32_t PFD_STEREO = 0x00000002;
inline constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
inline constexpr uint32_t PFD_SUPPORT_GDI = 0x00000010;
inline constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr uint32_t PFD_GENERIC_FORMAT = 0x00000040;

inline constexpr uint8_t PFD_TYPE_RGBA = 0;
inline constexpr uint8_t PFD_TYPE_COLORINDEX = 1;

inline constexpr uint8_t PFD_MAIN_PLANE = 0;
