#pragma once

#include <exception>

// The boundary of an engine's exports: no exception leaves them. One caught
// here makes the export answer its failure value; its message goes to the
// engine's keeper, for the host.
namespace orv {

using ExportErrorKeeper = void (*)(const char* what);

template <typename Result, typename Body>
Result AtExportBoundary(Result failure, ExportErrorKeeper keep, Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    keep(e.what());
  } catch (...) {
    keep("unknown error");
  }
  return failure;
}

template <typename Body>
void AtExportBoundaryVoid(ExportErrorKeeper keep, Body body) {
  AtExportBoundary(0, keep, [&] {
    body();
    return 0;
  });
}

}  // namespace orv
