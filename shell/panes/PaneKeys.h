#pragma once

#include <functional>

class QWidget;

// Hands the keys pressed in a pane's widget to the toolbar's shortcuts
// first (the main window's ForwardKeyDown); a key the toolbar takes comes
// back as 0 and goes no further.
using KeyForward = std::function<void(int& key, int& shift)>;
void ForwardPaneKeys(QWidget& widget, KeyForward forward);
