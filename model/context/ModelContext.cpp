/*
 * Holds one replaceable function that supplies the current context.
 */
#include "model/context/ModelContext.h"

namespace {

// Returns a reference so the setter can assign through it.
ContextSource& Source() {
  static ContextSource source = nullptr;
  return source;
}

}  // namespace

CModelContext* CurrentModelContext() {
  const ContextSource source = Source();
  return source != nullptr ? source() : nullptr;
}

void SetCurrentContextSource(ContextSource source) { Source() = source; }
