/*
 * Keeps text, byte and number settings in one INI file next to the registry file. Each call opens
 * its own QSettings object through Store, so no settings object is held between calls, and numbers
 * travel through the text functions.
 */
#include "shell/app/UserSettings.h"

#include <QSettings>
#include <limits>

#include "platform/os/Registry.h"

namespace {

QSettings Store() {
  const QString file = QString::fromStdString((orv::RegistryFile().parent_path() / "settings.ini").string());
  return QSettings(file, QSettings::IniFormat);
}

// The part before the slash becomes the INI section: "window" and "left" give the key left under
// [window].
QString Path(const QString& section, const QString& key) { return section + '/' + key; }

}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& fallback) {
  return Store().value(Path(section, key), fallback).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings store = Store();
  store.setValue(Path(section, key), value);
  store.sync();
}

QByteArray GetSettingBytes(const QString& section, const QString& key) {
  return Store().value(Path(section, key)).toByteArray();
}

void SaveSettingBytes(const QString& section, const QString& key, const QByteArray& value) {
  QSettings store = Store();
  store.setValue(Path(section, key), value);
  store.sync();
}

float GetSettingNumber(const QString& section, const QString& key, float fallback) {
  bool number = false;
  // A missing key comes back as an empty text, which toFloat refuses, so it takes the same way to
  // the fallback as a text that is no number.
  const float value = GetSetting(section, key, QString()).trimmed().toFloat(&number);
  return number ? value : fallback;
}

void SaveSettingNumber(const QString& section, const QString& key, float value) {
  // digits10 is 6 for a float, so seven significant digits are written: 1234.5678 is stored as
  // "1234.568".
  SaveSetting(section, key, QString::number(value, 'g', std::numeric_limits<float>::digits10 + 1));
}
