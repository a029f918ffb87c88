/*
 * Checks the dialog for a shape's attribute record, both for a single shape and for a group whose
 * shapes may differ. Group builds the shapes from given records and Record packs flags and levels
 * into one. The dialog hands its outcome back as records, one for a shape or a list for a group,
 * and returns whether there is something to apply. A single shape gets every bit from the checks,
 * while a group keeps each shape's own value wherever a check is left mixed.
 */
#include "edit/dialogs/ShpPrpDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/ShapeGrp.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace {

constexpr int kTwoSided = 1006;
constexpr int kLuminaire = 1007;
constexpr int kNotPlaceable = 1010;
constexpr int kLightSlider = 240;
constexpr int kMeshSlider = 241;
constexpr int kCount = 1005;

// A shape group holding shapes with the given records and face counts;
// `hidden` puts the last shape into a hidden child group.
struct Group {
  // The last shape goes into the hidden child only when asked for; the others sit directly in the
  // group.
  Group(const std::vector<CPgnAttr>& records, bool hidden = false) {
    for (std::size_t k = 0; k < records.size(); ++k) {
      CShapeGrp* owner = &group;
      if (hidden && k + 1 == records.size()) {
        auto child = std::make_unique<CShapeGrp>();
        child->m_pParent = &group;
        child->GetTreeInfo()->SetHidden();
        owner = group.m_children.Add(std::move(child));
      }
      auto shape = std::make_unique<CPolygon>();
      shape->m_attr = records[k];
      // Face counts of 10, 20, 30 and so on make each sum tell which shapes were counted.
      shape->m_nFace = static_cast<int32_t>(10 * (k + 1));
      shape->m_pOwner = owner;
      owner->m_polygons.Add(std::move(shape));
    }
  }
  // Gathers the shapes through the group's own walk.
  std::vector<CPolygon*> Shapes() const {
    std::vector<CPolygon*> shapes;
    group.CollectPolygons(shapes);
    return shapes;
  }
  CShapeGrp group;
};

// Leaving out the fourth byte gives the value that stands for none.
CPgnAttr Record(uint8_t flags, int light = 0, int mesh = 0, uint8_t fourth = CPgnAttr::kDefaultFourth) {
  CPgnAttr attr;
  attr.flags = flags;
  edt::SetLightLevel(attr, light);
  edt::SetMeshLevel(attr, mesh);
  attr.fourth = fourth;
  return attr;
}

TEST(ShpPrpDlgTest, TheRecordsAccessorsKeepTheLevelsInRange) {
  CPgnAttr attr;
  // Each pair is a level and what is kept of it within -5 to 5. The mesh level gets the negated
  // number, so one row tests both ends: 9 is kept as 5 for light, and -9 as -5 for mesh.
  const std::pair<int, int> cases[] = {{-7, -5}, {-5, -5}, {3, 3}, {5, 5}, {9, 5}};
  for (const auto& [level, stored] : cases) {
    edt::SetLightLevel(attr, level);
    edt::SetMeshLevel(attr, -level);
    EXPECT_EQ(edt::LightLevel(attr), stored) << level;
    EXPECT_EQ(edt::MeshLevel(attr), -stored) << level;
  }
  // A default record has no identification and reads as -1, while a stored 7 reads as 7.
  EXPECT_EQ(edt::Identification(CPgnAttr()), -1);
  attr.fourth = 7;
  EXPECT_EQ(edt::Identification(attr), 7);
}

TEST(ShpPrpDlgTest, OneShapeWritesEveryBitFromTheChecksAndTheFourthByteAsNone) {
  Group shapes({Record(0x04 | 0x08, 2, 0, 9)});
  ModalScript script;
  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(kTwoSided), 1);
    EXPECT_EQ(d.Checked(kLuminaire), 1);
    // The slider runs from 0 while levels start at -5, so level 2 stands at 2 + 5 = 7.
    EXPECT_EQ(d.Position(kLightSlider), 7);
    EXPECT_TRUE(d.IsEnabled(kLightSlider));
    // Each slider follows its own check: the luminaire bit is set in this record, the mesh one is
    // not.
    EXPECT_FALSE(d.IsEnabled(kMeshSlider));
    EXPECT_EQ(d.Text(kCount), "10");
    d.Click(IDOK);
  });
  CPgnAttr result;
  ASSERT_TRUE(edt::RunShpPrpDlg(*shapes.Shapes()[0], result));
  EXPECT_EQ(result.flags, 0x04 | 0x08);
  EXPECT_EQ(edt::LightLevel(result), 2);
  EXPECT_EQ(result.fourth, CPgnAttr::kDefaultFourth) << "written as none, also untouched";

  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) {
    d.Click(kTwoSided);
    d.Click(kNotPlaceable);
    // Setting this check is what enables the mesh slider, and it adds 0x10 to the flags.
    d.Click(1008);
    EXPECT_TRUE(d.IsEnabled(kMeshSlider));
    // Position 9 is level 9 - 5 = 4.
    d.Drag(kMeshSlider, 9);
    d.Click(IDOK);
  });
  ASSERT_TRUE(edt::RunShpPrpDlg(*shapes.Shapes()[0], result));
  // The click on the two-sided check cleared 0x04; the luminaire bit stays from the record and the
  // two other clicks add 0x20 and 0x10.
  EXPECT_EQ(result.flags, 0x08 | 0x10 | 0x20);
  EXPECT_EQ(edt::MeshLevel(result), 4);
  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) {
    d.Click(kTwoSided);
    d.Click(IDCANCEL);
  });
  // Cancel answers false even though a check was changed.
  EXPECT_FALSE(edt::RunShpPrpDlg(*shapes.Shapes()[0], result));
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

TEST(ShpPrpDlgTest, AGroupShowsDifferencesMixedAndKeepsEachShapesOwnBitsForThem) {
  // Two fixtures of levels 2 and -1, one shape without; back faces on the first only.
  Group shapes({Record(0x08 | 0x04, 2, 0, 3), Record(0x08, -1), Record(0x00, 4)}, true);
  ModalScript script;
  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(kTwoSided), 2);
    EXPECT_EQ(d.Checked(kLuminaire), 2);
    EXPECT_EQ(d.Checked(kNotPlaceable), 0);
    // The levels differ, so the slider takes the first shape's level: 2 + 5 = 7.
    EXPECT_EQ(d.Position(kLightSlider), 7);
    EXPECT_TRUE(d.IsEnabled(kLightSlider));
    EXPECT_EQ(d.Text(kCount), "30") << "the hidden group's shape is not counted";
    // A mixed check clears on the first click and is set on the second.
    d.Click(kNotPlaceable);
    d.Click(kLuminaire);
    EXPECT_EQ(d.Checked(kLuminaire), 0);
    EXPECT_FALSE(d.IsEnabled(kLightSlider));
    d.Click(kLuminaire);
    EXPECT_EQ(d.Checked(kLuminaire), 1);
    // Position 3 is level 3 - 5 = -2, which every shape then gets.
    d.Drag(kLightSlider, 3);
    d.Click(IDOK);
  });
  std::vector<CPgnAttr> results;
  ASSERT_TRUE(edt::RunShpPrpDlg(shapes.group, results));
  ASSERT_EQ(results.size(), 3u);
  // The two-sided check was left mixed, so only the first shape keeps its 0x04. The luminaire and
  // not-placeable bits go to all three, including the shape in the hidden group that the face
  // count left out.
  const uint8_t expected[] = {0x08 | 0x04 | 0x20, 0x08 | 0x20, 0x08 | 0x20};
  for (std::size_t k = 0; k < results.size(); ++k) {
    EXPECT_EQ(results[k].flags, expected[k]) << k;
    EXPECT_EQ(edt::LightLevel(results[k]), -2) << k;
    EXPECT_EQ(edt::MeshLevel(results[k]), 0) << k;
  }
  EXPECT_EQ(results[0].fourth, 3) << "a group keeps each shape's own record";

  // OK without a change makes nothing.
  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) { d.Click(IDOK); });
  EXPECT_FALSE(edt::RunShpPrpDlg(shapes.group, results));
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

}  // namespace
