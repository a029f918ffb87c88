#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "platform/os/DocHandles.h"

class CLgtUndoRec;
class CLightDoc;

// The module-wide state of the lighting engine, gathered in one place: the
// settings copy, the open documents, the active one with its pending record
// and the clipboard formats. The site, mesh angle and build lengths taken from
// the settings and the setups are the engine's settings (LightEngineSettings).
struct CLightModule {
  CLightModule();
  ~CLightModule();

  COrvState orvState;
  std::vector<std::unique_ptr<CLightDoc>> documents;  // creation order
  CLightDoc* activeDocument = nullptr;
  int32_t documentSerial = 0;  // serial of the next document
  int materialFormat = 0;
  int textureFormat = 0;
  int cameraFormat = 0;
  std::unique_ptr<CLgtUndoRec> pendingRecord;  // belongs to the active document
};

CLightModule& LightModule();

// The open documents as the handles find them.
orv::DocHandles<CLightDoc, CLgtUndoRec> LightDocs();

// The open document of a handle, else null.
CLightDoc* FindLightDoc(const void* handle);
