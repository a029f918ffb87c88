#pragma once

#include <cstdint>

namespace kvv {

struct CMeshGroup;
struct CNode;

// Cursor resources of the viewer's modes; an edge cursor's Shift variant
// is its own number.
namespace cursor {
inline constexpr int kWalkTarget = 104;
inline constexpr int kEdgeTop = 107;
inline constexpr int kEdgeRight = 108;
inline constexpr int kEdgeLeft = 109;
inline constexpr int kEdgeBottom = 110;
inline constexpr int kEdgeTopRight = 111;
inline constexpr int kEdgeBottomRight = 112;
inline constexpr int kEdgeTopLeft = 113;
inline constexpr int kEdgeBottomLeft = 114;
inline constexpr int kMoving = 116;
inline constexpr int kZone = 118;
inline constexpr int kNothing = 119;
inline constexpr int kEdgeBottomShift = 120;
inline constexpr int kEdgeRightShift = 121;
inline constexpr int kEdgeBottomRightShift = 122;
inline constexpr int kEdgeTopRightShift = 123;
inline constexpr int kEdgeLeftShift = 124;
inline constexpr int kEdgeTopLeftShift = 125;
inline constexpr int kEdgeTopShift = 126;
inline constexpr int kEdgeBottomLeftShift = 127;
inline constexpr int kOrbit = 128;
inline constexpr int kZoom = 129;
inline constexpr int kShape = 131;
inline constexpr int kStandard = 132;
inline constexpr int kPan = 133;
inline constexpr int kWait = 0;  // the system's wait cursor
}  // namespace cursor

// OnPick kinds.
inline constexpr int kPickShape = 0;
inline constexpr int kPickZone = 1;
inline constexpr int kPickWalkTarget = 2;
inline constexpr int kPickAnimation = 3;

// The view's orbit limits, in degrees; equal starts and stops impose none.
struct CAngleLimits {
  double hStart = 0.0;
  double hStop = 0.0;
  double vStart = 0.0;
  double vStop = 0.0;
};

// What the mode controller asks of the view window that owns it, and the
// view's state and control settings that it reads and sets. The desktop and
// web front ends implement it; tests record the calls.
class CPlayerView {
 public:
  static constexpr int kTimerWalkPeriod = 1;  // ms
  static constexpr int kIdlePeriod = 100;

  virtual ~CPlayerView() = default;

  virtual void PostRedraw() = 0;    // the still frame, once the view is idle
  virtual void PostEdgeTurn() = 0;  // runs the mode's edge-turn loop
  virtual void PostGoTo() = 0;      // runs the mode's go-to loop
  virtual void SetCursor(int resource) = 0;
  virtual void FireOnPick(int kind) = 0;
  virtual void SetTimerPeriod(int milliseconds) = 0;
  // Sets the view angle in degrees, kept within the view's limits.
  virtual void SetFOVY(double degrees) = 0;
  virtual bool IsCreated() const { return true; }

  // Walk styles.
  static constexpr uint8_t kDragStyle = 0;
  static constexpr uint8_t kNavigationStyle = 1;

  uint8_t walkStyle = kDragStyle;
  uint8_t timerWalk = 0;
  uint32_t walkFlags = 0;
  int walkSpeedX = 0;  // pixels from the press point
  int walkSpeedY = 0;
  int edgeSpeedX = 0;  // -11 .. 11
  int edgeSpeedY = 0;
  uint8_t selectMode = 0;  // animation-select mode
  uint8_t running = 0;     // an animation runs
  int32_t clickedId = -1;
  uint8_t clickedSub = 255;
  int32_t hoverId = -1;
  uint8_t hoverSub = 255;
  const void* pickedPart = nullptr;
  const void* pickedGroup = nullptr;
  // Numbers of the part and group of the last shape or animation selection.
  int32_t pickedPartNumber = -1;
  int32_t pickedGroupNumber = -1;
  // The active group (ViewOperations::SetActiveGroup) and its numbers.
  int32_t activePartNumber = -1;
  int32_t activeGroupNumber = -1;
  CNode* activePart = nullptr;
  CMeshGroup* activeGroup = nullptr;

  // Both numbers, or -1 for both when either is missing.
  void SetPickedPart(int32_t part, int32_t group) {
    const bool both = part >= 0 && group >= 0;
    pickedPartNumber = both ? part : -1;
    pickedGroupNumber = both ? group : -1;
  }
  // No active group any more; the renderer's highlight is the caller's.
  void ForgetActive() {
    activePartNumber = -1;
    activeGroupNumber = -1;
    activePart = nullptr;
    activeGroup = nullptr;
  }

  // The control's settings.
  static constexpr int kDefaultFovy = 75;
  int fovy = kDefaultFovy;  // the view angle walk cameras take, degrees
  bool pickOn = true;
  bool antiAlias = true;
  int reflectionMode = 0;
  int moveSpeed = 3;
  int rotateSpeed = 3;
  CAngleLimits limits;
};

}  // namespace kvv
