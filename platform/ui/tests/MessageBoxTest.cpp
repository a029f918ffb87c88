/*
 * Checks who answers a message box: an installed responder first, then the backend, and with
 * neither the default button, while the text goes to stderr. The hooks are shared by the whole
 * process, so the tests that install them use a fixture that clears both afterwards. Tests of the
 * unseen box capture stderr before the call to compare what was logged.
 */
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orv {
namespace {

// Leaves no hook installed for the next test, whatever this one did.
class MessageBoxTest : public testing::Test {
 protected:
  void TearDown() override {
    SetMessageBoxResponder({});
    SetMessageBoxBackend({});
  }
};

TEST_F(MessageBoxTest, ResponderSeesTheBoxAndAnswersIt) {
  std::string seenText;
  std::string seenCaption;
  unsigned seenFlags = 0;
  // The lambda refers to this test's locals, so it must not be called once the body has ended;
  // TearDown removes it.
  SetMessageBoxResponder([&](const std::string& text, const std::string& caption, unsigned flags) {
    seenText = text;
    seenCaption = caption;
    seenFlags = flags;
    return IDNO;
  });

  const unsigned flags = MB_YESNO | MB_ICONQUESTION;
  EXPECT_EQ(MessageBox("壁を削除しますか？", "Vessaro", flags), IDNO);
  EXPECT_EQ(seenText, "壁を削除しますか？");
  EXPECT_EQ(seenCaption, "Vessaro");
  EXPECT_EQ(seenFlags, flags);
}

TEST_F(MessageBoxTest, RemovingTheResponderRestoresTheDefaultAndLogsTheText) {
  auto answerCancel = [](const std::string&, const std::string&, unsigned) { return IDCANCEL; };
  // Nothing was installed before, so the previous responder handed back is empty and tests false.
  EXPECT_FALSE(SetMessageBoxResponder(answerCancel));
  EXPECT_EQ(MessageBox("text", "caption", MB_OKCANCEL), IDCANCEL);

  EXPECT_TRUE(SetMessageBoxResponder({}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox("保存できませんでした", "Vessaro", MB_OKCANCEL), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vessaro: 保存できませんでした\n");
}

TEST_F(MessageBoxTest, ResponderComesBeforeTheBackend) {
  int backendCalls = 0;
  SetMessageBoxBackend([&](const std::string&, const std::string&, unsigned) {
    ++backendCalls;
    return IDYES;
  });
  SetMessageBoxResponder([](const std::string&, const std::string&, unsigned) { return IDNO; });
  EXPECT_EQ(MessageBox("text", "", MB_YESNO), IDNO);
  EXPECT_EQ(backendCalls, 0);

  SetMessageBoxResponder({});
  // The default button here is No, so IDYES can only have come from the backend.
  EXPECT_EQ(MessageBox("text", "", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(backendCalls, 1);
}

TEST_F(MessageBoxTest, ResponderMayRemoveItselfWhileAnswering) {
  SetMessageBoxResponder([](const std::string&, const std::string&, unsigned) {
    // This replaces the stored function while it is answering; MessageBox runs a copy, so the
    // lambda being executed stays alive until it returns.
    SetMessageBoxResponder({});
    return IDNO;
  });
  EXPECT_EQ(MessageBox("once", "", MB_YESNO), IDNO);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox("twice", "", MB_YESNO), IDYES);
  // With an empty caption the text is logged without a prefix.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "twice\n");
}

// The result depends on the flags alone, so no fixture is needed. MB_DEFBUTTON3 is 0x200, which
// shifted right by 8 gives index 2: that fits the three buttons of MB_YESNOCANCEL but not the two
// of MB_YESNO.
TEST(MessageBoxDefaultTest, DefaultButtons) {
  const struct {
    unsigned flags;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_ICONWARNING, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
      {MB_OK | MB_DEFBUTTON2, IDOK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultButton(c.flags), c.expected) << "flags 0x" << std::hex << c.flags;
  }
}

}  // namespace
}  // namespace orv
