#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBMP;

namespace kvv {

// The view icons of a viewer file, one 24-bit picture per camera; an icon
// without a picture is a grey 32 x 32 square.
struct KvvIcons {
  std::vector<std::unique_ptr<CBMP>> pictures;
};

// Reads the header and the icon block; nothing (and the message of a refused
// header) when the file is refused or an icon does not decode.
std::optional<KvvIcons> ReadViewIcons(const std::vector<uint8_t>& bytes, std::string* message = nullptr);

}  // namespace kvv
