#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "platform/os/DocHandles.h"

class CLgtUndoRec;
class CLightDoc;

// The module-wide state of the lighting engine, gathered in one place: the
// settings copy with the site and mesh-angle values taken from it, the open
// documents, the active one with its pending record, the clipboard formats
// and the two build lengths of the last light setup.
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
  double patchSize = 0.0;                      // mm, the grid cell of face cutting
  float uniformSpacing = 0.0f;                 // mm, the edge length above which faces are cut
  double latitude = 0.0;                       // degrees north
  double longitude = 0.0;                      // degrees east
  double timeZone = 0.0;                       // hours ahead of GMT
  double meshAngle = 0.0;                      // degrees
};

CLightModule& LightModule();

// The open documents as the handles find them.
orv::DocHandles<CLightDoc, CLgtUndoRec> LightDocs();

// The open document of a handle, else null.
CLightDoc* FindLightDoc(const void* handle);
