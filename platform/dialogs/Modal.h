#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace orv {

// Runs a dialog modally and returns the code it ended with. Every modal
// dialog of the system goes through here: our dialogs, property sheets and
// wizards, message boxes and the colour, file and folder dialogs. A dialog
// without a parent opens over the dialog owner while it runs.
int RunModal(QDialog& dialog);

// The window that dialogs without a parent open over: the host's main window
// (none: they open on their own). Returns the previous one.
QWidget* SetDialogOwner(QWidget* owner);
// The dialog owner now: the window a modeless panel stays above (null: none).
QWidget* DialogOwner();

// Runs in place of the user: the dialog is shown (off screen under test) and
// the hook works its controls until it ends it. A dialog the hook leaves open
// is closed and its run answers -1.
using ModalHook = std::function<void(QDialog& dialog)>;
// Installs a hook (an empty one removes it); returns the previous one.
ModalHook SetModalHook(ModalHook hook);

}  // namespace orv
