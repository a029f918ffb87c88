#include "views/library/ImageCtrl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/io/Path.h"
#include "platform/ui/CommonDialogs.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/ViewDoc.h"
#include "views/module/DocList.h"
#include "views/module/EnvironmentSheet.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

using orv::DispKind;

constexpr unsigned kMsgWarning = 6;
constexpr unsigned kDialogFlags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;

// The open dialogs: each group starts in its folder and leaves the folder of
// the file chosen there for the next one.
struct OpenKind {
  const char* type;
  bool productNamed;  // the first filter is named after the product
  const char* filter;
  std::string ModuleFolders::*folder;
};
const OpenKind kOpenKinds[] = {
    {"Open", true,
     "ﾌｧｲﾙ (*.kvm, *.kvr, *.kvv)|*.kvm;*.kvr;*.kvv|ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr|"
     "ﾋﾞｭｰｱｰﾌｧｲﾙ (*.kvv)|*.kvv||",
     &ModuleFolders::document},
    {"Parts", false, "DXFﾌｧｲﾙ (*.dxf)|*.dxf||", &ModuleFolders::shape},
    {"Glimra", false, "Glimraﾌｧｲﾙ (*.lib)|*.lib||", &ModuleFolders::shape},
};

struct SaveKind {
  const char* type;
  const char* filter;
};
const SaveKind kSaveKinds[] = {
    {"Mdl", "ﾓﾃﾞﾙﾌｧｲﾙ (*.kvm)|*.kvm||"},
    {"Edt", "部品ﾌｧｲﾙ (*.kve)|*.kve||"},
    {"Lgt", "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr||"},
};

// The kind whose type is exactly `type`; null for none.
template <class Kind, size_t N>
const Kind* FindKind(const Kind (&kinds)[N], const std::string& type) {
  for (const Kind& kind : kinds) {
    if (type == kind.type) return &kind;
  }
  return nullptr;
}

}  // namespace

const orv::DispatchTable& CImageCtrl::Dispatch() {
  static const orv::DispatchTable table = {
      {1, "fileName", DispKind::property}, {10, "SaveDoc", DispKind::method},   {11, "OpenDoc", DispKind::method},
      {12, "SaveAll", DispKind::method},   {13, "OpenPrp", DispKind::method},   {14, "InitEnv", DispKind::method},
      {16, "CheckFile", DispKind::method}, {1, "ConvertJPG", DispKind::event},  {2, "OpenEditView", DispKind::event},
      {3, "UpdateInfo", DispKind::event},  {4, "UpdateDirUp", DispKind::event}, {5, "OpenLightView", DispKind::event},
  };
  return table;
}

CImageCtrl::CImageCtrl(QWidget* parent) : QWidget(parent) { theApp.m_pImageCtrl = this; }

CImageCtrl::~CImageCtrl() {
  // The module must not keep a control that is gone.
  if (theApp.m_pImageCtrl == this) theApp.m_pImageCtrl = nullptr;
}

QString CImageCtrl::SaveDoc(const QString& type) {
  const SaveKind* kind = FindKind(kSaveKinds, type.toStdString());
  if (kind == nullptr) return {};
  orv::FileDialogRequest request;
  request.open = false;
  request.filter = kind->filter;
  request.flags = kDialogFlags;
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  return chosen.ok ? QString::fromStdString(chosen.path) : QString();
}

QString CImageCtrl::OpenDoc(const QString& type) {
  const OpenKind* kind = FindKind(kOpenKinds, type.toStdString());
  if (kind == nullptr) return {};
  std::string& folder = theApp.m_folders.*kind->folder;
  orv::FileDialogRequest request;
  request.filter = (kind->productNamed ? LoadModuleString(IDS_PRODUCT) : std::string()) + kind->filter;
  request.flags = kDialogFlags;
  request.initialDir = orv::NativePath(folder).string();
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  if (!chosen.ok) return {};
  folder = std::filesystem::path(chosen.path).parent_path().string();
  return QString::fromStdString(chosen.path);
}

bool CImageCtrl::SaveAll() {
  // A save runs the shell's handlers, which may close documents: walk a copy
  // and skip those that left the list meanwhile.
  const std::vector<CViewDoc*> documents = Documents().documents;
  bool saved = false;
  for (CViewDoc* document : documents) {
    if (std::find(Documents().documents.begin(), Documents().documents.end(), document) ==
        Documents().documents.end()) {
      continue;
    }
    std::string name = document->m_name;
    if (!document->SaveDoc(0, 1, name)) continue;
    saved = true;
    // An empty name: the user cancelled, or a picture was written instead.
    if (name.empty()) continue;
    document->m_name = name;
    if (!document->m_views.empty() && document->m_views.front() != nullptr) {
      document->m_views.front()->FireUpdateName(name);
    }
  }
  return saved;
}

void CImageCtrl::InitEnv() {
  ResetSettings(theApp.m_state);
  theApp.GiveStateToEngines();
}

void CImageCtrl::OpenPrp() { OpenEnvironmentSheet(); }

bool CImageCtrl::CheckFile(const QString& name, bool fMessage) {
  const std::string path = name.toStdString();
  std::error_code error;
  if (std::filesystem::exists(orv::FindFileNoCase(orv::NativePath(path)), error)) return true;
  if (fMessage) ShowMsg(kMsgWarning, path + "\nﾌｧｲﾙが見つかりません。" + "\n正しいﾊﾟｽとﾌｧｲﾙ名を指定してください。");
  return false;
}
