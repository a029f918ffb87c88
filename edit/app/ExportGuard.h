#pragma once

#include <exception>
#include <string>

// The boundary of the engine's exports: no exception leaves them. One caught
// here makes the export answer its failure value and is kept for the host
// (COrvEditApp::TakeLastError).
namespace edt {

// Keeps the message of an exception caught at the boundary.
void KeepExportError(const char* what);
// The kept message, emptied.
std::string TakeExportError();

template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    KeepExportError(e.what());
  } catch (...) {
    KeepExportError("unknown error");
  }
  return failure;
}

template <typename Body>
void GuardedVoid(Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    KeepExportError(e.what());
  } catch (...) {
    KeepExportError("unknown error");
  }
}

}  // namespace edt
