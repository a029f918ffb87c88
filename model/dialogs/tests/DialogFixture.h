#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"

// The engine started as the host starts it, with one document that has the
// default materials, active; dialogs run through the modal hook.
class DialogTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
  }

  // A wall or column built into the structure, as a tool leaves it.
  CWall* AddWall(double x0, double y0, double x1, double y1) {
    auto* wall = new CWall(CLine2D({x0, y0}, {x1, y1}));
    wall->AssignName();
    Rebuild(wall);
    return wall;
  }
  CColumn* AddColumn(double x, double y) {
    const double angle = 0;
    auto* column = new CColumn({x, y}, &angle);
    column->SetDefName();
    Rebuild(column);
    return column;
  }
  void Rebuild(CElement* element) {
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure({element}, removed, added);
    doc->FinishRebuild(1);
  }

  CMaterial& Default(CModelDoc::DefaultMaterial which) { return *doc->GetDefaultMaterial(which); }

  CModelDoc* doc = nullptr;
};
