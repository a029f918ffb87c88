#pragma once

#include <memory>

#include "shell/program/TestHooks.h"

// The whole-program tests' hooks when VESSARO_TEST_REPORT names a report
// folder: the test report, and the driver that reads the test's commands
// from the program's standard input once the main window shows. Null when
// the program does not run under a test.
std::unique_ptr<CTestHooks> TestHooksFromEnvironment();
