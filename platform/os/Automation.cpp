/*
 * Calls methods, reads and writes properties and receives signals of a QObject through a table
 * that maps ids and names to its members. The public functions look up an entry of the right kind
 * and pass it, possibly null, to a shared helper, which turns a missing entry into nullopt or
 * false. Events run the other way: EventSink connects matching signals to slot numbers of its own,
 * and qt_metacall turns each number back into an event id and arguments for the handler.
 */
#include "platform/os/Automation.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <algorithm>
#include <array>
#include <cctype>

namespace orv {
namespace {

// QMetaMethod::invoke takes at most ten arguments, and the arrays below are sized to match.
constexpr std::size_t kMaxArguments = 10;

// Ignores case. The casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The method of that name taking exactly `count` arguments.
std::optional<QMetaMethod> FindMethod(const QMetaObject& meta, const char* name, int count,
                                      QMetaMethod::MethodType type) {
  // Inherited methods come first. Parameter types are not compared, so among overloads of equal
  // count the lowest index wins.
  for (int i = 0; i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.methodType() == type && method.name() == name && method.parameterCount() == count) {
      return method;
    }
  }
  return std::nullopt;
}

std::optional<QVariant> InvokeEntry(QObject& object, const DispEntry* entry, const QVariantList& args) {
  if (entry == nullptr || static_cast<std::size_t>(args.size()) > kMaxArguments) {
    return std::nullopt;
  }
  const std::optional<QMetaMethod> method =
      FindMethod(*object.metaObject(), entry->Member(), static_cast<int>(args.size()), QMetaMethod::Method);
  if (!method) {
    return std::nullopt;
  }
  // The generic arguments merely point into these values, which must therefore live until the
  // invocation returns.
  std::array<QVariant, kMaxArguments> values;
  std::array<QGenericArgument, kMaxArguments> generic;
  for (int i = 0; i < method->parameterCount(); ++i) {
    QVariant& value = values[static_cast<std::size_t>(i)];
    value = args[i];
    const QMetaType type = method->parameterMetaType(i);
    // Converts in place, so the text "42" suits an int parameter. A failure returns before the
    // method has run.
    if (!value.convert(type)) {
      return std::nullopt;
    }
    generic[static_cast<std::size_t>(i)] = QGenericArgument(type.name(), value.constData());
  }
  QVariant result;
  QGenericReturnArgument returned;
  // A void method yields an engaged optional holding an invalid QVariant, distinct from the
  // nullopt of a failed call.
  if (method->returnMetaType().id() != QMetaType::Void) {
    result = QVariant(method->returnMetaType());
    returned = QGenericReturnArgument(method->returnMetaType().name(), result.data());
  }
  // A direct connection runs the method before invoke returns, so the result is already filled in.
  if (!method->invoke(&object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                      generic[4], generic[5], generic[6], generic[7], generic[8], generic[9])) {
    return std::nullopt;
  }
  return result;
}

std::optional<QVariant> GetEntry(const QObject& object, const DispEntry* entry) {
  if (entry == nullptr) {
    return std::nullopt;
  }
  // A name the object does not know gives an invalid QVariant, not nullopt.
  return object.property(entry->Member());
}

bool SetEntry(QObject& object, const DispEntry* entry, const QVariant& value) {
  return entry != nullptr && object.setProperty(entry->Member(), value);
}

}  // namespace

const DispEntry* DispatchTable::Find(DispKind kind, DISPID id) const {
  for (const DispEntry& entry : m_entries) {
    if (entry.kind == kind && entry.id == id) return &entry;
  }
  return nullptr;
}

// Matching the kind as well lets a method and a property share a name. The result points into the
// table.
const DispEntry* DispatchTable::Find(DispKind kind, std::string_view name) const {
  for (const DispEntry& entry : m_entries) {
    if (entry.kind == kind && SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

std::optional<QVariant> Invoke(QObject& object, const DispatchTable& table, DISPID id, const QVariantList& args) {
  return InvokeEntry(object, table.Find(DispKind::method, id), args);
}

std::optional<QVariant> Invoke(QObject& object, const DispatchTable& table, std::string_view name,
                               const QVariantList& args) {
  return InvokeEntry(object, table.Find(DispKind::method, name), args);
}

std::optional<QVariant> GetProperty(const QObject& object, const DispatchTable& table, DISPID id) {
  return GetEntry(object, table.Find(DispKind::property, id));
}

std::optional<QVariant> GetProperty(const QObject& object, const DispatchTable& table, std::string_view name) {
  return GetEntry(object, table.Find(DispKind::property, name));
}

bool SetProperty(QObject& object, const DispatchTable& table, DISPID id, const QVariant& value) {
  return SetEntry(object, table.Find(DispKind::property, id), value);
}

bool SetProperty(QObject& object, const DispatchTable& table, std::string_view name, const QVariant& value) {
  return SetEntry(object, table.Find(DispKind::property, name), value);
}

EventSink::EventSink(QObject& source, const DispatchTable& table, Handler handler) : m_handler(std::move(handler)) {
  const QMetaObject& meta = *source.metaObject();
  // Slot numbers past this object's own methods are dispatched by qt_metacall.
  const int firstSlot = metaObject()->methodCount();
  for (const DispEntry& entry : table.Entries()) {
    if (entry.kind != DispKind::event) continue;
    for (int i = 0; i < meta.methodCount(); ++i) {
      const QMetaMethod signal = meta.method(i);
      if (signal.methodType() != QMetaMethod::Signal || signal.name() != entry.Member()) continue;
      Connected connected{entry.id, {}};
      for (int p = 0; p < signal.parameterCount(); ++p) connected.types.push_back(signal.parameterMetaType(p));
      // Computed before the push, so slot minus firstSlot is the record's index: with firstSlot 5,
      // the third connection gets slot 7 and index 2.
      const int slot = firstSlot + static_cast<int>(m_events.size());
      m_events.push_back(std::move(connected));
      // Direct, so the handler runs during the emission, while the argument pointers are still
      // valid.
      QMetaObject::connect(&source, i, this, slot, Qt::DirectConnection);
    }
  }
}

int EventSink::qt_metacall(QMetaObject::Call call, int id, void** argv) {
  // The base class handles its own methods and subtracts their count, leaving an index into
  // m_events.
  id = QObject::qt_metacall(call, id, argv);
  if (id < 0 || call != QMetaObject::InvokeMetaMethod) {
    return id;
  }
  if (static_cast<std::size_t>(id) < m_events.size()) {
    const Connected& event = m_events[static_cast<std::size_t>(id)];
    QVariantList args;
    // argv[0] is reserved for a return value, so parameters start at 1. Each QVariant copies its
    // argument.
    for (std::size_t p = 0; p < event.types.size(); ++p) args.append(QVariant(event.types[p], argv[p + 1]));
    m_handler(event.id, args);
  }
  return -1;
}

}  // namespace orv
