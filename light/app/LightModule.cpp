/*
 * Keeps the module state in a function-local static, built on first use; constructor and
 * destructor sit here, where the types its unique_ptr members own are complete.
 */
#include "light/app/LightModule.h"

#include "light/doc/LightDoc.h"

CLightModule::CLightModule() = default;

CLightModule::~CLightModule() = default;

CLightModule& LightModule() {
  static CLightModule module;
  return module;
}

orv::DocHandles<CLightDoc, CLgtUndoRec> LightDocs() {
  CLightModule& module = LightModule();
  return {module.documents, module.activeDocument, module.pendingRecord, &CLightDoc::savedPending};
}

CLightDoc* FindLightDoc(const void* handle) { return LightDocs().Find(handle); }
