/*
 * Keeps one global pair of projection array pointers, not owned, that scopes replace and restore.
 */
#include "core/scene/layers/MultiTxtCopyContext.h"

namespace {

CMultiTxtCopyContext g_context;

}  // namespace

int SetMultiTxtCopyContext(CPrjAry* source, CPrjAry* target) {
  g_context.source = source;
  g_context.target = target;
  return 1;
}

const CMultiTxtCopyContext& GetMultiTxtCopyContext() { return g_context; }

// The initializer copies the old pair before the body overwrites it, so scopes can nest.
CMultiTxtCopyScope::CMultiTxtCopyScope(CPrjAry* source, CPrjAry* target) : m_previous(g_context) {
  SetMultiTxtCopyContext(source, target);
}

CMultiTxtCopyScope::~CMultiTxtCopyScope() { SetMultiTxtCopyContext(m_previous.source, m_previous.target); }
