/*
 * A small Qt object with a writable and a read-only property, invokable methods and signals, for
 * tests that reach members through Qt's meta-object system.
 */
#pragma once

#include <QObject>
#include <QString>

namespace automation_test {

// A control with each kind of member.
class SampleControl : public QObject {
  Q_OBJECT
  Q_PROPERTY(int ViewID READ ViewID WRITE SetViewID)
  Q_PROPERTY(QString Info READ Info)

 public:
  int ViewID() const { return m_viewId; }
  void SetViewID(int id) { m_viewId = id; }
  QString Info() const { return "【壁の作成】 "; }

  Q_INVOKABLE QString Command(const QString& name) {
    // The signal goes out before the return, so directly connected receivers run before the caller
    // has its answer.
    emit UpdateActive(name, "Wal", true);
    return name + "!";
  }
  Q_INVOKABLE void Activate() { ++activations; }
  Q_INVOKABLE double Half(int value) { return value / 2.0; }

  int activations = 0;

 signals:
  void UpdateActive(const QString& type, const QString& part, bool menu);
  void Update();

 private:
  int m_viewId = 0;
};

}  // namespace automation_test
