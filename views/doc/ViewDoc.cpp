#include "views/doc/ViewDoc.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "views/doc/CamGUI.h"
#include "views/doc/DocList.h"
#include "views/doc/DocView.h"
#include "views/doc/PathText.h"
#include "views/module/DocHeader.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

// At most one error prompt this often from drawing and pointer input.
constexpr std::time_t kErrorPromptSeconds = 10;

// Saving failed after the writer had started.
struct WriteFailed {};

// The tree factories by kind; index 0 is unused.
constexpr std::size_t kKindSlots = CViewDoc::kLight + 1;

std::array<CViewDoc::TreeFactory, kKindSlots>& TreeFactories() {
  static std::array<CViewDoc::TreeFactory, kKindSlots> factories;
  return factories;
}

}  // namespace

CViewDoc::TreeFactory CViewDoc::SetTreeFactory(int kind, TreeFactory factory) {
  if (kind <= 0 || static_cast<std::size_t>(kind) >= kKindSlots) return {};
  return std::exchange(TreeFactories()[static_cast<std::size_t>(kind)], std::move(factory));
}

void CViewDoc::MakeTree() {
  if (m_kind <= 0 || static_cast<std::size_t>(m_kind) >= kKindSlots) return;
  if (const TreeFactory& factory = TreeFactories()[static_cast<std::size_t>(m_kind)]) m_tree = factory(*this);
}

CViewDoc::CViewDoc(int kind, std::string name, int id) : m_name(std::move(name)), m_id(id), m_kind(kind) {
  AddDocument(this);
}

CViewDoc::~CViewDoc() {
  // No control may keep a pointer to a destroyed document.
  for (CDocView* view : CDocView::Views()) view->ForgetDocument(this);
  RemoveDocument(this);
}

int CViewDoc::SaveModified(const std::string& /*name*/, int /*id*/) { return 1; }

int CViewDoc::SaveDoc(int /*saveAs*/, int /*onlyIfModified*/, std::string& path) {
  path.clear();
  return 0;
}

int CViewDoc::WriteFile(const std::string& path) {
  bool saved = false;
  bool documentFailed = false;
  try {
    saved = orv::SaveArchiveReplacing(orv::NativePath(path).string(), [&](CArchive& ar) {
      StoreViews();
      if (!Serialize(ar)) throw WriteFailed{};
    });
  } catch (const WriteFailed&) {
    documentFailed = true;
  } catch (...) {
    saved = false;
  }
  if (!saved) {
    // Said only now that the partial file is gone, so that no file of a
    // failed save stays beside the document while the message shows: the
    // document's name when the document could not be written, else the file
    // that could not be created, written out or renamed over the target.
    ShowMsg(msg::kWriteError, documentFailed ? m_name : path);
    return 0;
  }
  return 1;
}

CViewDoc::SaveChoice CViewDoc::AskSavePath(std::string& path, const char* filter, const char* extension,
                                           std::string* status) {
  const char* const extensions[] = {extension, "jpg", "bmp"};
  orv::FileDialogRequest request;
  request.open = false;
  request.fileName = vw::WithoutExtension(path);
  request.filter = filter;
  request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
  request.defaultExt = extension;
  if (m_untitled) request.initialDir = orv::NativePath(theApp.m_folders.document).string();
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  path.clear();
  if (!chosen.ok) return SaveChoice::kCancelled;
  std::string chosenPath = chosen.path;
  if (vw::ExtensionOf(chosenPath).empty()) {
    const int index = chosen.filterIndex;
    if (index < 1 || index > static_cast<int>(std::size(extensions))) return SaveChoice::kCancelled;
    chosenPath += std::string(".") + extensions[index - 1];
  }
  theApp.m_folders.document = vw::FolderOf(chosenPath);
  const std::string type = vw::Lower(vw::ExtensionOf(chosenPath));
  if (type == "bmp" || type == "jpg") {
    // A picture of the first view instead of the document.
    CDocView* view = m_views.empty() ? nullptr : m_views.front();
    if (status != nullptr) *status = LoadModuleString(IDS_IMAGE_SAVING);
    if (view != nullptr) {
      view->FireUpdateInfo();
      RenderToFile(chosenPath, view, view->GetRC());
    }
    if (status != nullptr) *status = LoadModuleString(IDS_IMAGE_SAVED);
    if (view != nullptr) view->FireUpdateInfo();
    return SaveChoice::kPicture;
  }
  if (type != extension) return SaveChoice::kCancelled;
  path = chosenPath;
  return SaveChoice::kDocument;
}

bool CViewDoc::ErrorPromptDue(int throttle) {
  const std::time_t now = std::time(nullptr);
  if (throttle && m_errorSeen && now - m_lastErrorPrompt < kErrorPromptSeconds) return false;
  m_lastErrorPrompt = now;
  m_errorSeen = 1;
  return true;
}

void CViewDoc::SaveCopy(const char* filter, const char* extension) {
  orv::FileDialogRequest request;
  request.open = false;
  request.fileName = m_name;
  request.filter = filter;
  // The copy goes next to what the user keeps: a file of that name is
  // replaced only when the user says so.
  request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
  request.defaultExt = extension;
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  if (!chosen.ok) return;
  std::string path = chosen.path;
  if (vw::ExtensionOf(path).empty()) path += std::string(".") + extension;
  const std::string name = std::exchange(m_name, path);
  WriteFile(path);
  m_name = name;
}

int CViewDoc::ReadFile(const std::string& path, uint8_t fileKind, uint8_t version) {
  if (CheckDocHeader(path, kDocHeaderAny, fileKind, version) != kDocHeaderOk) {
    ShowMsg(msg::kUnreadable, path);
    return -1;
  }
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) {
    return -1;
  }
  int result = 0;
  {
    CArchive ar(&file, CArchive::load);
    result = Serialize(ar);
    ar.Abort();
  }
  file.Abort();
  return result;
}

void CViewDoc::ShowViews() {
  for (CRC* rc : m_rcs) {
    int width = -1;
    int height = -1;
    rc->camera.SetSize(&width, &height);
    if (!rc->MakeCurrent(1)) continue;
    rc->SetProjection();
    rc->LookAt();
    DrawView(rc, 0);
  }
}

int CViewDoc::AskSaveChanges(const std::string& name) {
  switch (ShowMsg(msg::kSaveChanges, name)) {
    case orv::IDCANCEL:
      return 0;
    case orv::IDNO:
      return 1;
    default:
      return kSaveTheChanges;
  }
}

int CViewDoc::DeleteEngineDoc(const std::string& /*name*/, int /*id*/) { return 1; }

CViewDoc* CViewDoc::SetActive() {
  CViewDoc* previous = Documents().active;
  Documents().active = this;
  // The element tree switches to this document's tree before we return.
  if (CActiveDocListener* tree = Documents().elementTree) tree->ActiveDocumentChanged();
  return previous;
}

int CViewDoc::Serialize(CArchive& /*ar*/) { return 1; }

void CViewDoc::RecoverFromError(int /*throttle*/) {}

std::string CViewDoc::GetKindName() const { return {}; }

void CViewDoc::DrawView(CRC* /*rc*/, int /*protect*/) {}

void CViewDoc::RedrawAll() {
  // A drawing handler may detach views: walk a copy.
  const std::vector<CDocView*> views = m_views;
  const std::vector<CRC*> contexts = m_rcs;
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    if (std::find(m_rcs.begin(), m_rcs.end(), contexts[i]) == m_rcs.end()) continue;
    // A hidden view (a layout of fewer views) owes its window a frame instead,
    // drawn when it is shown again.
    if (views[i] != nullptr && !views[i]->IsShown()) {
      views[i]->InvalidateFrame();
      continue;
    }
    DrawView(contexts[i], 0);
  }
}

int CViewDoc::SetCamera(const CCamera& /*camera*/) { return 0; }

int CViewDoc::PumpProgress(int /*start*/, float /*step*/) { return 0; }

int CViewDoc::DrawForImage(CRC* /*rc*/, const CFrustum& /*frustum*/) { return 0; }

bool CViewDoc::BeginTile(CRC* rc, const CFrustum& frustum) {
  if (!rc->MakeCurrent(1)) return false;
  rc->BeginDraw();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (rc->camera.m_perspective) {
    glFrustum(frustum.left, frustum.right, frustum.bottom, frustum.top, rc->camera.m_near, rc->camera.m_far);
  } else {
    glOrtho(frustum.left, frustum.right, frustum.bottom, frustum.top, rc->camera.m_near, rc->camera.m_far);
  }
  glMatrixMode(GL_MODELVIEW);
  return true;
}

void CViewDoc::DrawEngineFrame(CRC* rc, int protect, const std::function<bool(bool guarded)>& draw,
                               const std::array<int, 4>* scissor, bool clear) {
  // A view whose context cannot be made current (its window not made yet)
  // draws nothing: the GL calls would reach whichever context is current.
  if (rc == nullptr || !rc->MakeCurrent(1)) return;
  if (const auto unpresented = std::find(m_unpresented.begin(), m_unpresented.end(), rc);
      unpresented != m_unpresented.end()) {
    m_unpresented.erase(unpresented);
    rc->Present();
  }
  if (scissor != nullptr) {
    // The frame's clear keeps to the box too.
    glScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
    glEnable(GL_SCISSOR_TEST);
  }
  rc->BeginDraw(clear);
  if (!m_loading) {
    if (draw(protect != 0) && protect) RecoverFromError(1);
    if (m_activeView != nullptr && m_activeView->GetRC() == rc) m_activeView->DrawActiveFrame();
  }
  if (scissor != nullptr) {
    glDisable(GL_SCISSOR_TEST);
    if (rc->hglrc) rc->hglrc->SetSwapBlock((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
  }
  rc->EndDraw(!m_presentLater);
  if (m_presentLater) m_unpresented.push_back(rc);
}

void CViewDoc::PresentFrames() {
  for (CRC* rc : std::exchange(m_unpresented, {})) {
    if (std::find(m_rcs.begin(), m_rcs.end(), rc) != m_rcs.end()) rc->Present();
  }
}

void CViewDoc::Activate(CDocView* view) {
  SetActiveView(view);
  SetActive();
}

void CViewDoc::AttachView(CDocView* view, CRC* rc) {
  m_views.push_back(view);
  m_rcs.push_back(rc);
  if (view) view->OnAttach(this, rc);
}

void CViewDoc::DetachView(CDocView* view) {
  const auto at = std::find(m_views.begin(), m_views.end(), view);
  if (at == m_views.end()) return;
  const auto index = at - m_views.begin();
  CRC* rc = m_rcs[static_cast<std::size_t>(index)];
  m_views.erase(at);
  m_rcs.erase(m_rcs.begin() + index);
  // Its context may go with it: a frame not shown yet is dropped.
  std::erase(m_unpresented, rc);
  if (view) view->OnAttach(nullptr, nullptr);
  // The view's render context is about to go: the GUI must not use it.
  if (m_gui && m_gui->m_pRC == rc) m_gui->m_pRC = nullptr;
  if (m_activeView == view) m_activeView = m_views.empty() ? nullptr : m_views.front();
}

void CViewDoc::SetActiveView(CDocView* view) {
  if (view == m_activeView) return;
  CDocView* previous = m_activeView;
  m_activeView = view;
  if (previous != nullptr && previous->GetRC() != nullptr) DrawView(previous->GetRC(), 0);
  if (view != nullptr && view->GetRC() != nullptr) {
    view->DrawActiveFrame();
    // Shows the frame drawn on the picture in place.
    if (view->GetRC()->hglrc) view->GetRC()->hglrc->SwapBuffers();
  }
}

bool CViewDoc::IsActiveDocument() const { return Documents().active == this; }

void SetupFrame(CRC* rc) {
  if (!rc->MakeCurrent(1)) return;
  rc->BeginDraw();
  rc->SetViewport(rc->camera.m_width, rc->camera.m_height);
  rc->LookAt();
  rc->SetBackColor(rc->backColor);
  rc->EndDraw();
}

void CViewDoc::SetBackColorAll(const CColor& color) {
  for (CRC* rc : m_rcs) {
    rc->SetBackColor(color);
    DrawView(rc, 0);
  }
}
