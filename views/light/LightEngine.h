#pragma once

#include <utility>

#include "light/app/LightApp.h"
#include "platform/os/ExportGuard.h"

// Runs a lighting engine call. True when it failed with an error: an exception, or an
// error the engine caught at its boundary and kept.
template <typename Call>
bool LightCallFailed(Call&& call) {
  return orv::EngineCallFailed(COrvLightApp::TakeLastError, std::forward<Call>(call));
}
