#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerHost.h"

namespace kvv {

class CPlayerWnd;

// The viewer control the program's viewer window hosts: the shell names the
// file with NewDoc, drives the view through the members below and hears of
// the file's cameras, the end of the load, camera switches and picks
// through its three events.
class COrvKvvCtrl : public QWidget, public CPlayerHost {
  Q_OBJECT
  Q_PROPERTY(QString Info READ Info)
  Q_PROPERTY(bool DspMenu READ DspMenu WRITE SetDspMenu)

 public:
  explicit COrvKvvCtrl(QWidget* parent = nullptr);
  ~COrvKvvCtrl() override;

  QString Info() const;
  bool DspMenu() const { return m_menu; }
  void SetDspMenu(bool on);

  Q_INVOKABLE void SetViewID(int viewID);
  Q_INVOKABLE int GetViewX() const;
  Q_INVOKABLE int GetViewY() const;
  Q_INVOKABLE int GetViewZ() const;
  Q_INVOKABLE int GetViewAngle() const;
  Q_INVOKABLE void ChangeView(int viewID, int FOVY, bool height);
  Q_INVOKABLE bool SetCommand(const QString& command);
  Q_INVOKABLE QString GetMode() const;
  Q_INVOKABLE bool GetWalk() const;
  Q_INVOKABLE bool GetHeight() const;
  Q_INVOKABLE QString NewDoc(const QString& name);
  Q_INVOKABLE void OpenPageProp();
  Q_INVOKABLE bool OpenIE(bool bCheck);
  Q_INVOKABLE int GetPickID(bool bDrag);
  Q_INVOKABLE void Break();
  // The names of the viewpoints that CreateTree counted, in the same order;
  // empty before the file's icons are read.
  Q_INVOKABLE QStringList GetViewNames() const;

  // The player dialog, null before NewDoc and after its document went.
  CPlayerDlg* Player() const;

  // CPlayerHost.
  ViewerSettings& Settings() override { return m_settings; }
  bool Menu() const override { return m_menu; }
  bool Popup() const override { return m_popup; }
  bool Navigation() const override { return m_navigation; }
  bool& Pick() override { return m_pick; }
  bool& AntiAlias() override { return m_antiAlias; }
  int& ReflectionMode() override { return m_reflection; }
  bool& HighQuality() override { return m_highQuality; }
  void OnIconsRead(int count) override;
  void OnLoaded(int stop) override;
  void OnCameraSwitched() override;
  void OnShapePicked() override;
  void ShowMessage(const std::string& text) override;

 signals:
  void UpdateMenu();
  void CreateTree(int count);
  void UpdateInfo();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The view when the player dialog and its view exist.
  CPlayerWnd* AliveView() const;

  QString m_name;
  QPointer<CPlayerDlg> m_player;
  ViewerSettings m_settings;
  bool m_menu = false;
  bool m_popup = true;
  bool m_navigation = true;
  bool m_pick = true;
  int m_reflection = 1;
  bool m_antiAlias = true;
  bool m_highQuality = false;
};

}  // namespace kvv
