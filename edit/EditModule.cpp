/*
 * Keeps the engine's one state object, built on first use, and hands out references to it;
 * switching documents goes through a handle set put together on each call.
 */
#include "edit/EditModule.h"

#include <utility>

#include "edit/doc/EditMng.h"
#include "edit/undo/EditCmd.h"

CEditModule::CEditModule() = default;
CEditModule::~CEditModule() = default;

void CEditModule::MakeCurrent(CEditMng* doc) { EditDocs().MakeCurrent(doc); }

CEditModule& EditModule() {
  static CEditModule module;
  return module;
}

orv::DocHandles<CEditMng, CEditCmd> EditDocs() {
  CEditModule& module = EditModule();
  return {module.docs, module.current, module.pending, &CEditMng::m_parkedPending};
}

GomTables& Gom() { return EditModule().gom; }
