/*
 * Builds the engine's one CEditModule on the first call.
 */
#include "edit/app/EditModule.h"

CEditModule& EditModule() {
  static CEditModule module;
  return module;
}
