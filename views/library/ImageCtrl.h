#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "platform/os/Automation.h"

// The library browser control ("ORVVIEW.ImageCtrl.1") of the main window's
// library pane. It also carries the file dialogs and the document-wide
// commands of the whole program: the shell has no file dialogs of its own.
// The module's Image control is the one constructed last.
class CImageCtrl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString fileName READ fileName WRITE SetFileName)

 public:
  static constexpr char kProgId[] = "ORVVIEW.ImageCtrl.1";

  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CImageCtrl(QWidget* parent = nullptr);
  ~CImageCtrl() override;

  // The file the shell is asked to open a parts-editor window on.
  QString fileName() const { return QString::fromStdString(m_fileName); }
  void SetFileName(const QString& name) { m_fileName = name.toStdString(); }

  // The save dialog of a document kind ("Mdl", "Edt", "Lgt"): the path
  // chosen, or "" on cancel or for any other kind.
  Q_INVOKABLE QString SaveDoc(const QString& type);
  // The open dialog of documents ("Open") or of imports ("Parts", "Glimra"),
  // starting where the last one of its group ended: the path chosen, or ""
  // on cancel or for any other type.
  Q_INVOKABLE QString OpenDoc(const QString& type);
  // Saves every document of the module, in order, the modified ones only;
  // true when any save succeeded.
  Q_INVOKABLE bool SaveAll();
  // Resets the settings record to its factory values and gives it to the engines.
  Q_INVOKABLE void InitEnv();
  // Opens the environment settings sheet on the module's settings record; OK
  // gives the new record to the engines.
  Q_INVOKABLE void OpenPrp();
  // Whether the file (or folder) exists; when not and fMessage is set, tells the user.
  Q_INVOKABLE bool CheckFile(const QString& name, bool fMessage);

 signals:
  void ConvertJPG(const QString& jpg, const QString& bmp);
  void OpenEditView(const QString& type);
  void UpdateInfo(const QString& Info);
  void UpdateDirUp(bool bDirUp);
  void OpenLightView(const QString& name);

 private:
  std::string m_fileName;
};
