/*
 * Fills and updates the tree of one edited part. The fixed folders are made with the window, and
 * the part's content is added once a document is attached and its part can be read. After that,
 * the change lists in the edit state patch the nodes one by one. The menu, key and double-click
 * handling of the base class reaches the parts editor through the small overrides at the end,
 * which pass the document's engine on to COrvEditApp.
 */
#include "views/tree/EditTreeCtrl.h"

#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/app/EditApp.h"
#include "edit/state/EditState.h"
#include "views/tree/ETreeCtrl.h"

CEditTreeCtrl::CEditTreeCtrl() {
  LoadPopup({.paste = kCmdPaste,
             .copy = kCmdCopy,
             .del = kCmdDelete,
             .unselect = kCmdUnselect,
             .show = kCmdShow,
             .hide = kCmdHide,
             .settings = kCmdSettings});
}

CEditState* CEditTreeCtrl::State() const { return COrvEditApp::GetState(Engine()); }

// The part's node starts without a label because its name is known only to Build. The closing call
// fills the tree at once if the document is already attached, and otherwise returns without
// effect.
void CEditTreeCtrl::OnCreate() {
  m_partItem = InsertItem("", kImageFolder, kImageFolderOpen, nullptr);
  m_materialsFolder = InsertItem("質感", kImageFolder, kImageFolderOpen, nullptr);
  m_texturesFolder = InsertItem("模様", kImageFolder, kImageFolderOpen, nullptr);
  m_lampsFolder = InsertItem("光源", kImageFolder, kImageFolderOpen, nullptr);
  Build();
}

void CEditTreeCtrl::Build() {
  // m_built is set only at the end, so a call that comes too early can be repeated, while one
  // after a finished build cannot insert the folders twice.
  if (m_built || !m_attached || !HasWindow()) return;
  CParts* part = COrvEditApp::GetParts(Engine());
  // An import not yet read: the document builds the tree once it is.
  if (part == nullptr) return;
  BeginBatch();
  SetItemText(m_partItem, part->GetTreeInfo()->GetName());
  for (int i = 0; i < part->m_groups.GetSize(); ++i) InsertGroup(m_partItem, part->m_groups.GetAt(i));
  // InsertItem appends, so making these two folders after the groups puts them below the groups
  // under the part. InsertEditAttach needs both of them.
  m_placedPartsFolder = InsertItem("設置部品", kImageFolder, kImageFolderOpen, m_partItem);
  m_placedLampsFolder = InsertItem("設置光源", kImageFolder, kImageFolderOpen, m_partItem);
  for (CAttach* attach : part->GetAttaches()) InsertEditAttach(attach);
  InsertAll(&part->m_materials, &CElmTreeCtrl::InsertMaterial);
  InsertAll(&part->m_textures, &CElmTreeCtrl::InsertTexture);
  InsertAll(&part->m_lamps, &CElmTreeCtrl::InsertLamp);
  EndBatch();
  Repaint();
  m_built = 1;
}

void CEditTreeCtrl::InsertGroup(HTREEITEM parent, CShapeGrp* group) {
  if (group == nullptr) return;
  HTREEITEM item = InsertElement(group, kImageElement, kImageElementSelected, parent, true);
  if (item == nullptr) return;
  // Child groups hang under the node just made, so the depth of the tree follows the nesting of
  // the groups.
  for (int i = 0; i < group->m_children.GetSize(); ++i) InsertGroup(item, group->m_children.GetAt(i));
}

void CEditTreeCtrl::InsertEditAttach(CAttach* attach) {
  if (attach == nullptr) return;
  // An attachment with no element counts as a placed part, not as a lamp.
  const bool lamp = attach->m_pElm != nullptr && attach->m_pElm->m_type == kTypeLmp;
  HTREEITEM folder = lamp ? m_placedLampsFolder : m_placedPartsFolder;
  // Before the part is built there is no folder to hold it.
  if (folder == nullptr) return;
  InsertElement(attach, kImageElement, kImageElementSelected, folder, true);
}

void CEditTreeCtrl::ApplyChanges() {
  CEditState* state = State();
  if (state == nullptr || !state->m_treeValid) return;
  ApplyChangeLists(
      state->m_treeRemoved, state->m_treeAdded, state->m_treeChanged,
      [this](CElement* element) {
        // Attachments need one of the two placed folders, which InsertListedItem does not know.
        if (element->m_type == kTypePnlAtc || element->m_type == kTypePrtAtc) {
          InsertEditAttach(static_cast<CAttach*>(element));
        } else {
          InsertListedItem(element);
        }
      },
      [](int) { return false; });
  // The engine empties its lists when it opens its next batch.
  state->m_treeValid = 0;
}

void CEditTreeCtrl::OnSettings(CElement* element) {
  if (m_pDoc == nullptr || element == nullptr) return;
  void* engine = Engine();
  // A placed part's settings are those of the part it places.
  CAttach* attach = element->m_type == kTypePnlAtc ? static_cast<CAttach*>(element) : nullptr;
  CElement* target = attach != nullptr ? attach->m_pElm : element;
  if (target == nullptr) return;
  if (target->m_type == kTypePrt) {
    EditPlacedPart(attach, dynamic_cast<CParts*>(target));
    return;
  }
  // Stays null for a type without a dialog, and OpenPrp then gets a null copy. For the three
  // dialog types null means that nothing was accepted, and the function ends before the engine is
  // called.
  std::unique_ptr<CElement> edited;
  if (target->m_type == kTypeMtl || target->m_type == kTypeTxt || target->m_type == kTypeLmp) {
    edited = RunItemDialog(target);
    if (!edited) return;
  }
  // The engine takes the edited copy over.
  if (COrvEditApp::OpenPrp(engine, target, edited.release())) {
    // The dialog or the engine call may have removed the clicked node, so its handle is tested
    // again before the label is set.
    if (const CTreeInfo* info = target->GetTreeInfo(); info != nullptr && IsItem(m_clicked)) {
      SetItemText(m_clicked, info->GetName());
    }
    m_pDoc->RedrawAll();
    ApplyChanges();
  }
  if (m_pOwner != nullptr) m_pOwner->FireUpdate();
}

int CEditTreeCtrl::EnginePaste(CElement* element, int mode) {
  return COrvEditApp::Paste(Engine(), nullptr, element, nullptr, mode);
}

void CEditTreeCtrl::EngineCopy(CElement* element) { COrvEditApp::Copy(Engine(), element); }

int CEditTreeCtrl::EngineDeleteElm() { return COrvEditApp::DeleteElm(Engine()); }

void CEditTreeCtrl::EngineUnSelect() { COrvEditApp::UnSelect(Engine()); }

void CEditTreeCtrl::EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) {
  // An element that is no tree element leaves the list empty, which SetDisplayMode takes as no
  // change.
  if (auto* shown = dynamic_cast<CTreeElm*>(element)) COrvEditApp::SetDisplay(shown, &changed, static_cast<char>(mode));
}

void CEditTreeCtrl::MarkModified() {
  if (CEditState* state = State()) state->m_modified = 1;
}
