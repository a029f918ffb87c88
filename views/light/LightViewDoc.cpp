#include "views/light/LightViewDoc.h"

#include <utility>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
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
#include "views/doc/DocList.h"
#include "views/doc/EngineViewDocImpl.h"
#include "views/doc/PathText.h"
#include "views/light/LgtCnv.h"
#include "views/light/LightEngine.h"
#include "views/light/LightViewGUI.h"
#include "views/model/ModelEngine.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/DocHeader.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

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

template class CEngineViewDoc<COrvLightApp>;

CLightViewDoc::CLightViewDoc(std::string name) : CEngineViewDoc(kLight, std::move(name)) {
  m_gui = std::make_unique<CLightViewGUI>(this);
  MakeTree();
}

CLightViewDoc::~CLightViewDoc() = default;

CLightViewGUI* CLightViewDoc::GetGUI() const { return static_cast<CLightViewGUI*>(m_gui.get()); }

CLightState* CLightViewDoc::GetState() const { return COrvLightApp::GetState(m_engine); }

bool CLightViewDoc::CallFailed(const std::function<void()>& call) const { return LightCallFailed(call); }

CKvvState* CLightViewDoc::GetKvvState() const { return static_cast<CKvvState*>(COrvLightApp::GetKVVState(m_engine)); }

std::string CLightViewDoc::Create(const std::string& modelName, const std::string& name) {
  if (FindDocument(name, kLight, kNoId) != nullptr) {
    ShowMsg(msg::kInUse, name);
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
  int converted = 0;
  const bool failed = EngineCallFailed([&] {
    COrvModelApp::UpdateView(model->m_engine, 0, &model->m_rcs);
    converted = COrvModelApp::ModelToLight(model->m_engine, doc->m_engine);
  });
  if (failed || converted == 0) {
    // A scene the model could not hand over whole (the model busy with a
    // long operation of its own, or an error) opens no lighting window that
    // would pass for the model: the user is told, and the name stays free.
    ShowMsgID(msg::kError, IDS_LIGHT_PREPARE_FAILED);
    doc->DeleteEngineDoc(name, kNoId);
    delete doc;
    return {};
  }
  if (CLightState* state = doc->GetState()) state->modified = 1;
  return name;
}

int CLightViewDoc::Load(const std::string& name) {
  auto* doc = static_cast<CLightViewDoc*>(FindDocument(name, kLight, kNoId));
  if (doc == nullptr) return 1;
  const orv::BusyGuard busy(doc->m_busy);
  if (doc->ReadFile(name, kLightFileKind, kLightFileVersion) < 0) return 0;
  COrvLightApp::UpdateView(doc->m_engine, 1, &doc->m_rcs);
  if (doc->m_tree) doc->m_tree->Build();
  doc->m_loading = 0;
  doc->ShowViews();
  // The viewer export proposes the document's own name.
  if (CKvvState* kvv = doc->GetKvvState()) kvv->outputName = name;
  return 1;
}

int CLightViewDoc::ExportViewer() {
  // The document cannot close while the export runs nested message loops.
  const orv::BusyGuard busy(m_busy);
  return CLgtCnv(*this).Run();
}

int CLightViewDoc::SaveModified(const std::string& name, int /*id*/) {
  const CLightState* state = GetState();
  const uint8_t calculating = state != nullptr ? state->calculating : 0;
  if (!m_errorSeen && (IsBusy() || calculating == kViewProgress)) {
    ShowMsgID(msg::kWarning, IDS_CLOSE_WHILE_SAVING);
    return 0;
  }
  if (!m_errorSeen && calculating != 0) {
    ShowMsg(msg::kWarning, kStopCalculation);
    return 0;
  }
  if (state == nullptr || state->modified == 0) return 1;
  if (const int answer = AskSaveChanges(name); answer != kSaveTheChanges) return answer;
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

void CLightViewDoc::RecoverFromError(int throttle) {
  OfferCopyAfterError(throttle, kLightDataError, kLightFilter, kLightExtension);
}

int CLightViewDoc::PumpProgress(int start, float step) {
  if (CLightState* state = GetState()) {
    if (!start && step > kProgressEndStep) {
      state->progress += step;
    } else {
      // A picture written nested in a running calculation (a view printed
      // meanwhile) leaves the calculation's byte alone: cleared, it would let
      // the document close, or a second calculation begin, under the first.
      if (start && state->calculating == 0) state->calculating = kViewProgress;
      if (!start && state->calculating == kViewProgress) state->calculating = 0;
      state->visibleChanged = 1;
      state->progress = 0.0f;
    }
    state->ratioChanged = 1;
  }
  orv::PumpMessages();
  return 0;
}
