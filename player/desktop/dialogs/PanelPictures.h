#pragma once

#include <QImage>

namespace kvv {

// The pictures of the viewer's tool panel, drawn by the program: the logo, the
// walk, orbit, zoom and eye-height buttons up and down, the scroll arrows.
enum PanelPicture : int {
  kEyeLowDown = 232,
  kEyeHighUp = 233,
  kWalkUp = 234,
  kWalkDown = 235,
  kZoomUp = 236,
  kZoomDown = 237,
  kLogoPicture = 238,
  kWalkActiveUp = 244,
  kZoomActiveUp = 245,
  kForwardUp = 246,
  kBackUp = 247,
  kForwardDown = 248,
  kBackDown = 249,
  kOrbitDown = 253,
  kOrbitUp = 254,
  kOrbitActiveUp = 255,
  kEyeHighDown = 257,
  kEyeLowUp = 258,
};

// The picture at its own size (buttons 36 x 40, scroll arrows 17 x 40, the
// logo 93 x 40); a null image for an unknown number.
QImage DrawPanelPicture(int id);

}  // namespace kvv
