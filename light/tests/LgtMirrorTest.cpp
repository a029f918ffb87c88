/*
 * Checks how reflective patches are gathered into mirror groups and which of those groups a
 * drawing marks for the stencil buffer. Rebuild is given plain pointers to meshes made by Grid and
 * fills the document's list of groups; the meshes stay owned by the test or by the panels of a
 * room. The grouping tests read the list straight after Rebuild, without drawing. The drawing
 * tests go on to set up the render context, clear the view and draw the document, in that order,
 * and then read either pixels or the marks and numbers left on the groups.
 */
#include "light/solver/display/LgtMirror.h"

#include <gtest/gtest.h>

#include <memory>

#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/tests/SolverScene.h"
#include "testing/TopView.h"

using solver_test::Grey;
using solver_test::Grid;

namespace {

// Reflection needs both the switch and the strength, so a Grey material with neither set serves as
// the non-mirror in the cases below. The caller owns the result and passes it to meshes as a plain
// pointer, so it has to be kept for as long as they are used.
std::unique_ptr<CMaterial> Mirror(float reflection) {
  auto m = Grey(0.5f);
  m->m_reflectionOn = 1;
  m->m_reflection = reflection;
  return m;
}

constexpr int kMirrorViewSize = 64;

}  // namespace

// The first square is a flat mirror at z = 0 in every case; the second varies. Heights 0.05 apart
// are joined and 0.2 apart are split, so the tolerance for one plane lies between the two. The
// material plays no part: reflections of 0.5 and 0.9 share a group.
TEST(LgtMirrorTest, MirrorSurfacesAreGroupedByPlane) {
  CLightDoc doc(1);
  auto a = Mirror(0.5f);
  auto b = Mirror(0.9f);
  auto plain = Grey(0.5f);
  struct Case {
    const char* name;
    double secondHeight;
    CMaterial* secondMaterial;
    // Leans one corner normal of the second square. That case sits at height 500, where a second
    // mirror would form its own group, so a count of 1 proves the patch was left out.
    bool bend;
    int groups;
  };
  const Case cases[] = {
      {"two materials, one plane", 0.0, b.get(), false, 1},   {"0.05 apart: one plane", 0.05, a.get(), false, 1},
      {"0.2 apart: two planes", 0.2, a.get(), false, 2},      {"not a mirror", 0.0, plain.get(), false, 1},
      {"a bent patch is no mirror", 500.0, a.get(), true, 1},
  };
  for (const Case& c : cases) {
    auto first = Grid({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 1, 1, a.get());
    auto second = Grid({200, 0, c.secondHeight}, {100, 0, 0}, {0, 100, 0}, 1, 1, c.secondMaterial);
    if (c.bend) second->patches[0].vtx[3].normal = CVector3F(0.0f, 0.002f, 1.0f);
    ASSERT_EQ(doc.mirrors.Rebuild({first.get(), second.get()}), 1);
    EXPECT_EQ(doc.mirrors.GetSize(), c.groups) << c.name;
    // Numbers start at 1 while the list is indexed from 0.
    EXPECT_EQ(doc.mirrors.groups[0]->number, 1) << c.name;
  }
  // A list that belongs to no document refuses to rebuild and returns 0, even for an empty set of
  // meshes.
  CLgtMirrorAry orphan;
  EXPECT_EQ(orphan.Rebuild({}), 0);
}

// A room panel's mesh is one mirror of all its patches, however its
// patches lie; a hidden panel is none.
TEST(LgtMirrorTest, ARoomPanelIsOneMirrorWholeAndAHiddenOneIsNone) {
  CLightDoc doc(1);
  auto a = Mirror(0.5f);
  auto plain = Grey(0.5f);
  struct Case {
    const char* name;
    CMaterial* material;
    uint8_t display;
    int groups;
  };
  const Case cases[] = {
      {"shown", a.get(), 1, 1}, {"hidden", a.get(), kDisplayHidden, 0}, {"not a mirror", plain.get(), 1, 0}};
  for (const Case& c : cases) {
    auto panel = Grid({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 2, 2, c.material);
    // This switch is what makes the mesh count as a whole; without it patches are judged one by
    // one, as in the test above.
    panel->panelMesh = 1;
    panel->dspState = c.display;
    // A patch bent off the plane still belongs to the panel's mirror.
    panel->patches[3].vtx[3].normal = CVector3F(0.0f, 0.002f, 1.0f);
    // The result tells that the rebuild was done, not how many groups came out: it is 1 for the
    // hidden panel as well, which gives none.
    ASSERT_EQ(doc.mirrors.Rebuild({panel.get()}), 1);
    ASSERT_EQ(doc.mirrors.GetSize(), c.groups) << c.name;
    // Without a group there is no first element to look at.
    if (c.groups == 0) continue;
    const CLgtMirror& group = *doc.mirrors.groups[0];
    EXPECT_EQ(group.isMesh, 1) << c.name;
    EXPECT_EQ(group.patches.size(), 4u) << c.name;
    EXPECT_NEAR(group.box.max.x, 100.0, 1e-9) << c.name;
  }
}

// The 300 squares lie 10 apart, far beyond the plane tolerance, so each would need a group of its
// own; the list stops at its limit instead of growing on.
TEST(LgtMirrorTest, NoMoreThan255GroupsAreMade) {
  CLightDoc doc(1);
  auto a = Mirror(0.5f);
  std::vector<std::unique_ptr<CLgtMsh>> meshes;
  std::vector<CLgtMsh*> objects;
  for (int i = 0; i < 300; ++i) {
    meshes.push_back(Grid({0, 0, i * 10.0}, {100, 0, 0}, {0, 100, 0}, 1, 1, a.get()));
    objects.push_back(meshes.back().get());
  }
  doc.mirrors.Rebuild(objects);
  EXPECT_EQ(doc.mirrors.GetSize(), CLgtMirrorAry::kMaxGroups);
}

class LgtMirrorDrawTest : public TopViewTest {
 protected:
  LgtMirrorDrawTest() : TopViewTest(kMirrorViewSize) {}
};

TEST_F(LgtMirrorDrawTest, AMirrorFloorShowsWhatFacesItFromAbove) {
  // A mirror floor and, above its middle, a red panel facing down: from above
  // only the back of the panel faces the viewer, and the floor shows its front.
  const auto render = [this](float reflection) {
    CLightDoc doc(1);
    // Strength 0 gives the control picture: the same scene with a floor that is no mirror.
    auto mirror = reflection > 0.0f ? Mirror(reflection) : Grey(0.5f);
    auto red = Grey(1.0f);
    red->m_color = CColor(1.0f, 0.0f, 0.0f);
    auto room = std::make_unique<CLgtRoom>(&doc, 0);
    auto floor = std::make_unique<CLgtPanel>(0);
    floor->material = mirror.get();
    floor->mesh = Grid({-24, -24, 0}, {48, 0, 0}, {0, 48, 0}, 1, 1, mirror.get());
    auto panel = std::make_unique<CLgtPanel>(0);
    panel->material = red.get();
    // The edge vectors are swapped compared with the floor's: (0, 16, 0) x (16, 0, 0) points to
    // -z, which turns the panel face down.
    panel->mesh = Grid({-8, -8, 10}, {0, 16, 0}, {16, 0, 0}, 1, 1, red.get());
    // Taken before the panels move into the room. The moves hand over the owning pointers but
    // leave the meshes where they are, so these addresses stay good.
    std::vector<CLgtMsh*> objects{floor->mesh.get(), panel->mesh.get()};
    room->panels.Append(std::move(floor));
    room->panels.Append(std::move(panel));
    doc.rooms.Append(std::move(room));
    doc.mirrors.Rebuild(objects);
    rc->EnableTransparency(1);
    rc->group = 1;
    Clear();
    ApplyLights();
    doc.Draw(rc.get());
    Capture();
    const TopViewPixel middle = AtWorld(0, 0);
    // (18, 18) is on the floor, which reaches to 24, but clear of the panel, which ends at 8: no
    // red may appear there.
    const TopViewPixel side = AtWorld(18, 18);
    return std::make_pair(middle, side);
  };
  const auto [plainMiddle, plainSide] = render(0.0f);
  EXPECT_FALSE(plainMiddle.r > TopViewPixel::kBright && plainMiddle.g < TopViewPixel::kDark);
  const auto [mirrorMiddle, mirrorSide] = render(0.8f);
  EXPECT_GT(mirrorMiddle.r, 150) << int{mirrorMiddle.r} << " " << int{mirrorMiddle.g};
  EXPECT_LT(mirrorMiddle.g, TopViewPixel::kDark);
  EXPECT_LT(mirrorSide.r, 100);
}

TEST_F(LgtMirrorDrawTest, AMirrorOutsideTheViewOrSeenFromBehindTakesNoStencilId) {
  // Mirrors in different planes: one beside the view, one in view facing
  // away from the viewer; only the floor in view facing up is marked, with id 1.
  CLightDoc doc(1);
  auto mirror = Mirror(0.8f);
  const auto beside = Grid({1000, -24, 0}, {48, 0, 0}, {0, 48, 0}, 1, 1, mirror.get());
  // Swapped edge vectors again, so this one faces down. The heights 0, -10 and -5 keep the three
  // mirrors in separate groups.
  const auto behind = Grid({-24, -24, -10}, {0, 48, 0}, {48, 0, 0}, 1, 1, mirror.get());
  const auto inView = Grid({-24, -24, -5}, {48, 0, 0}, {0, 48, 0}, 1, 1, mirror.get());
  doc.mirrors.Rebuild({beside.get(), behind.get(), inView.get()});
  ASSERT_EQ(doc.mirrors.GetSize(), 3);
  rc->EnableTransparency(1);
  rc->group = 1;
  Clear();
  doc.Draw(rc.get());
  EXPECT_EQ(doc.mirrors.groups[0]->marked, 0);
  EXPECT_EQ(doc.mirrors.groups[1]->marked, 0);
  EXPECT_EQ(doc.mirrors.groups[2]->marked, 1);
  // The third group in the list gets number 1, as the two skipped before it use up no number.
  EXPECT_EQ(doc.mirrors.groups[2]->number, 1);
}

TEST_F(LgtMirrorDrawTest, AMirrorHiddenAfterTheListWasMadeTakesNoStencilId) {
  // The panel is hidden through the tree once the list holds it: it is drawn
  // no more, and neither is its reflection.
  CLightDoc doc(1);
  auto mirror = Mirror(0.8f);
  const auto floor = Grid({-24, -24, 0}, {48, 0, 0}, {0, 48, 0}, 1, 1, mirror.get());
  floor->panelMesh = 1;
  doc.mirrors.Rebuild({floor.get()});
  ASSERT_EQ(doc.mirrors.GetSize(), 1);
  // Hidden without another Rebuild, so the group is still in the list and the drawing itself has
  // to notice the panel's state.
  floor->dspState = kDisplayHidden;
  rc->EnableTransparency(1);
  rc->group = 1;
  Clear();
  doc.Draw(rc.get());
  EXPECT_EQ(doc.mirrors.groups[0]->marked, 0);
}
