/*
 * Reaches a QObject's members by name: methods run through the automation layer with a one-entry
 * table built per call, while properties are checked and read through Qt's meta-object.
 */
#include "shell/dispatch/LateBound.h"

#include <QMetaMethod>
#include <QObject>

#include "platform/os/Automation.h"

namespace {

// A dispatch table of the one member, so that the automation layer converts
// the arguments as it does for every control.
orv::DispatchTable OneMember(const char* name, orv::DispKind kind) { return {{0, name, kind}}; }

}  // namespace

bool HasMember(const QObject& object, const char* name) {
  const QMetaObject& meta = *object.metaObject();
  if (meta.indexOfProperty(name) >= 0) return true;
  for (int i = 0; i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    // Signals and slots are in this list too; only plain invokable methods have the type Method.
    if (method.methodType() == QMetaMethod::Method && method.name() == name) return true;
  }
  return false;
}

std::optional<QVariant> CallIfPresent(QObject& object, const char* name, const QVariantList& args) {
  return orv::Invoke(object, OneMember(name, orv::DispKind::method), name, args);
}

QVariant Call(QObject& object, const char* name, const QVariantList& args) {
  std::optional<QVariant> result = CallIfPresent(object, name, args);
  if (!result) throw CMemberMissing(name);
  return *result;
}

// For an unknown name property() would just give an invalid QVariant, so the check comes first.
// Dynamic properties are not in the meta-object and count as missing.
QVariant Get(const QObject& object, const char* name) {
  if (object.metaObject()->indexOfProperty(name) < 0) throw CMemberMissing(name);
  return object.property(name);
}
