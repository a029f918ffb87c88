#include "views/dialogs/StgDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "core/scene/surface/Bmp.h"
#include "light/app/LightApp.h"
#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/io/Archive.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogIds.h"
#include "platform/ui/MessageBox.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/library/ImageCtrl.h"
#include "views/model/ModelViewDoc.h"
#include "views/model/ModelViewGUI.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace vw {
namespace {

using orv::ControlKind;
using orv::IDC_STATIC;
using orv::IDCANCEL;
using orv::IDOK;

constexpr int IDC_STAGE_PATH = 1143;
constexpr int IDC_STAGE_BROWSE = 1144;
constexpr int IDC_LIGHT_PATH = 1145;
constexpr int IDC_LIGHT_BROWSE = 1146;
// Pixels between the path fields' edges and their text.
constexpr int kPathInsetLeft = 2;
constexpr int kPathInsetTop = 4;

constexpr unsigned kMsgOverwrite = 3;
constexpr unsigned kMsgWarning = 6;
constexpr unsigned kMsgWriteError = 8;
constexpr unsigned kMsgUnreadable = 10;

constexpr char kModelFilter[] = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm||";
constexpr char kLightFilter[] = "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr||";

// What a stage proposed beside a file of the same name is called after.
constexpr char kStageSuffix[] = "_ｽﾃｰｼﾞ";
// The numbers tried after the suffix before the last is proposed anyway.
constexpr int kStageNames = 1000;
// The status text after a stage was written, followed by its path.
constexpr char kStageSaved[] = "【ｽﾃｰｼﾞ保存終了】 ";

// The thumbnail of the lighting document stored with the stage.
constexpr int kThumbnailWidth = 80;
constexpr int kThumbnailHeight = 60;
constexpr int kThumbnailFactor = 3;

const orv::DialogTemplate kStgDlg{
    .id = 107,
    .caption = "ｽﾃｰｼﾞﾌｧｲﾙの保存",
    .width = 199,
    .height = 95,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "ｽﾃｰｼﾞﾌｧｲﾙのﾊﾟｽ名：", 7, 7, 185, 8},
        {ControlKind::kEdit, IDC_STAGE_PATH, "", 7, 18, 164, 14},
        {ControlKind::kButton, IDC_STAGE_BROWSE, "", 175, 18, 17, 14},
        {ControlKind::kLabel, IDC_STATIC, "ｽﾃｰｼﾞに合成するﾗｲﾃｨﾝｸﾞﾌｧｲﾙのﾊﾟｽ名：", 7, 38, 185, 8},
        {ControlKind::kEdit, IDC_LIGHT_PATH, "", 7, 49, 164, 14},
        {ControlKind::kButton, IDC_LIGHT_BROWSE, "", 175, 49, 17, 14},
        {ControlKind::kDefaultButton, IDOK, "OK", 88, 74, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 142, 74, 50, 14},
    }};

CStgDlg::LightViewOpener& OpenerSlot() {
  static CStgDlg::LightViewOpener opener;
  return opener;
}

bool HasExtension(const std::string& path) { return std::filesystem::path(path).has_extension(); }

bool IsReadable(const std::string& path) { return std::ifstream(orv::FindFileNoCase(orv::NativePath(path))).is_open(); }

// Whether a save to `path` would write over something there (a link too).
bool IsTaken(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(orv::NativePath(path), error));
}

// `path` when nothing has that name yet, else the first free one of
// <name>_ｽﾃｰｼﾞ.kvm, <name>_ｽﾃｰｼﾞ2.kvm, ... beside it: a saved model's own
// file is never proposed for its stage.
std::string NewStagePath(const std::string& path) {
  if (!IsTaken(path)) return path;
  const std::string stem = std::filesystem::path(path).replace_extension().string() + kStageSuffix;
  std::string proposed = stem + ".kvm";
  for (int number = 2; number <= kStageNames && IsTaken(proposed); ++number) {
    proposed = stem + std::to_string(number) + ".kvm";
  }
  return proposed;
}

// The shell opens a lighting document on the library browser's event and
// loads it before the event returns; a test's own opener stands in for it.
void AskShellToOpen(const std::string& path) {
  if (const CStgDlg::LightViewOpener opener = OpenerSlot()) {
    opener(path);
  } else if (theApp.m_pImageCtrl != nullptr) {
    theApp.m_pImageCtrl->FireOpenLightView(QString::fromStdString(path));
  }
}

void RunStgDlg(CModelViewDoc& doc) {
  CStgDlg dialog;
  dialog.m_stagePath = doc.m_name;
  dialog.m_pDoc = &doc;
  dialog.DoModal();
}

}  // namespace

CStgDlg::LightViewOpener CStgDlg::SetLightViewOpener(LightViewOpener opener) {
  return std::exchange(OpenerSlot(), std::move(opener));
}

CStgDlg::CStgDlg(QWidget* parent) : CDialog(kStgDlg, parent) {
  OnClicked(IDC_STAGE_BROWSE, [this] { Browse(m_stagePath, kModelFilter, "kvm"); });
  OnClicked(IDC_LIGHT_BROWSE, [this] { Browse(m_lightPath, kLightFilter, "kvr"); });
}

bool CStgDlg::OnInitDialog() {
  const QIcon folder = style()->standardIcon(QStyle::SP_DirOpenIcon);
  for (int id : {IDC_STAGE_BROWSE, IDC_LIGHT_BROWSE}) {
    if (auto* button = Item<QPushButton>(id)) button->setIcon(folder);
  }
  // The paths' text stands a little in from the fields' edges.
  for (int id : {IDC_STAGE_PATH, IDC_LIGHT_PATH}) {
    if (auto* edit = Item<QLineEdit>(id)) edit->setTextMargins(kPathInsetLeft, kPathInsetTop, 0, 0);
  }
  // A document never saved is proposed in the document folder.
  if (m_stagePath.find_first_of("/\\", 1) == std::string::npos) {
    m_stagePath = (orv::NativePath(theApp.m_folders.document) / (m_stagePath + ".kvm")).string();
  }
  m_stagePath = NewStagePath(m_stagePath);
  return CDialog::OnInitDialog();
}

void CStgDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_STAGE_PATH, m_stagePath);
  dx.Text(IDC_LIGHT_PATH, m_lightPath);
}

void CStgDlg::Browse(std::string& path, const char* filter, const char* extension) {
  UpdateData(true);
  orv::FileDialogRequest request;
  request.open = true;
  request.filter = filter;
  request.defaultExt = extension;
  request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
  request.initialDir = orv::NativePath(theApp.m_folders.document).string();
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  if (!chosen.ok) return;
  path = chosen.path;
  if (!HasExtension(path)) path += std::string(".") + extension;
  UpdateData(false);
}

void CStgDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_stagePath.empty()) {
    ShowMsg(kMsgWarning, "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙを指定してください。");
    return;
  }
  if (m_lightPath.empty()) {
    ShowMsg(kMsgWarning, "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙを指定してください。");
    return;
  }
  // Nothing is written over, the open model's own file least of all,
  // unless the user says so.
  if (IsTaken(m_stagePath) && ShowMsg(kMsgOverwrite, m_stagePath) != orv::IDYES) return;
  CViewDoc* light = FindDocument(m_lightPath, CViewDoc::kLight, CViewDoc::kNoId);
  if (light == nullptr) {
    if (!IsReadable(m_lightPath)) {
      ShowMsg(kMsgUnreadable, m_lightPath);
      return;
    }
    AskShellToOpen(m_lightPath);
    light = FindDocument(m_lightPath, CViewDoc::kLight, CViewDoc::kNoId);
  }
  // A window that stays on a file the shell could not read holds an empty
  // document: its settings and picture are not the file's.
  if (light == nullptr || light->m_loading) {
    ShowMsg(kMsgUnreadable, m_lightPath);
    return;
  }
  const std::unique_ptr<CBMP> thumbnail =
      light->RenderThumbnail(light->m_activeView, kThumbnailWidth, kThumbnailHeight, kThumbnailFactor);
  if (!thumbnail) return;
  COrvLightApp::SetupLightCalcState(light->m_engine);
  void* calcState = COrvLightApp::GetLightCalcState(light->m_engine);
  if (!WriteStage(calcState, thumbnail.get())) return;
  theApp.m_folders.document = std::filesystem::path(m_stagePath).parent_path().string();
  EndDialog(IDOK);
  // The model's status bar says where the stage went.
  if (CModelState* state = m_pDoc->GetState()) state->m_statusText = kStageSaved + m_stagePath;
  if (!m_pDoc->m_views.empty()) m_pDoc->m_views.front()->FireUpdateInfo();
}

bool CStgDlg::WriteStage(void* calcState, CBMP* thumbnail) {
  struct NotWritten {};
  bool saved = false;
  try {
    saved = orv::SaveArchiveReplacing(orv::NativePath(m_stagePath).string(), [&](CArchive& ar) {
      if (!COrvModelApp::WriteStage(m_pDoc->m_engine, ar, calcState, thumbnail)) throw NotWritten{};
    });
  } catch (...) {
    saved = false;
  }
  // A stage that could not be written whole leaves no file behind.
  if (!saved) ShowMsg(kMsgWriteError, m_stagePath);
  return saved;
}

void InstallStgDlg() { CModelViewGUI::SetStageDialog(RunStgDlg); }

}  // namespace vw
