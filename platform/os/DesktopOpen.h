#pragma once

#include <functional>
#include <string>

namespace orv {

// Hands a web or file address to the desktop's opener (xdg-open), which
// starts the program the user chose for it: a browser for a web page. The
// address goes as one argument, never through a shell. `failed` runs when no
// opener can be started (at once) or when the opener ends without having
// opened the address (later, from the event loop); never without an
// application object, which the opener needs.
void OpenOnDesktop(const std::string& address, std::function<void()> failed);

// What answers in place of the desktop, for tests: true for an address
// opened, false for one the desktop could not open. Empty: the desktop again.
using DesktopResponder = std::function<bool(const std::string& address)>;
void SetDesktopResponder(DesktopResponder responder);

}  // namespace orv
