#pragma once

#include "platform/os/ExportGuard.h"

class CModelDoc;

// The boundary of the modelling engine's exports: every export runs its body
// through the engine's guard, and the host takes a kept error with
// COrvModelApp::TakeLastError.
namespace mdl {

orv::ExportGuard& Exports();

// The open document of a handle when no load or conversion runs on it, else
// null: what would change, save, activate or delete it is refused until the
// long operation ends (the host's handlers run nested inside it).
CModelDoc* IdleDoc(const void* handle);
// The active document when nothing long runs on it.
CModelDoc* IdleActive();

}  // namespace mdl
