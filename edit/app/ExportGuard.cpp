/*
 * Gives the editor's exports one shared guard, built at the first call.
 */
#include "edit/app/ExportGuard.h"

namespace edt {

orv::ExportGuard& Exports() {
  static orv::ExportGuard guard;
  return guard;
}

}  // namespace edt
