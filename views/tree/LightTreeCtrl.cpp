#include "views/tree/LightTreeCtrl.h"

#include <memory>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/render/Camera.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "views/control/ElmFlags.h"
#include "views/tree/ETreeCtrl.h"

namespace {

// Panels listed under their room: folder-like surfaces and openings.
bool IsListedPanel(int type) {
  switch (type) {
    case kTypeTrmPnl:
    case kTypeWalPnl:
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
    case kTypeRctHol:
      return true;
    default:
      return false;
  }
}

}  // namespace

CLightTreeCtrl::CLightTreeCtrl() {
  LoadPopup({.paste = kCmdPaste,
             .copy = kCmdCopy,
             .del = kCmdDelete,
             .unselect = kCmdUnselect,
             .show = kCmdShow,
             .hide = kCmdHide,
             .settings = kCmdSettings});
}

CLightState* CLightTreeCtrl::State() const { return COrvLightApp::GetState(Engine()); }

void CLightTreeCtrl::OnCreate() {
  const auto folder = [this](const char* label) { return InsertItem(label, kImageFolder, kImageFolderOpen, nullptr); };
  m_roomsFolder = folder("部屋");
  m_outerFolder = folder("外壁");
  m_materialsFolder = folder("質感");
  m_texturesFolder = folder("模様");
  m_camerasFolder = folder("視点");
  Build();
}

void CLightTreeCtrl::Build() {
  if (m_built || !m_attached || !HasWindow()) return;
  const CMaterialAry* materials = COrvLightApp::GetMaterialAry(Engine());
  // A document without materials has not been made from a model yet.
  if (materials == nullptr || materials->GetSize() == 0) return;
  BeginBatch();
  if (const std::vector<CTreeElm*>* rooms = COrvLightApp::GetRoomAry(Engine())) {
    for (CTreeElm* room : *rooms) InsertLightRoom(room);
  }
  for (int i = 0; i < materials->GetSize(); ++i) InsertMaterial(materials->GetAt(i));
  if (const CTextureAry* textures = COrvLightApp::GetTextureAry(Engine())) {
    for (int i = 0; i < textures->GetSize(); ++i) InsertTexture(textures->GetAt(i));
  }
  if (const CCameraAry* cameras = COrvLightApp::GetCameraAry(Engine())) {
    for (int i = 0; i < cameras->GetSize(); ++i) InsertCamera(cameras->GetAt(i));
  }
  EndBatch();
  Repaint();
  m_built = 1;
}

void CLightTreeCtrl::InsertLightRoom(CTreeElm* room) {
  std::vector<CTreeElm*>* panels = nullptr;
  const int outer = COrvLightApp::GetRoomPanelAry(room, panels);
  if (outer < 0) return;
  HTREEITEM item =
      InsertElement(room, kImageFolder, kImageFolderOpen, outer != 0 ? m_outerFolder : m_roomsFolder, true);
  if (item == nullptr || panels == nullptr) return;
  for (CTreeElm* panel : *panels) {
    if (panel != nullptr && IsListedPanel(panel->m_type)) InsertLightPanel(panel, item);
  }
}

void CLightTreeCtrl::InsertLightPanel(CTreeElm* panel, HTREEITEM parent) {
  if (panel == nullptr) return;
  if (parent == nullptr) parent = COrvLightApp::GetParentItem(panel);
  // Without its room's node the panel has nowhere to go.
  if (!IsItem(parent)) return;
  const bool opening = panel->m_type == kTypeRctHol;
  HTREEITEM item = InsertElement(panel, opening ? kImageElement : kImageFolder,
                                 opening ? kImageElementSelected : kImageFolderOpen, parent, true);
  std::vector<CTreeElm*>* shapes = nullptr;
  if (item == nullptr || !COrvLightApp::GetPanelShapeAry(panel, shapes) || shapes == nullptr) return;
  for (CTreeElm* shape : *shapes) InsertLightShape(shape, item);
}

void CLightTreeCtrl::InsertLightShape(CTreeElm* shape, HTREEITEM parent) {
  if (shape == nullptr) return;
  if (parent == nullptr) parent = COrvLightApp::GetParentItem(shape);
  if (!IsItem(parent)) return;
  InsertElement(shape, kImageElement, kImageElementSelected, parent, true);
}

void CLightTreeCtrl::ApplyChanges() {
  CLightState* state = State();
  if (state == nullptr || !state->treeChanged) return;
  const bool empty = state->treeRemoved.empty() && state->treeAdded.empty() && state->treeUpdated.empty();
  // A tree without its window yet is filled whole when it gets one.
  if (!empty && HasWindow()) {
    for (CElement* element : state->treeRemoved) DeleteElementItem(element);
    for (CElement* element : state->treeAdded) {
      switch (element->m_type) {
        case kTypeMtl:
          InsertMaterial(static_cast<CTreeElm*>(element));
          break;
        case kTypeTxt:
          InsertTexture(static_cast<CTreeElm*>(element));
          break;
        case kTypeCam:
          InsertCamera(static_cast<CTreeElm*>(element));
          Expand(m_camerasFolder);
          break;
        default:
          break;
      }
    }
    for (CTreeElm* element : state->treeUpdated) {
      RefreshElementItem(element, element->m_type != kTypeMtl && element->m_type != kTypeTxt);
    }
    Repaint();
  }
  // The engine empties its lists when it opens its next batch.
  state->treeChanged = 0;
}

void CLightTreeCtrl::OnCommand(unsigned id) {
  CElement* element = ClickedElement();
  if (element == nullptr || m_pDoc == nullptr) return;
  void* engine = Engine();
  switch (id) {
    case kCmdCopy:
      COrvLightApp::Copy(engine, element);
      break;
    case kCmdPaste:
      if (!COrvLightApp::Paste(engine, nullptr, element, nullptr, kPasteUndoable)) break;
      if (element->m_type == kTypeCam) {
        m_pDoc->SetCamera(*static_cast<CCamera*>(element));
        RefreshElementItem(element, false);
      } else {
        m_pDoc->RedrawAll();
        if (m_pOwner != nullptr) m_pOwner->FireUpdate();
      }
      break;
    case kCmdDelete:
      // Only cameras leave a light document.
      if (element->m_type == kTypeCam) DeleteCamera(element);
      break;
    case kCmdUnselect:
      COrvLightApp::UnSelect(engine);
      m_pDoc->RedrawAll();
      break;
    case kCmdShow:
      SetDisplayMode(element, kModeShown);
      break;
    case kCmdHide:
      SetDisplayMode(element, kModeHidden);
      break;
    case kCmdSettings:
      Settings(element, false);
      break;
    default:
      break;
  }
}

void CLightTreeCtrl::OnSettings(CElement* element) { Settings(element, true); }

void CLightTreeCtrl::Settings(CElement* element, bool fromDoubleClick) {
  if (m_pDoc == nullptr || element == nullptr) return;
  void* engine = Engine();
  if (element->m_type != kTypeMtl && element->m_type != kTypeTxt) {
    COrvLightApp::OpenShapePrp(engine, element);
    if (fromDoubleClick && m_pOwner != nullptr) m_pOwner->FireUpdate();
    return;
  }
  std::unique_ptr<CElement> edited = RunItemDialog(element);
  if (!edited) return;
  if (IsItem(m_clicked)) SetItemText(m_clicked, edited->GetTreeInfo()->GetName());
  // The engine takes the edited copy over.
  COrvLightApp::Paste(engine, element, edited.release());
  m_pDoc->RedrawAll();
  if (m_pOwner != nullptr) m_pOwner->FireUpdate();
}

void CLightTreeCtrl::SetFlags(CElement* element) {
  CMenuFlags flags;
  flags.SetForElement(element);
  m_flags = flags;
}

int CLightTreeCtrl::CanPaste(CElement* element) {
  return COrvLightApp::Paste(Engine(), nullptr, element, nullptr, kPasteQuery);
}

void CLightTreeCtrl::EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) {
  if (auto* shown = dynamic_cast<CTreeElm*>(element))
    COrvLightApp::SetDisplay(shown, &changed, static_cast<char>(mode));
}

void CLightTreeCtrl::EngineDeleteCamera(CCamera* camera) { COrvLightApp::DeleteCamera(Engine(), camera); }

void CLightTreeCtrl::MarkModified() {
  if (CLightState* state = State()) state->modified = 1;
}
