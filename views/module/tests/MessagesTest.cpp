/*
 * Checks the message boxes of the module without showing any. The fixture installs a responder
 * that records text, caption and flags and returns m_answer, so a test sets the answer, calls
 * ShowMsg or ShowMsgID, and reads m_shown.
 */
#include "views/module/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace {

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned flags;
};

// Records every box and answers with a set button.
class MessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string& caption, unsigned flags) {
      m_shown.push_back({text, caption, flags});
      return m_answer;
    });
  }
  // The responder holds this fixture's address, so it has to go before the fixture does.
  void TearDown() override { orv::SetMessageBoxResponder({}); }

  std::vector<ShownBox> m_shown;
  int m_answer = orv::IDOK;
};

TEST_F(MessagesTest, EachKindHasItsFormatAndStyle) {
  const struct {
    unsigned kind;
    const char* text;
    unsigned style;
  } cases[] = {
      {1, "a を削除しますか？", 0x24},
      {2, "a への変更を保存しますか？", 0x43},
      {3, "a は既に存在します。\n上書きしますか？", 0x34},
      {4, "a は既に使用しているので開けません。", 0x30},
      {5, "a", 0x34},
      {6, "a", 0x30},
      {7, "a は読み込みでｴﾗｰが発生しました。", 0x10},
      {8, "a は書き込みでｴﾗｰが発生しました。", 0x10},
      {9, "a", 0x10},
      {10, "a は読み込めませんでした。", 0x10},
      {11, "a", 0x40},
      {12, "a\n\n今すぐ別名で保存しますか？", 0x14},
  };
  // Clearing the list first ties the single recorded box to this kind. The given text is worked
  // into a sentence or, for kinds 5, 6, 9 and 11, shown alone.
  for (const auto& c : cases) {
    m_shown.clear();
    ShowMsg(c.kind, "a");
    ASSERT_EQ(m_shown.size(), 1u) << c.kind;
    EXPECT_EQ(m_shown[0].text, c.text) << c.kind;
    EXPECT_EQ(m_shown[0].flags, c.style) << c.kind;
    EXPECT_EQ(m_shown[0].caption, "Vessaro");
  }
}

TEST_F(MessagesTest, ReturnsTheButtonPressed) {
  for (int answer : {orv::IDYES, orv::IDNO, orv::IDCANCEL}) {
    m_answer = answer;
    EXPECT_EQ(ShowMsg(2, "a.kvm"), answer);
  }
  EXPECT_EQ(m_shown.back().text, "a.kvm への変更を保存しますか？");
}

TEST_F(MessagesTest, KindsOutsideTheTableShowNothing) {
  // Kinds run from 1 to 12, so 0, 13 and -1 give 0 and open no box.
  EXPECT_EQ(ShowMsg(0, "a"), 0);
  EXPECT_EQ(ShowMsg(13, "a"), 0);
  EXPECT_EQ(ShowMsgID(-1, IDS_CALC_FINISHED), 0);
  EXPECT_TRUE(m_shown.empty());
}

TEST_F(MessagesTest, TextsFromTheStringTable) {
  ShowMsgID(11, IDS_CALC_FINISHED);
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].text, "照明計算が終了しました。");
  EXPECT_EQ(LoadModuleString(IDS_IMAGE_SAVED), "【画像保存終了】 ");
  EXPECT_EQ(LoadModuleString(IDS_PRODUCT), "Vessaro");
  EXPECT_EQ(LoadModuleString(209), "");
}

TEST_F(MessagesTest, TextsPercentSignsAreShownAsTheyAre) {
  // The text is data and not a format: its %s must come out unchanged.
  ShowMsg(10, "/tmp/100%s.kvm");
  EXPECT_EQ(m_shown[0].text, "/tmp/100%s.kvm は読み込めませんでした。");
}

TEST_F(MessagesTest, LongTextIsCutAtACharacterBoundary) {
  std::string path = "a";
  for (int i = 0; i < 400; ++i) path += "部";  // three bytes each
  ShowMsg(9, path);
  const std::string& shown = m_shown[0].text;
  // One byte for the a and 340 characters of three bytes make 1021; a 341st would make 1024, and a
  // cut inside it would leave broken UTF-8.
  EXPECT_EQ(shown.size(), 1021u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "部");
}

}  // namespace
