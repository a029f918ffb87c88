/*
 * Reads and writes the viewer's five walk values in the registry and turns the stored OpenGL text
 * into pixel-format flags. One table ties each value's name to its field and its substitute, so
 * reading and writing share the same list. The settings stay in the instance after a read, while
 * the flags are worked out anew on each call.
 */
#include "player/desktop/app/PlayerApp.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/io/FormatText.h"
#include "player/core/doc/PlayerDoc.h"

namespace kvv {
namespace {

// The leading decimal number of a text; nothing when it starts otherwise.
std::optional<int32_t> LeadingNumber(const char* text, const char** end = nullptr) {
  char* stop = nullptr;
  const long value = std::strtol(text, &stop, 10);
  // strtol leaves stop at the start when it finds no digits. Text after the number is ignored: "60
  // degrees" gives 60.
  if (stop == text) return std::nullopt;
  if (end != nullptr) *end = stop;
  return static_cast<int32_t>(value);
}

struct Setting {
  const char* name;
  int32_t ViewerSettings::*field;
  int32_t unreadable;  // what a value that is no number gives
};
constexpr Setting kSettings[] = {
    {"MoveSpeed", &ViewerSettings::moveSpeed, 2},
    {"RotateSpeed", &ViewerSettings::rotateSpeed, 2},
    {"FOVY", &ViewerSettings::fovy, ViewerSettings::kFovy},
    {"HighPosition", &ViewerSettings::highPosition, ViewerSettings::kHighPosition},
    {"LowPosition", &ViewerSettings::lowPosition, ViewerSettings::kLowPosition},
};
constexpr char kOpenGLValue[] = "OpenGL";
constexpr int kGLNumbers = 5;

}  // namespace

int CPlayerApp::InitInstance() {
  ReadSettings();
  return 1;
}

int CPlayerApp::ExitInstance() {
  CPlayerDoc::DeleteAll();
  return 0;
}

int CPlayerApp::ReadSettings() {
  // Reset first, so a missing key or value gives the default and not what an earlier read left.
  m_settings = ViewerSettings{};
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kViewerKey);
  if (!key) return 0;
  for (const Setting& setting : kSettings) {
    const std::optional<std::string> text = key->GetString(setting.name);
    if (!text) continue;
    m_settings.*setting.field = LeadingNumber(text->c_str()).value_or(setting.unreadable);
  }
  return 1;
}

bool CPlayerApp::WriteSettings() const {
  std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kViewerKey);
  if (!key) return false;
  for (const Setting& setting : kSettings) {
    // Values written before the one that fails stay in the key.
    if (!key->SetString(setting.name, FormatText("%d", m_settings.*setting.field))) return false;
  }
  return true;
}

int CPlayerApp::GetGLFlags() {
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kViewerKey);
  const std::optional<std::string> text = key ? key->GetString(kOpenGLValue) : std::nullopt;
  // Without this return the numbers below would give such a value 0x21 instead of 0x01.
  if (!text || !LeadingNumber(text->c_str())) return kDoubleBuffered;
  // Numbers missing at the end keep these.
  int32_t numbers[kGLNumbers] = {0, 0, 1, 0, 0};
  const char* at = text->c_str();
  for (int32_t& number : numbers) {
    const std::optional<int32_t> value = LeadingNumber(at, &at);
    if (!value) break;
    number = *value;
  }
  int flags = numbers[0] == 0 ? kDoubleBuffered : kGeneric;
  const int dropped[] = {kAnyColor, kNoDepth, kNoStencil, kNoAccum};
  for (int i = 1; i < kGLNumbers; ++i) {
    // For "1" the kept third number adds kNoDepth to kGeneric: 0x02 | 0x20 = 0x22.
    if (numbers[i] != 0) flags |= dropped[i - 1];
  }
  return flags;
}

CPlayerApp& PlayerApp() {
  static CPlayerApp app;
  return app;
}

}  // namespace kvv
