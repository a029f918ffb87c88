#pragma once

#include <optional>
#include <string>

#include "core/scene/element/OrvState.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Registry.h"
#include "views/module/SettingsStore.h"

class CImageCtrl;

// The control module's one application object: the clipboard formats, the
// install directory, the folders, the library browser and the settings
// record that every control of the module shares. The host starts it once
// before it makes the module's first control and ends it once at the end.
class COrvViewApp {
 public:
  // Fixes the install directory (asking for it when the store has none),
  // loads the settings and folders, registers the clipboard formats and
  // starts the engines with them. Non-zero when the module is ready.
  int InitInstance();
  // Saves the settings, ends the engines and destroys the documents still
  // open. Returns the exit code, 0.
  int ExitInstance();
  // Gives the settings record to the engines: model, parts editor and
  // lighting, in this order. Each keeps a copy.
  void GiveStateToEngines();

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

 private:
  // The suite's key with the install directory read from it; none when the
  // key is missing and the user gives no folder.
  std::optional<orv::RegistryKey> OpenInstallKey();
  // Asks for the install folder and stores it in a new key.
  std::optional<orv::RegistryKey> AskInstallDirectory();
  void RegisterClipboardFormats();
};

extern COrvViewApp theApp;
