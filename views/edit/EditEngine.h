#pragma once

#include <utility>

#include "edit/app/EditApp.h"
#include "platform/os/ExportGuard.h"

// Runs a parts editor engine call. True when it failed with an error: an exception, or an
// error the engine caught at its boundary and kept.
template <typename Call>
bool EditCallFailed(Call&& call) {
  return orv::EngineCallFailed(COrvEditApp::TakeLastError, std::forward<Call>(call));
}
