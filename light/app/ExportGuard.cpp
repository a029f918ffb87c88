/*
 * Holds the guard the lighting exports share and looks up documents that are open and not busy.
 */
#include "light/app/ExportGuard.h"

#include "light/app/LightModule.h"
#include "light/doc/LightDoc.h"

namespace lgt {

orv::ExportGuard& Exports() {
  static orv::ExportGuard guard;
  return guard;
}

CLightDoc* IdleDoc(const void* handle) {
  CLightDoc* doc = FindLightDoc(handle);
  return doc != nullptr && !doc->IsBusy() ? doc : nullptr;
}

}  // namespace lgt
