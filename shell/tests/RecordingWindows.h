#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/os/Automation.h"
#include "shell/dispatch/DocumentArea.h"

// A document window of the members the main window calls by name; it
// records each call as "Member(arg, ...)" in a shared log.
class RecordingDocument : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool EblDoc MEMBER m_eblDoc)

 public:
  RecordingDocument(QStringList& log, bool attaches) : m_log(log), m_attaches(attaches) {}

  Q_INVOKABLE void NewDoc(const QString& type, const QString& name) {
    m_log << "NewDoc(" + type + ", " + name + ")";
    m_eblDoc = m_attaches;
  }
  Q_INVOKABLE void NewDoc(const QString& path) {
    m_log << "NewDoc(" + path + ")";
    m_eblDoc = m_attaches;
  }
  Q_INVOKABLE void OpenDoc(int id) {
    m_log << "OpenDoc(" + QString::number(id) + ")";
    m_eblDoc = m_attaches;
  }
  Q_INVOKABLE void Execute(QObject* tool) { m_log << "Execute(" + tool->objectName() + ")"; }
  Q_INVOKABLE void SaveModel(bool saveAs) { m_log << QString("SaveModel(%1)").arg(saveAs ? "True" : "False"); }
  Q_INVOKABLE void TextChange(QObject* tool) { m_log << "TextChange(" + tool->objectName() + ")"; }
  Q_INVOKABLE void GotFocus(QObject* tool) { m_log << "GotFocus(" + tool->objectName() + ")"; }
  Q_INVOKABLE void NextValue() { m_log << "NextValue()"; }
  Q_INVOKABLE void PrevValue() { m_log << "PrevValue()"; }
  Q_INVOKABLE void EnterValue() { m_log << "EnterValue()"; }
  // The picture of the active view that printing asks for.
  Q_INVOKABLE QString GetFB() {
    m_log << "GetFB()";
    return m_picture;
  }

  void SetPicture(const QString& path) { m_picture = path; }

 private:
  QStringList& m_log;
  bool m_attaches;
  bool m_eblDoc = false;
  QString m_picture;
};

// A document window with none of the members.
class MemberlessDocument : public QWidget {
  Q_OBJECT
};

// A document window whose document may not close.
class RefusingDocument : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE bool QueryUnload() { return false; }
};

// The first view of a four-view window, as a failed new document asks it.
class RecordingView : public QObject {
  Q_OBJECT

 public:
  explicit RecordingView(QStringList& log) : m_log(log) {}
  Q_INVOKABLE bool CloseDoc(const QString& name) {
    m_log << "CloseDoc(" + name + ")";
    return true;
  }
  Q_INVOKABLE int DeleteDocument(const QString& name) {
    m_log << "DeleteDocument(" + name + ")";
    return 1;
  }

 private:
  QStringList& m_log;
};

// The library browser control's members that the main window calls.
class RecordingLibrary : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString fileName MEMBER m_fileName)

 public:
  explicit RecordingLibrary(QStringList& log) : m_log(log) {}

  static const orv::DispatchTable& Dispatch();

  Q_INVOKABLE QString OpenDoc(const QString& type) {
    m_log << "Library.OpenDoc(" + type + ")";
    return m_chosen;
  }
  Q_INVOKABLE bool SaveAll() {
    m_log << "Library.SaveAll()";
    return true;
  }
  Q_INVOKABLE void InitEnv() { m_log << "Library.InitEnv()"; }

  QString m_chosen;
  QString m_fileName;

 private:
  QStringList& m_log;
};

// The document area as a list: the last window added is the active one
// until it is unloaded.
class RecordingArea : public CDocumentArea {
 public:
  explicit RecordingArea(QStringList& log) : m_log(log) {}

  QObject* Active() const override { return m_active; }
  QWidget& Add(std::unique_ptr<QWidget> window) override;
  void Unload(QWidget& window) override;
  void Front(QWidget& window) override { m_front = &window; }
  void Arrange(Arrangement arrangement) override;

  std::vector<std::unique_ptr<QWidget>> m_windows;
  QObject* m_active = nullptr;
  // The window last brought to the front.
  QWidget* m_front = nullptr;

 private:
  QStringList& m_log;
};
