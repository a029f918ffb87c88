#include "light/app/ExportGuard.h"

#include <utility>

#include "light/app/LightModule.h"
#include "light/doc/LightDoc.h"

namespace lgt {
namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

}  // namespace

CLightDoc* IdleDoc(const void* handle) {
  CLightDoc* doc = FindLightDoc(handle);
  return doc != nullptr && !doc->IsBusy() ? doc : nullptr;
}

void KeepExportError(const char* what) { LastError() = what != nullptr ? what : ""; }

std::string TakeExportError() { return std::exchange(LastError(), {}); }

}  // namespace lgt
