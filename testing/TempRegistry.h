#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "testing/TempFolder.h"

// A registry of the running test's own: VESSARO_CONFIG_DIR points at an
// empty temporary folder while the object lives, and back afterwards.
class TempRegistry {
 public:
  TempRegistry() : m_folder("registry") {
    if (const char* old = std::getenv(kVariable)) {
      m_previous = old;
    }
    setenv(kVariable, m_folder.Path().c_str(), 1);
  }
  ~TempRegistry() {
    if (m_previous) {
      setenv(kVariable, m_previous->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;

  const std::filesystem::path& Folder() const { return m_folder.Path(); }

 private:
  static constexpr char kVariable[] = "VESSARO_CONFIG_DIR";

  TempFolder m_folder;
  std::optional<std::string> m_previous;
};
