#pragma once

#include <cstdio>
#include <string>

// The text of a printf format, as the status texts are written.
template <typename... Args>
std::string FormatText(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}
