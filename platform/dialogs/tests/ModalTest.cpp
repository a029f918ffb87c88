/*
 * Checks which parent a modal dialog has while it runs and after it has closed. SetDialogOwner
 * names the widget for parentless dialogs, and the hook set by SetModalHook receives the running
 * dialog, records its parent and closes it with accept or reject, which gives RunModal its result.
 */
#include "platform/dialogs/Modal.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

namespace {

using orv::RunModal;
using orv::SetDialogOwner;
using orv::SetModalHook;

// Restores the owner and the hook after each test.
class ModalTest : public testing::Test {
 protected:
  void TearDown() override {
    SetDialogOwner(nullptr);
    // The hooks hold the test's local variable seen by reference, so one left set would write to a
    // dead variable when a later test runs a dialog.
    SetModalHook({});
  }
};

TEST_F(ModalTest, ADialogWithoutParentRunsOverTheOwnerAndIsItsCreatorsAfter) {
  QWidget owner;
  EXPECT_EQ(SetDialogOwner(&owner), nullptr);
  QDialog dialog;
  QWidget* seen = nullptr;
  SetModalHook([&seen](QDialog& running) {
    seen = running.parentWidget();
    EXPECT_TRUE(running.isWindow());
    running.accept();
  });
  EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
  EXPECT_EQ(seen, &owner);
  EXPECT_EQ(dialog.parentWidget(), nullptr);
}

TEST_F(ModalTest, ADialogWithAParentKeepsIt) {
  QWidget owner;
  QWidget parent;
  SetDialogOwner(&owner);
  QDialog dialog(&parent);
  QWidget* seen = nullptr;
  SetModalHook([&seen](QDialog& running) {
    seen = running.parentWidget();
    running.reject();
  });
  EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
  EXPECT_EQ(seen, &parent);
}

TEST_F(ModalTest, AnOwnerThatIsGoneLeavesDialogsOnTheirOwn) {
  auto owner = std::make_unique<QWidget>();
  SetDialogOwner(owner.get());
  owner.reset();
  QDialog dialog;
  // Starts as a non-null pointer so that the null check at the end also proves that the hook ran.
  QWidget* seen = &dialog;
  SetModalHook([&seen](QDialog& running) {
    seen = running.parentWidget();
    running.accept();
  });
  RunModal(dialog);
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
