/*
 * Keeps the one guard object that the engine's exports share, and finds documents for calls that
 * must be refused while a document's m_busy is non-zero.
 */
#include "model/app/ExportGuard.h"

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"

namespace mdl {

orv::ExportGuard& Exports() {
  static orv::ExportGuard guard;
  return guard;
}

CModelDoc* IdleDoc(const void* handle) {
  CModelDoc* doc = COrvModelApp::FindDocHandle(handle);
  return doc != nullptr && doc->m_busy == 0 ? doc : nullptr;
}

CModelDoc* IdleActive() {
  CModelDoc* active = ModelModule().active;
  return active != nullptr && active->m_busy == 0 ? active : nullptr;
}

}  // namespace mdl
