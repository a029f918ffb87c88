/*
 * Shows one element tree at a time in a window: that of the active document, that of a viewer
 * window, or an empty placeholder. OnActiveDocument and ActivateKvv choose the tree and pass it to
 * Show, while ShowTree falls back to the placeholder and sets m_shown to null. m_shown points to
 * the chosen tree without owning it: document trees belong to their documents, viewer trees to
 * m_kvvTrees. The Select methods carry a choice in a tree into the engine's state and announce it
 * by signals.
 */
#include "views/tree/ETreeCtrl.h"

#include <QResizeEvent>
#include <algorithm>
#include <string_view>

#include "core/scene/element/Element.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/camera/CameraElm.h"
#include "edit/app/EditApp.h"
#include "edit/state/EditState.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "platform/ui/MessageBox.h"
#include "views/doc/CamGUI.h"
#include "views/doc/DocList.h"
#include "views/tree/EditTreeCtrl.h"
#include "views/tree/KvvTreeCtrl.h"
#include "views/tree/LightTreeCtrl.h"
#include "views/tree/ModelTreeCtrl.h"

namespace {

using orv::DispKind;

QString TypeName(int type) {
  const std::string_view name = GetTypeName(type);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Relies on the camera tools having consecutive numbers from kToolOrbit to kToolZoomOut.
bool IsCameraTool(int tool) { return tool >= kToolOrbit && tool <= kToolZoomOut; }

// A selection from the tree ends the view's tool, unless it only moves the camera.
void EndTool(CViewDoc& doc) {
  if (!doc.m_gui || IsCameraTool(doc.m_gui->m_tool)) return;
  doc.m_gui->m_input = kInputEnd;
  doc.m_gui->SetTool(0);
}

}  // namespace

const orv::DispatchTable& CETreeCtrl::Dispatch() {
  // Methods and events are numbered apart: 1 is both ActivateKvv and UpdateActive, so an id means
  // something only with its kind.
  static const orv::DispatchTable table = {
      {1, "ActivateKvv", DispKind::method}, {2, "CreateKvv", DispKind::method},
      {3, "DeleteKvv", DispKind::method},   {orv::DISPID_ABOUTBOX, "AboutBox", DispKind::method},
      {1, "UpdateActive", DispKind::event}, {2, "EditParts", DispKind::event},
      {3, "UpdateSelect", DispKind::event}, {4, "UpdateCamera", DispKind::event},
      {5, "Update", DispKind::event},       {6, "SelectKvvCamera", DispKind::event},
  };
  return table;
}

CETreeCtrl::CETreeCtrl(QWidget* parent)
    : QWidget(parent), m_dropTarget(this), m_placeholder(std::make_unique<CElmTreeCtrl>()) {
  m_placeholder->m_noIcons = 1;
  m_width = width();
  m_height = height();
  // SetTreeFactory hands back the factory it replaces; they are kept in the order model, edit,
  // light for the destructor to restore.
  m_previousFactories = {
      CViewDoc::SetTreeFactory(CViewDoc::kModel, [](CViewDoc&) { return std::make_unique<CModelTreeCtrl>(); }),
      CViewDoc::SetTreeFactory(CViewDoc::kEdit, [](CViewDoc&) { return std::make_unique<CEditTreeCtrl>(); }),
      CViewDoc::SetTreeFactory(CViewDoc::kLight, [](CViewDoc&) { return std::make_unique<CLightTreeCtrl>(); }),
  };
  m_dropTarget.Register(this);
  Documents().elementTree = this;
  ShowTree();
}

CETreeCtrl::~CETreeCtrl() {
  m_dropTarget.Revoke();
  if (Documents().elementTree == this) Documents().elementTree = nullptr;
  // Counting up from kModel fits only while kModel, kEdit and kLight are consecutive and match the
  // order stored by the constructor.
  int kind = CViewDoc::kModel;
  for (CViewDoc::TreeFactory& previous : m_previousFactories) CViewDoc::SetTreeFactory(kind++, std::move(previous));
  // From here OnTreeDestroyed matches no tree, so the placeholder is not brought up in a window
  // that is going away.
  m_shown = nullptr;
  // The documents' trees stay with their documents and leave this window.
  for (QObject* child : children()) {
    auto* tree = dynamic_cast<CElmTreeCtrl*>(child);
    if (tree == nullptr || tree == m_placeholder.get()) continue;
    tree->m_pOwner = nullptr;
    if (std::none_of(m_kvvTrees.begin(), m_kvvTrees.end(), [tree](const auto& own) { return own.get() == tree; })) {
      tree->hide();
      tree->setParent(nullptr);
    }
  }
}

int CETreeCtrl::ActivateKvv(int id) {
  const int index = FindKvv(id);
  if (index < 0) {
    // ShowTree forgets m_shown without hiding it, so the old tree is hidden first.
    if (m_shown != nullptr && m_shown->HasWindow()) m_shown->hide();
    ShowTree();
    return -1;
  }
  Show(m_kvvTrees[static_cast<std::size_t>(index)].get());
  m_dropTarget.SetDocument(nullptr);
  // No view document is active while a viewer window is.
  TakeActiveDocument();
  return id;
}

bool CETreeCtrl::CreateKvv(int id, int count) {
  auto tree = std::make_unique<CKvvTreeCtrl>(id, count);
  tree->m_attached = 1;
  tree->m_pOwner = this;
  tree->CreateTree(this, ClientRect(), m_nextChildId++, true);
  // Shown only once activated: it must not cover the tree that is shown.
  tree->hide();
  // Both lists grow and shrink together; FindKvv's index into the ids also picks the tree.
  m_kvvIds.push_back(id);
  m_kvvTrees.push_back(std::move(tree));
  return true;
}

bool CETreeCtrl::SetKvvNames(int id, const QStringList& names) {
  const int index = FindKvv(id);
  if (index < 0) return false;
  std::vector<std::string> labels;
  for (const QString& name : names) labels.push_back(name.toStdString());
  m_kvvTrees[static_cast<std::size_t>(index)]->SetNames(labels);
  return true;
}

bool CETreeCtrl::DeleteKvv(int id) {
  const int index = FindKvv(id);
  if (index < 0) return false;
  const auto at = static_cast<std::size_t>(index);
  // m_shown has to let go of the tree before it is destroyed below.
  if (m_kvvTrees[at].get() == m_shown && m_shown->HasWindow()) {
    m_shown->hide();
    ShowTree();
  }
  // Held here until the return, so both lists are already without the entry when the tree is
  // destroyed.
  std::unique_ptr<CKvvTreeCtrl> tree = std::move(m_kvvTrees[at]);
  m_kvvIds.erase(m_kvvIds.begin() + index);
  m_kvvTrees.erase(m_kvvTrees.begin() + index);
  return true;
}

void CETreeCtrl::AboutBox() {
  orv::MessageBox("Tree Control, Version 1.2", "About Tree Control", orv::MB_OK | orv::MB_ICONINFORMATION);
}

long CETreeCtrl::OnActiveDocument() {
  CViewDoc* doc = Documents().active;
  auto* tree = doc != nullptr ? dynamic_cast<CElmTreeCtrl*>(doc->m_tree.get()) : nullptr;
  if (m_shown != nullptr && m_shown->HasWindow()) m_shown->hide();
  // No active document (a viewer window took it) or one without a tree: the placeholder shows.
  if (tree == nullptr) {
    ShowTree();
    return 0;
  }
  // A document's tree gets its window on first activation; after that it is kept and only shown
  // again.
  if (!tree->m_attached) {
    tree->m_attached = 1;
    tree->m_pDoc = doc;
    tree->m_pOwner = this;
    tree->CreateTree(this, ClientRect(), m_nextChildId++, true);
    tree->ApplyChanges();
  } else if (tree->HasWindow() && tree->parentWidget() != this) {
    // A tree that outlived an earlier control comes back to this one.
    tree->m_pOwner = this;
    // Qt hides a widget when its parent changes; Show below makes it visible again.
    tree->setParent(this);
  }
  Show(tree);
  m_dropTarget.SetDocument(tree->m_pDoc);
  return 0;
}

void CETreeCtrl::ApplyShownTreeChanges() {
  if (m_shown != nullptr) m_shown->ApplyChanges();
}

// Replaces the tree on view. Hidden trees miss resizing, so the geometry is set here; a tree
// without a window becomes m_shown but is not displayed.
void CETreeCtrl::Show(CElmTreeCtrl* tree) {
  if (m_shown != nullptr && m_shown->HasWindow()) m_shown->hide();
  if (tree->HasWindow()) {
    if (m_placeholder->HasWindow()) m_placeholder->hide();
    tree->setGeometry(ClientRect());
    tree->show();
    tree->raise();
  }
  m_shown = tree;
}

void CETreeCtrl::ShowTree() {
  m_shown = nullptr;
  m_dropTarget.SetDocument(nullptr);
  if (!m_placeholder->HasWindow()) m_placeholder->CreateTree(this, ClientRect(), 0, false);
  m_placeholder->setGeometry(ClientRect());
  m_placeholder->show();
  m_placeholder->raise();
}

void CETreeCtrl::OnTreeDestroyed(CElmTreeCtrl* tree) {
  // ShowTree just overwrites m_shown and does not touch the tree that is being destroyed.
  if (tree == m_shown) ShowTree();
}

CElement* CETreeCtrl::ElementAt(int x, int y) const {
  if (m_shown == nullptr || !m_shown->HasWindow()) return nullptr;
  // HitTest gets a position in the tree's viewport, while x and y are in this control's
  // coordinates.
  const QPoint at = m_shown->viewport()->mapFrom(this, QPoint(x, y));
  return CElmTreeCtrl::ElementOf(m_shown->HitTest(at));
}

int CETreeCtrl::FindKvv(int id) const {
  const auto found = std::find(m_kvvIds.begin(), m_kvvIds.end(), id);
  return found == m_kvvIds.end() ? -1 : static_cast<int>(found - m_kvvIds.begin());
}

void CETreeCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_width = event->size().width();
  m_height = event->size().height();
  CElmTreeCtrl* tree = m_shown != nullptr ? m_shown : m_placeholder.get();
  if (tree->HasWindow()) tree->setGeometry(ClientRect());
}

// Filters a choice before the engine is touched; true means the caller must stop. Null arguments
// and types in notSelectable end it without effect. With choosesCameras a camera becomes the
// document's camera and is announced, but does not enter the selection, so the current selection
// stays.
bool CETreeCtrl::SelectionEnds(CViewDoc* doc, CElement* element, std::initializer_list<int> notSelectable,
                               bool choosesCameras) {
  if (doc == nullptr || element == nullptr) return true;
  if (std::find(notSelectable.begin(), notSelectable.end(), element->m_type) != notSelectable.end()) return true;
  if (!choosesCameras || element->m_type != kTypeCam) return false;
  doc->m_camera = static_cast<CCameraElm*>(element);
  emit UpdateCamera(QString::fromStdString(doc->GetKindName()));
  return true;
}

void CETreeCtrl::SelectModelElm(CViewDoc* doc, CElement* element) {
  if (SelectionEnds(doc, element, {kTypePrt, kTypePlyHol, kTypeMtl, kTypeTxt, kTypeLmp}, true)) return;
  void* engine = doc->m_engine;
  // The old selection goes first, because the element is appended to m_selection.
  COrvModelApp::UnSelect(engine);
  CModelState* state = COrvModelApp::GetState(engine);
  if (state == nullptr) return;
  state->m_selType = element->m_type;
  state->m_selSubKind = element->m_subKind;
  state->m_selection.push_back(element);
  EndTool(*doc);
  COrvModelApp::UpdateActive(engine, 1);
  // Tested after UpdateActive, so the signal reports the selection as it then stands, not the
  // element passed in.
  if (state->m_selType != 0 && !state->m_selection.empty() && state->m_selection.front() != nullptr) {
    const CElement* first = state->m_selection.front();
    emit UpdateSelect(TypeName(first->m_type), TypeName(first->m_subKind));
    doc->RedrawAll();
  }
}

void CETreeCtrl::SelectEditElm(CViewDoc* doc, CElement* element) {
  // Cameras are in the refused list here, so choosing one changes neither the selection nor the
  // document's camera.
  if (SelectionEnds(doc, element, {kTypePrt, kTypeMtl, kTypeTxt, kTypeLmp, kTypeCam}, false)) return;
  void* engine = doc->m_engine;
  COrvEditApp::UnSelect(engine);
  // Without a state the selection is skipped, but the signal and the redraw still follow, unlike
  // in SelectModelElm.
  if (CEditState* state = COrvEditApp::GetState(engine))
    state->SetSelection(element->m_type, element->m_subKind, element);
  EndTool(*doc);
  COrvEditApp::UpdateActive(engine);
  emit UpdateSelect(TypeName(element->m_type), TypeName(element->m_subKind));
  doc->RedrawAll();
}

void CETreeCtrl::SelectLightElm(CViewDoc* doc, CElement* element) {
  if (SelectionEnds(doc, element, {kTypeMtl, kTypeTxt, kTypeLmp}, true)) return;
  COrvLightApp::UnSelect(doc->m_engine);
  if (CLightState* state = COrvLightApp::GetState(doc->m_engine)) {
    state->selectType = element->m_type;
    state->selectPart = element->m_subKind;
    state->selection.push_back(element);
  }
  COrvLightApp::UpdateActive(doc->m_engine);
  // Listeners get the name of kTypeUnk twice, whatever element was selected.
  emit UpdateSelect(TypeName(kTypeUnk), TypeName(kTypeUnk));
  doc->RedrawAll();
}
