#pragma once

#include <cstdint>

#include "platform/os/Registry.h"

namespace kvv {

// The key of the five settings and the OpenGL value; the viewer only opens it.
inline constexpr const char* kViewerKey = orv::kViewerSettingsKey;

// The desktop viewer module: the settings every viewer control starts from.
class CPlayerApp {
 public:
  static constexpr int32_t kMoveSpeed = 3;
  static constexpr int32_t kRotateSpeed = 3;
  static constexpr int32_t kFovy = 75;
  static constexpr int32_t kHighPosition = 1400;
  static constexpr int32_t kLowPosition = 900;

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

  // The defaults, then the stored values: a missing one keeps its default, one
  // that does not start with a number gives 2, 2, 75, 1400 or 900. 1 when the
  // key was there.
  int ReadSettings();
  // Writes the five values into the existing key (it is not made); false at
  // the first that cannot be written.
  bool WriteSettings() const;
  // The flags of the OpenGL value ("%d %d %d %d %d"), read again each time.
  static int GetGLFlags();

  int32_t m_moveSpeed = kMoveSpeed;
  int32_t m_rotateSpeed = kRotateSpeed;
  int32_t m_fovy = kFovy;
  int32_t m_highPosition = kHighPosition;
  int32_t m_lowPosition = kLowPosition;
};

// The module's one instance.
CPlayerApp& PlayerApp();

}  // namespace kvv
