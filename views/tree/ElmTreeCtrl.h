#pragma once

#include <QPoint>
#include <QRect>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/dialogs/controls/PopupMenu.h"
#include "views/doc/ElmFlags.h"
#include "views/doc/ViewDoc.h"
#include "views/tree/TreeNode.h"

class CCameraElm;
class CElement;
class CETreeCtrl;
class CAttach;
class CLamp;
class CMaterial;
class CParts;
class CTexture;
class CTreeElm;
class QMouseEvent;

// The tree window of the element tree control, base of every tree it shows:
// one node per element (the node's item data is the element, and the
// element keeps its node's handle), the icons and state images, renaming by
// label editing, clicks that select in the engine, the popup menu and the
// steps that apply the engines' tree change lists.
class CElmTreeCtrl : public QTreeView, public CDocTree {
 public:
  // Normal images.
  static constexpr int kImageFolder = 0;
  static constexpr int kImageFolderOpen = 1;
  static constexpr int kImageElement = 2;
  static constexpr int kImageElementSelected = 3;
  // State images 1 to 3 show the display modes; 0 is blank.
  static constexpr int kStateCount = 4;
  // Commands of the model tree's popup menu.
  static constexpr unsigned kCmdShow = 32776;
  static constexpr unsigned kCmdHide = 32778;
  static constexpr unsigned kCmdUnselect = 32780;
  static constexpr unsigned kCmdDelete = 32781;
  static constexpr unsigned kCmdPaste = 32783;
  static constexpr unsigned kCmdCopy = 32784;
  static constexpr unsigned kCmdSettings = 32785;

  // The command ids of a tree's popup menu, one per item; each document
  // kind's menu numbers its items its own way.
  struct PopupCommands {
    unsigned paste = kCmdPaste;
    unsigned copy = kCmdCopy;
    unsigned del = kCmdDelete;
    unsigned unselect = kCmdUnselect;
    unsigned show = kCmdShow;
    unsigned hide = kCmdHide;
    unsigned settings = kCmdSettings;
  };

  // The item dialogs of the trees' settings actions: the edited copy of a
  // material, texture or lamp, null when cancelled. Installed by the view
  // dialogs; without one the action ends as after Cancel.
  using MaterialDialog = std::function<std::unique_ptr<CMaterial>(const CMaterial& material)>;
  using TextureDialog = std::function<std::unique_ptr<CTexture>(CTexture& texture)>;
  using LampDialog = std::function<std::unique_ptr<CLamp>(const CLamp& lamp)>;
  static MaterialDialog SetMaterialDialog(MaterialDialog dialog);
  static TextureDialog SetTextureDialog(TextureDialog dialog);
  static LampDialog SetLampDialog(LampDialog dialog);
  // The dialog of a material, texture or lamp on the element: its edited
  // copy, or null after Cancel, without a dialog or for other elements.
  static std::unique_ptr<CElement> RunItemDialog(CElement* element);

  CElmTreeCtrl();
  ~CElmTreeCtrl() override;

  // Creates the tree's window over `rect` of the parent: plain, or with
  // buttons, lines and label editing. The subclasses add their folders
  // and build. False when it has a window already.
  bool CreateTree(QWidget* parent, const QRect& rect, int childId, bool treeStyles);
  bool HasWindow() const { return m_created; }
  int ChildId() const { return m_childId; }

  // The tree operations: fill the tree from the document, apply the
  // engine's change lists, apply the display list, select the current
  // element. Empty here.
  void Build() override {}
  void ApplyChanges() override {}
  void ApplyDisplay() override {}
  virtual void SelectCurrent() {}
  // Selects the node, or none for a handle this tree does not hold.
  void SelectItem(HTREEITEM item) override;

  // Shared insert operations: a node under the folder of the kind, with the
  // element's name and images 2 and 3; nothing without such a folder.
  HTREEITEM InsertMaterial(CTreeElm* material);
  HTREEITEM InsertTexture(CTreeElm* texture);
  HTREEITEM InsertLamp(CTreeElm* lamp);
  HTREEITEM InsertCamera(CTreeElm* camera);
  HTREEITEM InsertPart(CTreeElm* part);
  // A material, texture, lamp or camera from a change list under its folder
  // (the cameras' folder opened); nothing for other types or without the folder.
  void InsertListedItem(CElement* element);

  // Nodes. Inserting appends under the parent (null: the root). A node that
  // goes takes its children with it; elements linked to any of them lose the
  // link.
  HTREEITEM InsertItem(const std::string& label, int image, int selectedImage, HTREEITEM parent,
                       CElement* element = nullptr, int state = 0);
  // Inserts a node for the element with its name and links the element to
  // it; an element that has a node already keeps that one.
  HTREEITEM InsertElement(CTreeElm* element, int image, int selectedImage, HTREEITEM parent, bool withState);
  void DeleteItem(HTREEITEM item);
  void SetItemText(HTREEITEM item, const std::string& label);
  void SetItemState(HTREEITEM item, int state);
  void Expand(HTREEITEM item);
  // Whether the handle is a node of this tree.
  bool IsItem(HTREEITEM item) const;
  // The node of an element: its link, when that is a node of this tree
  // showing this element; null otherwise.
  HTREEITEM ItemOf(const CElement* element) const;
  // Removes an element's node, leaving none selected when it was.
  void DeleteElementItem(CElement* element);
  // The label and the state image from the element's tree entry.
  void RefreshElementItem(CElement* element, bool withState);
  HTREEITEM GetSelectedItem() const;
  HTREEITEM HitTest(const QPoint& point) const;
  // The item data; null for folders.
  static CElement* ElementOf(HTREEITEM item);
  // The tree as text, one line a node, two spaces of indent a level: the
  // label, then the state image as "[n]" when it has one, and "*" on the
  // selected node. With a node, that node and what lies below it.
  std::string Dump(HTREEITEM from = nullptr) const;
  int ItemCount() const;

  // The window's notifications, at points of the tree's viewport.
  virtual void OnClick(const QPoint& point);
  void OnRButtonDown(const QPoint& point);
  void OnRButtonUp(const QPoint& point);
  // True when the tree took the double click (no default processing).
  bool OnDblClk(const QPoint& point);
  // Label editing: whether editing may begin; the end, with the text typed.
  bool OnBeginLabelEdit(HTREEITEM item) const;
  void OnEndLabelEdit(HTREEITEM item, const std::string& text);
  // A command of the popup menu on the clicked node's element, by the
  // tree's command ids; nothing without a clicked element.
  void OnCommand(unsigned id);

  // Sets the display mode of the element through the engine and shows what
  // changed; marks the document modified when something did.
  void SetDisplayMode(CElement* element, int mode);
  // Removes a camera's node, then the camera from the engine document.
  void DeleteCamera(CElement* camera);

  // Gives the control's events their owner's way out.
  CViewDoc* m_pDoc = nullptr;
  CETreeCtrl* m_pOwner = nullptr;
  // The popup menu's items; empty for trees without one.
  std::vector<orv::MenuItem> m_popup;
  PopupCommands m_commands;
  int m_attached = 0;
  int m_built = 0;
  int m_noIcons = 0;
  CElmFlags m_flags;
  HTREEITEM m_clicked = nullptr;
  HTREEITEM m_partsFolder = nullptr;
  HTREEITEM m_materialsFolder = nullptr;
  HTREEITEM m_texturesFolder = nullptr;
  HTREEITEM m_lampsFolder = nullptr;
  HTREEITEM m_camerasFolder = nullptr;

 protected:
  // The paste modes of the engines: ask only, and paste as one undoable step.
  static constexpr int kPasteQuery = 5;
  static constexpr int kPasteUndoable = 6;
  // The display modes of the menus' show and hide.
  static constexpr int kModeShown = 1;
  static constexpr int kModeHidden = 3;

  // The engine document of the tree's document; null without one.
  void* Engine() const { return m_pDoc != nullptr ? m_pDoc->m_engine : nullptr; }
  // The element of the clicked node, the target of menu commands; null for
  // a folder or none.
  CElement* ClickedElement() const;
  // Loads the popup menu of a document tree: its seven items with these ids.
  void LoadPopup(const PopupCommands& commands);
  // After the window is made: the subclasses insert their folders and build.
  virtual void OnCreate() {}
  // The selection operation of the tree's kind.
  virtual void SelectElement(CElement* element);
  // The flags of an element for the menu and the double click.
  virtual void SetFlags(CElement* element);
  // The settings action of the double click, and of the menu unless the
  // tree says otherwise.
  virtual void OnSettings(CElement* element);
  virtual void OnMenuSettings(CElement* element) { OnSettings(element); }
  // The engine's operations behind the menu; the base has none. Paste in
  // mode 5 only asks; delete takes the engine's selection.
  virtual int EnginePaste(CElement* element, int mode);
  virtual void EngineCopy(CElement* element);
  virtual int EngineDeleteElm();
  virtual void EngineUnSelect();
  // The engine's display toggle: fills `changed`.
  virtual void EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode);
  virtual void EngineDeleteCamera(CCameraElm* camera);
  // A change made in the tree without an undo record (a rename, elements
  // shown or hidden): the engine document is modified; a model also drops
  // its redo tail.
  virtual void MarkModified() {}
  // After an element's rename: the status text of the selection, which may
  // show the old name, is made afresh.
  virtual void AfterRename() {}
  // After a change the engine made from the tree: the views redrawn, the
  // change lists applied and the control's Update fired.
  void AfterEngineChange();
  // Opens a parts editor on a placed part and gives the shell its id.
  void EditPlacedPart(CAttach* attach, CParts* part);
  // Nodes for every item of an array, in order, by one of the shared inserts.
  template <class Items>
  void InsertAll(const Items* items, HTREEITEM (CElmTreeCtrl::*insert)(CTreeElm*)) {
    if (items == nullptr) return;
    for (int i = 0; i < items->GetSize(); ++i) (this->*insert)(items->GetAt(i));
  }
  // The shared steps of an engine's change lists: the removed elements'
  // nodes go, `insert` takes each added element, the updated ones are
  // relabelled (with the state image where `showsState` says for the type);
  // then the tree is repainted. Nothing without a window or a change.
  template <class Removed, class Added, class Updated, class Insert, class WithState>
  void ApplyChangeLists(const Removed& removed, const Added& added, const Updated& updated, Insert insert,
                        WithState showsState) {
    if (!HasWindow() || (removed.empty() && added.empty() && updated.empty())) return;
    for (auto* element : removed) DeleteElementItem(element);
    for (auto* element : added) insert(element);
    for (auto* element : updated) RefreshElementItem(element, showsState(element->m_type));
    Repaint();
  }
  // Repaints the tree at once.
  void Repaint();
  // Many insertions and deletions between these reach the view as one reset.
  void BeginBatch();
  void EndBatch();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Delete on the chosen node does what the menu's delete does there.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Model;
  friend class Model;

  std::unique_ptr<Model> m_model;
  bool m_created = false;
  int m_childId = 0;
};
