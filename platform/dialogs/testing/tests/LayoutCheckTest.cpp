/*
 * Checks LayoutProblems on small dialogs built from control templates. A helper runs the dialog
 * under a ModalScript, measures it while its controls exist and hands back the list, so a test
 * needs nothing but templates and the expected faults.
 */
#include "platform/dialogs/testing/LayoutCheck.h"

#include <gtest/gtest.h>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/tests/SampleDialogs.h"

using namespace orv;
using namespace sample;

namespace layout_test {

std::vector<std::string> ProblemsOf(std::vector<ControlTemplate> controls) {
  CLayDlg dialog(std::move(controls));
  std::vector<std::string> problems;
  ModalScript script;
  // The check has to happen inside the step, while the dialog runs; reject() then ends it so that
  // DoModal returns.
  script.Then("sample::CLayDlg", [&](DialogDriver& d) {
    problems = LayoutProblems(d.Window());
    d.Window().reject();
  });
  dialog.DoModal();
  return problems;
}

// Rectangles are x, y, width, height in template units. In the second case the edit spans x 5 to
// 45 and the button starts at 40, so they overlap. In the fifth the edit runs from 40 to 80 past a
// group box ending at 52, so the box does not hold it.
TEST(LayoutCheckTest, FindsOverlapsAndControlsOutsideTheirDialog) {
  const struct {
    std::vector<ControlTemplate> controls;
    size_t problems;
  } cases[] = {
      {{{ControlKind::kEdit, 1, "", 5, 5, 40, 12}, {ControlKind::kButton, 2, "a", 50, 5, 40, 12}}, 0},
      {{{ControlKind::kEdit, 1, "", 5, 5, 40, 12}, {ControlKind::kButton, 2, "a", 40, 10, 40, 12}}, 1},
      {{{ControlKind::kEdit, 1, "", 80, 5, 40, 12}}, 1},
      // A group box holds what lies inside it, but may not cut through it.
      {{{ControlKind::kGroupBox, 1, "枠", 2, 2, 90, 40}, {ControlKind::kCheckBox, 2, "a", 8, 2, 40, 10}}, 0},
      {{{ControlKind::kGroupBox, 1, "枠", 2, 2, 50, 40}, {ControlKind::kEdit, 2, "", 40, 10, 40, 12}}, 1},
      // Hidden controls may sit on top of each other.
      {{{ControlKind::kPicture, 1, "", 5, 5, 40, 40}, {ControlKind::kLabel, 2, "a", 5, 5, 40, 10, kHidden}}, 0},
      {{{ControlKind::kLabel, 1, "a", 5, 5, 40, 10}, {ControlKind::kLabel, 2, "b", 5, 5, 40, 10}}, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ProblemsOf(cases[i].controls).size(), cases[i].problems) << "case " << i;
  }
}

TEST(LayoutCheckTest, NamesTheControlsAtFault) {
  const std::vector<std::string> problems =
      ProblemsOf({{ControlKind::kEdit, 7, "", 5, 5, 40, 12}, {ControlKind::kButton, 8, "a", 40, 10, 40, 12}});
  ASSERT_EQ(problems.size(), 1u);
  // A problem's text gives the Qt class and then the object name, which here is the control's
  // identifier.
  EXPECT_NE(problems[0].find("QLineEdit 7"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("QPushButton 8"), std::string::npos) << problems[0];
}

}  // namespace layout_test
