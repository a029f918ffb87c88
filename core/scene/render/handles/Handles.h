#pragma once

// The axes of a placement's move and rotate handles (CMatrix3D::GetAxisLine,
// GetAxisHandle, DrawAxes, PickAxes are defined in Handles.cpp).
inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;
inline constexpr int kAxisZ = 3;

// Pick codes of CMatrix3D::PickAxes: the group or'ed with the axis.
inline constexpr int kPickAxisLine = 0x20;    // 0x21 .. 0x23
inline constexpr int kPickAxisHandle = 0x30;  // 0x31 .. 0x33

// The handle-state word of a tool, read through the render context: the
// line or the handle of the axis in its low bits is drawn highlighted.
inline constexpr int kHandleStateLine = 0x100;
inline constexpr int kHandleStateHandle = 0x200;
inline constexpr int kHandleStateAxisMask = 0xF;

constexpr int GetAxisPickCode(int group, int axis) { return group | axis; }
