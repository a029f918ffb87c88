/*
 * Translates between Qt's keys and modifiers and the toolbar's own key codes and shift states, in
 * both directions, without keeping state; 0 marks a key with no counterpart.
 */
#include "shell/bands/ToolKeys.h"

#include <array>
#include <utility>

namespace {

constexpr int kKeyF12 = kKeyF1 + 11;

// Both lookups take the first match, so order matters where a code repeats: Tab stands before
// Backtab, and code 9 therefore turns back into Qt::Key_Tab. Shift+Tab differs from Tab only in
// the shift state.
constexpr std::array<std::pair<int, int>, 10> kNamedKeys = {{{Qt::Key_Backspace, kKeyBack},
                                                             {Qt::Key_Tab, kKeyTab},
                                                             {Qt::Key_Backtab, kKeyTab},
                                                             {Qt::Key_Return, kKeyEnter},
                                                             {Qt::Key_Escape, kKeyEscape},
                                                             {Qt::Key_Left, kKeyLeft},
                                                             {Qt::Key_Up, kKeyUp},
                                                             {Qt::Key_Right, kKeyRight},
                                                             {Qt::Key_Down, kKeyDown},
                                                             {Qt::Key_Delete, kKeyDelete}}};

}  // namespace

int ToolKeyCode(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return qtKey;  // the same character codes
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return kKeyF1 + (qtKey - Qt::Key_F1);
  }
  // The keypad's Enter shares code 13 with Return. It stays out of the table, so 13 turns back
  // into Qt::Key_Return.
  if (qtKey == Qt::Key_Enter) {
    return kKeyEnter;
  }
  for (const auto& [qt, code] : kNamedKeys) {
    if (qt == qtKey) {
      return code;
    }
  }
  return 0;
}

int QtKeyOfToolKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return key;
  }
  // The ranges cannot collide: digits and letters end at 90, function keys run from 112 to 123.
  if (key >= kKeyF1 && key <= kKeyF12) {
    return Qt::Key_F1 + (key - kKeyF1);
  }
  for (const auto& [qt, code] : kNamedKeys) {
    if (code == key) {
      return qt;
    }
  }
  return 0;
}

int ToolShiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftKey;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlKey;
  if (modifiers & Qt::AltModifier) shift |= kAltKey;
  return shift;
}
