#pragma once

#include <string>
#include <vector>

class QWidget;

namespace orv {

// What is wrong with the layout of a window as it stands: each visible
// control must lie inside its dialog (or its page, for the pages of a sheet),
// and no two visible controls of one dialog may intersect, except that a
// group box or a picture frame may hold controls inside it. Empty when the
// layout is sound.
std::vector<std::string> LayoutProblems(const QWidget& window);

}  // namespace orv
