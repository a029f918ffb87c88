#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class CBarTool;
class CFrameHost;
class CSubWindowWatch;

namespace kvv {
class COrvKvvCtrl;
}

// The viewer window ("frmKVV"): one viewer file shown in a viewer control.
// It registers the file's cameras with the element tree, maps the Kvv band's
// tools to the viewer, shows the viewer's status text and keeps every
// editing, camera and display tool disabled: a viewer file is never edited
// or saved. The main window calls the public members by name.
class CKvvFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool EblDoc READ EblDoc)
  Q_PROPERTY(QObject* AtvViw READ AtvViw)
  Q_PROPERTY(bool AtvFrm READ AtvFrm)
  Q_PROPERTY(bool MinFrm READ MinFrm)
  Q_PROPERTY(int TreeID READ TreeID)

 public:
  explicit CKvvFrame(CFrameHost& main);
  ~CKvvFrame() override;

  bool EblDoc() const { return m_eblDoc; }
  QObject* AtvViw() const;
  bool AtvFrm() const { return m_activeFrame; }
  bool MinFrm() const;
  int TreeID() const { return m_treeId; }
  kvv::COrvKvvCtrl& KvvView() const { return *m_view; }

  // Shows the viewer file `name`; EblDoc stays False when the viewer refused it.
  Q_INVOKABLE void NewDoc(const QString& name);
  Q_INVOKABLE void Execute(QObject* tool);
  Q_INVOKABLE void SaveModel(bool SaveAs);
  Q_INVOKABLE QString GetFB();
  Q_INVOKABLE void UpdateInfo();
  Q_INVOKABLE void UpdateStdMenu();
  Q_INVOKABLE void UpdateIcon();
  Q_INVOKABLE void SetView(QObject* view, bool flag);
  void UpdateBands();
  void Activation();
  void Deactivation();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Layout();
  void UpdateKvvPages();
  QObject* Tree() const;
  CBarTool* KvvTool(const char* name) const;
  void Unload();

  CFrameHost& m_main;
  kvv::COrvKvvCtrl* m_view = nullptr;
  CSubWindowWatch* m_watch = nullptr;
  int m_treeId = 0;
  bool m_eblDoc = false;
  bool m_activeFrame = false;
  bool m_unloaded = false;
};
