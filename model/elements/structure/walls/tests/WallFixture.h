#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/context/tests/FakeContext.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/tests/WallChecks.h"

// Walls and columns made for the element floor's own fake context, with no
// document and no structure rebuild (model/tests/WallDocFixture.h has both).
class WallContextTest : public ::testing::Test {
 protected:
  CWall* AddWall(double x0, double y0, double x1, double y1) { return new CWall(CLine2D({x0, y0}, {x1, y1})); }
  CColumn* AddColumn(double x, double y, double angle = 0.0) { return new CColumn({x, y}, &angle); }

  FakeContext context;
};
