/*
 * Keeps the page settings as three registry strings: the template path, six switches and five
 * walk-through numbers. Reading and writing share the value names and the order of the numbers, so
 * a change on one side needs the same change on the other. Each string is read on its own, so a
 * missing or malformed one does not affect the other two.
 */
#include "player/desktop/page/PageSettings.h"

#include <cstdio>

#include "platform/io/FormatText.h"
#include "platform/os/Registry.h"

namespace kvv {
namespace {

constexpr char kTemplateValue[] = "PageTemplate";
constexpr char kSwitchValue[] = "PageSwitch";
constexpr char kParameterValue[] = "PageParameter";
// Values longer than the buffer the settings are read into count as missing.
constexpr size_t kValueBuffer = 260;
// Both counts size an array and are also the number of conversions sscanf must report, so they
// change together with the format strings.
constexpr int kSwitchCount = 6;
constexpr int kParameterCount = 5;

}  // namespace

void PageSettings::ResetSwitches() { menu = frame = popup = navigation = reflection = pick = 1; }

void PageSettings::ResetValues() {
  valueMode = kViewerDefaults;
  fovStep = kFovStep;
  highEyeStep = kHighEyeStep;
  lowEyeStep = kLowEyeStep;
  collisionStep = kCollisionStep;
}

void ReadPageSettings(PageSettings& settings) {
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kPageSettingsKey);
  if (!key) return;
  if (const auto path = key->GetString(kTemplateValue, kValueBuffer)) settings.templatePath = *path;
  if (const auto text = key->GetString(kSwitchValue, kValueBuffer)) {
    int v[kSwitchCount] = {};
    // The numbers go to a local array first, so a short text never sets only some switches: "1 0
    // 1" converts three of six, and all six return to 1.
    if (std::sscanf(text->c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == kSwitchCount) {
      settings.menu = v[0];
      settings.frame = v[1];
      settings.popup = v[2];
      settings.navigation = v[3];
      settings.reflection = v[4];
      settings.pick = v[5];
    } else {
      settings.ResetSwitches();
    }
  }
  if (const auto text = key->GetString(kParameterValue, kValueBuffer)) {
    int v[kParameterCount] = {};
    if (std::sscanf(text->c_str(), "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]) == kParameterCount) {
      settings.valueMode = v[0];
      settings.fovStep = v[1];
      settings.highEyeStep = v[2];
      settings.lowEyeStep = v[3];
      settings.collisionStep = v[4];
    } else {
      settings.ResetValues();
    }
  }
}

int WritePageSettings(const PageSettings& s) {
  std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kPageSettingsKey);
  if (!key) return 0;
  // A failure does not undo earlier writes: if the switches fail, the new template path stays
  // stored.
  return key->SetString(kTemplateValue, s.templatePath) &&
                 key->SetString(kSwitchValue, FormatText("%d %d %d %d %d %d", s.menu, s.frame, s.popup, s.navigation,
                                                         s.reflection, s.pick)) &&
                 key->SetString(kParameterValue, FormatText("%d %d %d %d %d", s.valueMode, s.fovStep, s.highEyeStep,
                                                            s.lowEyeStep, s.collisionStep))
             ? 1
             : 0;
}

}  // namespace kvv
