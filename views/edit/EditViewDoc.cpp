/*
 * Runs the document side of the parts editor: it opens part files, imports and placed parts, saves
 * them, and hands an edited placed part back to its owner. An import takes two calls: Create makes
 * an empty document marked as loading, and LoadImport later finds it by name and fills it. On
 * closing, SaveModified either writes back to the owner or asks and goes through SaveDoc, which
 * refreshes the thumbnail before the file is written. The modified flag, the progress and the
 * owner links live in the engine's state record, which can be null, while the name and the
 * untitled mark live in the document.
 */
#include "views/edit/EditViewDoc.h"

#include <GL/gl.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "edit/app/EditApp.h"
#include "edit/state/EditState.h"
#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "platform/io/Archive.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/DocList.h"
#include "views/doc/EngineViewDocImpl.h"
#include "views/doc/PathText.h"
#include "views/edit/DrawingReport.h"
#include "views/edit/EditEngine.h"
#include "views/edit/EditViewGUI.h"
#include "views/module/DocHeader.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

using vw::ExtensionOf;
using vw::FolderOf;
using vw::Lower;

constexpr char kTypeList[] = "List";
constexpr char kTypeGlimra[] = "Glimra";
constexpr char kTypeSga[] = "SGA";
constexpr char kTypeDxf[] = "DXF";
constexpr char kDrawingRead[] = " の図形を読み込みました。\n";
// Part files: document kind 5, format versions up to 4.
constexpr uint8_t kPartFileKind = 5;
constexpr uint8_t kPartFileVersion = 4;

constexpr char kSaveFilter[] = "部品ﾌｧｲﾙ (*.kve)|*.kve|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp||";
constexpr char kPartFilter[] = "部品ﾌｧｲﾙ (*.kve)|*.kve||";
constexpr char kPartExtension[] = "kve";
// In the order of kSaveFilter, because the dialog's filter index, counted from 1, picks the entry
// here. A filter added to one list needs its extension at the same place in the other.
constexpr const char* kFilterExtensions[] = {"kve", "jpg", "bmp"};
constexpr char kPartDataError[] =
    "部品ﾃﾞｰﾀにｴﾗｰが発生しました。\n部品ﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。";

// The thumbnail: the view cropped to 219 : 180, smoothed at that size and
// reduced to 73 x 60.
constexpr int kThumbCropWidth = 219;
constexpr int kThumbCropHeight = 180;
// A third of the crop size on both sides (219 / 3 = 73, 180 / 3 = 60), so the last reduction keeps
// the proportions. Change the two sizes together.
constexpr int kThumbWidth = 73;
constexpr int kThumbHeight = 60;
constexpr int kThumbBlurRadius = 1;

// A step at or below this ends the progress instead of advancing it, so a caller finishes by
// passing 0.
constexpr float kProgressEndStep = 0.001f;

constexpr char kEditDropped[] = "【設置部品の編集】 部品が編集を始めたときと変わっているので、編集を反映しませんでした";

// The hook is a local static, constructed on the first call, so it can be set at any time without
// depending on initialization order. It starts empty, which selects EngineWriteBack.
CEditViewDoc::WriteBack& WriteBackSlot() {
  static CEditViewDoc::WriteBack writeBack;
  return writeBack;
}

// The view document that holds the engine document, or null.
CViewDoc* ViewDocOfEngine(const void* engine) {
  // Only addresses are compared and the engine is never dereferenced, so this also answers for an
  // owner whose document has been closed.
  for (CViewDoc* doc : Documents().documents) {
    if (doc->m_engine == engine) return doc;
  }
  return nullptr;
}

// The owner engine writes the edited part back: the modelling engine for a
// part placed in a model, the parts editor for one placed in another part.
int EngineWriteBack(QWidget* parent, void* owner, CAttach* placement, CParts* source, CParts* edited) {
  // Returns 1, the answer that lets the window close, whenever there is nothing to write to: the
  // owner is gone, the placement is no longer in it, or the owner is of another kind. Otherwise
  // the owner engine's own answer decides.
  const CViewDoc* ownerDoc = ViewDocOfEngine(owner);
  if (ownerDoc == nullptr) return 1;
  if (ownerDoc->GetKind() == CViewDoc::kModel) {
    if (COrvModelApp::CheckAttach(owner, placement) == 0) return 1;
    return COrvModelApp::UpdateEdit(parent, owner, placement, source, edited);
  }
  if (ownerDoc->GetKind() == CViewDoc::kEdit) {
    if (COrvEditApp::CheckAttach(owner, placement) == 0) return 1;
    return COrvEditApp::UpdateEdit(parent, owner, placement, source, edited);
  }
  return 1;
}

// Tells in the owner's status text that the edit was not written back.
void SayEditDropped(const CViewDoc& owner) {
  if (owner.GetKind() == CViewDoc::kModel) {
    if (CModelState* state = COrvModelApp::GetState(owner.m_engine)) state->SetStatusText(kEditDropped);
  } else if (owner.GetKind() == CViewDoc::kEdit) {
    if (CEditState* state = COrvEditApp::GetState(owner.m_engine)) state->SetInfo(kEditDropped);
  }
}

}  // namespace

// Hands back the previous hook so that the caller can restore it. Setting an empty function brings
// the engine write-back into use again.
CEditViewDoc::WriteBack CEditViewDoc::SetWriteBack(WriteBack writeBack) {
  return std::exchange(WriteBackSlot(), std::move(writeBack));
}

// Instantiates the base template's members here, where EngineViewDocImpl.h is included; other
// files need only the declaration.
template class CEngineViewDoc<COrvEditApp>;

CEditViewDoc::CEditViewDoc(std::string name) : CEngineViewDoc(kEdit, std::move(name)) {
  m_gui = std::make_unique<CEditViewGUI>(this);
  MakeTree();
}

CEditViewDoc::~CEditViewDoc() = default;

// The cast holds because the constructor puts a CEditViewGUI into m_gui; a different object there
// would break every caller.
CEditViewGUI* CEditViewDoc::GetGUI() const { return static_cast<CEditViewGUI*>(m_gui.get()); }

CEditState* CEditViewDoc::GetState() const { return COrvEditApp::GetState(m_engine); }

bool CEditViewDoc::CallFailed(const std::function<void()>& call) const { return EditCallFailed(call); }

CParts* CEditViewDoc::GetParts() const { return COrvEditApp::GetParts(m_engine); }

std::string CEditViewDoc::Create(const std::string& type, const std::string& path) {
  if (type == kTypeList) {
    // Both refusals come before the document is constructed, so a bad or already open file leaves
    // nothing behind to remove.
    if (CheckDocHeader(path, kDocHeaderAny, kPartFileKind, kPartFileVersion) != kDocHeaderOk) {
      ShowMsg(msg::kUnreadable, path);
      return {};
    }
    if (FindDocument(path, kEdit, kNoId) != nullptr) {
      ShowMsg(msg::kInUse, path);
      return {};
    }
    auto* doc = new CEditViewDoc(path);
    doc->m_untitled = 0;
    doc->m_engine = COrvEditApp::New(type, orv::NativePath(path).string(), 0);
    return path;
  }
  if (type != kTypeGlimra && type != kTypeSga && type != kTypeDxf) return {};
  // The file name names the document, whichever separator the path was written with.
  const std::string name = orv::NativePath(path).filename().string();
  // A path that ends in a separator has no file name, and a document without a name could not be
  // found again by LoadImport.
  if (name.empty()) return {};
  if (FindDocument(name, kEdit, kNoId) != nullptr) {
    ShowMsg(msg::kInUse, path);
    return {};
  }
  auto* doc = new CEditViewDoc(name);
  doc->m_untitled = 1;
  // Stays set until LoadImport clears it, on success and on failure alike.
  doc->m_loading = 1;
  doc->m_engine = COrvEditApp::New(type, path, 0);
  // An import has no part file yet, so it counts as changed from the start and closing it asks
  // whether to save.
  if (CEditState* state = doc->GetState()) state->m_modified = 1;
  doc->m_sourcePath = path;
  doc->m_importType = type;
  return name;
}

int CEditViewDoc::LoadImport(const std::string& name) {
  auto* doc = static_cast<CEditViewDoc*>(FindDocument(name, kEdit, kNoId));
  if (doc == nullptr) return 1;
  // Held until the function returns, so the document counts as busy through the import, the
  // messages and the first drawing.
  const orv::BusyGuard busy(doc->m_busy);
  const std::filesystem::path source = orv::NativePath(doc->m_sourcePath);
  CParts* imported = nullptr;
  // A library item is three files of one base name beside the .lib file.
  if (doc->m_importType == kTypeGlimra) {
    // Works on a copy because replace_extension changes the path in place. Without an argument it
    // removes the extension: "lib/chair.lib" becomes "lib/chair", the base name the three files
    // share.
    imported = COrvEditApp::LoadLib(doc->m_engine, std::filesystem::path(source).replace_extension().string());
  }
  if (doc->m_importType == kTypeSga) imported = COrvEditApp::LoadRMSGA(doc->m_engine, source.string());
  if (doc->m_importType == kTypeDxf) imported = COrvEditApp::LoadDXF(doc->m_engine, source.string());
  // A drawing tells what it read of its entities and what it left out.
  const std::string report = doc->m_importType == kTypeDxf ? DrawingReport(COrvEditApp::GetImportCounts(doc->m_engine))
                                                           : std::string();
  // A file that could not be opened, or that held nothing to draw, opens no
  // empty editor: the user is told which file it was.
  if (imported == nullptr || !imported->GetBox().IsValid()) {
    // The document itself stays in the list with no usable part; the 0 tells the caller that there
    // is nothing to edit.
    doc->m_loading = 0;
    if (report.empty()) {
      ShowMsg(msg::kUnreadable, doc->m_sourcePath);
    } else {
      ShowMsg(msg::kError, MsgText(msg::kUnreadable, doc->m_sourcePath) + "\n" + report);
    }
    return 0;
  }
  // The name is set before the tree is built from the part, and the part is complete before
  // FitViews measures and draws it.
  imported->GetTreeInfo()->SetName(name);
  if (theApp.m_state.m_autoUpdatePattern != 0) imported->EnableAutoTexCoord();
  imported->m_view.m_viewNumber = 0;
  if (doc->m_tree) doc->m_tree->Build();
  doc->m_loading = 0;
  doc->FitViews();
  if (!report.empty()) ShowMsg(msg::kInformation, name + kDrawingRead + report);
  return 1;
}

// The engine document already exists here, unlike in Create; this only wraps it and takes the name
// the engine fills in. The untitled mark makes a later SaveDoc ask for a file.
std::string CEditViewDoc::OpenAttached(int id) {
  if (id < 0) return {};
  std::string name;
  void* engine = COrvEditApp::GetEditMng(id, name);
  if (engine == nullptr) return {};
  auto* doc = new CEditViewDoc(name);
  doc->m_engine = engine;
  doc->m_id = id;
  doc->m_untitled = 1;
  return name;
}

void CEditViewDoc::FitViews() {
  CParts* part = GetParts();
  if (part == nullptr) return;
  const CBox3D box = part->GetBox();
  for (CRC* rc : m_rcs) {
    // An invalid box leaves the camera as it was, but the view is still redrawn.
    if (box.IsValid()) rc->camera.Fit(box);
    // The projection and the drawing go to the current GL context, so a view whose context can't
    // be made current is skipped.
    if (!rc->MakeCurrent(1)) continue;
    rc->SetProjection();
    rc->LookAt();
    DrawView(rc, 0);
  }
}

// Returns 1 when the window may close and 0 when it must stay. A visible progress blocks closing,
// since PumpProgress handles messages during engine work and a close can arrive in the middle of
// it. Once an error has been seen this no longer holds the window, as the progress may never end.
int CEditViewDoc::SaveModified(const std::string& name, int /*id*/) {
  CEditState* state = GetState();
  if (state != nullptr && state->m_progressVisible != 0 && !m_errorSeen) {
    ShowMsgID(msg::kWarning, IDS_CLOSE_WHILE_SAVING);
    return 0;
  }
  if (state == nullptr || state->m_modified == 0) return 1;
  // A placed part is written back without asking; the question below is for documents that have no
  // owner.
  if (state->m_ownerDoc != nullptr) return WriteBackToOwner();
  if (const int answer = AskSaveChanges(name); answer != kSaveTheChanges) return answer;
  std::string path = name;
  if (SaveDoc(0, 0, path) != 0 && !m_views.empty()) m_views.front()->FireUpdateList();
  // SaveDoc empties the path on cancel, on failure and after exporting a picture. A user who picks
  // a .jpg here gets the picture, but the part itself is still unsaved, so the window stays open.
  return path.empty() ? 0 : 1;
}

int CEditViewDoc::WriteBackToOwner() {
  CEditState* state = GetState();
  // The owner was closed first: the edit goes with the window.
  const CViewDoc* ownerDoc = ViewDocOfEngine(state->m_ownerDoc);
  if (ownerDoc == nullptr) return 1;
  const CAttach* placement = state->m_ownerAttach;
  // The owner's undo put another part on the placement: the part opened may
  // be freed with the undone record, so the edit goes, and the owner says so.
  if (placement != nullptr && placement->m_pElm != state->m_sourcePart) {
    SayEditDropped(*ownerDoc);
    return 1;
  }
  // The owner may be a model or another part, so the placement counts as gone only when neither
  // engine knows it.
  if (placement != nullptr && COrvModelApp::CheckAttach(state->m_ownerDoc, state->m_ownerAttach) == 0 &&
      COrvEditApp::CheckAttach(state->m_ownerDoc, state->m_ownerAttach) == 0) {
    return 1;
  }
  const WriteBack writeBack = WriteBackSlot() ? WriteBackSlot() : WriteBack(EngineWriteBack);
  return writeBack(m_ownerWindow, state->m_ownerDoc, state->m_ownerAttach, state->m_sourcePart, GetParts());
}

// The path goes in as the current name and comes out as the file written, or empty when no part
// file was. The result alone doesn't tell them apart: a picture export returns 1 with an empty
// path.
int CEditViewDoc::SaveDoc(int saveAs, int onlyIfModified, std::string& path) {
  CEditState* state = GetState();
  if (!saveAs && !m_untitled && onlyIfModified && state != nullptr && state->m_modified == 0) return 1;
  if (saveAs || m_untitled) {
    orv::FileDialogRequest request;
    request.open = false;
    if (m_untitled) {
      path = (orv::NativePath(theApp.m_folders.parts) / path).string();
      request.initialDir = orv::NativePath(theApp.m_folders.parts).string();
    }
    request.fileName = vw::WithoutExtension(path);
    request.filter = kSaveFilter;
    request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
    request.defaultExt = kPartExtension;
    const orv::FileDialogResult chosen = orv::RunFileDialog(request);
    if (!chosen.ok) {
      path.clear();
      return 0;
    }
    path = chosen.path;
    if (ExtensionOf(path).empty()) {
      const int filter = chosen.filterIndex;
      // The index counts from 1: choosing the second filter gives 2, and entry 2 - 1 = 1 is "jpg".
      // Values outside 1 to 3 would read past the array.
      if (filter < 1 || filter > static_cast<int>(std::size(kFilterExtensions))) {
        path.clear();
        return 0;
      }
      path += std::string(".") + kFilterExtensions[filter - 1];
    }
    // Remembered as soon as a file is chosen, so the next dialog starts there even if the write
    // fails or a picture was saved.
    theApp.m_folders.parts = FolderOf(path);
    // Lowered so that "DOOR.KVE" passes the comparisons below.
    const std::string extension = Lower(ExtensionOf(path));
    if (extension == "bmp" || extension == "jpg") {
      CDocView* view = m_views.empty() ? nullptr : m_views.front();
      if (state != nullptr) state->SetInfo(LoadModuleString(IDS_IMAGE_SAVING));
      if (view != nullptr) {
        view->FireUpdateInfo();
        RenderToFile(path, view, view->GetRC());
      }
      // A picture is not the document: the name, the untitled mark and the modified flag stay as
      // they were.
      path.clear();
      if (state != nullptr) state->SetInfo(LoadModuleString(IDS_IMAGE_SAVED));
      if (view != nullptr) view->FireUpdateInfo();
      return 1;
    }
    if (extension != kPartExtension) {
      path.clear();
      return 0;
    }
  }
  // Must come before WriteFile, because the thumbnail and the stored view are part of what is
  // saved.
  UpdateThumbnail();
  if (!WriteFile(path)) {
    path.clear();
    return 0;
  }
  // Changed only after a successful write, so a failed save leaves the document modified and under
  // its old name.
  m_untitled = 0;
  if (state != nullptr) state->m_modified = 0;
  m_name = path;
  return 1;
}

void CEditViewDoc::UpdateThumbnail() {
  CParts* part = GetParts();
  CDocView* view = m_views.empty() ? nullptr : m_views.front();
  CRC* rc = view != nullptr ? view->GetRC() : nullptr;
  const CEditState* state = GetState();
  if (part == nullptr || rc == nullptr) return;
  // An existing thumbnail is kept unless the state asks for a new one, which spares the drawing
  // and scaling on most saves.
  if ((state != nullptr && state->m_savImg != 0) || part->GetThumbnail() == nullptr) {
    DrawView(rc, 0);
    const std::vector<uint8_t> pixels = view->ReadPixels();
    const int width = rc->camera.m_width;
    const int height = rc->camera.m_height;
    if (!pixels.empty() && width > 0 && height > 0) {
      auto picture = std::make_unique<CBMP>(width, height, pixels.data());
      picture->CropToAspect(static_cast<double>(kThumbCropWidth) / kThumbCropHeight);
      picture->Resize(kThumbCropWidth, kThumbCropHeight);
      picture->Blur(kThumbBlurRadius);
      picture->Resize(kThumbWidth, kThumbHeight);
      part->SetThumbnail(std::move(picture));
    }
  }
  // Outside the condition, so the stored view follows the first view on each save even when the
  // picture is kept.
  part->m_view.SetFromRC(rc);
}

int CEditViewDoc::Serialize(CArchive& ar) {
  int result = 0;
  // EditCallFailed reports only errors, so the engine's own answer comes out through the captured
  // result; either an error or a 0 counts as failure.
  const bool failed = EditCallFailed([&] { result = COrvEditApp::Serialize(m_engine, ar); });
  if (failed || result == 0) {
    // A failed write is said by WriteFile once its partial file is gone.
    if (ar.IsLoading()) ShowMsg(msg::kReadError, m_name);
    return 0;
  }
  return 1;
}

void CEditViewDoc::RecoverFromError(int throttle) {
  OfferCopyAfterError(throttle, kPartDataError, kPartFilter, kPartExtension);
}

int CEditViewDoc::SetCamera(const CCamera& /*camera*/) { return 0; }

// A start call shows the bar at 0 and ignores the step. After it, steps of 0.25 and 0.5 bring the
// bar to 0.75, and a step of 0 hides it and resets it. Only showing and hiding set
// m_visibleChanged; the ratio is marked on each call.
int CEditViewDoc::PumpProgress(int start, float step) {
  if (CEditState* state = GetState()) {
    if (start) {
      state->m_visibleChanged = 1;
      state->m_progressVisible = 1;
      state->m_progress = 0.0f;
    } else if (step > kProgressEndStep) {
      state->m_progress += step;
    } else {
      state->m_progressVisible = 0;
      state->m_visibleChanged = 1;
      state->m_progress = 0.0f;
    }
    state->m_ratioChanged = 1;
  }
  // Keeps the windows responding during long engine work, so commands and close requests can run
  // inside this call.
  orv::PumpMessages();
  return 0;
}
