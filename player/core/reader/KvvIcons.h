#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/core/scene/KvvViewpoints.h"

class CBMP;

namespace kvv {

// The view icons of a viewer file, one 24-bit picture per camera (a file
// may give fewer); an icon without a picture is a grey 32 x 32 square. The
// viewpoints that the lists show come from the cameras after the icon block
// when the bytes hold them, else one numbered entry per icon.
struct KvvIcons {
  std::vector<std::unique_ptr<CBMP>> pictures;
  KvvViewpoints viewpoints;
};

// Reads the header and the icon block; nothing (and the message of a refused
// header) when the file is refused or an icon does not decode.
std::optional<KvvIcons> ReadViewIcons(std::span<const uint8_t> bytes, std::string* message = nullptr);
// The length the file's head gives its icon block; nothing when the header is
// refused or the head is cut short.
std::optional<int32_t> ViewIconBlockLength(std::span<const uint8_t> bytes);
// Whether the first bytes of a file that is still arriving hold its icon block
// and its cameras whole, or a header that is refused: no more is needed to
// read the icons and the viewpoints.
bool ViewIconsArrived(std::span<const uint8_t> bytes);

}  // namespace kvv
