/*
 * Checks the rules for the calculation tools without a toolbar. The first test maps the view's
 * properties to the expected switches; the second follows the events of a run and compares each
 * result with what those properties would give at that moment. The two ways must agree, or a band
 * refresh during a calculation would make the tools jump.
 */
#include "shell/lighting/CalcTools.h"

#include <gtest/gtest.h>

// Failures show the three switches.
void PrintTo(const CalcTools& tools, std::ostream* out) {
  *out << "start " << tools.start << " pause " << tools.pause << " abort " << tools.abort;
}

namespace {

TEST(CalcToolsTest, TheViewsPropertiesGiveEachSituationItsTools) {
  struct Case {
    const char* situation;
    bool activeFrame, calc, stop, brk;
    CalcTools expected;
  };
  // The flags stand in the order active, calc, stop, brk; stop and brk are true when idle, which
  // keeps pause and abort off.
  const Case cases[] = {
      {"not the active child", false, false, true, true, {}},
      {"not the active child while calculating", false, true, false, false, {}},
      {"idle", true, false, true, true, {true, false, false}},
      {"calculating", true, true, false, false, {false, true, true}},
      {"pause requested", true, true, true, false, {false, false, true}},
      {"abort requested", true, true, true, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalcToolsFromView(c.activeFrame, c.calc, c.stop, c.brk), c.expected) << c.situation;
  }
}

TEST(CalcToolsTest, TheEventsOfARunMoveTheToolsAsTheRefreshWouldSetThem) {
  // Start, pause, end: each event leaves what the properties give then.
  CalcTools tools = CalcToolsOnCalc(true);
  EXPECT_EQ(tools, CalcToolsFromView(true, true, false, false));
  tools = CalcToolsOnStop(tools, false);
  EXPECT_EQ(tools, CalcToolsFromView(true, true, true, false)) << "a pause leaves the abort usable";
  tools = CalcToolsOnCalc(false);
  EXPECT_EQ(tools, CalcToolsFromView(true, false, true, true));

  // Start, abort: nothing stops it further; the start tools wait for its end.
  tools = CalcToolsOnStop(CalcToolsOnCalc(true), true);
  EXPECT_EQ(tools, CalcToolsFromView(true, true, true, true));
  EXPECT_FALSE(tools.start);
}

}  // namespace
