#pragma once

#include <QByteArray>
#include <QString>

// The program's per-user settings: keys in sections, kept in settings.ini
// beside the registry store (the folder VESSARO_CONFIG_DIR names, else
// $XDG_CONFIG_HOME/vessaro). Every write reaches the file at once.

// The text stored under the key, or `fallback` when there is none.
QString GetSetting(const QString& section, const QString& key, const QString& fallback);
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Bytes stored under the key; empty when there are none.
QByteArray GetSettingBytes(const QString& section, const QString& key);
void SaveSettingBytes(const QString& section, const QString& key, const QByteArray& value);

// A number stored as the text of a single-precision value: the stored text
// read back, or `fallback` when it is missing or no number.
float GetSettingNumber(const QString& section, const QString& key, float fallback);
void SaveSettingNumber(const QString& section, const QString& key, float value);
