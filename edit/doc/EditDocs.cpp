/*
 * Keeps the single registry of open documents and hands out handles onto its fields, so what is
 * done through them happens in the registry itself.
 */
#include "edit/doc/EditDocs.h"

#include "edit/doc/EditCmd.h"
#include "edit/doc/EditMng.h"

// Defined here because the owning pointers need the complete document and command types to destroy
// them.
CEditRegistry::CEditRegistry() = default;
CEditRegistry::~CEditRegistry() = default;

void CEditRegistry::MakeCurrent(CEditMng* doc) { EditDocs().MakeCurrent(doc); }

CEditRegistry& EditRegistry() {
  // Built on the first call and shared by all later ones.
  static CEditRegistry registry;
  return registry;
}

orv::DocHandles<CEditMng, CEditCmd> EditDocs() {
  CEditRegistry& registry = EditRegistry();
  return {registry.docs, registry.current, registry.pending, &CEditMng::m_parkedPending};
}
