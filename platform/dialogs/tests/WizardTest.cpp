/*
 * Drives a three-page wizard through scripted modal runs and checks page order, button state and
 * the values left afterwards. Each test queues its steps with Then before calling DoModal, because
 * the steps act on the window that DoModal opens. Failures noted by the script are checked after
 * the run through Problems.
 */
#include "platform/dialogs/PropertySheet.h"

#include <gtest/gtest.h>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/tests/SampleDialogs.h"

using namespace orv;
using namespace sample;

namespace wizard_test {

constexpr const char* kWizard = "sample::CSmpWiz";

TEST(WizardTest, NextBackAndFinishFollowThePagesAndTheirButtons) {
  CSmpWiz wizard;
  // Set before DoModal so that the second page shows it as its starting text, "12".
  wizard.date.value = 12;
  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "画質のレベル");
    EXPECT_FALSE(d.IsEnabled(ID_WIZBACK));
    EXPECT_FALSE(d.IsShown(ID_WIZFINISH));
    d.Type(kValue, "2");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
    EXPECT_EQ(d.Text(kValue), "12");
    d.Type(kValue, "30");  // out of range: Next stays
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
    d.Type(kValue, "18");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 2);
    EXPECT_TRUE(d.IsShown(ID_WIZFINISH));
    EXPECT_FALSE(d.IsShown(ID_WIZNEXT));
    d.Click(ID_WIZBACK);
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZFINISH);
  });
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"0 から 24 までの数値を入力してください。"});
  EXPECT_EQ(wizard.level.value, 2);
  EXPECT_EQ(wizard.date.value, 18);
}

TEST(WizardTest, APageJumpsByTemplateIdOrStaysAndTheWizardRunsAgainAfresh) {
  CSmpWiz wizard;
  // Next goes straight from index 0 to index 2, so the skipped date page is never initialised.
  wizard.level.next = 1015;
  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 2);
    EXPECT_EQ(wizard.date.initialised, 0);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);

  wizard.level.next = kWizardStay;
  script.Then(kWizard, [&](DialogDriver& d) {
    EXPECT_EQ(wizard.GetActiveIndex(), 0);
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 0);
    d.Window().reject();
  });
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);
  // Two DoModal runs on one object initialise the first page once each, giving 2.
  EXPECT_EQ(wizard.level.initialised, 2);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace wizard_test
