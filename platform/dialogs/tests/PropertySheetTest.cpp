/*
 * Drives a three-page sheet through scripted sessions and then compares the pages' members and
 * counters. A step queued with Then for the sheet's class name runs inside DoModal, so it must be
 * queued first. The pages share the field id kValue, so the driver's reads and typing concern the
 * page in front.
 */
#include "platform/dialogs/PropertySheet.h"

#include <gtest/gtest.h>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/tests/SampleDialogs.h"

using namespace orv;
using namespace sample;

namespace sheet_test {

constexpr const char* kSheet = "sample::CSmpPrp";

TEST(PropertySheetTest, OnlyPagesShownAreInitialisedAndApplied) {
  CSmpPrp sheet;
  sheet.first.value = 10;
  sheet.second.value = 20;
  // 30 lies outside the third page's range of 0 to 10, so OK could not succeed if a page that was
  // never shown were checked as well.
  sheet.third.value = 30;
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kValue), "10");
    d.Type(kValue, "11");
    d.ChoosePage(1);
    EXPECT_EQ(d.Text(kValue), "20");
    d.Type(kValue, "21");
    d.Click(IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(sheet.first.value, 11);
  EXPECT_EQ(sheet.second.value, 21);
  EXPECT_EQ(sheet.third.value, 30);
  EXPECT_EQ(sheet.first.applied, 1);
  EXPECT_EQ(sheet.second.applied, 1);
  EXPECT_EQ(sheet.third.initialised, 0);
  EXPECT_EQ(sheet.third.applied, 0);
}

TEST(PropertySheetTest, ARefusedFieldKeepsItsPageInFront) {
  CSmpPrp sheet;
  sheet.first.value = 10;
  ModalScript script;
  script.Then(kSheet, [&](DialogDriver& d) {
    d.Type(kValue, "0");
    d.ChoosePage(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The 0 typed is below the first page's minimum of 1. The page change and OK are refused in
  // turn, each with its own message.
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{"1 から 100 までの数値を入力してください。",
                                                         "1 から 100 までの数値を入力してください。"}));
  EXPECT_EQ(sheet.first.value, 10);
  EXPECT_EQ(sheet.first.applied, 0);
}

TEST(PropertySheetTest, ApplyIsEnabledByChangesAndCancelKeepsWhatWasApplied) {
  CSmpPrp sheet;
  sheet.first.value = 10;
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    d.Type(kValue, "42");
    EXPECT_TRUE(d.IsEnabled(ID_APPLY_NOW));
    d.Click(ID_APPLY_NOW);
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
    // 43 exists only in the field when Cancel comes, so the member keeps the 42 that Apply took.
    d.Type(kValue, "43");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(sheet.first.value, 42);
  EXPECT_EQ(sheet.first.applied, 1);
}

TEST(PropertySheetTest, TabsShowThePageCaptionsAndAPageShownAgainShowsItsMembers) {
  CSmpPrp sheet;
  sheet.first.value = 5;
  sheet.SetPageTitle(2, "ほか");
  ModalScript script;
  script.Then(kSheet, [&](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "環境設定");
    d.ChoosePage(1);
    // Set after the page is left, because leaving takes the field and would put 5 back over the 7.
    sheet.first.value = 7;  // changed behind the page's back
    d.ChoosePage(0);
    EXPECT_EQ(d.Text(kValue), "7");
    d.Click(IDCANCEL);
  });
  sheet.DoModal();
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace sheet_test
