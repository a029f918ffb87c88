#pragma once

#include <QStringList>

#include "shell/program/TestHooks.h"

class QApplication;

// The program's start: a file named on the command line goes to the program
// already running for the user, if there is one, and this start ends.
// Otherwise the splash window shows while the dialogs are installed and the
// wait runs, the main window loads and shows, and the file handed over
// meanwhile (the last one) is opened. The main window gets the program's
// kinds of document window. Under a test, makeTestHooks gives the hooks that
// answer, report and drive. Returns the exit code once the main window is gone.
int RunProgram(QApplication& app, const QStringList& arguments, TestHooksMaker makeTestHooks);
