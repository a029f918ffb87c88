#pragma once

#include "platform/os/ExportGuard.h"

// The boundary of the parts editor's exports: every export runs its body
// through the engine's guard, and the host takes a kept error with
// COrvEditApp::TakeLastError.
namespace edt {

orv::ExportGuard& Exports();

}  // namespace edt
