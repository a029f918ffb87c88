#pragma once

#include "light/app/ExportGuard.h"

// Runs a lighting engine call. True when it failed with an error: an
// exception, or an error the engine caught at its boundary and kept.
template <typename Call>
bool LightCallFailed(Call&& call) {
  // Forget an error that an earlier call left behind.
  lgt::TakeExportError();
  try {
    call();
  } catch (...) {
    return true;
  }
  return !lgt::TakeExportError().empty();
}
