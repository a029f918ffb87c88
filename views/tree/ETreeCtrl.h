#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/os/Automation.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/drop/TreeDropTarget.h"

class CElement;
class CElmTreeCtrl;
class CKvvTreeCtrl;
class CViewDoc;

// The element tree control ("ORVVIEW.ETreeCtrl.1"), the widget of the
// shell's scene-tree pane: it shows the tree of the active view document,
// a viewer window's camera tree or an empty placeholder, one at a time over
// its whole area, fires the events of every tree and takes library items
// dropped on tree nodes. The module has one; the view documents tell it when
// the active document changes.
class CETreeCtrl : public QWidget, public CActiveDocListener, public CTreeDropOwner {
  Q_OBJECT

 public:
  static constexpr char kProgId[] = "ORVVIEW.ETreeCtrl.1";
  // The window message of the active document's change.
  static constexpr unsigned kMsgActiveDocument = 1001;
  // The child id of the first tree window made.
  static constexpr int kFirstChildId = 10000;

  // The members and events with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CETreeCtrl(QWidget* parent = nullptr);
  ~CETreeCtrl() override;

  // Methods.
  Q_INVOKABLE int ActivateKvv(int id);
  Q_INVOKABLE bool CreateKvv(int id, int count);
  // Labels the cameras of the viewer window's tree with the viewpoints' names, in order.
  Q_INVOKABLE bool SetKvvNames(int id, const QStringList& names);
  Q_INVOKABLE bool DeleteKvv(int id);
  Q_INVOKABLE void AboutBox();

  // Message 1001: shows the tree of the module's active document, attaching
  // and building it the first time. 0.
  long OnActiveDocument();
  void ActiveDocumentChanged() override { OnActiveDocument(); }
  // Shows the placeholder.
  void ShowTree();
  CElmTreeCtrl* ShownTree() const { return m_shown; }
  // The element of the shown tree's node at the point of the control; null
  // over a folder, over nothing or without a shown tree.
  CElement* ElementAt(int x, int y) const override;
  void ApplyShownTreeChanges() override;
  CElmTreeCtrl& Placeholder() { return *m_placeholder; }
  // A tree of this control is going: the placeholder takes its place.
  void OnTreeDestroyed(CElmTreeCtrl* tree);

  // The selection operations of the trees, by document kind.
  void SelectModelElm(CViewDoc* doc, CElement* element);
  void SelectEditElm(CViewDoc* doc, CElement* element);
  void SelectLightElm(CViewDoc* doc, CElement* element);

  // Events fired by the trees.
  void FireEditParts(int id) { emit EditParts(id); }
  void FireUpdate() override { emit Update(); }
  void FireSelectKvvCamera(int id) { emit SelectKvvCamera(id); }

  CTreeDropTarget m_dropTarget;

 signals:
  void UpdateActive(const QString& typ, const QString& prt);
  void EditParts(int id);
  void UpdateSelect(const QString& typ, const QString& prt);
  void UpdateCamera(const QString& typ);
  void Update();
  void SelectKvvCamera(int id);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRect ClientRect() const { return {0, 0, m_width, m_height}; }
  // Hides the shown tree and shows `tree` over the control.
  void Show(CElmTreeCtrl* tree);
  // What every selection operation does first: nothing for null or an
  // element the kind does not select, and a camera, where the kind chooses
  // them, becomes the document's chosen camera. True when that ends it.
  bool SelectionEnds(CViewDoc* doc, CElement* element, std::initializer_list<int> notSelectable, bool choosesCameras);
  // The camera tree registered under the id (the first one); -1 when none.
  int FindKvv(int id) const;

  CElmTreeCtrl* m_shown = nullptr;
  std::unique_ptr<CElmTreeCtrl> m_placeholder;
  int m_width = 0;
  int m_height = 0;
  int m_nextChildId = kFirstChildId;
  std::vector<int> m_kvvIds;
  std::vector<std::unique_ptr<CKvvTreeCtrl>> m_kvvTrees;
  // The ways the model, parts-editor and light documents made their trees
  // before this control.
  std::array<CViewDoc::TreeFactory, 3> m_previousFactories;
};
