#include "platform/Encoding.h"

#include <gtest/gtest.h>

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

}  // namespace
