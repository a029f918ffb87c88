#pragma once

#include <QVariant>
#include <optional>
#include <stdexcept>
#include <string>

class QObject;

// Calls on document windows by member name, as the program's windows call
// each other: a window kind that has the members plugs in without the caller
// knowing its class. Methods are invokable members, state is Qt properties.

// Raised when a required member is missing; the tool-click handler reports it.
class CMemberMissing : public std::runtime_error {
 public:
  explicit CMemberMissing(const std::string& member) : std::runtime_error("no member " + member) {}
};

// The object has a method or a property of that name.
bool HasMember(const QObject& object, const char* name);

// Calls a method; none when the object has no such method or the arguments
// do not convert (the caller skips the call).
std::optional<QVariant> CallIfPresent(QObject& object, const char* name, const QVariantList& args = {});
// Calls a method that must be there; throws CMemberMissing otherwise.
QVariant Call(QObject& object, const char* name, const QVariantList& args = {});
// Reads a property that must be there; throws CMemberMissing otherwise.
QVariant Get(const QObject& object, const char* name);
