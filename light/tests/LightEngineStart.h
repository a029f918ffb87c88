#pragma once

#include "light/app/LightApp.h"
#include "platform/os/Clipboard.h"

// The lighting engine started as the host starts it for the tests: an empty
// clipboard and the three clipboard formats registered by their names.
inline void StartLightEngine() {
  orv::Clipboard().Clear();
  COrvLightApp::Init(static_cast<int>(orv::RegisterClipboardFormat("ORV_MTL")),
                     static_cast<int>(orv::RegisterClipboardFormat("ORV_TXT")),
                     static_cast<int>(orv::RegisterClipboardFormat("ORV_CAM")));
}
