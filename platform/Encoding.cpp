/*
 * Converts text between UTF-8 and CP932 through iconv, throwing EncodingError instead of replacing
 * what cannot be converted. Pure ASCII is returned as it came and never opens a descriptor.
 */
#include "platform/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace orv {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kCp932 = "CP932";

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)), m_from(from) {
    // A throw here skips the destructor, so the invalid descriptor is never closed, and the
    // thread's next call tries to open it again.
    if (m_cd == reinterpret_cast<iconv_t>(-1)) {
      throw EncodingError(std::string("no conversion from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(m_cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view in) {
    // Puts the descriptor back in its initial state, since an earlier call may have thrown halfway
    // through a text.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // A half-width katakana grows from one byte to three; nothing grows more.
    std::string out(in.size() * 3 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      // iconv leaves srcLeft at the start of the sequence it stopped on: with 4 of 10 bytes left,
      // the error names byte 6, counted from 0.
      Fail(errno, in.size() - srcLeft);
    }
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  [[noreturn]] void Fail(int error, size_t offset) const {
    std::string what = error == EINVAL ? "incomplete " : "invalid or unconvertible ";
    throw EncodingError(what + m_from + " sequence at byte " + std::to_string(offset));
  }

  iconv_t m_cd;
  const char* m_from;
};

// Enough for CP932 too: a trail byte may lie below 0x80, but its lead byte never does.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter converter(kCp932, kUtf8);
  return converter.Convert(utf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  thread_local Converter converter(kUtf8, kCp932);
  return converter.Convert(cp932);
}

}  // namespace orv
