#include "platform/os/Registry.h"

#include <QSettings>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace orv {
namespace {

// Entry names that stand for something other than a named value: the
// unnamed value and the marker that keeps an empty key in the file.
constexpr char kUnnamedEntry[] = "@";
constexpr char kKeyMarker[] = ".";

// Stored values are text with their type in front, as in exported registry
// files: "sz:text", "dword:0000002a", "hex:0aff01".
constexpr std::string_view kStringPrefix = "sz:";
constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kBinaryPrefix = "hex:";

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// QSettings separates groups with "/"; a registry path separates keys with
// "\". Nothing for an empty path, an empty key name or a name holding "/".
std::optional<QString> GroupOf(const std::string& path) {
  if (path.empty() || path.find('/') != std::string::npos) {
    return std::nullopt;
  }
  std::string group;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty()) {
      return std::nullopt;
    }
    group += (group.empty() ? "" : "/") + part;
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return ToQt(group);
}

std::optional<QString> EntryOf(const std::string& name) {
  if (name.empty()) {
    return QString(kUnnamedEntry);
  }
  if (name == kUnnamedEntry || name == kKeyMarker || name.find_first_of("/\\") != std::string::npos) {
    return std::nullopt;
  }
  return ToQt(name);
}

QSettings OpenStore() { return QSettings(QString::fromStdString(RegistryFile().string()), QSettings::IniFormat); }

bool KeyExists(QSettings& store, const QString& group) {
  store.beginGroup(group);
  const bool exists = !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
  store.endGroup();
  return exists;
}

// Writes pending changes to the file; false when that failed.
bool Flush(QSettings& store) {
  store.sync();
  return store.status() == QSettings::NoError;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::filesystem::path RegistryFile() {
  constexpr char kFileName[] = "registry.ini";
  if (const char* dir = std::getenv("VESSARO_CONFIG_DIR"); dir && *dir) {
    return std::filesystem::path(dir) / kFileName;
  }
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    return std::filesystem::path(config) / "vessaro" / kFileName;
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".config" / "vessaro" / kFileName;
}

std::optional<RegistryKey> RegistryKey::Open(const std::string& path) {
  const auto group = GroupOf(path);
  if (!group) {
    return std::nullopt;
  }
  QSettings store = OpenStore();
  if (!KeyExists(store, *group)) {
    return std::nullopt;
  }
  return RegistryKey(path);
}

std::optional<RegistryKey> RegistryKey::Create(const std::string& path) {
  const auto group = GroupOf(path);
  if (!group) {
    return std::nullopt;
  }
  QSettings store = OpenStore();
  if (!KeyExists(store, *group)) {
    store.setValue(*group + "/" + kKeyMarker, QString());
    if (!Flush(store)) {
      return std::nullopt;
    }
  }
  return RegistryKey(path);
}

bool RegistryKey::DeleteKey(const std::string& path) {
  const auto group = GroupOf(path);
  if (!group) {
    return false;
  }
  QSettings store = OpenStore();
  if (!KeyExists(store, *group)) {
    return false;
  }
  store.remove(*group);
  return Flush(store);
}

std::optional<std::string> RegistryKey::GetRaw(const std::string& name) const {
  const auto group = GroupOf(m_path);
  const auto entry = EntryOf(name);
  if (!group || !entry) {
    return std::nullopt;
  }
  QSettings store = OpenStore();
  const QString key = *group + "/" + *entry;
  if (!store.contains(key)) {
    return std::nullopt;
  }
  return FromQt(store.value(key).toString());
}

bool RegistryKey::SetRaw(const std::string& name, const std::string& raw) {
  const auto group = GroupOf(m_path);
  const auto entry = EntryOf(name);
  if (!group || !entry) {
    return false;
  }
  QSettings store = OpenStore();
  store.setValue(*group + "/" + *entry, ToQt(raw));
  // A value keeps the key in the file by itself.
  store.remove(*group + "/" + kKeyMarker);
  return Flush(store);
}

std::optional<RegistryType> RegistryKey::GetType(const std::string& name) const {
  const auto raw = GetRaw(name);
  if (!raw) {
    return std::nullopt;
  }
  if (raw->starts_with(kStringPrefix)) return REG_SZ;
  if (raw->starts_with(kDwordPrefix)) return REG_DWORD;
  if (raw->starts_with(kBinaryPrefix)) return REG_BINARY;
  return std::nullopt;
}

std::optional<std::string> RegistryKey::GetString(const std::string& name, size_t bufferSize) const {
  auto raw = GetRaw(name);
  if (!raw || !raw->starts_with(kStringPrefix)) {
    return std::nullopt;
  }
  std::string text = raw->substr(kStringPrefix.size());
  if (text.size() + 1 > bufferSize) {
    return std::nullopt;
  }
  return text;
}

std::optional<uint32_t> RegistryKey::GetDword(const std::string& name) const {
  const auto raw = GetRaw(name);
  if (!raw || !raw->starts_with(kDwordPrefix)) {
    return std::nullopt;
  }
  const std::string digits = raw->substr(kDwordPrefix.size());
  if (digits.empty() || digits.size() > 8) {
    return std::nullopt;
  }
  uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) {
      return std::nullopt;
    }
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

std::optional<std::vector<uint8_t>> RegistryKey::GetBinary(const std::string& name) const {
  const auto raw = GetRaw(name);
  if (!raw || !raw->starts_with(kBinaryPrefix)) {
    return std::nullopt;
  }
  const std::string digits = raw->substr(kBinaryPrefix.size());
  if (digits.size() % 2 != 0) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(digits.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(digits[2 * i]);
    const int low = HexDigit(digits[2 * i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return bytes;
}

bool RegistryKey::SetString(const std::string& name, const std::string& text) {
  return SetRaw(name, std::string(kStringPrefix) + text);
}

bool RegistryKey::SetDword(const std::string& name, uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  return SetRaw(name, std::string(kDwordPrefix) + digits);
}

bool RegistryKey::SetBinary(const std::string& name, const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string raw(kBinaryPrefix);
  raw.reserve(raw.size() + 2 * bytes.size());
  for (uint8_t byte : bytes) {
    raw += kDigits[byte >> 4];
    raw += kDigits[byte & 0xF];
  }
  return SetRaw(name, raw);
}

bool RegistryKey::DeleteValue(const std::string& name) {
  const auto group = GroupOf(m_path);
  const auto entry = EntryOf(name);
  if (!group || !entry) {
    return false;
  }
  QSettings store = OpenStore();
  const QString key = *group + "/" + *entry;
  if (!store.contains(key)) {
    return false;
  }
  store.remove(key);
  // The key stays when its last value goes.
  if (!KeyExists(store, *group)) {
    store.setValue(*group + "/" + kKeyMarker, QString());
  }
  return Flush(store);
}

}  // namespace orv
