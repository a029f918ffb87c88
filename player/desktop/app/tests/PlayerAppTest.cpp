/*
 * Checks how registry text becomes viewer settings and OpenGL flags, and that the module's end
 * deletes the live documents. Each test sets up a TempRegistry first and creates the viewer key
 * itself, since the code under test only opens it.
 */
#include "player/desktop/app/PlayerApp.h"

#include <gtest/gtest.h>

#include "player/desktop/doc/KvvDoc.h"
#include "testing/TempRegistry.h"

namespace {

using kvv::CPlayerApp;

TEST(PlayerAppTest, SettingsFallBackToTheirDefaultsAndUnreadableSpeedsToTwo) {
  TempRegistry registry;
  CPlayerApp app;
  // A value off the default shows that ReadSettings resets the fields even when there is no key.
  app.m_settings.fovy = 10;
  EXPECT_EQ(app.ReadSettings(), 0);
  EXPECT_EQ(app.m_settings.fovy, 75);
  EXPECT_FALSE(app.WriteSettings());  // the key is not made
  EXPECT_FALSE(orv::RegistryKey::Open(kvv::kViewerKey));

  auto key = orv::RegistryKey::Create(kvv::kViewerKey);
  // HighPosition is left out on purpose: a missing value keeps its default, while an unreadable
  // speed gives 2 and not the default 3.
  key->SetString("MoveSpeed", "fast");
  key->SetString("RotateSpeed", "5");
  key->SetString("FOVY", "60 degrees");
  key->SetString("LowPosition", "low");
  EXPECT_EQ(app.ReadSettings(), 1);
  EXPECT_EQ(app.m_settings.moveSpeed, 2);
  EXPECT_EQ(app.m_settings.rotateSpeed, 5);
  EXPECT_EQ(app.m_settings.fovy, 60);
  EXPECT_EQ(app.m_settings.highPosition, 1400);
  EXPECT_EQ(app.m_settings.lowPosition, 900);

  app.m_settings.highPosition = 1600;
  EXPECT_TRUE(app.WriteSettings());
  // The 2 that stood in for "fast" is now stored as a number, so the unreadable text is gone from
  // the key.
  EXPECT_EQ(key->GetString("MoveSpeed"), "2");
  EXPECT_EQ(key->GetString("HighPosition"), "1600");
  CPlayerApp again;
  again.ReadSettings();
  EXPECT_EQ(again.m_settings.highPosition, 1600);
}

// The module reads the settings once, at its start: every control made
// later starts from them. Its end deletes the documents still alive.
TEST(PlayerAppTest, TheModuleReadsTheSettingsAtItsStartAndItsEndDeletesEveryLiveDocument) {
  TempRegistry registry;
  auto key = orv::RegistryKey::Create(kvv::kViewerKey);
  key->SetString("FOVY", "60");
  CPlayerApp app;
  EXPECT_EQ(app.InitInstance(), 1);
  EXPECT_EQ(app.m_settings.fovy, 60);

  // ExitInstance deletes both, so afterwards the pointers may only be looked up, not followed.
  const kvv::CPlayerDoc* documents[] = {new kvv::CKvvDoc("a.kvv"), new kvv::CKvvDoc("b.kvv")};
  EXPECT_EQ(app.ExitInstance(), 0);
  for (const kvv::CPlayerDoc* document : documents) {
    EXPECT_EQ(kvv::CPlayerDoc::IsPlayerAlive(document, kvv::CPlayerDoc::kAnySerial), 0);
  }
}

TEST(PlayerAppTest, GlFlagsFollowTheOpenGLValue) {
  TempRegistry registry;
  EXPECT_EQ(CPlayerApp::GetGLFlags(), 1);
  auto key = orv::RegistryKey::Create(kvv::kViewerKey);
  // "0 0" keeps the third number's 1 and gives 0x01 | 0x20 = 0x21; "0 1 0 1" replaces it with 0
  // and gives 0x01 | 0x10 | 0x40 = 0x51.
  const struct {
    const char* value;
    int flags;
  } cases[] = {{"", 0x01},          {"x 1 1", 0x01}, {"0 0 0 0 0", 0x01}, {"1", 0x22},
               {"0 1 1 1 1", 0xF1}, {"0 0", 0x21},   {"0 1 0 1", 0x51}};
  for (const auto& c : cases) {
    key->SetString("OpenGL", c.value);
    EXPECT_EQ(CPlayerApp::GetGLFlags(), c.flags) << c.value;
  }
}

}  // namespace
