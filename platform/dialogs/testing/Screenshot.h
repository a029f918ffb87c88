#pragma once

#include <filesystem>

class QWidget;

namespace orv {

// Shows a window, waits until the window system has drawn it, and saves what
// the screen shows of it as a PNG file (folders made as needed). Without a
// real screen (the off-screen platform) it saves the window's own rendering.
// False when nothing could be saved.
bool SaveScreenshot(QWidget& window, const std::filesystem::path& file);

}  // namespace orv
