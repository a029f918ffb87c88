#pragma once

#include <QObject>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Automation of the system's controls: each control is a QObject whose
// methods are invokable members, whose properties are Qt properties and
// whose events are signals; a dispatch table per control gives each of them
// its dispatch identifier, so that a host calls them by identifier or by
// name and hears the events by identifier.
namespace orv {

using DISPID = int32_t;

inline constexpr DISPID DISPID_ABOUTBOX = -552;

enum class DispKind { method, property, event };

struct DispEntry {
  DISPID id;
  const char* name;  // the automation name
  DispKind kind;
  // The QObject member (method, property or signal) when its name differs,
  // as where a method and an event share a name.
  const char* member = nullptr;

  const char* Member() const { return member != nullptr ? member : name; }
};

// The members of one control class.
class DispatchTable {
 public:
  DispatchTable(std::initializer_list<DispEntry> entries) : m_entries(entries) {}

  const DispEntry* Find(DispKind kind, DISPID id) const;
  // Names are compared as automation compares them, without regard to ASCII case.
  const DispEntry* Find(DispKind kind, std::string_view name) const;
  const std::vector<DispEntry>& Entries() const { return m_entries; }

 private:
  std::vector<DispEntry> m_entries;
};

// Calls a method with arguments converted to its parameter types; the
// method's result (an invalid QVariant for void), or none when the table has
// no such method or an argument does not convert.
std::optional<QVariant> Invoke(QObject& object, const DispatchTable& table, DISPID id, const QVariantList& args = {});
std::optional<QVariant> Invoke(QObject& object, const DispatchTable& table, std::string_view name,
                               const QVariantList& args = {});

// Property get and put; none or false when the table has no such property
// or the value does not convert.
std::optional<QVariant> GetProperty(const QObject& object, const DispatchTable& table, DISPID id);
std::optional<QVariant> GetProperty(const QObject& object, const DispatchTable& table, std::string_view name);
bool SetProperty(QObject& object, const DispatchTable& table, DISPID id, const QVariant& value);
bool SetProperty(QObject& object, const DispatchTable& table, std::string_view name, const QVariant& value);

// Hears every event of the table that `source` fires, synchronously, with
// its identifier and arguments, while the sink lives.
class EventSink : public QObject {
 public:
  using Handler = std::function<void(DISPID id, const QVariantList& args)>;

  EventSink(QObject& source, const DispatchTable& table, Handler handler);

  // Dispatches the connected signals to the handler.
  int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

 private:
  struct Connected {
    DISPID id;
    std::vector<QMetaType> types;
  };

  Handler m_handler;
  std::vector<Connected> m_events;  // by slot number
};

}  // namespace orv
