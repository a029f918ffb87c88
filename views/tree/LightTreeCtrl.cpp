/*
 * Shows a light document as a tree: rooms with their panels and the panels' shapes, beside
 * materials, textures and cameras. OnCreate makes the folders and Build fills them, walking from
 * room to panel to shape while each level passes its node down as the parent. After that,
 * ApplyChanges updates the tree from the change lists kept in the engine's state. Copying,
 * pasting, showing, hiding and settings are forwarded to COrvLightApp.
 */
#include "views/tree/LightTreeCtrl.h"

#include <memory>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "views/doc/ElmFlags.h"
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

// Can be null, so ApplyChanges and MarkModified test the result before using it.
CLightState* CLightTreeCtrl::State() const { return COrvLightApp::GetState(Engine()); }

void CLightTreeCtrl::OnCreate() {
  const auto folder = [this](const char* label) { return InsertItem(label, kImageFolder, kImageFolderOpen, nullptr); };
  // The folders must exist before Build runs, because the inserts hang their nodes under these
  // handles.
  m_roomsFolder = folder("部屋");
  m_outerFolder = folder("外壁");
  m_materialsFolder = folder("質感");
  m_texturesFolder = folder("模様");
  m_camerasFolder = folder("視点");
  Build();
}

// An early return leaves m_built at 0, so a later call can still fill the tree once the document
// is attached and has materials.
void CLightTreeCtrl::Build() {
  if (m_built || !m_attached || !HasWindow()) return;
  const CMaterialAry* materials = COrvLightApp::GetMaterialAry(Engine());
  // A document without materials has not been made from a model yet.
  if (materials == nullptr || materials->GetSize() == 0) return;
  BeginBatch();
  if (const std::vector<CTreeElm*>* rooms = COrvLightApp::GetRoomAry(Engine())) {
    for (CTreeElm* room : *rooms) InsertLightRoom(room);
  }
  InsertAll(materials, &CElmTreeCtrl::InsertMaterial);
  InsertAll(COrvLightApp::GetTextureAry(Engine()), &CElmTreeCtrl::InsertTexture);
  InsertAll(COrvLightApp::GetCameraAry(Engine()), &CElmTreeCtrl::InsertCamera);
  EndBatch();
  Repaint();
  m_built = 1;
}

void CLightTreeCtrl::InsertLightRoom(CTreeElm* room) {
  std::vector<CTreeElm*>* panels = nullptr;
  // The result picks the folder: negative skips the room, 0 puts it under m_roomsFolder, and a
  // positive value such as 1 under m_outerFolder.
  const int outer = COrvLightApp::GetRoomPanelAry(room, panels);
  if (outer < 0) return;
  HTREEITEM item =
      InsertElement(room, kImageFolder, kImageFolderOpen, outer != 0 ? m_outerFolder : m_roomsFolder, true);
  if (item == nullptr || panels == nullptr) return;
  for (CTreeElm* panel : *panels) {
    // A panel of another type is left out together with its shapes, since only InsertLightPanel
    // descends to them.
    if (panel != nullptr && IsListedPanel(panel->m_type)) InsertLightPanel(panel, item);
  }
}

void CLightTreeCtrl::InsertLightPanel(CTreeElm* panel, HTREEITEM parent) {
  if (panel == nullptr) return;
  // Build passes the room's node; a caller with null gets the parent looked up through the engine
  // instead.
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
  // InsertListedItem takes no rooms, panels or shapes, so added ones get no node here. The last
  // function keeps the state image from being refreshed for materials and textures.
  ApplyChangeLists(
      state->treeRemoved, state->treeAdded, state->treeUpdated,
      [this](CElement* element) { InsertListedItem(element); },
      [](int type) { return type != kTypeMtl && type != kTypeTxt; });
  // The engine empties its lists when it opens its next batch.
  state->treeChanged = 0;
}

void CLightTreeCtrl::OnSettings(CElement* element) { Settings(element, true); }

void CLightTreeCtrl::OnMenuSettings(CElement* element) { Settings(element, false); }

void CLightTreeCtrl::Settings(CElement* element, bool fromDoubleClick) {
  if (m_pDoc == nullptr || element == nullptr) return;
  void* engine = Engine();
  // Anything but a material or texture is handed to the engine's own property step, with no edited
  // copy to paste back; only a double click fires the update here.
  if (element->m_type != kTypeMtl && element->m_type != kTypeTxt) {
    COrvLightApp::OpenShapePrp(engine, element);
    if (fromDoubleClick && m_pOwner != nullptr) m_pOwner->FireUpdate();
    return;
  }
  std::unique_ptr<CElement> edited = RunItemDialog(element);
  if (!edited) return;
  // The name is read before release() below empties `edited`. The node is checked because
  // m_clicked may be null or no longer in the tree.
  if (IsItem(m_clicked)) SetItemText(m_clicked, edited->GetTreeInfo()->GetName());
  // The engine takes the edited copy over.
  COrvLightApp::Paste(engine, element, edited.release());
  m_pDoc->RedrawAll();
  if (m_pOwner != nullptr) m_pOwner->FireUpdate();
}

void CLightTreeCtrl::SetFlags(CElement* element) {
  // Starting from a fresh object keeps flags of the previously clicked element from carrying over.
  CMenuFlags flags;
  flags.SetForElement(element);
  m_flags = flags;
}

int CLightTreeCtrl::EnginePaste(CElement* element, int mode) {
  // The element is the thing pasted and there is no target, whereas Settings passes the element as
  // target and its edited copy as the source.
  return COrvLightApp::Paste(Engine(), nullptr, element, nullptr, mode);
}

void CLightTreeCtrl::EngineCopy(CElement* element) { COrvLightApp::Copy(Engine(), element); }

void CLightTreeCtrl::EngineUnSelect() { COrvLightApp::UnSelect(Engine()); }

void CLightTreeCtrl::EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) {
  // An element that is not a CTreeElm is ignored and `changed` stays as it was.
  if (auto* shown = dynamic_cast<CTreeElm*>(element))
    COrvLightApp::SetDisplay(shown, &changed, static_cast<char>(mode));
}

void CLightTreeCtrl::EngineDeleteCamera(CCameraElm* camera) { COrvLightApp::DeleteCamera(Engine(), camera); }

void CLightTreeCtrl::MarkModified() {
  if (CLightState* state = State()) state->modified = 1;
}
