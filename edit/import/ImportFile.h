#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// Files of the importers: opened by a path as the system writes it, and
// names read from them.

struct ImportFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ImportFilePtr = std::unique_ptr<std::FILE, ImportFileCloser>;

// Opens a path with backslashes, a drive letter or the wrong case for
// binary reading; null when it cannot be opened.
ImportFilePtr OpenImportFile(std::string_view path);

// Bytes left from the current position to the end; 0 when unknown.
long long BytesLeft(std::FILE* file);

// The file name after the last backslash or slash of a path.
std::string_view FileNamePart(std::string_view path);

// A name read from a file in code page 932, as UTF-8; bytes that are not
// valid code page 932 become '?'.
std::string NameFromFile(std::string_view cp932);
