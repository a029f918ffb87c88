/*
 * Reads a registry value as text by asking for its type first and then calling the reader for that
 * type.
 */
#include "shell/app/RegValue.h"

#include <optional>

#include "platform/os/Registry.h"

namespace {

// The reader's buffer: the text and its terminating NUL fit in it.
constexpr size_t kValueBuffer = 1024;

}  // namespace

bool ReadRegValue(const std::string& keyPath, const std::string& valueName, std::string& text) {
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(keyPath);
  // A missing key and a missing value both end as an empty type, so one branch handles the two.
  const std::optional<orv::RegistryType> type = key ? key->GetType(valueName) : std::nullopt;
  if (!type) {
    text.clear();
    return false;
  }
  switch (*type) {
    case orv::REG_SZ: {
      const std::optional<std::string> value = key->GetString(valueName, kValueBuffer);
      if (!value) {
        text.clear();
        return false;
      }
      // Without a NUL, find gives npos and substr keeps the whole text.
      text = value->substr(0, value->find('\0'));
      return true;
    }
    case orv::REG_DWORD: {
      const std::optional<uint32_t> value = key->GetDword(valueName);
      if (!value) {
        text.clear();
        return false;
      }
      text = std::to_string(*value);
      return true;
    }
    default:
      return true;
  }
}
