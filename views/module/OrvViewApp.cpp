/*
 * Starts and ends the module around one global object that holds the shared settings. The start
 * runs as a chain: the registry key gives the install directory, the directory gives the default
 * folders, the stored values go over those defaults, and the engines then receive the clipboard
 * formats and the settings record. When the key cannot be opened, the user is asked for a folder
 * and a new key is made. The end saves the record and folders, then closes the engines and the
 * open documents.
 */
#include "views/module/OrvViewApp.h"

#include "edit/app/EditApp.h"
#include "light/app/LightApp.h"
#include "model/app/ModelApp.h"
#include "views/module/FolderChooser.h"
#include "views/module/Messages.h"
#include "views/module/ModuleDocuments.h"

COrvViewApp theApp;

namespace {

// The same numbers as msg::kWarning and msg::kError in Messages.h.
constexpr unsigned kMsgWarning = 6;
constexpr unsigned kMsgError = 9;

}  // namespace

int COrvViewApp::InitInstance() {
  // Must come before LoadSettings, which builds the default library folders from
  // m_installDirectory.
  const std::optional<orv::RegistryKey> key = OpenInstallKey();
  LoadSettings(key, m_installDirectory, m_state, m_folders);
  // The engines take these ids as arguments below; until this call they are all 0.
  RegisterClipboardFormats();

  // Each engine starts and takes the settings before the next one starts.
  COrvModelApp::Init(static_cast<int>(m_partsFormat), static_cast<int>(m_materialFormat),
                     static_cast<int>(m_textureFormat), static_cast<int>(m_cameraFormat));
  COrvModelApp::SetOrvState(&m_state);
  COrvEditApp::Init(static_cast<int>(m_partsFormat), static_cast<int>(m_materialFormat),
                    static_cast<int>(m_textureFormat), static_cast<int>(m_lampFormat),
                    static_cast<int>(m_projectionFormat), m_installDirectory);
  COrvEditApp::SetOrvState(&m_state);
  COrvLightApp::Init(static_cast<int>(m_materialFormat), static_cast<int>(m_textureFormat),
                     static_cast<int>(m_cameraFormat));
  COrvLightApp::SetOrvState(&m_state);

  if (CModuleDocuments* documents = CModuleDocuments::Installed()) documents->Reset();
  // Also returned when no install key could be had; the module then runs with an empty install
  // directory.
  return 1;
}

int COrvViewApp::ExitInstance() {
  SaveSettings(m_state, m_folders);
  COrvModelApp::Exit();
  COrvEditApp::Exit();
  COrvLightApp::Exit();
  if (CModuleDocuments* documents = CModuleDocuments::Installed()) documents->DestroyAll();
  return 0;
}

// Needed after a change to m_state, because the engines work on the copies they took earlier.
void COrvViewApp::GiveStateToEngines() {
  COrvModelApp::SetOrvState(&m_state);
  COrvEditApp::SetOrvState(&m_state);
  COrvLightApp::SetOrvState(&m_state);
}

std::optional<orv::RegistryKey> COrvViewApp::OpenInstallKey() {
  std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kVessaroKey);
  if (!key) {
    key = AskInstallDirectory();
  }
  // Cleared first so that a start without a key does not keep a directory from before.
  m_installDirectory.clear();
  if (key) {
    m_installDirectory = key->GetString(kInstallDirectoryValue).value_or("");
  }
  return key;
}

std::optional<orv::RegistryKey> COrvViewApp::AskInstallDirectory() {
  ShowMsg(kMsgWarning, "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘを設定してください");
  const std::string folder = ChooseFolder();
  if (folder.empty()) {
    ShowMsg(kMsgError, "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘが設定されていません");
    return std::nullopt;
  }
  // Created only once a folder has been picked, so cancelling leaves no key behind and the next
  // start asks again.
  std::optional<orv::RegistryKey> key = orv::RegistryKey::Create(kVessaroKey);
  if (!key) {
    ShowMsg(kMsgError, "ｲﾝｽﾄｰﾙｷｰが設定できませんでした");
    return std::nullopt;
  }
  if (!key->SetString(kInstallDirectoryValue, folder)) {
    ShowMsg(kMsgError, "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘが設定できませんでした");
    return std::nullopt;
  }
  // The caller reads the directory back through this key, just as it does for one stored earlier.
  return key;
}

void COrvViewApp::RegisterClipboardFormats() {
  m_partsFormat = orv::RegisterClipboardFormat("ORV_PRT");
  m_materialFormat = orv::RegisterClipboardFormat("ORV_MTL");
  m_textureFormat = orv::RegisterClipboardFormat("ORV_TXT");
  m_lampFormat = orv::RegisterClipboardFormat("ORV_LMP");
  m_partPathFormat = orv::RegisterClipboardFormat("ORV_PRT_PTH");
  m_cameraFormat = orv::RegisterClipboardFormat("ORV_CAM");
  m_projectionFormat = orv::RegisterClipboardFormat("ORV_PRJ");
}
