#pragma once

#include <string>

#include "platform/os/ExportBoundary.h"

class CModelDoc;

// The boundary of the engine's exports: no exception leaves them. One caught
// here makes the export answer its failure value and is kept for the host
// (COrvModelApp::TakeLastError).
namespace mdl {

// The open document of a handle when no load or conversion runs on it, else
// null: what would change, save, activate or delete it is refused until the
// long operation ends (the host's handlers run nested inside it).
CModelDoc* IdleDoc(const void* handle);
// The active document when nothing long runs on it.
CModelDoc* IdleActive();

// Keeps the message of an exception caught at the boundary.
void KeepExportError(const char* what);
// The kept message, emptied.
std::string TakeExportError();

// Runs an export body; an exception becomes the failure value.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
  return orv::AtExportBoundary(failure, KeepExportError, body);
}

template <typename Body>
void GuardedVoid(Body body) {
  orv::AtExportBoundaryVoid(KeepExportError, body);
}

}  // namespace mdl
