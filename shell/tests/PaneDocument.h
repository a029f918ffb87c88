#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A document window, its active view or a viewer as the scene pane calls
// them, recording each call in a shared log.
class PaneDocument : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* AtvViw MEMBER m_view)
 public:
  explicit PaneDocument(QStringList& log) : m_log(log) {}
  Q_INVOKABLE void UpdateSelect(const QString& typ, const QString& prt) {
    m_log << "UpdateSelect(" + typ + ", " + prt + ")";
  }
  Q_INVOKABLE void UpdateInfo() { m_log << "UpdateInfo()"; }
  Q_INVOKABLE void UpdateIcon() { m_log << "UpdateIcon()"; }
  Q_INVOKABLE void UpdateStdMenu() { m_log << "UpdateStdMenu()"; }
  Q_INVOKABLE void Command(const QString& name) { m_log << "Command(" + name + ")"; }
  Q_INVOKABLE int SetViewID(int id) {
    m_log << "SetViewID(" + QString::number(id) + ")";
    return 1;
  }
  QObject* m_view = nullptr;

 private:
  QStringList& m_log;
};
