/*
 * Checks which tool comes before and after another in the Tab order kept by CValueSlots. Each test
 * binds slots to fields of a real bar and follows NextOf or PreviousOf from there. Bindings last
 * through a test, so later expectations build on earlier Bind calls.
 */
#include "shell/modelling/ValueSlots.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <vector>

#include "shell/bands/BarControl.h"

namespace {

using S = ValueSlot;

// Four tools of the wall page stand in for the bound fields.
class ValueSlotsTest : public testing::Test {
 protected:
  CBarTool* Field(int index) { return m_bar.Band("Model")->Page(0)->Tool("Val" + std::to_string(index)); }
  // The fields visited from the first one by `step` until it stops or
  // comes back, by slot.
  std::vector<CBarTool*> Walk(bool forwards) {
    std::vector<CBarTool*> visited{m_slots.Tool(S::ValueX0)};
    // Five steps are more than four fields need, so a cycle that never returns to its start gives
    // a wrong list instead of an endless loop.
    for (int i = 0; i < 5; ++i) {
      CBarTool* next = forwards ? m_slots.NextOf(visited.back()) : m_slots.PreviousOf(visited.back());
      if (next == nullptr || next == visited.front()) break;
      visited.push_back(next);
    }
    return visited;
  }

  // Declared before the bar, which takes its address, and so destroyed after it.
  QMainWindow m_window;
  CBarControl m_bar{&m_window};
  CValueSlots m_slots;
};

TEST_F(ValueSlotsTest, TabCyclesThroughTheBoundCoordinatesBothWays) {
  m_slots.Bind(S::ValueX0, Field(0));
  m_slots.Bind(S::ValueY0, Field(1));
  EXPECT_EQ(Walk(true), (std::vector<CBarTool*>{Field(0), Field(1)}));
  EXPECT_EQ(Walk(false), (std::vector<CBarTool*>{Field(0), Field(1)}));

  m_slots.Bind(S::ValueZ0, Field(2));
  EXPECT_EQ(Walk(true), (std::vector<CBarTool*>{Field(0), Field(1), Field(2)}));
  EXPECT_EQ(Walk(false), (std::vector<CBarTool*>{Field(0), Field(2), Field(1)}));

  // Null frees the Z slot; the same tool then comes third again, now as X1.
  m_slots.Bind(S::ValueZ0, nullptr);
  m_slots.Bind(S::ValueX1, Field(2));
  m_slots.Bind(S::ValueY1, Field(3));
  EXPECT_EQ(Walk(true), (std::vector<CBarTool*>{Field(0), Field(1), Field(2), Field(3)}));
  EXPECT_EQ(Walk(false), (std::vector<CBarTool*>{Field(0), Field(3), Field(2), Field(1)}));
}

TEST_F(ValueSlotsTest, TheValueSlotAndUnboundToolsTakeNoPartAndABandRefreshKeepsTheMeasureSlots) {
  m_slots.Bind(S::Value, Field(0));
  m_slots.Bind(S::ValueMsr, Field(1));
  m_slots.Bind(S::EntMsr, Field(2));
  // Field(0) is bound, but only to Value; Field(3) is bound to no slot.
  EXPECT_EQ(m_slots.NextOf(Field(0)), nullptr);
  EXPECT_EQ(m_slots.PreviousOf(Field(3)), nullptr);
  EXPECT_EQ(m_slots.NextOf(nullptr), nullptr);
  m_slots.ClearPageSlots();
  EXPECT_FALSE(m_slots.Bound(S::Value));
  EXPECT_EQ(m_slots.Tool(S::ValueMsr), Field(1));
  EXPECT_EQ(m_slots.Tool(S::EntMsr), Field(2));
}

}  // namespace
