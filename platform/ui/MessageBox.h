#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The message box of the system: a text, a caption and the Win32 MessageBox
// style flags (MB_*); returns the code of the button pressed. Without a window system
// and without a responder it answers with the box's default button.
namespace orv {

enum MessageBoxFlags : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};
inline constexpr unsigned kMessageBoxButtonsMask = 0xF;
inline constexpr unsigned kMessageBoxDefaultMask = 0xF00;

enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int MessageBox(const std::string& text, const std::string& caption = {}, unsigned flags = MB_OK);

// Sees every box shown and answers it in place of a user (tests, scripted runs).
using MessageBoxResponder = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
// Installs a responder (an empty one removes it); returns the previous one.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// Shows the boxes when no responder is installed: the window system's dialog,
// installed by the views once an application object exists. An empty backend
// removes it; returns the previous one.
using MessageBoxBackend = MessageBoxResponder;
MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend);

// The button that a box with these flags offers as its default.
int DefaultButton(unsigned flags);
// The buttons of a box with these flags, in their order.
std::span<const int> MessageBoxButtons(unsigned flags);

// The caption of boxes that name none, such as the field checks' messages.
inline constexpr std::string_view kApplicationTitle = "Vessaro";

}  // namespace orv
