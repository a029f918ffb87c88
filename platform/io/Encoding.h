#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Conversion between UTF-8 (every string in memory) and code page 932 (files,
// archives, the clipboard and text outputs).
namespace orv {

class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws EncodingError for invalid UTF-8 or a character that code page 932 lacks.
std::string Utf8ToCp932(std::string_view utf8);

// Throws EncodingError for a byte sequence that is not valid code page 932.
std::string Cp932ToUtf8(std::string_view cp932);

// The same conversions into `out`, reusing its storage; `out` is left as it
// was when they throw.
void Utf8ToCp932(std::string_view utf8, std::string& out);
void Cp932ToUtf8(std::string_view cp932, std::string& out);

// Converts into `out`, which has room for utf8.size() bytes (no character
// takes more bytes in code page 932 than in UTF-8), and returns the bytes
// written; out's content is undefined when it throws.
size_t Utf8ToCp932(std::string_view utf8, char* out);

}  // namespace orv
