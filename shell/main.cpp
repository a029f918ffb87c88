// Vessaro: designing the interior of a home in 3-D.
#include <QApplication>

#include "shell/program/ProgramStart.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vessaro");
  return RunProgram(app, QApplication::arguments());
}
