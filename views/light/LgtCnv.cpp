#include "views/light/LgtCnv.h"

#include <memory>

#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/app/LightApp.h"
#include "platform/io/Path.h"
#include "platform/os/ExportGuard.h"
#include "platform/ui/CommonDialogs.h"
#include "views/doc/PathText.h"
#include "views/light/LightViewDoc.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

constexpr char kViewerFilter[] = "ﾋﾞｭｰｱｰﾌｧｲﾙ (*.kvv)|*.kvv||";
constexpr char kViewerExtension[] = "kvv";

// The cameras of the document, in their order.
std::vector<CCamera*> CamerasOf(void* engine) {
  std::vector<CCamera*> cameras;
  if (const CCameraAry* array = COrvLightApp::GetCameraAry(engine)) {
    for (int i = 0; i < array->GetSize(); ++i) cameras.push_back(&array->GetAt(i)->m_camera);
  }
  return cameras;
}

}  // namespace

std::string CLgtCnv::AskPath() {
  const CKvvState* kvv = m_doc.GetKvvState();
  const std::string last = kvv != nullptr ? kvv->outputName : std::string();
  orv::FileDialogRequest request;
  request.open = false;
  request.fileName = vw::WithoutExtension(last.empty() ? m_doc.m_name : last);
  request.filter = kViewerFilter;
  request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
  request.defaultExt = kViewerExtension;
  if (last.empty()) request.initialDir = orv::NativePath(theApp.m_folders.document).string();
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  if (!chosen.ok) return {};
  std::string path = chosen.path;
  if (vw::ExtensionOf(path).empty()) path += std::string(".") + kViewerExtension;
  theApp.m_folders.document = vw::FolderOf(path);
  return path;
}

std::vector<CBMP*>* CLgtCnv::MakeIcons() {
  auto* icons = new std::vector<CBMP*>;
  CDocView* view = m_doc.m_views.empty() ? nullptr : m_doc.m_views.front();
  CRC* rc = m_doc.m_rcs.empty() ? nullptr : m_doc.m_rcs.front();
  const std::vector<CCamera*> cameras = CamerasOf(m_doc.m_engine);
  const CKvvState* kvv = m_doc.GetKvvState();
  if (kvv == nullptr || kvv->viewIcon != 0) {
    for (std::unique_ptr<CBMP>& icon : m_doc.RenderCameraIcons(view, rc, cameras)) icons->push_back(icon.release());
    return icons;
  }
  // No pictures, but as many entries as the file lists cameras: the view and every viewpoint.
  icons->assign(cameras.size() + 1, nullptr);
  return icons;
}

int CLgtCnv::Run() {
  const std::string path = AskPath();
  if (path.empty()) return 0;
  void* engine = m_doc.m_engine;
  COrvLightApp::UpdateView(engine, 0, &m_doc.m_rcs);
  CRC* rc = m_doc.m_rcs.empty() ? nullptr : m_doc.m_rcs.front();
  std::vector<CBMP*>* icons = MakeIcons();
  // The thumbnails' progress ends first: the engine refuses to write a
  // document that shows progress, and shows its own.
  m_doc.PumpProgress(0, 0.0f);
  // The engine frees the icons and their list.
  int written = 0;
  std::string reason;
  const bool failed = orv::EngineCallFailed(
      COrvLightApp::TakeLastError, [&] { written = COrvLightApp::WriteViewer(engine, path, rc, icons, nullptr); },
      &reason);
  m_doc.PumpProgress(0, 0.0f);
  if (failed || written == 0) {
    // No viewer may open on a file that was not written, nor the next export
    // propose it: the user is told which file failed.
    ShowMsg(msg::kWriteError, path, reason);
    return 0;
  }
  CKvvState* kvv = m_doc.GetKvvState();
  if (kvv != nullptr) kvv->outputName = path;
  // The lead value that follows the flags holds for one export only.
  if (kvv != nullptr) kvv->leadValue2 = 0;
  m_doc.m_kvvWritten = 1;
  return 1;
}
