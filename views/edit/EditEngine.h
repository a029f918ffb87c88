#pragma once

#include "edit/app/EditApp.h"

// Runs a parts editor engine call. True when it failed with an error: an
// exception, or an error the engine caught at its boundary and kept.
template <typename Call>
bool EditCallFailed(Call&& call) {
  // Forget an error that an earlier call left behind.
  COrvEditApp::TakeLastError();
  try {
    call();
  } catch (...) {
    return true;
  }
  return !COrvEditApp::TakeLastError().empty();
}
