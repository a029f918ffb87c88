#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/scene/element/TreeElm.h"
#include "model/elements/structure/walls/Wall.h"

// The elements of a rebuild's list without the rooms formed or dropped with them.
inline std::vector<CTreeElm*> WithoutRooms(const std::vector<CTreeElm*>& elements) {
  std::vector<CTreeElm*> kept;
  for (CTreeElm* element : elements) {
    if (element->m_category != kCategoryRom) kept.push_back(element);
  }
  return kept;
}

// Live panels of a plate, in order.
inline std::vector<CWalPnl*> LivePanels(const CSidePlt& plate) {
  std::vector<CWalPnl*> live;
  for (const auto& panel : plate.GetPanels()) {
    if (panel->IsAlive()) live.push_back(panel.get());
  }
  return live;
}

inline void ExpectPoint(const CVector2D& actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
}

inline void ExpectSegment(const CLine2D& actual, double x0, double y0, double x1, double y1) {
  ExpectPoint(actual.start, x0, y0);
  ExpectPoint(actual.end, x1, y1);
}

// Lines equal to the last bit, in the same order: a rebuild that came another
// way must cut at exactly the same points.
inline void ExpectSameLines(const std::vector<CLine2D>& actual, const std::vector<CLine2D>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].start.x, expected[i].start.x);
    EXPECT_EQ(actual[i].start.y, expected[i].start.y);
    EXPECT_EQ(actual[i].end.x, expected[i].end.x);
    EXPECT_EQ(actual[i].end.y, expected[i].end.y);
  }
}
