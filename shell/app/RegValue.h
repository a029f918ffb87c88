#pragma once

#include <string>

#include "views/module/SettingsStore.h"

// Reads one value of a registry key for the program's few machine-wide
// settings. The key is opened for reading only. A REG_SZ value gives its text
// cut at the first NUL; a REG_DWORD its number in decimal digits. True when
// the value was read; false with `text` "" when the key or the value cannot
// be read or a text does not fit the reader's 1024-byte buffer. A value of
// another type leaves `text` as passed.
bool ReadRegValue(const std::string& keyPath, const std::string& valueName, std::string& text);

// The value of the suite's key (kVessaroKey) with the about box's version
// text; the user guide's path is kHelpFileValue of the settings store.
inline constexpr char kVersionValue[] = "Version";
