#pragma once

#include <cstdint>

#include "platform/os/Registry.h"

namespace kvv {

// The key of the five settings and the OpenGL value; the viewer only opens it.
inline constexpr const char* kViewerKey = orv::kViewerSettingsKey;

// The five values a viewer walks by: move and rotate speed levels (0..6 by
// convention), the walk cameras' view angle in degrees and the high and low
// eye heights in millimetres.
struct ViewerSettings {
  static constexpr int32_t kMoveSpeed = 3;
  static constexpr int32_t kRotateSpeed = 3;
  static constexpr int32_t kFovy = 75;
  static constexpr int32_t kHighPosition = 1400;
  static constexpr int32_t kLowPosition = 900;

  int32_t moveSpeed = kMoveSpeed;
  int32_t rotateSpeed = kRotateSpeed;
  int32_t fovy = kFovy;
  int32_t highPosition = kHighPosition;
  int32_t lowPosition = kLowPosition;
};

// The desktop viewer module: the settings every viewer control starts from.
class CPlayerApp {
 public:
  // The pixel-format flags: the context template in bits 0..3 (1 double-
  // buffered, 2 generic), then colour depth, depth, stencil and accumulation
  // requirements dropped (bits 4..7, template 1 only).
  enum GLFlags : int {
    kDoubleBuffered = 1,
    kGeneric = 2,
    kAnyColor = 1 << 4,
    kNoDepth = 1 << 5,
    kNoStencil = 1 << 6,
    kNoAccum = 1 << 7,
  };

  // Module start: the settings every viewer control of the program starts
  // from, read once. 1.
  int InitInstance();
  // Module end: every live viewer document is deleted. 0.
  int ExitInstance();
  // The defaults, then the stored values: a missing one keeps its default, one
  // that does not start with a number gives 2, 2, 75, 1400 or 900. 1 when the
  // key was there.
  int ReadSettings();
  // Writes the five values into the existing key (it is not made); false at
  // the first that cannot be written.
  bool WriteSettings() const;
  // The flags of the OpenGL value ("%d %d %d %d %d"), read again each time.
  static int GetGLFlags();

  ViewerSettings m_settings;
};

// The module's one instance.
CPlayerApp& PlayerApp();

}  // namespace kvv
