#include "edit/EditModule.h"

#include <utility>

#include "edit/doc/EditMng.h"
#include "edit/undo/EditCmd.h"

CEditModule::CEditModule() = default;
CEditModule::~CEditModule() = default;

void CEditModule::MakeCurrent(CEditMng* doc) {
  if (current == doc) return;
  if (current != nullptr) current->m_parkedPending = std::move(pending);
  pending.reset();
  current = doc;
  if (doc != nullptr) pending = std::move(doc->m_parkedPending);
}

CEditModule& EditModule() {
  static CEditModule module;
  return module;
}

GomTables& Gom() { return EditModule().gom; }
