#pragma once

#include <Qt>

// Key codes and shift states as the toolbar's key events and key method
// carry them (letters and digits are their upper-case character codes).

constexpr int kShiftKey = 1;
constexpr int kCtrlKey = 2;
constexpr int kAltKey = 4;

constexpr int kKeyBack = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyF1 = 112;

// The key code of a Qt key; 0 for keys without one.
int ToolKeyCode(int qtKey);
// The Qt key of a key code; 0 for codes without one.
int QtKeyOfToolKey(int key);
// The shift state of Qt's modifiers.
int ToolShiftState(Qt::KeyboardModifiers modifiers);
