#pragma once

#include <QPoint>
#include <QString>

class QLineEdit;
class QWidget;

namespace orv {

// A user's input as the window system delivers it: through the top-level
// window to the widget under the pointer, or to the one with the focus, with
// Qt's click focus on the way (which events sent to a widget do not take).

// A left click at `at` in the widget's coordinates.
void UserClick(QWidget& widget, const QPoint& at);
// A left click on the middle of the character at `position` of the text.
void UserClick(QLineEdit& edit, int position);
// Each character typed as a key press and release into the widget's window.
void UserType(QWidget& widget, const QString& text);

}  // namespace orv
