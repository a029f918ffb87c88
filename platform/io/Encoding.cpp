#include "platform/io/Encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orv {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kCp932 = "CP932";

constexpr uint32_t kFirstNonAscii = 0x80;
constexpr uint32_t kByteValues = 0x100;
constexpr uint32_t kBmpEnd = 0x10000;  // code page 932 has no character beyond
constexpr uint32_t kSurrogateFirst = 0xD800;
constexpr uint32_t kSurrogateEnd = 0xE000;
// A half-width katakana grows from one byte to three; nothing grows more.
constexpr size_t kMaxUtf8PerCp932Byte = 3;
// Conversions whose result fits here need no allocation besides the target's.
constexpr size_t kStackBytes = 512;

// One iconv descriptor for one direction.
class Converter {
 public:
  struct Result {
    size_t read = 0;
    size_t written = 0;
    int error = 0;  // errno of the failure, 0 when all was converted
  };

  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)), m_from(from) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) {
      throw EncodingError(std::string("no conversion from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(m_cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  Result Run(std::string_view in, char* out, size_t room) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out;
    size_t dstLeft = room;
    Result result;
    if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) result.error = errno;
    result.read = in.size() - srcLeft;
    result.written = room - dstLeft;
    return result;
  }

  // The whole text converted; throws EncodingError where iconv stops.
  std::string Convert(std::string_view in) {
    std::string out(in.size() * kMaxUtf8PerCp932Byte + 4, '\0');
    const Result result = Run(in, out.data(), out.size());
    if (result.error != 0) Fail(result.error, result.read);
    out.resize(result.written);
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

// One descriptor per direction and thread, opened on first use.
Converter& Encoder() {
  thread_local Converter converter(kCp932, kUtf8);
  return converter;
}

Converter& Decoder() {
  thread_local Converter converter(kUtf8, kCp932);
  return converter;
}

// The UTF-8 form of a code point below 0x10000; returns the end.
char* PutUtf8(char* out, uint32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

bool AreContinuations(uint8_t b1, uint8_t b2) { return ((b1 ^ 0x80) | (b2 ^ 0x80)) < 0x40; }

// The code point of one UTF-8 character of two or three bytes at p (a byte
// of 0x80 or more), with p moved past it; 0 for anything else: four-byte
// characters (none is in code page 932), overlong forms, stray or missing
// continuation bytes. Surrogates pass: no table has an entry for them.
uint32_t TakeUtf8(const uint8_t*& p, const uint8_t* end) {
  const uint8_t b = p[0];
  if (b >= 0xE0 && b <= 0xEF) {
    if (end - p < 3 || !AreContinuations(p[1], p[2])) return 0;
    const uint32_t cp = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (cp < 0x800) return 0;
    p += 3;
    return cp;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    if (end - p < 2 || !IsContinuation(p[1])) return 0;
    p += 2;
    return (b & 0x1Fu) << 6 | (p[-1] & 0x3Fu);
  }
  return 0;
}

// Code page 932 as the system's iconv defines it, asked once for every
// non-ASCII byte, byte pair and code point. Bytes below 0x80 are ASCII both
// ways. 0 marks what the tables do not convert.
class Cp932Tables {
 public:
  Cp932Tables() {
    BuildDecoding();
    BuildEncoding();
  }

  // The code point of a one-byte character.
  uint16_t Single(uint8_t b) const { return m_single[b - kFirstNonAscii]; }
  bool IsLead(uint8_t b) const { return m_lead[b - kFirstNonAscii]; }
  uint16_t Pair(uint8_t lead, uint8_t trail) const { return m_pairs[(lead - kFirstNonAscii) * kByteValues + trail]; }
  // One byte below 0x100, else lead byte << 8 | trail byte.
  uint16_t Encoded(uint32_t cp) const { return m_encoded[cp]; }

 private:
  static constexpr size_t kHighBytes = kByteValues - kFirstNonAscii;

  // The one non-ASCII code point below 0x10000 of a UTF-8 text, not a
  // surrogate; 0 for anything else.
  static uint32_t OnlyCodePoint(std::string_view utf8) {
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    if (p == end) return 0;
    const uint32_t cp = TakeUtf8(p, end);
    const bool surrogate = cp >= kSurrogateFirst && cp < kSurrogateEnd;
    return p == end && !surrogate ? cp : 0;
  }

  void BuildDecoding() {
    Converter decoder(kUtf8, kCp932);
    char out[8];
    for (uint32_t b = kFirstNonAscii; b < kByteValues; ++b) {
      const char one[] = {static_cast<char>(b)};
      const Converter::Result single = decoder.Run({one, 1}, out, sizeof out);
      if (single.error == 0) {
        m_single[b - kFirstNonAscii] = static_cast<uint16_t>(OnlyCodePoint({out, single.written}));
        continue;
      }
      // A lead byte alone is an incomplete character.
      if (single.error != EINVAL) continue;
      m_lead[b - kFirstNonAscii] = true;
      for (uint32_t trail = 0; trail < kByteValues; ++trail) {
        const char two[] = {static_cast<char>(b), static_cast<char>(trail)};
        const Converter::Result pair = decoder.Run({two, 2}, out, sizeof out);
        if (pair.error != 0 || pair.read != 2) continue;
        m_pairs[(b - kFirstNonAscii) * kByteValues + trail] = static_cast<uint16_t>(OnlyCodePoint({out, pair.written}));
      }
    }
  }

  // Asks for every code point, so that the one-way mappings (several code
  // points written as one code) come out as iconv writes them.
  void BuildEncoding() {
    Converter encoder(kCp932, kUtf8);
    char utf8[4];
    char out[8];
    for (uint32_t cp = kFirstNonAscii; cp < kBmpEnd; ++cp) {
      if (cp >= kSurrogateFirst && cp < kSurrogateEnd) continue;
      const size_t size = static_cast<size_t>(PutUtf8(utf8, cp) - utf8);
      const Converter::Result result = encoder.Run({utf8, size}, out, sizeof out);
      if (result.error != 0) continue;
      const auto first = static_cast<uint8_t>(out[0]);
      if (result.written == 1 && first != 0) {
        m_encoded[cp] = first;
      } else if (result.written == 2 && first != 0) {
        m_encoded[cp] = static_cast<uint16_t>(first << 8 | static_cast<uint8_t>(out[1]));
      }
    }
  }

  // Arrays rather than vectors: the one static instance has them at fixed addresses.
  std::array<uint16_t, kHighBytes> m_single{};
  std::array<bool, kHighBytes> m_lead{};
  std::array<uint16_t, kHighBytes * kByteValues> m_pairs{};
  std::array<uint16_t, kBmpEnd> m_encoded{};
};

// Built on the first text that is not plain ASCII.
const Cp932Tables& Tables() {
  static const Cp932Tables tables;
  return tables;
}

// iconv's conversion of `in` into out, which has `room` bytes; throws where
// iconv stops. Kept out of line: the tables convert every valid text.
template <Converter& (*GetConverter)()>
[[gnu::noinline]] size_t ConvertByIconv(std::string_view in, char* out, size_t room) {
  const std::string converted = GetConverter().Convert(in);
  // Not reached while the tables agree with iconv; the room stays respected.
  if (converted.size() > room) throw EncodingError("converted text larger than expected");
  std::memcpy(out, converted.data(), converted.size());
  return converted.size();
}

// Writes the UTF-8 form of `in` to out, which has room for three bytes per
// byte of in; returns the bytes written.
size_t DecodeCp932(std::string_view in, char* out) {
  const Cp932Tables* tables = nullptr;
  char* o = out;
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<uint8_t>(in[i]);
    if (b < kFirstNonAscii) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    if (tables == nullptr) tables = &Tables();
    uint16_t cp = tables->Single(b);
    if (cp != 0) {
      ++i;
    } else {
      if (tables->IsLead(b) && i + 1 < in.size()) cp = tables->Pair(b, static_cast<uint8_t>(in[i + 1]));
      if (cp == 0) return ConvertByIconv<Decoder>(in, out, in.size() * kMaxUtf8PerCp932Byte);
      i += 2;
    }
    o = PutUtf8(o, cp);
  }
  return static_cast<size_t>(o - out);
}

// Converts into a buffer of `room` bytes, or into a new string when that
// does not fit, so that out changes only on success.
template <auto Convert>
void ConvertInto(std::string_view in, std::string& out, size_t room) {
  if (room <= kStackBytes) {
    char buffer[kStackBytes];
    const size_t written = Convert(in, buffer);
    out.assign(buffer, written);
    return;
  }
  std::string converted(room, '\0');
  converted.resize(Convert(in, converted.data()));
  out = std::move(converted);
}

}  // namespace

size_t Utf8ToCp932(std::string_view utf8, char* out) {
  const Cp932Tables* tables = nullptr;
  const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto* end = p + utf8.size();
  char* o = out;
  while (p != end) {
    const uint8_t b = *p;
    if (b < kFirstNonAscii) {
      *o++ = static_cast<char>(b);
      ++p;
      continue;
    }
    if (tables == nullptr) tables = &Tables();
    const uint32_t cp = TakeUtf8(p, end);
    // Surrogates, like every code point the code page lacks, have no code.
    const uint16_t code = cp != 0 ? tables->Encoded(cp) : 0;
    if (code == 0) return ConvertByIconv<Encoder>(utf8, out, utf8.size());
    if (code >= kByteValues) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
  }
  return static_cast<size_t>(o - out);
}

void Utf8ToCp932(std::string_view utf8, std::string& out) {
  ConvertInto<static_cast<size_t (*)(std::string_view, char*)>(Utf8ToCp932)>(utf8, out, utf8.size());
}

void Cp932ToUtf8(std::string_view cp932, std::string& out) {
  ConvertInto<DecodeCp932>(cp932, out, cp932.size() * kMaxUtf8PerCp932Byte);
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  Utf8ToCp932(utf8, out);
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  Cp932ToUtf8(cp932, out);
  return out;
}

}  // namespace orv
