#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/tests/WallChecks.h"
#include "model/tests/ModelFixture.h"

// A fresh document of the engine with walls and columns built in it, and the
// structure rebuild that the tools run after changing them.
class WallTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewDoc();
    ASSERT_NE(doc, nullptr);
  }

  CWall* AddWall(double x0, double y0, double x1, double y1) { return new CWall(CLine2D({x0, y0}, {x1, y1})); }
  CColumn* AddColumn(double x, double y, double angle = 0.0) { return new CColumn({x, y}, &angle); }

  // The rebuild after the changed elements, without finishing it: panel
  // states are still those of this rebuild.
  void Rebuild(const std::vector<CElement*>& changed) {
    removed.clear();
    added.clear();
    doc->RebuildStructure(changed, removed, added);
  }
  // The rebuild, finished as the tools finish it.
  void RebuildAll(const std::vector<CElement*>& changed) {
    Rebuild(changed);
    doc->FinishRebuild(1);
  }

  CModelDoc* doc = nullptr;
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
};
