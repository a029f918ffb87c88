#include "edit/EditModule.h"

CEditModule& EditModule() {
  static CEditModule module;
  return module;
}
