#pragma once

#include <memory>

class CMainWindow;

// The hooks of the whole-program tests, present only when a test started
// the program: from their creation they answer the program's dialogs and
// message boxes; they report the program's state after each step, and once
// the main window shows they work it as the test's commands say.
class CTestHooks {
 public:
  virtual ~CTestHooks() = default;

  // Reports the program's state as it is now.
  virtual void Report(CMainWindow& main) = 0;
  // The main window has shown and reported: the test's commands may come.
  virtual void Drive(CMainWindow& main) = 0;

 protected:
  CTestHooks() = default;
  CTestHooks(const CTestHooks&) = default;
  CTestHooks& operator=(const CTestHooks&) = default;
};

// Makes the hooks when the program runs under a test; null otherwise.
using TestHooksMaker = std::unique_ptr<CTestHooks> (*)();
