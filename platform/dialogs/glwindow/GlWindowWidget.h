#pragma once

#include "platform/gl/GlWindow.h"

class QWidget;

namespace orv {

// Whether Qt can make OpenGL contexts for windows on this platform (not so
// on the offscreen platform) and they are not turned off by
// VESSARO_GL_WINDOWS=0. Needs the application object.
bool GlWindowsAvailable();

// A child widget that is a GL window for the handler: the Qt OpenGL widget
// where Qt offers GL windows, else the widget drawn off screen. The parent
// owns it; the handler gets its messages once it is shown.
QWidget* CreateGlWindowWidget(GlWindowHandler& handler, QWidget* parent);

}  // namespace orv
