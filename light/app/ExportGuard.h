#pragma once

#include "platform/os/ExportGuard.h"

class CLightDoc;

// The boundary of the lighting engine's exports: every export runs its body
// through the engine's guard, and the host takes a kept error with
// COrvLightApp::TakeLastError.
namespace lgt {

orv::ExportGuard& Exports();

// The open document of a handle when nothing long runs on it, else null:
// what would change or free its scene is refused until the calculation, the
// load or the export ends.
CLightDoc* IdleDoc(const void* handle);

}  // namespace lgt
