#pragma once

#include <string>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"

// The modelling engine started as the host starts it, for the tests,
// benchmarks and fuzz targets: Init with the clipboard formats, then the
// settings record; and its documents made through the interface.
namespace engine_start {

// The host's clipboard format ids: any distinct numbers serve the engine.
struct ClipFormats {
  int parts = 1;
  int material = 2;
  int texture = 3;
  int camera = 4;
};
// A host that registered no clipboard formats.
inline constexpr ClipFormats kNoClipFormats{0, 0, 0, 0};

// Init, then SetOrvState when there are settings.
inline void StartModel(const COrvState* settings, const ClipFormats& formats = {}) {
  COrvModelApp::Init(formats.parts, formats.material, formats.texture, formats.camera);
  if (settings != nullptr) COrvModelApp::SetOrvState(settings);
}

// A new document; one with defaults takes them from the library in `folder`.
inline CModelDoc* NewModelDoc(int withDefaults, std::string folder = {}) {
  std::string imageFolder;
  return static_cast<CModelDoc*>(COrvModelApp::New(withDefaults, folder, imageFolder));
}

}  // namespace engine_start
