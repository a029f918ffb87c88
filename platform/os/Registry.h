#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The system's registry: keys named by backslash paths from their root
// ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), each holding typed values by name; the
// name "" is the key's unnamed value. Kept in one INI file, registry.ini, in
// the folder that VESSARO_CONFIG_DIR names, else in $XDG_CONFIG_HOME/vessaro
// (~/.config/vessaro). Every write reaches the file before it reports success.
namespace orv {

enum RegistryType : uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// The text buffer the system reads string values into: text and terminating
// zero must fit.
inline constexpr size_t kRegistryTextBuffer = 260;

// The suite's shared key, where the viewer keeps its page settings and the
// modelling program its underlay-picture defaults; the installation makes it,
// the programs only open it.
inline constexpr char kSuiteSharedKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velmarodine 2.0";
// The viewer's own key, with its settings; made by the installation too.
inline constexpr char kViewerSettingsKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velmarodine Viewer";

// The file the store lives in.
std::filesystem::path RegistryFile();

class RegistryKey {
 public:
  // An existing key; nothing when it does not exist or the path is malformed.
  static std::optional<RegistryKey> Open(const std::string& path);
  // The key, created first when missing; nothing when it cannot be stored.
  static std::optional<RegistryKey> Create(const std::string& path);

  // Removes a key with its values and subkeys; false when it was not there,
  // the path is malformed or the file cannot be written.
  static bool DeleteKey(const std::string& path);

  const std::string& GetPath() const { return m_path; }

  // The type of a value; nothing when the value is missing.
  std::optional<RegistryType> GetType(const std::string& name) const;
  // A REG_SZ value whose UTF-8 text and terminating zero fit in bufferSize
  // bytes; nothing when missing, of another type, or too long.
  std::optional<std::string> GetString(const std::string& name, size_t bufferSize = kRegistryTextBuffer) const;
  std::optional<uint32_t> GetDword(const std::string& name) const;
  // All bytes of a REG_BINARY value, however many; nothing when missing or
  // of another type.
  std::optional<std::vector<uint8_t>> GetBinary(const std::string& name) const;

  // Each write is false when the value name is malformed (it may not hold
  // "/" or "\") or the file cannot be written.
  bool SetString(const std::string& name, const std::string& text);
  bool SetDword(const std::string& name, uint32_t value);
  bool SetBinary(const std::string& name, const std::vector<uint8_t>& bytes);
  // False when the value was not there or the file cannot be written.
  bool DeleteValue(const std::string& name);

 private:
  explicit RegistryKey(std::string path) : m_path(std::move(path)) {}

  std::optional<std::string> GetRaw(const std::string& name) const;
  bool SetRaw(const std::string& name, const std::string& raw);

  std::string m_path;
};

}  // namespace orv
