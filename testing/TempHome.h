#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/TempFolder.h"

// A home folder of the running test's own: HOME and XDG_CONFIG_HOME point
// into an empty temporary folder while the object lives, and back afterwards,
// so that the user's folders the code looks up are the test's.
class TempHome {
 public:
  TempHome() : m_folder("home") {
    Point("HOME", m_folder.Path(), m_previousHome);
    Point("XDG_CONFIG_HOME", m_folder.Path() / ".config", m_previousConfig);
  }
  ~TempHome() {
    Restore("HOME", m_previousHome);
    Restore("XDG_CONFIG_HOME", m_previousConfig);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& Path() const { return m_folder.Path(); }

 private:
  static void Point(const char* variable, const std::filesystem::path& path, std::optional<std::string>& previous) {
    if (const char* old = std::getenv(variable)) previous = old;
    setenv(variable, path.c_str(), 1);
  }
  static void Restore(const char* variable, const std::optional<std::string>& previous) {
    if (previous) {
      setenv(variable, previous->c_str(), 1);
    } else {
      unsetenv(variable);
    }
  }

  TempFolder m_folder;
  std::optional<std::string> m_previousHome;
  std::optional<std::string> m_previousConfig;
};
