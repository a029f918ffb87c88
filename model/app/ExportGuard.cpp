#include "model/app/ExportGuard.h"

#include <utility>

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"

namespace mdl {
namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

}  // namespace

CModelDoc* IdleDoc(const void* handle) {
  CModelDoc* doc = COrvModelApp::FindDocHandle(handle);
  return doc != nullptr && doc->m_busy == 0 ? doc : nullptr;
}

CModelDoc* IdleActive() {
  CModelDoc* active = ModelModule().active;
  return active != nullptr && active->m_busy == 0 ? active : nullptr;
}

void KeepExportError(const char* what) { LastError() = what != nullptr ? what : ""; }

std::string TakeExportError() { return std::exchange(LastError(), {}); }

}  // namespace mdl
