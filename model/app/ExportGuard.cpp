#include "model/app/ExportGuard.h"

#include <utility>

namespace mdl {
namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

}  // namespace

void KeepExportError(const char* what) { LastError() = what != nullptr ? what : ""; }

std::string TakeExportError() { return std::exchange(LastError(), {}); }

}  // namespace mdl
