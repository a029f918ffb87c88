/*
 * Passes a view document's work to its engine through the static calls of App, with m_engine as
 * the object. Deleting, reading and writing, protected drawing and ending a tool run guarded, so
 * an engine error comes back as a result; DrawForImage, Activate and unprotected drawing call the
 * engine directly. After an error, OfferCopyAfterError ends the tool and may go on to SaveCopy,
 * which comes back to Serialize through WriteFile.
 */
#pragma once

// The members of CEngineViewDoc; included by the view document of each engine,
// which instantiates them for its engine.

#include "core/scene/render/context/RenderContext.h"
#include "platform/io/Archive.h"
#include "platform/os/ExportGuard.h"
#include "platform/ui/MessageBox.h"
#include "views/doc/CamGUI.h"
#include "views/doc/DocView.h"
#include "views/doc/EngineViewDoc.h"
#include "views/module/Messages.h"

template <typename App>
int CEngineViewDoc<App>::DeleteEngineDoc(const std::string& /*name*/, int /*id*/) {
  CallFailed([&] { App::Delete(m_engine); });
  // Cleared even when the delete failed, so the document never keeps a pointer to an engine
  // document it has given up.
  m_engine = nullptr;
  return 1;
}

template <typename App>
int CEngineViewDoc<App>::Serialize(CArchive& ar) {
  CViewDoc::Serialize(ar);
  std::string reason;
  if (orv::EngineCallFailed(
          App::TakeLastError, [&] { App::Serialize(m_engine, ar); }, &reason)) {
    // A failed write is said by WriteFile once its partial file is gone; a
    // failed read says which record the engine refused and why.
    if (ar.IsLoading()) ShowMsg(msg::kReadError, m_name, reason);
    return 0;
  }
  return 1;
}

template <typename App>
void CEngineViewDoc<App>::DrawView(CRC* rc, int protect) {
  DrawEngineFrame(rc, protect, [&](bool guarded) {
    // The result tells DrawEngineFrame whether to call RecoverFromError; an unguarded call lets an
    // exception pass to the caller.
    if (guarded) return CallFailed([&] { App::Draw(m_engine, rc); });
    App::Draw(m_engine, rc);
    return false;
  });
}

template <typename App>
int CEngineViewDoc<App>::SetCamera(const CCamera& camera) {
  CRC* rc = m_gui->m_pRC;
  // Null after Activate with no view, or once the view whose context it was has been detached.
  if (rc == nullptr) return 0;
  rc->camera.Copy(camera);
  SetupFrame(rc);
  DrawView(rc, 0);
  return 1;
}

template <typename App>
int CEngineViewDoc<App>::DrawForImage(CRC* rc, const CFrustum& frustum) {
  if (!BeginTile(rc, frustum)) return 0;
  App::Draw(m_engine, rc);
  return 1;
}

template <typename App>
void CEngineViewDoc<App>::Activate(CDocView* view) {
  SetActiveView(view);
  m_gui->m_pRC = view != nullptr ? view->GetRC() : nullptr;
  App::Activate(m_engine);
  SetActive();
}

template <typename App>
void CEngineViewDoc<App>::EndTool() {
  CCamGUI* gui = m_gui.get();
  if (gui->m_tool != 0) {
    gui->m_input = kInputEnd;
    // Guarded, so that a tool that fails while ending is still cleared below.
    CallFailed([&] { gui->Execute(); });
  }
  gui->m_tool = 0;
}

template <typename App>
void CEngineViewDoc<App>::OfferCopyAfterError(int throttle, const std::string& question, const char* filter,
                                              const char* extension) {
  if (!ErrorPromptDue(throttle)) return;
  EndTool();
  if (ShowMsg(msg::kSaveAsNow, question) != orv::IDYES) return;
  SaveCopy(filter, extension);
}
