#include "edit/app/ExportGuard.h"

#include <utility>

#include "edit/app/EditModule.h"

namespace edt {

void KeepExportError(const char* what) { EditModule().lastError = what != nullptr ? what : ""; }

std::string TakeExportError() { return std::exchange(EditModule().lastError, {}); }

}  // namespace edt
