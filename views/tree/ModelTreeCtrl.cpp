/*
 * Fills the element tree of a model document from the modelling engine's lists and passes the
 * tree's commands on to that engine. OnCreate makes the fixed folders and tries Build, which fills
 * them once a document with materials is there. After that ApplyChanges carries the delete, add
 * and update lists of CModelState into the nodes and empties them, and ApplyDisplay works off the
 * display list. A panel or placement finds its place through the node of its room or carrier, so
 * that node has to exist first.
 */
#include "views/tree/ModelTreeCtrl.h"

#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "views/tree/ETreeCtrl.h"

namespace {

// Walls, columns, beams, materials and textures show no state image.
bool ShowsState(int type) {
  return !(type == kTypeWal || type == kTypeClm || type == kTypeBem || type == kTypeMtl || type == kTypeTxt);
}

}  // namespace

CModelTreeCtrl::CModelTreeCtrl() { LoadPopup(PopupCommands{}); }

CModelState* CModelTreeCtrl::State() const { return COrvModelApp::GetState(Engine()); }

void CModelTreeCtrl::OnCreate() {
  const auto folder = [this](const char* label) { return InsertItem(label, kImageFolder, kImageFolderOpen, nullptr); };
  m_roomsFolder = folder("部屋");
  m_outerFolder = folder("外壁");
  m_sectionsFolder = folder("天井と床");
  m_wallsFolder = folder("壁");
  m_columnsFolder = folder("柱");
  m_beamsFolder = folder("梁");
  m_materialsFolder = folder("質感");
  m_texturesFolder = folder("模様");
  m_camerasFolder = folder("視点");
  // These three nodes are made without an element; ShowSections binds the sections to them, at
  // first from Build and again on later changes.
  m_ceilingItem = InsertItem("天井", kImageElement, kImageElementSelected, m_sectionsFolder);
  m_floorItem = InsertItem("床", kImageElement, kImageElementSelected, m_sectionsFolder);
  m_groundItem = InsertItem("地面", kImageElement, kImageElementSelected, m_sectionsFolder);
  Build();
}

void CModelTreeCtrl::Build() {
  // m_built is set only at the end, so a call that returns early here can be repeated, while a
  // second full run, which would insert every element twice, is stopped.
  if (m_built || !m_attached || !HasWindow()) return;
  const CMaterialAry* materials = COrvModelApp::GetMaterialAry(Engine());
  // A document without materials is not ready (still being read).
  if (materials == nullptr || materials->GetSize() == 0) return;
  BeginBatch();
  ShowSections();
  std::vector<CTreeElm*>* rooms = nullptr;
  std::vector<CTreeElm*>* walls = nullptr;
  std::vector<CTreeElm*>* columns = nullptr;
  std::vector<CTreeElm*>* beams = nullptr;
  // The four pointers stay null unless the engine returns true, so they are read only inside this
  // branch.
  if (COrvModelApp::GetModelAry(Engine(), rooms, walls, columns, beams)) {
    for (CTreeElm* room : *rooms) InsertRoom(room);
    for (CTreeElm* wall : *walls) InsertWall(wall);
    for (CTreeElm* column : *columns) InsertColumn(column);
    // True leaves the faces out: InsertRoom has already reached them through the beam placements
    // on its panels, and a second insertion would repeat them.
    for (CTreeElm* beam : *beams) InsertBeam(beam, true);
  }
  InsertAll(materials, &CElmTreeCtrl::InsertMaterial);
  InsertAll(COrvModelApp::GetTextureAry(Engine()), &CElmTreeCtrl::InsertTexture);
  InsertAll(COrvModelApp::GetCameraAry(Engine()), &CElmTreeCtrl::InsertCamera);
  EndBatch();
  Repaint();
  m_built = 1;
}

// The engine's result both filters and sorts: a negative value means no node, 0 puts the room
// under the inner rooms and another value under the outer walls. The room's node is made before
// its panels because they hang under it.
void CModelTreeCtrl::InsertRoom(CTreeElm* room) {
  std::vector<CElement*> listed;
  const int outer = COrvModelApp::GetRoomPanelAry(room, &listed);
  if (outer < 0) return;
  HTREEITEM item =
      InsertElement(room, kImageFolder, kImageFolderOpen, outer != 0 ? m_outerFolder : m_roomsFolder, true);
  if (item == nullptr) return;
  for (CElement* element : listed) {
    switch (element->m_type) {
      case kTypeRomPlt:
        InsertItem(element->m_subKind != 0 ? "床断面" : "天井断面", kImageElement, kImageElementSelected, item,
                   element);
        break;
      case kTypeWalPnl:
      case kTypeFlrPnl:
      case kTypeCelPnl:
        InsertPanel(static_cast<CContainer*>(element), item);
        break;
      default:
        break;
    }
  }
}

// Inserts the panel's node first and then what is placed on it, since InsertAttach looks the
// carrier's node up. The calls can nest: a beam placed on the panel leads through InsertBeamFaces
// back to here for each of its faces.
void CModelTreeCtrl::InsertPanel(CContainer* panel, HTREEITEM parent) {
  if (panel == nullptr) return;
  if (parent == nullptr) parent = COrvModelApp::GetParentItem(panel);
  // Without its room's node the panel has nowhere to go.
  if (!IsItem(parent)) return;
  switch (panel->m_type) {
    case kTypeWalPnl:
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      InsertElement(panel, kImageFolder, kImageFolderOpen, parent, true);
      break;
    default:
      break;
  }
  for (CAttach* attach : panel->GetAttaches()) {
    // A placement listed here but carried by another panel is skipped. InsertAttach files by
    // carrier, so without this test it would be inserted once more under that other panel.
    if (attach->IsAlive() && attach->GetCarrier() == panel) InsertAttach(attach);
  }
}

void CModelTreeCtrl::InsertAttach(CAttach* attach) {
  if (attach == nullptr || !attach->IsAlive()) return;
  // A placed beam gets no node for the placement itself; its faces stand under the carrier
  // instead.
  if (attach->m_pElm != nullptr && attach->m_pElm->m_type == kTypeBem) {
    InsertBeamFaces(attach->m_pElm);
    return;
  }
  HTREEITEM carrier = ItemOf(attach->GetCarrier());
  if (carrier == nullptr) return;
  InsertElement(attach, kImageElement, kImageElementSelected, carrier, true);
}

void CModelTreeCtrl::InsertBeamFaces(CTreeElm* beam) {
  std::vector<CContainer*> faces;
  // One call yields both the panel that carries the beam and the beam's faces. If the carrier has
  // no node, no face is inserted.
  CContainer* carrier = COrvModelApp::GetBeamPanelAry(dynamic_cast<CAttachElm*>(beam), &faces);
  HTREEITEM carrierItem = ItemOf(carrier);
  if (carrierItem == nullptr) return;
  for (CContainer* face : faces) InsertPanel(face, carrierItem);
}

// Removes the face nodes only; the beam's own node under the beams folder is not touched here.
void CModelTreeCtrl::DeleteBeamFaces(CTreeElm* beam) {
  std::vector<CContainer*> faces;
  COrvModelApp::GetBeamPanelAry(dynamic_cast<CAttachElm*>(beam), &faces);
  for (CContainer* face : faces) DeleteElementItem(face);
}

void CModelTreeCtrl::InsertWall(CTreeElm* wall) {
  InsertElement(wall, kImageElement, kImageElementSelected, m_wallsFolder, false);
}

void CModelTreeCtrl::InsertColumn(CTreeElm* column) {
  InsertElement(column, kImageElement, kImageElementSelected, m_columnsFolder, false);
}

void CModelTreeCtrl::InsertBeam(CTreeElm* beam, bool withoutFaces) {
  InsertElement(beam, kImageElement, kImageElementSelected, m_beamsFolder, false);
  if (!withoutFaces) InsertBeamFaces(beam);
}

// Pairs sections and nodes by position: the first goes to the ceiling, the second to the floor,
// the third to the ground. The loop stops at the shorter list, so with two sections the ground
// node keeps the element it had.
void CModelTreeCtrl::ShowSections() {
  std::vector<CElement*> sections;
  COrvModelApp::GetDefaultSlope(Engine(), &sections);
  const HTREEITEM items[] = {m_ceilingItem, m_floorItem, m_groundItem};
  for (std::size_t i = 0; i < sections.size() && i < std::size(items); ++i) {
    if (IsItem(items[i])) items[i]->element = sections[i];
  }
}

void CModelTreeCtrl::ApplyChanges() {
  CModelState* state = State();
  if (state == nullptr || !state->m_treeUpdate) return;
  // A tree without its window yet is filled whole when it gets one.
  if (HasWindow()) {
    ShowSections();
    // A beam's faces hang under the panels that carry it: they go first.
    for (CTreeElm* element : state->m_treeDelete) {
      HTREEITEM item = ItemOf(element);
      if (item == nullptr) continue;
      // The selection is dropped while its node still exists, before ApplyChangeLists works
      // through the deletions.
      if (item == GetSelectedItem()) SelectItem(nullptr);
      if (element->m_type == kTypeBem) DeleteBeamFaces(element);
    }
  }
  // Decides whether an added beam brings its own faces. With one addition InsertBeam gets
  // withoutFaces false and inserts them; with two or more it makes only the beam's node, and faces
  // come from a placement, panel or room inserted in the same pass.
  const bool onlyOne = state->m_treeAdd.size() == 1;
  ApplyChangeLists(
      state->m_treeDelete, state->m_treeAdd, state->m_treeUpdateList,
      [this, onlyOne](CElement* added) {
        auto* element = static_cast<CTreeElm*>(added);
        switch (element->m_type) {
          case kTypeWal:
            InsertWall(element);
            break;
          case kTypeClm:
            InsertColumn(element);
            break;
          case kTypeBem:
            InsertBeam(element, !onlyOne);
            break;
          case kTypeRomIn:
            InsertRoom(element);
            break;
          case kTypeFlrPnl:
          case kTypeCelPnl:
            // Without a parent InsertPanel asks the engine for the node, as the change list names
            // only the panel.
            InsertPanel(static_cast<CContainer*>(element), nullptr);
            break;
          case kTypePnlAtc:
            InsertAttach(static_cast<CAttach*>(element));
            break;
          default:
            InsertListedItem(element);
            break;
        }
      },
      ShowsState);
  // Flag and lists are reset together, also when there is no window. Entries left behind would be
  // replayed by the next call and insert their nodes again.
  state->m_treeUpdate = 0;
  state->m_treeDelete.clear();
  state->m_treeAdd.clear();
  state->m_treeUpdateList.clear();
}

void CModelTreeCtrl::ApplyDisplay() {
  CModelState* state = State();
  if (state == nullptr) return;
  for (CTreeElm* element : state->m_treeDisplay) RefreshElementItem(element, ShowsState(element->m_type));
  state->m_treeDisplay.clear();
}

// Carries the engine's selection into the tree, which follows only the first selected element. An
// empty selection clears the tree's, whereas a null first element or one without tree info leaves
// it as it is.
void CModelTreeCtrl::SelectCurrent() {
  const CModelState* state = State();
  if (state == nullptr) return;
  if (state->m_selType == 0 || state->m_selection.empty()) {
    SelectItem(nullptr);
    return;
  }
  const CElement* first = state->m_selection.front();
  if (first == nullptr || first->GetTreeInfo() == nullptr) return;
  SelectItem(ItemOf(first));
}

// Takes one of three ways: a part or placement goes to EditPlacedPart, a material or texture is
// edited in a dialog first, and other elements go straight to the engine's OpenPrp. FireUpdate is
// reached on the last two, even if OpenPrp reports no change, but not after a cancelled dialog.
void CModelTreeCtrl::OnSettings(CElement* element) {
  if (m_pDoc == nullptr || element == nullptr) return;
  void* engine = Engine();
  if (element->m_type == kTypePnlAtc || element->m_type == kTypePrt) {
    auto* attach = element->m_type == kTypePnlAtc ? static_cast<CAttach*>(element) : nullptr;
    // For a placement the part is the element it places; otherwise it is the clicked element
    // itself. The cast gives null when the placed element is not a CParts.
    EditPlacedPart(attach, dynamic_cast<CParts*>(attach != nullptr ? static_cast<CElement*>(attach->m_pElm) : element));
    return;
  }
  std::unique_ptr<CElement> edited;
  if (element->m_type == kTypeMtl || element->m_type == kTypeTxt) {
    edited = RunItemDialog(element);
    if (!edited) return;
  }
  // The engine takes the edited copy over.
  if (COrvModelApp::OpenPrp(engine, element, edited.release())) {
    RefreshElementItem(element, false);
    m_pDoc->RedrawAll();
    ApplyChanges();
  }
  if (m_pOwner != nullptr) m_pOwner->FireUpdate();
}

int CModelTreeCtrl::EnginePaste(CElement* element, int mode) {
  return COrvModelApp::Paste(Engine(), nullptr, element, nullptr, mode);
}

void CModelTreeCtrl::EngineCopy(CElement* element) { COrvModelApp::Copy(Engine(), element); }

int CModelTreeCtrl::EngineDeleteElm() { return COrvModelApp::DeleteElm(Engine()); }

void CModelTreeCtrl::EngineUnSelect() { COrvModelApp::UnSelect(Engine()); }

void CModelTreeCtrl::EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) {
  // The mode is narrowed to char for the engine, so its values have to fit one.
  COrvModelApp::SetDisplay(element, &changed, static_cast<char>(mode));
}

void CModelTreeCtrl::EngineDeleteCamera(CCameraElm* camera) { COrvModelApp::DeleteCamera(Engine(), camera); }

void CModelTreeCtrl::MarkModified() { COrvModelApp::MarkChanged(Engine()); }

void CModelTreeCtrl::AfterRename() { COrvModelApp::UpdateActive(Engine(), 0); }
