/*
 * Opens import files, measures what is left of them and extracts names. The helpers share no
 * state.
 */
#include "edit/import/ImportFile.h"

#include "platform/io/Encoding.h"
#include "platform/io/Path.h"

ImportFilePtr OpenImportFile(std::string_view path) {
  if (path.empty()) return nullptr;
  const std::string native = orv::FindFileNoCase(orv::NativePath(path)).string();
  return ImportFilePtr(std::fopen(native.c_str(), "rb"));
}

long long BytesLeft(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  // Puts the position back so that the caller can go on reading where it was.
  std::fseek(file, here, SEEK_SET);
  return end > here ? end - here : 0;
}

std::string_view FileNamePart(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string NameFromFile(std::string_view cp932) {
  try {
    return orv::Cp932ToUtf8(cp932);
  } catch (const orv::EncodingError&) {
    // Convert what is valid, one character at a time.
    std::string out;
    for (size_t i = 0; i < cp932.size();) {
      const auto lead = static_cast<unsigned char>(cp932[i]);
      const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
      // A lead byte at the very end has no partner and is tried alone. A pair that fails to
      // convert is skipped whole and gives a single '?'.
      const size_t length = doubleByte && i + 1 < cp932.size() ? 2 : 1;
      try {
        out += orv::Cp932ToUtf8(cp932.substr(i, length));
      } catch (const orv::EncodingError&) {
        // One bad character does not lose the rest of the name.
        out += '?';
      }
      i += length;
    }
    return out;
  }
}
