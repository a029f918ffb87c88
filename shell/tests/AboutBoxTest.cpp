/*
 * Checks that the about box builds its title line from the version stored in a temporary registry,
 * text or number alike, and that it runs modally over the owner it is given.
 */
#include "shell/app/AboutBox.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "platform/dialogs/Modal.h"
#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

TEST(AboutBoxTest, TheTitleLineCarriesTheStoredVersion) {
  TempRegistry registry;
  {
    CAboutBox box(nullptr);
    EXPECT_EQ(box.TitleLine(), "Vessaro Version ");
    EXPECT_EQ(box.windowTitle(), "ﾊﾞｰｼﾞｮﾝ情報");
  }
  orv::RegistryKey::Create(kVessaroKey)->SetString("Version", "1.00.0002");
  EXPECT_EQ(CAboutBox(nullptr).TitleLine(), "Vessaro Version 1.00.0002");
  orv::RegistryKey::Create(kVessaroKey)->SetDword("Version", 3);
  EXPECT_EQ(CAboutBox(nullptr).TitleLine(), "Vessaro Version 3");
}

TEST(AboutBoxTest, RunsOverItsOwnerUntilOk) {
  TempRegistry registry;
  QWidget owner;
  QWidget* parent = nullptr;
  // The hook presses the button in place of a user. It writes to a local by reference, so it is
  // cleared before the test returns.
  orv::SetModalHook([&parent](QDialog& box) {
    parent = box.parentWidget();
    box.findChild<QPushButton*>("cmdOK")->click();
  });
  ShowAboutBox(&owner);
  orv::SetModalHook({});
  EXPECT_EQ(parent, &owner);
}

}  // namespace
