#include "views/model/ModelViewDoc.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/DrawChanges.h"
#include "model/document/doc/DrawLayer.h"
#include "model/document/doc/DrawRegion.h"
#include "model/document/state/ModelState.h"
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
#include "views/model/ModelEngine.h"
#include "views/model/ModelViewGUI.h"
#include "views/module/DocHeader.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

constexpr char kOpenType[] = "Open";
// The document kind and the newest format version of model files.
constexpr uint8_t kModelFileKind = 2;
constexpr uint8_t kModelFileVersion = 5;

constexpr char kSaveFilter[] = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp||";
constexpr char kModelFilter[] = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm||";
constexpr char kModelExtension[] = "kvm";

// A progress step this small or smaller ends the progress display.
constexpr float kProgressEndStep = 0.001f;

// Pixels around the window box of what changed that a region frame draws
// too: the widest lines (the work plane's 5-pixel edges) and the handles.
constexpr int kChangeMargin = 8;
// A region larger than this share of the view is drawn as a whole frame.
constexpr double kMostOfTheView = 0.6;

}  // namespace

template class CEngineViewDoc<COrvModelApp>;

CModelViewDoc::CModelViewDoc(std::string name) : CEngineViewDoc(kModel, std::move(name)) {
  m_gui = std::make_unique<CModelViewGUI>(this);
  MakeTree();
}

CModelViewDoc::~CModelViewDoc() = default;

CModelViewGUI* CModelViewDoc::GetGUI() const { return static_cast<CModelViewGUI*>(m_gui.get()); }

CModelState* CModelViewDoc::GetState() const { return COrvModelApp::GetState(m_engine); }

bool CModelViewDoc::CallFailed(const std::function<void()>& call) const { return EngineCallFailed(call); }

std::string CModelViewDoc::NewDoc(const std::string& type, const std::string& name) {
  if (FindDocument(name, kModel, kNoId) != nullptr) {
    ShowMsg(msg::kInUse, name);
    return {};
  }
  auto* doc = new CModelViewDoc(name);
  if (type != kOpenType) {
    doc->m_untitled = 1;
    doc->m_engine = COrvModelApp::New(1, theApp.m_installDirectory, theApp.m_folders.underlayImage);
    // A cancelled wizard leaves the document in the list until the module
    // ends, so the name stays taken.
    const CModelState* state = doc->GetState();
    if (state == nullptr || state->m_pDoc == nullptr) return {};
  } else {
    doc->m_engine = COrvModelApp::New(0, theApp.m_installDirectory, theApp.m_folders.underlayImage);
    doc->m_untitled = 0;
    doc->m_loading = 1;
  }
  return name;
}

int CModelViewDoc::OpenDoc() {
  const orv::BusyGuard busy(m_busy);
  const int result = ReadFile(m_name, kModelFileKind, kModelFileVersion);
  if (result < 0) return 0;
  COrvModelApp::UpdateView(m_engine, 1, &m_rcs);
  if (m_tree) m_tree->Build();
  COrvModelApp::InitIWP(m_engine, m_rcs.empty() ? nullptr : m_rcs.front(), 1, 0);
  m_loading = 0;
  ShowViews();
  return result;
}

int CModelViewDoc::SaveModified(const std::string& name, int /*id*/) {
  const CModelState* state = GetState();
  // Nothing may destroy the document under its own load or picture output;
  // an engine that left its progress shown after an error does not block.
  const bool engineBusy = state != nullptr && state->m_progressShown && !m_errorSeen;
  if (IsBusy() || engineBusy) {
    ShowMsgID(msg::kWarning, IDS_CLOSE_WHILE_SAVING);
    return 0;
  }
  if (state == nullptr || !state->m_modified) return 1;
  if (const int answer = AskSaveChanges(name); answer != kSaveTheChanges) return answer;
  std::string path = name;
  SaveDoc(0, 0, path);
  return path.empty() ? 0 : 1;
}

int CModelViewDoc::SaveDoc(int saveAs, int onlyIfModified, std::string& path) {
  CModelState* state = GetState();
  if (!saveAs && !m_untitled && onlyIfModified && state != nullptr && !state->m_modified) return 1;
  if (saveAs || m_untitled) {
    switch (AskSavePath(path, kSaveFilter, kModelExtension, state != nullptr ? &state->m_statusText : nullptr)) {
      case SaveChoice::kCancelled:
        return 0;
      case SaveChoice::kPicture:
        return 1;
      case SaveChoice::kDocument:
        break;
    }
  }
  if (!WriteFile(path)) {
    // The document stays as it was: modified, with its old name.
    path.clear();
    return 0;
  }
  m_untitled = 0;
  if (state != nullptr) state->m_modified = 0;
  m_name = path;
  return 1;
}

void CModelViewDoc::StoreViews() { COrvModelApp::UpdateView(m_engine, 0, &m_rcs); }

void CModelViewDoc::RecoverFromError(int throttle) {
  OfferCopyAfterError(throttle, LoadModuleString(IDS_MODEL_DATA_ERROR), kModelFilter, kModelExtension);
}

void CModelViewDoc::DrawView(CRC* rc, int protect) { DrawModelFrame(rc, protect, nullptr); }

void CModelViewDoc::DrawModelFrame(CRC* rc, int protect, const CDrawRegion* region) {
  const auto drawModel = [&] {
    if (region != nullptr) {
      COrvModelApp::DrawRegion(m_engine, rc, *region);
    } else {
      COrvModelApp::Draw(m_engine, rc);
    }
  };
  std::array<int, 4> scissor{};
  if (region != nullptr) scissor = ScissorBox(*rc, *region);
  DrawEngineFrame(
      rc, protect,
      [&](bool guarded) {
        if (guarded) return EngineCallFailed(drawModel);
        drawModel();
        return false;
      },
      region != nullptr ? &scissor : nullptr);
}

void CModelViewDoc::RedrawAll() {
  const CDrawChangeList changes = COrvModelApp::TakeDrawChanges(m_engine);
  const bool bounded = m_keepPictures && m_trackedStep && changes.bounded && !m_loading;
  // A drawing handler may detach views: walk a copy.
  const std::vector<CDocView*> views = m_views;
  const std::vector<CRC*> contexts = m_rcs;
  const bool outer = std::exchange(m_presentLater, true);
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    CRC* rc = contexts[i];
    // Only a control keeps what its surface holds; any other view draws whole.
    auto* view = dynamic_cast<COleOpenGL*>(views[i]);
    if (std::find(m_rcs.begin(), m_rcs.end(), rc) == m_rcs.end()) continue;
    if (view == nullptr) {
      DrawView(rc, 0);
      continue;
    }
    // A hidden view (a layout of fewer views) owes its window a frame instead,
    // drawn when it is shown again.
    if (!view->isVisible()) {
      view->m_kept.Forget();
      view->InvalidateFrame();
      continue;
    }
    if (rc == nullptr || !rc->MakeCurrent(1)) continue;
    const bool active = m_activeView == view;
    if (bounded && view->m_kept.Shows(changes.generation - 1, *rc, active)) {
      if (changes.lineAlone != nullptr) {
        DrawLineStep(rc, *view, changes);
      } else {
        DrawChanged(rc, changes);
      }
    } else {
      DrawView(rc, 0);
    }
    // The drawing may have detached the view or lost its context.
    if (m_loading || std::find(m_views.begin(), m_views.end(), view) == m_views.end() || !rc->MakeCurrent(1)) {
      continue;
    }
    view->m_kept.Keep(changes.generation, *rc, m_activeView == view);
  }
  m_presentLater = outer;
  if (!outer) PresentFrames();
}

CDrawRegion CModelViewDoc::ChangedRegion(const CRC& rc, const CDrawChangeList& changes) {
  std::vector<CBox3D> boxes = changes.boxes;
  // The handles of a highlight keep their size on the screen.
  const CVector3D grow = changes.highlightReach * GetHandleLength(rc.camera);
  for (const CBox3D& highlight : changes.highlights) {
    CBox3D box;
    box.Extend(highlight.min - grow);
    box.Extend(highlight.max + grow);
    boxes.push_back(box);
  }
  return CDrawRegion::Around(boxes, rc.camera, kChangeMargin);
}

std::array<int, 4> CModelViewDoc::ScissorBox(const CRC& rc, const CDrawRegion& region) {
  // GL counts rows from the bottom of the viewport.
  return {region.left, rc.camera.m_height - 1 - region.bottom, region.Width(), region.Height()};
}

void CModelViewDoc::DrawLineStep(CRC* rc, COleOpenGL& view, const CDrawChangeList& changes) {
  CKeptLayers& layers = view.m_layers;
  const CAxs* line = changes.lineAlone;
  const bool held = layers.Holds(line, changes.generation - 1);
  const CDrawRegion region = ChangedRegion(*rc, changes);
  if (region.IsEmpty()) {
    // Nothing this view shows changed, and what lies beneath the line stayed.
    ++m_regionFrames;
    if (held) layers.Keep(line, changes.generation);
    return;
  }
  // The first step draws the layers whole and keeps them; the next put them
  // back inside the region alone.
  const std::array<int, 4> scissor = ScissorBox(*rc, region);
  const std::array<int, 4> box = held ? scissor : std::array<int, 4>{0, 0, rc->camera.m_width, rc->camera.m_height};
  bool kept = true;
  const auto drawLayer = [&](DrawLayer layer) { COrvModelApp::DrawPictureLayer(m_engine, rc, layer, line); };
  const auto draw = [&] {
    if (held) {
      kept = layers.PutBeneathBack(box);
    } else {
      drawLayer(DrawLayer::kBeneathOnWhite);
      kept = layers.SaveOnWhite();
      if (kept) {
        // The layer keeps a clear stencil, which putting it back gives.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        drawLayer(DrawLayer::kBeneath);
        kept = layers.SaveBeneath();
      }
    }
    if (!kept) return;
    drawLayer(DrawLayer::kLineMask);
    layers.CopyOnWhiteWhereMarked(box);
    drawLayer(DrawLayer::kOver);
  };
  DrawEngineFrame(
      rc, 0,
      [&](bool guarded) {
        if (guarded) return EngineCallFailed(draw);
        draw();
        return false;
      },
      held ? &scissor : nullptr, !held);
  if (!kept) {
    // The context keeps no layers: the frame is drawn whole, as the next are.
    layers.Drop();
    DrawView(rc, 0);
    return;
  }
  layers.Keep(line, changes.generation);
  if (held) {
    ++m_regionFrames;
    ++m_layerFrames;
  }
}

void CModelViewDoc::DrawChanged(CRC* rc, const CDrawChangeList& changes) {
  const CDrawRegion region = ChangedRegion(*rc, changes);
  if (region.IsEmpty()) {
    // Nothing this view shows changed.
    ++m_regionFrames;
    return;
  }
  const double share = static_cast<double>(region.Width()) * region.Height() /
                       (static_cast<double>(rc->camera.m_width) * rc->camera.m_height);
  if (share >= kMostOfTheView) {
    DrawView(rc, 0);
    return;
  }
  ++m_regionFrames;
  DrawModelFrame(rc, 0, &region);
}

int CModelViewDoc::PumpProgress(int start, float step) {
  if (CModelState* state = GetState()) {
    if (start) {
      state->m_visible = 1;
      state->m_progressShown = 1;
      state->m_progress = 0.0f;
    } else if (step > kProgressEndStep) {
      state->m_progress += step;
    } else {
      state->m_progressShown = 0;
      state->m_visible = 1;
      state->m_progress = 0.0f;
    }
    state->m_ratio = 1;
  }
  orv::PumpMessages();
  return 0;
}
