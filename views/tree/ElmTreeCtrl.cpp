/*
 * Shows scene elements as a Qt tree and turns mouse and key input into operations on them. Nodes
 * live in a private model, which also keeps the set of live handles, so an old handle can be
 * tested before use. Node and element point at each other, and both links must be kept in step
 * when nodes come and go. Input records the clicked node, selects its element through the owner
 * and then runs a command. The engine's part of a command lies in virtual functions that do
 * nothing here, and a derived tree overrides those it supports.
 */
#include "views/tree/ElmTreeCtrl.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <utility>

#include "core/scene/element/Element.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "platform/ui/FieldCheck.h"
#include "views/tree/ETreeCtrl.h"

namespace {

// Sizes of the normal and state images, in pixels.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kStateWidth = 11;
// The images come in pairs, a normal one followed by its selected form, and the model's icon table
// relies on that order.
constexpr int kImageCount = 4;

// Colours of the pictures.
const QColor kFolderFill(240, 200, 90);
const QColor kFolderEdge(150, 110, 30);
const QColor kElementFill(150, 190, 230);
const QColor kElementSelectedFill(40, 100, 200);
const QColor kElementEdge(40, 60, 110);
const QColor kStateEdge(60, 60, 60);
const QColor kHiddenGrey(150, 150, 150);

// The four normal images: closed folder, open folder, element, selected element.
void DrawImage(QPainter& painter, int image) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  switch (image) {
    case CElmTreeCtrl::kImageFolder:
      painter.setPen(kFolderEdge);
      painter.setBrush(kFolderFill);
      painter.drawRect(1, 2, 5, 2);
      painter.drawRect(1, 4, 13, 9);
      break;
    case CElmTreeCtrl::kImageFolderOpen: {
      painter.setPen(kFolderEdge);
      painter.setBrush(kFolderFill.darker(115));
      painter.drawRect(1, 2, 5, 2);
      painter.drawRect(1, 4, 12, 9);
      painter.setBrush(kFolderFill);
      const std::array<QPoint, 4> front = {QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)};
      painter.drawPolygon(front.data(), static_cast<int>(front.size()));
      break;
    }
    // Both element images share this box and differ only in fill. A rectangle of width 9 from x =
    // 3 has its right edge at 3 + 9 = 12, which is where the slanted lines of the upper and right
    // faces start.
    default: {
      painter.setPen(kElementEdge);
      painter.setBrush(image == CElmTreeCtrl::kImageElementSelected ? kElementSelectedFill : kElementFill);
      painter.drawRect(3, 3, 9, 9);
      painter.drawLine(3, 3, 6, 1);
      painter.drawLine(12, 3, 15, 1);
      painter.drawLine(6, 1, 15, 1);
      painter.drawLine(15, 1, 15, 10);
      painter.drawLine(12, 12, 15, 10);
      break;
    }
  }
}

// The state images: blank, solid box (shown), outlined box, dotted grey box (hidden).
void DrawState(QPainter& painter, int state) {
  // The outline spans x 1 to 9 and y 4 to 12, which keeps it inside the 11 by 15 pixels left of
  // the image.
  const QRect box(1, 4, 8, 8);
  switch (state) {
    case 1:
      painter.setPen(kStateEdge);
      painter.setBrush(kStateEdge);
      painter.drawRect(box);
      break;
    case 2:
      painter.setPen(kStateEdge);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
      break;
    case 3: {
      QPen dotted(kHiddenGrey);
      dotted.setStyle(Qt::DotLine);
      painter.setPen(dotted);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
      break;
    }
    // State 0 draws nothing but keeps its width, so labels with and without a box line up.
    default:
      break;
  }
}

// One slot serves all trees of the process. It is created on first use and stays empty until a
// dialog is set.
CElmTreeCtrl::MaterialDialog& MaterialDialogSlot() {
  static CElmTreeCtrl::MaterialDialog dialog;
  return dialog;
}

CElmTreeCtrl::TextureDialog& TextureDialogSlot() {
  static CElmTreeCtrl::TextureDialog dialog;
  return dialog;
}

CElmTreeCtrl::LampDialog& LampDialogSlot() {
  static CElmTreeCtrl::LampDialog dialog;
  return dialog;
}

// The decoration of a node: state image, then its image.
QPixmap Decoration(int image, int state) {
  QPixmap pixmap(kStateWidth + kImageWidth, kImageHeight);
  // A new pixmap holds undefined pixels, and the pictures do not cover all of it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  DrawState(painter, state);
  // Moves the origin past the state box, so the image is drawn from x = 11 in a pixmap 27 pixels
  // wide.
  painter.translate(kStateWidth, 0);
  DrawImage(painter, image);
  return pixmap;
}

}  // namespace

// The nodes as Qt's tree view reads them. Build-sized batches reset the
// model once; single changes are reported row by row, so that a change list
// costs what it touches.
class CElmTreeCtrl::Model : public QAbstractItemModel {
 public:
  // Draws every pairing of image and state once, so that data only has to look an icon up. Images
  // 0 and 1 fill the first kStateCount places and images 2 and 3 the next. The second image of a
  // pair becomes the icon's selected form, which Qt picks by itself for a selected row.
  explicit Model(CElmTreeCtrl& tree) : m_tree(tree) {
    m_root.label = "";
    for (int image = 0; image < kImageCount; image += 2) {
      for (int state = 0; state < kStateCount; ++state) {
        QIcon icon;
        icon.addPixmap(Decoration(image, state), QIcon::Normal);
        icon.addPixmap(Decoration(image + 1, state), QIcon::Selected);
        m_icons[static_cast<std::size_t>(image / 2 * kStateCount + state)] = icon;
      }
    }
  }

  TreeItem* Root() { return &m_root; }
  const TreeItem* Root() const { return &m_root; }
  // Looks the address up without reading through it, so a handle whose node is already destroyed
  // may be passed.
  bool IsLive(const TreeItem* item) const { return item != nullptr && m_live.contains(item); }
  int Count() const { return static_cast<int>(m_live.size()); }

  QModelIndex IndexOf(const TreeItem* item) const {
    // Qt names the parent of top-level rows by an invalid index, so the hidden root must map to
    // one.
    if (item == nullptr || item == &m_root) return {};
    return createIndex(item->row, 0, const_cast<TreeItem*>(item));
  }
  static TreeItem* ItemAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<TreeItem*>(index.internalPointer()) : nullptr;
  }

  // Appends the node as the last child and takes ownership of it. A null parent means the top
  // level. The returned pointer is the handle used everywhere else, and it stays valid until the
  // node or one of its ancestors is removed.
  TreeItem* Insert(TreeItem* parent, std::unique_ptr<TreeItem> item) {
    if (parent == nullptr) parent = &m_root;
    const int row = static_cast<int>(parent->children.size());
    item->parent = parent;
    item->row = row;
    TreeItem* added = item.get();
    if (!m_batch) beginInsertRows(IndexOf(parent), row, row);
    parent->children.push_back(std::move(item));
    m_live.insert(added);
    if (!m_batch) endInsertRows();
    return added;
  }

  void Remove(TreeItem* item) {
    TreeItem* parent = item->parent;
    const int row = item->row;
    if (!m_batch) beginRemoveRows(IndexOf(parent), row, row);
    // Must come before the erase, which destroys the node and everything beneath it.
    Forget(item);
    auto& siblings = parent->children;
    siblings.erase(siblings.begin() + row);
    // Each node stores its own row for IndexOf, so the later siblings move up by one. Removing row
    // 1 of four turns rows 2 and 3 into 1 and 2.
    for (std::size_t i = static_cast<std::size_t>(row); i < siblings.size(); ++i)
      siblings[i]->row = static_cast<int>(i);
    if (!m_batch) endRemoveRows();
  }

  void Changed(TreeItem* item) {
    // The reset at the end of the batch makes the view read every node again.
    if (m_batch) return;
    const QModelIndex index = IndexOf(item);
    emit dataChanged(index, index);
  }

  // A batch of many changes: one reset at its end.
  void BeginBatch() {
    // Batches may nest. Only the outermost pair resets the model, so every BeginBatch needs its
    // EndBatch, or the view never learns of the changes.
    if (m_batch++ == 0) beginResetModel();
  }
  void EndBatch() {
    if (--m_batch == 0) endResetModel();
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    const TreeItem* owner = parent.isValid() ? ItemAt(parent) : &m_root;
    if (column != 0 || row < 0 || row >= static_cast<int>(owner->children.size())) return {};
    return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    const TreeItem* item = ItemAt(child);
    return item != nullptr ? IndexOf(item->parent) : QModelIndex();
  }
  int rowCount(const QModelIndex& parent) const override {
    const TreeItem* owner = parent.isValid() ? ItemAt(parent) : &m_root;
    return static_cast<int>(owner->children.size());
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }

  QVariant data(const QModelIndex& index, int role) const override {
    const TreeItem* item = ItemAt(index);
    if (item == nullptr) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(item->label);
    if (role == Qt::DecorationRole && !m_tree.m_noIcons) {
      // Only the pair is chosen here, and the selected form is already inside the icon. A state
      // outside the table is clamped, so a negative one shows as blank.
      const int pair = item->image >= kImageElement ? 1 : 0;
      const int state = std::clamp(item->state, 0, kStateCount - 1);
      return m_icons[static_cast<std::size_t>(pair * kStateCount + state)];
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    TreeItem* item = ItemAt(index);
    if (item == nullptr) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // With edit triggers off, no node is editable. Otherwise the tree decides node by node, so
    // folders, which have no element, keep their labels.
    if (m_tree.editTriggers() != NoEditTriggers && m_tree.OnBeginLabelEdit(item)) flags |= Qt::ItemIsEditable;
    return flags;
  }

  // The end of a label edit: the tree decides what the label becomes.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    TreeItem* item = ItemAt(index);
    if (item == nullptr || role != Qt::EditRole) return false;
    m_tree.OnEndLabelEdit(item, value.toString().toStdString());
    // False even for an accepted name, since the tree has by then stored the label and reported
    // the change through SetItemText.
    return false;
  }

 private:
  // The node and its children leave the tree: their elements lose the links.
  void Forget(TreeItem* item) {
    // Children go first and the whole branch is dropped from the live set. The elements are read
    // here, so they must still exist when their nodes are removed.
    for (const auto& child : item->children) Forget(child.get());
    m_live.erase(item);
    if (m_tree.m_clicked == item) m_tree.m_clicked = nullptr;
    if (item->element == nullptr) return;
    // The handle is cleared only if it names this node, because an element may carry the handle of
    // another one.
    if (CTreeInfo* info = item->element->GetTreeInfo(); info != nullptr && info->GetItem() == item) {
      info->SetItem(nullptr);
    }
  }

  CElmTreeCtrl& m_tree;
  TreeItem m_root;
  std::unordered_set<const TreeItem*> m_live;
  std::array<QIcon, 2 * kStateCount> m_icons;
  int m_batch = 0;
};

// Hands back the dialog set before, so that a caller can restore it later.
CElmTreeCtrl::MaterialDialog CElmTreeCtrl::SetMaterialDialog(MaterialDialog dialog) {
  return std::exchange(MaterialDialogSlot(), std::move(dialog));
}

CElmTreeCtrl::TextureDialog CElmTreeCtrl::SetTextureDialog(TextureDialog dialog) {
  return std::exchange(TextureDialogSlot(), std::move(dialog));
}

CElmTreeCtrl::LampDialog CElmTreeCtrl::SetLampDialog(LampDialog dialog) {
  return std::exchange(LampDialogSlot(), std::move(dialog));
}

// The type number decides the cast, so it must match the element's real class. Null comes back for
// a null element, for a type without a dialog, when no dialog is set, and when the dialog itself
// returns null.
std::unique_ptr<CElement> CElmTreeCtrl::RunItemDialog(CElement* element) {
  if (element == nullptr) return nullptr;
  switch (element->m_type) {
    case kTypeMtl:
      if (const MaterialDialog& dialog = MaterialDialogSlot()) return dialog(*static_cast<CMaterial*>(element));
      break;
    case kTypeTxt:
      if (const TextureDialog& dialog = TextureDialogSlot()) return dialog(*static_cast<CTexture*>(element));
      break;
    case kTypeLmp:
      if (const LampDialog& dialog = LampDialogSlot()) return dialog(*static_cast<CLamp*>(element));
      break;
    default:
      break;
  }
  return nullptr;
}

CElmTreeCtrl::CElmTreeCtrl() : m_model(std::make_unique<Model>(*this)) {
  hide();
  setModel(m_model.get());
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  // With this policy Qt delivers right-button presses and releases as plain mouse events, which
  // the handlers below turn into the popup menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setIconSize(QSize(kStateWidth + kImageWidth, kImageHeight));
}

CElmTreeCtrl::~CElmTreeCtrl() {
  // The owner is told first, while this tree is still whole, so that it can put the placeholder in
  // its place.
  if (m_pOwner != nullptr) m_pOwner->OnTreeDestroyed(this);
  // The elements may be gone before their tree: the links are left alone.
  setModel(nullptr);
}

bool CElmTreeCtrl::CreateTree(QWidget* parent, const QRect& rect, int childId, bool treeStyles) {
  // A tree gets its window once. A second call changes nothing and returns false.
  if (m_created) return false;
  m_created = true;
  m_childId = childId;
  setParent(parent);
  setObjectName(QString::number(childId));
  setGeometry(rect);
  setFrameShape(QFrame::StyledPanel);
  setRootIsDecorated(treeStyles);
  setEditTriggers(treeStyles ? (SelectedClicked | EditKeyPressed) : NoEditTriggers);
  if (m_noIcons) setIconSize(QSize());
  show();
  // Comes last, when parent, geometry and styles are in place. The call cannot move to the
  // constructor, where a derived class's override would not be reached.
  OnCreate();
  return true;
}

// A null or dead handle clears the selection, which is how a click beside the nodes deselects.
void CElmTreeCtrl::SelectItem(HTREEITEM item) {
  if (!IsItem(item)) {
    selectionModel()->clear();
    return;
  }
  // Opens the ancestors up to but not including the root, so that the selected row can be seen.
  for (TreeItem* parent = item->parent; parent != nullptr && parent != m_model->Root(); parent = parent->parent) {
    expand(m_model->IndexOf(parent));
  }
  const QModelIndex index = m_model->IndexOf(item);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

// As in the four functions after this one, a tree without the matching folder shows no such
// elements and gets null back. These nodes carry no state box.
HTREEITEM CElmTreeCtrl::InsertMaterial(CTreeElm* material) {
  if (m_materialsFolder == nullptr) return nullptr;
  return InsertElement(material, kImageElement, kImageElementSelected, m_materialsFolder, false);
}

HTREEITEM CElmTreeCtrl::InsertTexture(CTreeElm* texture) {
  if (m_texturesFolder == nullptr) return nullptr;
  return InsertElement(texture, kImageElement, kImageElementSelected, m_texturesFolder, false);
}

HTREEITEM CElmTreeCtrl::InsertLamp(CTreeElm* lamp) {
  if (m_lampsFolder == nullptr) return nullptr;
  return InsertElement(lamp, kImageElement, kImageElementSelected, m_lampsFolder, false);
}

HTREEITEM CElmTreeCtrl::InsertCamera(CTreeElm* camera) {
  if (m_camerasFolder == nullptr) return nullptr;
  return InsertElement(camera, kImageElement, kImageElementSelected, m_camerasFolder, false);
}

HTREEITEM CElmTreeCtrl::InsertPart(CTreeElm* part) {
  if (m_partsFolder == nullptr) return nullptr;
  return InsertElement(part, kImageElement, kImageElementSelected, m_partsFolder, false);
}

void CElmTreeCtrl::InsertListedItem(CElement* element) {
  // Anything that is no tree element, or has a type not listed below, is passed over without a
  // node.
  auto* item = dynamic_cast<CTreeElm*>(element);
  if (item == nullptr) return;
  switch (item->m_type) {
    case kTypeMtl:
      InsertMaterial(item);
      break;
    case kTypeTxt:
      InsertTexture(item);
      break;
    case kTypeLmp:
      InsertLamp(item);
      break;
    case kTypeCam:
      InsertCamera(item);
      // Opens the folder so that a camera just added is visible.
      Expand(m_camerasFolder);
      break;
    default:
      break;
  }
}

HTREEITEM CElmTreeCtrl::InsertItem(const std::string& label, int image, int selectedImage, HTREEITEM parent,
                                   CElement* element, int state) {
  // Null asks for a top-level node, but a parent that is given must be live. A dead one yields
  // null instead of a misplaced node.
  if (parent != nullptr && !IsItem(parent)) return nullptr;
  auto item = std::make_unique<TreeItem>();
  item->label = label;
  item->image = image;
  item->selectedImage = selectedImage;
  item->element = element;
  item->state = state;
  return m_model->Insert(parent, std::move(item));
}

HTREEITEM CElmTreeCtrl::InsertElement(CTreeElm* element, int image, int selectedImage, HTREEITEM parent,
                                      bool withState) {
  if (element == nullptr) return nullptr;
  // An element shows in one node: a change list that repeats what the build
  // has already shown adds nothing.
  if (HTREEITEM shown = ItemOf(element)) return shown;
  CTreeInfo* info = element->GetTreeInfo();
  HTREEITEM item =
      InsertItem(info->GetName(), image, selectedImage, parent, element, withState ? info->GetDisplay() : 0);
  // Completes the link from element to node, which ItemOf needs to find the node again.
  if (item != nullptr) info->SetItem(item);
  return item;
}

void CElmTreeCtrl::DeleteItem(HTREEITEM item) {
  if (!IsItem(item)) return;
  // A node that goes leaves none selected, also when it held the selected one.
  for (HTREEITEM selected = GetSelectedItem(); selected != nullptr; selected = selected->parent) {
    if (selected == item) {
      selectionModel()->clear();
      break;
    }
  }
  m_model->Remove(item);
}

void CElmTreeCtrl::SetItemText(HTREEITEM item, const std::string& label) {
  if (!IsItem(item)) return;
  item->label = label;
  m_model->Changed(item);
}

void CElmTreeCtrl::SetItemState(HTREEITEM item, int state) {
  if (!IsItem(item)) return;
  item->state = state;
  m_model->Changed(item);
}

void CElmTreeCtrl::Expand(HTREEITEM item) {
  if (IsItem(item)) expand(m_model->IndexOf(item));
}

bool CElmTreeCtrl::IsItem(HTREEITEM item) const { return m_model->IsLive(item); }

HTREEITEM CElmTreeCtrl::ItemOf(const CElement* element) const {
  if (element == nullptr) return nullptr;
  const CTreeInfo* info = element->GetTreeInfo();
  if (info == nullptr) return nullptr;
  HTREEITEM item = info->GetItem();
  // A copied element carries its source's handle: only the node that shows
  // this very element counts.
  return IsItem(item) && item->element == element ? item : nullptr;
}

// An element without a node is found as null, and DeleteItem then does nothing.
void CElmTreeCtrl::DeleteElementItem(CElement* element) { DeleteItem(ItemOf(element)); }

// Sets label and state together and reports them as one change. Without withState the old state
// stays.
void CElmTreeCtrl::RefreshElementItem(CElement* element, bool withState) {
  HTREEITEM item = ItemOf(element);
  if (item == nullptr) return;
  const CTreeInfo* info = element->GetTreeInfo();
  item->label = info->GetName();
  if (withState) item->state = info->GetDisplay();
  m_model->Changed(item);
}

HTREEITEM CElmTreeCtrl::GetSelectedItem() const {
  const QModelIndex current = selectionModel()->currentIndex();
  // Qt can keep a current index that is not selected, for instance after a click with modifiers,
  // so both are required.
  if (!current.isValid() || !selectionModel()->isSelected(current)) return nullptr;
  return Model::ItemAt(current);
}

HTREEITEM CElmTreeCtrl::HitTest(const QPoint& point) const { return Model::ItemAt(indexAt(point)); }

// Tests for null only. A handle kept for later must pass IsItem first, as ClickedElement does.
CElement* CElmTreeCtrl::ElementOf(HTREEITEM item) { return item != nullptr ? item->element : nullptr; }

namespace {

// Writes one line per node, indented by two blanks per level. A selected node A with state 2 at
// depth 1 gives two blanks and then A [2] *, and a state of 0 is left out.
void DumpItem(const TreeItem& item, int depth, const TreeItem* selected, std::string& out) {
  out.append(static_cast<std::size_t>(2 * depth), ' ');
  out += item.label;
  if (item.state != 0) out += " [" + std::to_string(item.state) + "]";
  if (&item == selected) out += " *";
  out += '\n';
  for (const auto& child : item.children) DumpItem(*child, depth + 1, selected, out);
}

}  // namespace

std::string CElmTreeCtrl::Dump(HTREEITEM from) const {
  std::string out;
  if (from != nullptr) {
    // A dead handle gives an empty text, while null dumps all top-level nodes without the hidden
    // root.
    if (IsItem(from)) DumpItem(*from, 0, GetSelectedItem(), out);
    return out;
  }
  for (const auto& child : m_model->Root()->children) DumpItem(*child, 0, GetSelectedItem(), out);
  return out;
}

int CElmTreeCtrl::ItemCount() const { return m_model->Count(); }

// A click beside the nodes clears the selection but leaves m_clicked as it was. A click on a
// folder marks the folder's node without selecting anything in the document.
void CElmTreeCtrl::OnClick(const QPoint& point) {
  HTREEITEM item = HitTest(point);
  SelectItem(item);
  if (item == nullptr) return;
  m_clicked = item;
  if (CElement* element = ElementOf(item)) SelectElement(element);
}

// Selecting on the press means that the engine's selection already matches the node when the
// release opens the menu.
void CElmTreeCtrl::OnRButtonDown(const QPoint& point) { OnClick(point); }

void CElmTreeCtrl::OnRButtonUp(const QPoint& point) {
  HTREEITEM item = HitTest(point);
  if (item == nullptr) return;
  m_clicked = item;
  CElement* element = ElementOf(item);
  if (element == nullptr || m_popup.empty()) return;
  SetFlags(element);
  // The engine is asked in query mode, and only for an element that can be a paste target at all.
  const bool paste = m_flags.pasteTarget && EnginePaste(element, kPasteQuery) != 0;
  // The items are enabled and greyed on a copy, so one menu's settings do not carry over to the
  // next.
  std::vector<orv::MenuItem> items = m_popup;
  const PopupCommands& ids = m_commands;
  for (orv::MenuItem& menuItem : items) {
    const unsigned id = menuItem.id;
    // Separators have id 0 and are left as they are.
    if (id == 0) continue;
    if (id == ids.unselect) menuItem.enabled = m_flags.unselectable != 0;
    if (id == ids.copy) menuItem.enabled = m_flags.copyable != 0;
    if (id == ids.paste) menuItem.enabled = paste;
    if (id == ids.del) menuItem.enabled = m_flags.deletable != 0;
    if (id == ids.show || id == ids.hide) menuItem.enabled = m_flags.hideable != 0;
    if (id == ids.settings) menuItem.enabled = m_flags.hasSettings != 0;
  }
  const QPoint screen = viewport()->mapToGlobal(point);
  const unsigned chosen = orv::TrackPopupMenu(items, screen.x(), screen.y());
  // A result of 0 means that nothing was chosen. It has to be excluded here, or it would match the
  // first separator.
  const auto found = std::find_if(items.begin(), items.end(), [chosen](const orv::MenuItem& menuItem) {
    return menuItem.id == chosen && chosen != 0;
  });
  // A greyed item cannot be chosen.
  if (found == items.end() || !found->enabled) return;
  OnCommand(chosen);
}

bool CElmTreeCtrl::OnDblClk(const QPoint& point) {
  HTREEITEM item = HitTest(point);
  if (item == nullptr) return false;
  m_clicked = item;
  CElement* element = ElementOf(item);
  if (element == nullptr) return false;
  SetFlags(element);
  if (m_flags.hasSettings) OnSettings(element);
  // True for any node with an element, even one without settings, so that Qt's own double-click
  // action is skipped. A folder returns false and still opens or closes.
  return true;
}

bool CElmTreeCtrl::OnBeginLabelEdit(HTREEITEM item) const {
  if (m_pDoc == nullptr) return false;
  // Without an element there is no name to change. Two element categories also refuse renaming.
  const CElement* element = ElementOf(item);
  if (element == nullptr) return false;
  return element->m_category != kCategoryPlt && element->m_category != kCategorySlp;
}

void CElmTreeCtrl::OnEndLabelEdit(HTREEITEM item, const std::string& text) {
  // A label of blanks would show as none: like an empty one, it leaves the name.
  if (!IsItem(item) || !OnBeginLabelEdit(item) || orv::IsBlankText(text)) return;
  CTreeInfo* info = ElementOf(item)->GetTreeInfo();
  // A rename box left with the name as it was changes nothing: the redo
  // steps stay.
  if (info == nullptr || text == info->GetName()) return;
  info->SetName(text);
  // The label is read back from the element, so the tree shows the name that the element actually
  // holds.
  SetItemText(item, info->GetName());
  // A new name is a change of the document that saving must keep.
  MarkModified();
  AfterRename();
}

void CElmTreeCtrl::OnCommand(unsigned id) {
  // The clicked node is looked up again, since it may have gone while the menu was open.
  CElement* element = ClickedElement();
  if (element == nullptr || m_pDoc == nullptr || id == 0) return;
  const PopupCommands& ids = m_commands;
  if (id == ids.paste) {
    if (!EnginePaste(element, kPasteUndoable)) return;
    // A camera takes the pasted view: the document's views show it.
    if (element->m_type == kTypeCam) {
      // The view travels through a temporary CCamera to the document. Only this camera's label is
      // refreshed, and the general path for engine changes is not taken.
      CCamera pasted;
      static_cast<CCameraElm*>(element)->CopyTo(pasted);
      m_pDoc->SetCamera(pasted);
      RefreshElementItem(element, false);
    } else {
      AfterEngineChange();
    }
  } else if (id == ids.copy) {
    EngineCopy(element);
  } else if (id == ids.del) {
    if (element->m_type == kTypeCam) {
      DeleteCamera(element);
    } else if (EngineDeleteElm()) {
      AfterEngineChange();
    }
  } else if (id == ids.unselect) {
    EngineUnSelect();
    m_pDoc->RedrawAll();
  } else if (id == ids.show) {
    SetDisplayMode(element, kModeShown);
  } else if (id == ids.hide) {
    SetDisplayMode(element, kModeHidden);
  } else if (id == ids.settings) {
    OnMenuSettings(element);
  }
}

// Shared end of a paste or a deletion: the views are redrawn, the tree takes over the engine's
// change lists, and the owner's Update event comes last, when the tree is already up to date.
void CElmTreeCtrl::AfterEngineChange() {
  if (m_pDoc != nullptr) m_pDoc->RedrawAll();
  ApplyChanges();
  if (m_pOwner != nullptr) m_pOwner->FireUpdate();
}

void CElmTreeCtrl::EditPlacedPart(CAttach* attach, CParts* part) {
  const int id = COrvEditApp::Open(Engine(), attach, part);
  if (m_pOwner != nullptr) m_pOwner->FireEditParts(id);
}

// Null when the remembered node has left the tree or is a folder.
CElement* CElmTreeCtrl::ClickedElement() const { return ElementOf(IsItem(m_clicked) ? m_clicked : nullptr); }

void CElmTreeCtrl::LoadPopup(const PopupCommands& commands) {
  // The ids are kept beside the menu items so that OnRButtonUp and OnCommand can compare against
  // them whatever numbers a derived tree uses.
  m_commands = commands;
  m_popup = {
      {commands.paste, "貼り付け(&V)"},
      {commands.copy, "ｺﾋﾟｰ(&C)"},
      {commands.del, "削除(&D)"},
      {0, {}},
      {commands.unselect, "選択解除(&U)"},
      {0, {}},
      {commands.show, "表示(&S)"},
      {commands.hide, "非表示(&H)"},
      {0, {}},
      {commands.settings, "設定(&R)"},
  };
}

void CElmTreeCtrl::SetDisplayMode(CElement* element, int mode) {
  std::vector<CTreeElm*> changed;
  EngineSetDisplay(element, changed, mode);
  // No reported change leaves the document unmodified and nothing redrawn.
  if (changed.empty()) return;
  MarkModified();
  for (CTreeElm* shown : changed) {
    // The engine may report more elements than the clicked one. Each takes its own new state, and
    // those without a node here are skipped.
    if (HTREEITEM item = ItemOf(shown)) SetItemState(item, shown->GetTreeInfo()->GetDisplay());
  }
  Repaint();
  if (m_pDoc != nullptr) m_pDoc->RedrawAll();
}

void CElmTreeCtrl::DeleteCamera(CElement* camera) {
  if (camera == nullptr || camera->m_type != kTypeCam) return;
  // The node goes first, because removing it reads the camera, which must therefore still exist.
  DeleteElementItem(camera);
  // DeleteElementItem does nothing when the handle is not this camera's own node, so a handle
  // carried over from a copy is cleared here.
  if (CTreeInfo* info = camera->GetTreeInfo()) info->SetItem(nullptr);
  EngineDeleteCamera(static_cast<CCameraElm*>(camera));
}

// The document's kind picks the owner's operation. Without an owner or a document, or for another
// kind, the click stays a matter of the tree alone.
void CElmTreeCtrl::SelectElement(CElement* element) {
  if (m_pOwner == nullptr || m_pDoc == nullptr) return;
  switch (m_pDoc->GetKind()) {
    case CViewDoc::kModel:
      m_pOwner->SelectModelElm(m_pDoc, element);
      break;
    case CViewDoc::kEdit:
      m_pOwner->SelectEditElm(m_pDoc, element);
      break;
    case CViewDoc::kLight:
      m_pOwner->SelectLightElm(m_pDoc, element);
      break;
    default:
      break;
  }
}

void CElmTreeCtrl::SetFlags(CElement* element) { m_flags.Set(element); }

// The result 0 greys the paste item and ends a paste command early in a tree that does not
// override this.
int CElmTreeCtrl::EnginePaste(CElement* /*element*/, int /*mode*/) { return 0; }

void CElmTreeCtrl::EngineCopy(CElement* /*element*/) {}

int CElmTreeCtrl::EngineDeleteElm() { return 0; }

void CElmTreeCtrl::EngineUnSelect() {}

void CElmTreeCtrl::OnSettings(CElement* /*element*/) {}

// Leaving the list empty makes SetDisplayMode stop without marking the document.
void CElmTreeCtrl::EngineSetDisplay(CElement* /*element*/, std::vector<CTreeElm*>& /*changed*/, int /*mode*/) {}

void CElmTreeCtrl::EngineDeleteCamera(CCameraElm* /*camera*/) {}

// Drawn before the call returns: the view's command may go on with a long
// call that pumps no drawing.
void CElmTreeCtrl::Repaint() { viewport()->repaint(); }

void CElmTreeCtrl::BeginBatch() { m_model->BeginBatch(); }

void CElmTreeCtrl::EndBatch() { m_model->EndBatch(); }

void CElmTreeCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // The right button is not passed on to QTreeView, so selection and menu come from this class
    // alone.
    OnRButtonDown(point);
    return;
  }
  // Qt goes first with its branch arrows and label editing, and OnClick then settles the selection
  // and passes it to the document.
  QTreeView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) OnClick(point);
}

void CElmTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OnRButtonUp(event->position().toPoint());
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void CElmTreeCtrl::keyPressEvent(QKeyEvent* event) {
  // Only a plain Delete in a tree with a menu is taken over. With a modifier held, or without a
  // menu, Qt handles the key.
  if (event->key() != Qt::Key_Delete || event->modifiers() != Qt::NoModifier || m_popup.empty()) {
    QTreeView::keyPressEvent(event);
    return;
  }
  HTREEITEM item = GetSelectedItem();
  CElement* element = ElementOf(item);
  if (element == nullptr) return;
  SetFlags(element);
  // The same flag greys the menu's delete item, so the key cannot delete what the menu would
  // refuse.
  if (!m_flags.deletable) return;
  // The engine deletes its selection: the node chosen by the keys is
  // chosen there too, as a click chooses it before the menu.
  m_clicked = item;
  SelectElement(element);
  OnCommand(m_commands.del);
}

void CElmTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // When there is no element under the pointer, the event goes on to Qt, which can open or close a
  // folder.
  if (event->button() == Qt::LeftButton && OnDblClk(event->position().toPoint())) return;
  QTreeView::mouseDoubleClickEvent(event);
}
