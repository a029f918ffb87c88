#pragma once

#include <string>

#include "core/scene/element/OrvState.h"
#include "platform/Clipboard.h"
#include "views/module/SettingsStore.h"

class CImageCtrl;

// The control module's one application object: the clipboard formats, the
// install directory, the folders, the library browser and the settings
// record that every control of the module shares.
class COrvViewApp {
 public:
  CLIPFORMAT m_partsFormat = 0;       // "ORV_PRT"
  CLIPFORMAT m_materialFormat = 0;    // "ORV_MTL"
  CLIPFORMAT m_textureFormat = 0;     // "ORV_TXT"
  CLIPFORMAT m_lampFormat = 0;        // "ORV_LMP"
  CLIPFORMAT m_partPathFormat = 0;    // "ORV_PRT_PTH", the path of a part file
  CLIPFORMAT m_cameraFormat = 0;      // "ORV_CAM"
  CLIPFORMAT m_projectionFormat = 0;  // "ORV_PRJ"
  // Without a trailing separator; empty when neither the store nor the user gave one.
  std::string m_installDirectory;
  ModuleFolders m_folders;
  // The library browser control while it lives.
  CImageCtrl* m_pImageCtrl = nullptr;
  COrvState m_state;
};

extern COrvViewApp theApp;
