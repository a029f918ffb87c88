#pragma once

#include <string>

#include "platform/os/ExportBoundary.h"

class CLightDoc;

// The boundary of the lighting engine's exports: no exception leaves them.
// One caught here makes the export answer its failure value and is kept for
// the host (TakeExportError).
namespace lgt {

// The open document of a handle when nothing long runs on it, else null:
// what would change or free its scene is refused until the calculation, the
// load or the export ends.
CLightDoc* IdleDoc(const void* handle);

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

}  // namespace lgt
