#include "platform/ui/MessageBox.h"

#include <array>
#include <cstddef>
#include <iostream>
#include <span>
#include <utility>

namespace orv {
namespace {

constexpr unsigned kDefaultButtonShift = 8;

constexpr std::array<int, 1> kOkButtons{IDOK};
constexpr std::array<int, 2> kOkCancelButtons{IDOK, IDCANCEL};
constexpr std::array<int, 3> kYesNoCancelButtons{IDYES, IDNO, IDCANCEL};
constexpr std::array<int, 2> kYesNoButtons{IDYES, IDNO};

}  // namespace

// Sets this layer does not know show OK alone.
std::span<const int> MessageBoxButtons(unsigned flags) {
  switch (flags & kMessageBoxButtonsMask) {
    case MB_OKCANCEL:
      return kOkCancelButtons;
    case MB_YESNOCANCEL:
      return kYesNoCancelButtons;
    case MB_YESNO:
      return kYesNoButtons;
    default:
      return kOkButtons;
  }
}

namespace {

MessageBoxResponder& InstalledResponder() {
  static MessageBoxResponder responder;
  return responder;
}

MessageBoxBackend& InstalledBackend() {
  static MessageBoxBackend backend;
  return backend;
}

// Nobody can see the box: keep its text in the log rather than lose it.
int AnswerUnseen(const std::string& text, const std::string& caption, unsigned flags) {
  if (!caption.empty()) {
    std::cerr << caption << ": ";
  }
  std::cerr << text << '\n';
  return DefaultButton(flags);
}

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // Called through copies, so that a responder or backend may replace itself while it answers.
  if (const MessageBoxResponder responder = InstalledResponder()) {
    return responder(text, caption, flags);
  }
  if (const MessageBoxBackend backend = InstalledBackend()) {
    return backend(text, caption, flags);
  }
  return AnswerUnseen(text, caption, flags);
}

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
  return std::exchange(InstalledResponder(), std::move(responder));
}

MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend) {
  return std::exchange(InstalledBackend(), std::move(backend));
}

// A default beyond the set falls back to the first button, as Win32's MessageBox does.
int DefaultButton(unsigned flags) {
  const std::span<const int> buttons = MessageBoxButtons(flags);
  const std::size_t index = (flags & kMessageBoxDefaultMask) >> kDefaultButtonShift;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace orv
