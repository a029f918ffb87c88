#include "platform/io/Encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Sample {
  const char* utf8;
  const char* cp932;
};

// Hand-encoded code page 932 bytes of the system's own texts.
const Sample kSamples[] = {
    {"壁", "\x95\xc7"},
    {"ﾌﾟﾚｰﾄ", "\xcc\xdf\xda\xb0\xc4"},
    {"㎡", "\x87\x75"},
    {"天空光", "\x93\x56\x8b\xf3\x8c\xf5"},
    {"照明計算が終了しました。",
     "\x8f\xc6\x96\xbe\x8c\x76\x8e\x5a\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"},
    {"C:\\Parts\\chair.kve", "C:\\Parts\\chair.kve"},
    {"", ""},
};

TEST(EncodingTest, RoundTripsTheSystemsTexts) {
  for (const Sample& s : kSamples) {
    EXPECT_EQ(orv::Utf8ToCp932(s.utf8), s.cp932) << s.utf8;
    EXPECT_EQ(orv::Cp932ToUtf8(s.cp932), s.utf8) << s.utf8;
  }
}

TEST(EncodingTest, RefusesBytesThatAreNotCodePage932) {
  // A lead byte without its trail byte, and a lead byte followed by an invalid trail.
  for (std::string bad : {std::string("\x95"), std::string("ab\x81\x0a"), std::string("\xa0\xa0")}) {
    EXPECT_THROW(orv::Cp932ToUtf8(bad), orv::EncodingError) << bad.size();
  }
}

TEST(EncodingTest, RefusesTextThatCodePage932Lacks) {
  EXPECT_THROW(orv::Utf8ToCp932("\xf0\x9f\x98\x80"), orv::EncodingError);  // an emoji
  EXPECT_THROW(orv::Utf8ToCp932("\xe5\xa3"), orv::EncodingError);          // cut UTF-8
}

// What the system's iconv makes of a text: the converted bytes, or the
// message the conversion must throw, naming where and why iconv stopped.
std::string ByIconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const bool failed = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1);
  const int error = errno;
  iconv_close(cd);
  if (failed) {
    return std::string("error: ") + (error == EINVAL ? "incomplete " : "invalid or unconvertible ") + from +
           " sequence at byte " + std::to_string(in.size() - srcLeft);
  }
  out.resize(out.size() - dstLeft);
  return out;
}

template <typename Convert>
std::string Converted(Convert convert, const std::string& in) {
  try {
    return convert(in);
  } catch (const orv::EncodingError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string Decoded(const std::string& cp932) {
  return Converted([](const std::string& in) { return orv::Cp932ToUtf8(in); }, cp932);
}

std::string Encoded(const std::string& utf8) {
  return Converted([](const std::string& in) { return orv::Utf8ToCp932(in); }, utf8);
}

std::string Utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Every byte and byte pair decodes as iconv decodes it, or fails where and as it fails.
TEST(EncodingTest, DecodesEveryCodeAsIconvDoes) {
  for (int first = 0; first < 0x100; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(Decoded(one), ByIconv("UTF-8", "CP932", one)) << first;
    for (int second = 0; second < 0x100; ++second) {
      const std::string two = one + static_cast<char>(second);
      ASSERT_EQ(Decoded(two), ByIconv("UTF-8", "CP932", two)) << first << " " << second;
    }
  }
}

// Every code point of the basic plane, and every 97th beyond it, encodes as
// iconv encodes it: the one-way mappings (several code points written as one
// code) included.
TEST(EncodingTest, EncodesEveryCodePointAsIconvDoes) {
  int oneWay = 0;
  for (uint32_t cp = 0; cp < 0x110000; cp += cp < 0x10000 ? 1 : 97) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    const std::string utf8 = Utf8Of(cp);
    const std::string encoded = Encoded(utf8);
    ASSERT_EQ(encoded, ByIconv("CP932", "UTF-8", utf8)) << std::hex << cp;
    if (encoded.rfind("error", 0) != 0 && Decoded(encoded) != utf8) ++oneWay;
  }
  EXPECT_GT(oneWay, 0);
}

// Random texts of whole characters, stray bytes and cut sequences, short
// and long, convert or fail exactly as through iconv, both ways.
TEST(EncodingTest, RandomTextsConvertAsThroughIconv) {
  const std::string pieces[] = {
      "a",    "\\",   "~",        "壁",       "ﾌﾟ",           "㎡",           "¥",        "‾",
      "−",    "－",   "～",       "\xe5\xa3", "\xed\xa0\x80", "\xe0\x82\xa7", "\xc0\xaf", "\xf0\x9f\x98\x80",
      "\x80", "\x95", "\x81\x0a", "\xa0",     "\xfd",         "\x87\x75",     "\xf0\x40", "\xcc",
      "\xff"};
  std::mt19937 random(24);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 4000; ++round) {
    // Some texts outgrow any small buffer of the conversion.
    const size_t count = round % 50 == 0 ? 400 : round % 7;
    std::string text;
    for (size_t i = 0; i < count; ++i) text += pieces[pick(random)];
    ASSERT_EQ(Encoded(text), ByIconv("CP932", "UTF-8", text)) << round;
    ASSERT_EQ(Decoded(text), ByIconv("UTF-8", "CP932", text)) << round;
  }
}

TEST(EncodingTest, ConvertingIntoAStringReplacesItOnlyOnSuccess) {
  std::string out = "previous text that is longer";
  orv::Cp932ToUtf8("\x95\xc7", out);
  EXPECT_EQ(out, "壁");
  orv::Utf8ToCp932("壁", out);
  EXPECT_EQ(out, "\x95\xc7");
  EXPECT_THROW(orv::Utf8ToCp932("壁\xf0\x9f\x98\x80", out), orv::EncodingError);
  EXPECT_THROW(orv::Cp932ToUtf8(std::string(300, 'a') + "\x95", out), orv::EncodingError);
  EXPECT_EQ(out, "\x95\xc7");
}

}  // namespace
