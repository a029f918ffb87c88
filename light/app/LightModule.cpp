#include "light/app/LightModule.h"

#include "light/doc/LightDoc.h"

CLightModule::CLightModule() = default;

CLightModule::~CLightModule() = default;

CLightModule& LightModule() {
  static CLightModule module;
  return module;
}

CLightDoc* FindLightDoc(const void* handle) {
  if (handle == nullptr) return nullptr;
  for (const auto& doc : LightModule().documents) {
    if (doc.get() == handle) return doc.get();
  }
  return nullptr;
}
