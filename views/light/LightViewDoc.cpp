#include "views/light/LightViewDoc.h"

#include <utility>
#include <vector>

#include "core/scene/render/RenderContext.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "model/app/ModelApp.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/PathText.h"
#include "views/light/LgtCnv.h"
#include "views/light/LightEngine.h"
#include "views/light/LightViewGUI.h"
#include "views/model/ModelEngine.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/DocHeader.h"
#include "views/module/DocList.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

// Message kinds of ShowMsg used here.
constexpr unsigned kMsgSaveChanges = 2;
constexpr unsigned kMsgInUse = 4;
constexpr unsigned kMsgWarning = 6;
constexpr unsigned kMsgReadError = 7;
constexpr unsigned kMsgWriteError = 8;
constexpr unsigned kMsgUnreadable = 10;
constexpr unsigned kMsgSaveAsNow = 12;

// The document kind and the newest format version of lighting files.
constexpr uint8_t kLightFileKind = 4;
constexpr uint8_t kLightFileVersion = 12;

constexpr char kSaveFilter[] = "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp||";
constexpr char kLightFilter[] = "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr||";
constexpr char kLightExtension[] = "kvr";
constexpr char kStopCalculation[] = "照明計算を終了させてください。";
constexpr char kLightDataError[] =
    "照明ﾃﾞｰﾀにｴﾗｰが発生しました。\n照明ﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。";

// A progress step this small or smaller ends the progress display.
constexpr float kProgressEndStep = 0.001f;
// The calculation byte while a long operation of the view reports progress.
constexpr uint8_t kViewProgress = 3;

}  // namespace

CLightViewDoc::CLightViewDoc(std::string name) : CViewDoc(kLight, std::move(name), kNoId) {
  m_gui = std::make_unique<CLightViewGUI>(this);
  MakeTree();
}

CLightViewDoc::~CLightViewDoc() = default;

CLightViewGUI* CLightViewDoc::GetGUI() const { return static_cast<CLightViewGUI*>(m_gui.get()); }

CLightState* CLightViewDoc::GetState() const { return COrvLightApp::GetState(m_engine); }

CKvvState* CLightViewDoc::GetKvvState() const { return static_cast<CKvvState*>(COrvLightApp::GetKVVState(m_engine)); }

std::string CLightViewDoc::Create(const std::string& modelName, const std::string& name) {
  if (FindDocument(name, kLight, kNoId) != nullptr) {
    ShowMsg(kMsgInUse, name);
    return {};
  }
  CViewDoc* model = nullptr;
  if (!modelName.empty()) {
    // The conversion needs the model's own document: without it nothing is made.
    model = FindDocument(modelName, kModel, kNoId);
    if (model == nullptr || model->m_engine == nullptr) return {};
  }
  auto* doc = new CLightViewDoc(name);
  doc->m_engine = COrvLightApp::New();
  if (doc->m_engine == nullptr) {
    delete doc;
    return {};
  }
  if (model == nullptr) {
    doc->m_untitled = 0;
    doc->m_loading = 1;
    return name;
  }
  doc->m_untitled = 1;
  EngineCallFailed([&] {
    COrvModelApp::UpdateView(model->m_engine, 0, &model->m_rcs);
    COrvModelApp::ModelToLight(model->m_engine, doc->m_engine);
  });
  if (CLightState* state = doc->GetState()) state->modified = 1;
  return name;
}

int CLightViewDoc::Load(const std::string& name) {
  auto* doc = static_cast<CLightViewDoc*>(FindDocument(name, kLight, kNoId));
  if (doc == nullptr) return 1;
  const orv::BusyGuard busy(doc->m_busy);
  if (CheckDocHeader(name, kDocHeaderAny, kLightFileKind, kLightFileVersion) != kDocHeaderOk) {
    ShowMsg(kMsgUnreadable, name);
    return 0;
  }
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(name)).string(), CFile::modeRead | CFile::typeBinary)) {
    return 0;
  }
  {
    CArchive ar(&file, CArchive::load);
    doc->Serialize(ar);
    ar.Abort();
  }
  file.Abort();
  COrvLightApp::UpdateView(doc->m_engine, 1, &doc->m_rcs);
  if (doc->m_tree) doc->m_tree->Build();
  doc->m_loading = 0;
  for (CRC* rc : doc->m_rcs) {
    int width = -1;
    int height = -1;
    rc->camera.SetSize(&width, &height);
    if (!rc->MakeCurrent(1)) continue;
    rc->SetProjection();
    rc->LookAt();
    doc->DrawView(rc, 0);
  }
  // The viewer export proposes the document's own name.
  if (CKvvState* kvv = doc->GetKvvState()) kvv->outputName = name;
  return 1;
}

int CLightViewDoc::ExportViewer() {
  // The document cannot close while the export runs nested message loops.
  const orv::BusyGuard busy(m_busy);
  return CLgtCnv(*this).Run();
}

int CLightViewDoc::Serialize(CArchive& ar) {
  CViewDoc::Serialize(ar);
  if (LightCallFailed([&] { COrvLightApp::Serialize(m_engine, ar); })) {
    ShowMsg(ar.IsLoading() ? kMsgReadError : kMsgWriteError, m_name);
    return 0;
  }
  return 1;
}

int CLightViewDoc::SaveModified(const std::string& name, int /*id*/) {
  const CLightState* state = GetState();
  const uint8_t calculating = state != nullptr ? state->calculating : 0;
  if (!m_errorSeen && (IsBusy() || calculating == kViewProgress)) {
    ShowMsgID(kMsgWarning, IDS_CLOSE_WHILE_SAVING);
    return 0;
  }
  if (!m_errorSeen && calculating != 0) {
    ShowMsg(kMsgWarning, kStopCalculation);
    return 0;
  }
  if (state == nullptr || state->modified == 0) return 1;
  switch (ShowMsg(kMsgSaveChanges, name)) {
    case orv::IDCANCEL:
      return 0;
    case orv::IDNO:
      return 1;
    default:
      break;
  }
  // Closing waits for a document actually written: not a cancel, a picture
  // or a failed write.
  std::string path = name;
  return SaveDoc(0, 0, path) != 0 && !path.empty() ? 1 : 0;
}

int CLightViewDoc::SaveDoc(int saveAs, int onlyIfModified, std::string& path) {
  CLightState* state = GetState();
  if (!saveAs && !m_untitled && onlyIfModified && (state == nullptr || state->modified == 0)) return 1;
  if (saveAs || m_untitled) {
    switch (AskSavePath(path, kSaveFilter, kLightExtension, state != nullptr ? &state->info : nullptr)) {
      case SaveChoice::kCancelled:
        return 0;
      case SaveChoice::kPicture:
        return 1;
      case SaveChoice::kDocument:
        break;
    }
  }
  if (!WriteFile(path)) {
    // The document keeps its name and stays modified; the caller gets the
    // name back.
    path = m_name;
    return 0;
  }
  m_untitled = 0;
  if (state != nullptr) state->modified = 0;
  m_name = path;
  return 1;
}

void CLightViewDoc::StoreViews() { COrvLightApp::UpdateView(m_engine, 0, &m_rcs); }

int CLightViewDoc::DeleteEngineDoc(const std::string& /*name*/, int /*id*/) {
  LightCallFailed([&] { COrvLightApp::Delete(m_engine); });
  m_engine = nullptr;
  return 1;
}

void CLightViewDoc::EndTool() {
  CLightViewGUI* gui = GetGUI();
  if (gui->m_tool != 0) {
    gui->m_input = kInputEnd;
    LightCallFailed([&] { gui->Execute(); });
  }
  gui->m_tool = 0;
}

void CLightViewDoc::RecoverFromError(int throttle) {
  if (!ErrorPromptDue(throttle)) return;
  EndTool();
  if (ShowMsg(kMsgSaveAsNow, kLightDataError) != orv::IDYES) return;
  SaveCopy(kLightFilter, orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT, kLightExtension);
}

void CLightViewDoc::DrawView(CRC* rc, int protect) {
  DrawEngineFrame(rc, protect, [&](bool guarded) {
    if (guarded) return LightCallFailed([&] { COrvLightApp::Draw(m_engine, rc); });
    COrvLightApp::Draw(m_engine, rc);
    return false;
  });
}

int CLightViewDoc::SetCamera(const CCamera& camera) {
  CRC* rc = m_gui->m_pRC;
  if (rc == nullptr) return 0;
  rc->camera.Copy(camera);
  SetupFrame(rc);
  DrawView(rc, 0);
  return 1;
}

int CLightViewDoc::PumpProgress(int start, float step) {
  if (CLightState* state = GetState()) {
    if (!start && step > kProgressEndStep) {
      state->progress += step;
    } else {
      state->calculating = start ? kViewProgress : 0;
      state->visibleChanged = 1;
      state->progress = 0.0f;
    }
    state->ratioChanged = 1;
  }
  orv::PumpMessages();
  return 0;
}

int CLightViewDoc::DrawForImage(CRC* rc, const CFrustum& frustum) {
  if (!BeginTile(rc, frustum)) return 0;
  COrvLightApp::Draw(m_engine, rc);
  return 1;
}

void CLightViewDoc::Activate(COleOpenGL* view) {
  SetActiveView(view);
  m_gui->m_pRC = view != nullptr ? view->GetRC() : nullptr;
  COrvLightApp::Activate(m_engine);
  SetActive();
}
