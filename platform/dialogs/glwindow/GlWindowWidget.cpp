#include "platform/dialogs/glwindow/GlWindowWidget.h"

#include <QOpenGLContext>
#include <cstdlib>
#include <string_view>

#include "platform/dialogs/glwindow/GlWidget.h"
#include "platform/dialogs/glwindow/OffscreenGlWidget.h"
#include "platform/gl/GlContext.h"

namespace orv {
namespace {

// Window and off-screen contexts are current in turn on the one thread, and
// the GL dispatch lets one window-system API at a time hold a current
// context: on X11, Qt's windows must use EGL like the off-screen back end.
// This runs before any application object exists; a value set by the user
// stays.
const bool kWindowsUseEgl = setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0) == 0;

}  // namespace

bool GlWindowsAvailable() {
  static const bool available = [] {
    // VESSARO_GL_WINDOWS=0 draws the views off screen where GL windows would
    // work but cost more than they give: a remote or virtual display, whose
    // server composes every window update in software.
    const char* windows = std::getenv("VESSARO_GL_WINDOWS");
    if (windows != nullptr && std::string_view(windows) == "0") return false;
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

QWidget* CreateGlWindowWidget(GlWindowHandler& handler, QWidget* parent) {
  if (GlWindowsAvailable()) {
    // Window contexts run on the same GL driver. With the off-screen display
    // open it stays loaded until the end of the run, instead of going when Qt
    // closes its own display on the way out, which leaves behind what the
    // driver still held.
    OpenOffscreenDisplay();
    return new GlWidget(handler, parent);
  }
  return new OffscreenGlWidget(handler, parent);
}

}  // namespace orv
