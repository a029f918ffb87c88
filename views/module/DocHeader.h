#pragma once

#include <cstdint>
#include <string>

// Results of CheckDocHeader.
enum DocHeaderResult : int {
  kDocHeaderOk = 0,
  kDocHeaderNotOpened = 1,
  kDocHeaderTooShort = 2,   // under 20 bytes
  kDocHeaderBadMarker = 5,  // byte 0 is not 1
  kDocHeaderOtherApp = 6,   // byte 1 differs from the application byte asked for
  kDocHeaderOtherKind = 7,  // byte 4 differs from the file kind asked for
  kDocHeaderNewer = 8,      // byte 5 above the highest version asked for
};

// Stands for any value in CheckDocHeader's arguments.
inline constexpr uint8_t kDocHeaderAny = 255;

// The test every document and library file passes before it is opened: the
// version record at its start against the reader's application byte, file
// kind and highest format version.
int CheckDocHeader(const std::string& path, uint8_t application, uint8_t kind, uint8_t highestVersion);
