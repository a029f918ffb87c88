// Vessaro: designing the interior of a home in 3-D.
#include <QApplication>

#include "shell/program/ProgramStart.h"
#include "shell/testdriver/ProgramTestHooks.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vessaro");
  return RunProgram(app, QApplication::arguments(), TestHooksFromEnvironment);
}
