/*
 * Drives the property sheet that changes a texture projection: its kind, parameters, position and
 * angles. Run opens the sheet with a factory that notes each projection the sheet builds and wraps
 * it in a FrameChange, which applies it to the old one. Tests therefore check two things: the
 * notes, for kind, name, rotation and sizes, and the target projection, for its frame. Values
 * typed on one page must survive visits to the others, and all applies of one session must end as
 * one undo step or none.
 */
#include "edit/dialogs/PrjPrp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace {

// Control ids of the sheet, followed by the page indices in tab order. The sheet opens on the type
// page.
constexpr int kPlane = 1038;
constexpr int kCylinder = 1040;
constexpr int kSphere = 1041;
constexpr int kCube = 1039;
constexpr int kDistance = 1083;
constexpr int kLength1 = 1062;
constexpr int kLength1Spin = 1063;
constexpr int kLength2 = 1068;
constexpr int kAngle1 = 1064;
constexpr int kAngle3 = 1073;
constexpr int kX = 1055;
constexpr int kVertical = 1053;
constexpr int kTypePage = 0;
constexpr int kParamPage = 1;
constexpr int kPositionPage = 2;
constexpr int kAnglePage = 3;

// The change the sheet hands on, for a planar projection: frame and size.
class FrameChange : public CEditCmd {
 public:
  // Copies the old state before anything changes, then applies the new one at once, because a
  // command is expected to be built already applied. Redo can be given null here since it ignores
  // the document.
  FrameChange(CProjection& old, std::unique_ptr<CProjection> fresh) : m_target(old), m_before(old.Clone()) {
    m_after = std::move(fresh);
    Redo(nullptr);
  }
  int Undo(CEditMng*) override { return Take(*m_before); }
  int Redo(CEditMng*) override { return Take(*m_after); }

 private:
  // Copies the two sizes and the matrix only. The target keeps its own kind, name and rotation,
  // which is why the tests read those from the notes taken in Run.
  int Take(const CProjection& from) {
    double a = 0.0;
    double b = 0.0;
    from.GetParams(a, b);
    m_target.SetParams(a, b);
    m_target.SetMatrix(from.GetMatrix());
    return 1;
  }
  // Held by reference, so the projection must live as long as the command can still be undone or
  // redone.
  CProjection& m_target;
  std::unique_ptr<CProjection> m_before;
  std::unique_ptr<CProjection> m_after;
};

// An edit document on a part of one face spanning 1000 x 400 x 200 mm,
// textured by a planar projection of 1000 x 400 whose texture has no size.
class PrjPrpTest : public edit_test::EditAppTest {
 protected:
  void SetUp() override {
    EditAppTest::SetUp();
    auto part = edit_test::MakeBoxPart("panel", {1000.0f, 400.0f, 200.0f});
    CTexture* texture = parts_test::AddTexture(*part, "oak");
    texture->SetAlive(true);
    texture->m_sizeOn = 0;
    projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
    projection->GetTreeInfo()->SetName("oak");
    projection->SetParams(1000.0, 400.0);
    CMatrix3D frame;
    // Half of each extent: 1000 / 2, 400 / 2 and 200 / 2. The tests on the position page count
    // from this x of 500.
    frame.SetOrigin({500.0, 200.0, 100.0});
    projection->SetMatrix(frame);
    layer_test::SetLayers(*part->m_shapes.GetAt(0), {projection});
    doc = COrvEditApp::FindDoc(COrvEditApp::New(std::move(part)));
    ASSERT_NE(doc, nullptr);
  }
  // Plays one step against the sheet and returns its result, 1 for a change and 0 for none. The
  // notes of made projections add up over several runs until a test clears them, while messages is
  // replaced each time.
  int Run(ModalScript::Step step) {
    ModalScript script;
    script.Then("edt::CPrjPrp", std::move(step));
    const int result = edt::OpenPrjPrp(*doc, *projection, [this](CProjection& old, std::unique_ptr<CProjection> fresh) {
      // Everything is noted before the last line of the callback, which moves the fresh projection
      // into the command.
      made.push_back(fresh->GetKind());
      names.push_back(fresh->GetTreeInfo()->GetName());
      angles.push_back(fresh->m_angle);
      double first = 0.0;
      double second = 0.0;
      fresh->GetParams(first, second);
      sizes.push_back({first, second, fresh->m_size});
      return std::make_unique<FrameChange>(old, std::move(fresh));
    });
    EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
    messages = script.Messages();
    return result;
  }
  // Reads a field as a number so that the tests don't depend on how many decimals it shows. Text
  // that is no number reads as 0.
  static double Number(DialogDriver& d, int id) { return std::atof(d.Text(id).c_str()); }

  CEditMng* doc = nullptr;
  CProjection* projection = nullptr;
  // One entry for each projection the sheet builds, so the length also tells how often the factory
  // ran.
  std::vector<int> made;
  std::vector<std::string> names;
  std::vector<double> angles;                // the rotation value of each made projection
  std::vector<std::array<double, 3>> sizes;  // of each made projection: its two sizes and its distance
  std::vector<std::string> messages;
};

TEST_F(PrjPrpTest, EachKindShowsItsOwnValuesAndKeepsWhatWasTypedForIt) {
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "投影の設定 ( oak )");
    EXPECT_EQ(d.Checked(kPlane), 1);
    d.ChoosePage(kParamPage);
    EXPECT_EQ(Number(d, kLength1), 1000.0);
    EXPECT_FALSE(d.IsEnabled(kDistance)) << "a plane has no distance";
    // Typed for the plane and never applied; leaving the page is enough for the sheet to remember
    // it.
    d.Type(kLength1, "800");
    d.ChoosePage(kTypePage);
    d.Click(kCube);
    d.ChoosePage(kParamPage);
    EXPECT_EQ(Number(d, kLength1), 800.0) << "six-face shares the plane's width";
    EXPECT_EQ(Number(d, kLength2), 400.0);
    EXPECT_EQ(Number(d, kAngle3), 30.0);
    EXPECT_EQ(Number(d, kDistance), 625.0);
    EXPECT_FALSE(d.IsShown(1078));
    d.ChoosePage(kTypePage);
    d.Click(kCylinder);
    d.ChoosePage(kParamPage);
    EXPECT_EQ(Number(d, kAngle1), 180.0);
    // The cylinder starts with its own distance, untouched by the 800 typed for the plane.
    EXPECT_EQ(Number(d, kDistance), 400.0);
    EXPECT_FALSE(d.IsShown(kLength1));
    d.ChoosePage(kTypePage);
    d.Click(kSphere);
    // Shows the sphere's parameters in between, so that the check on the plane's 800 also proves
    // this page didn't overwrite it.
    d.ChoosePage(kParamPage);
    d.ChoosePage(kTypePage);
    d.Click(kPlane);
    d.ChoosePage(kParamPage);
    EXPECT_EQ(Number(d, kLength1), 800.0);
    // Spins stop at 1 mm for lengths and at 0 for the distance.
    d.Type(kLength1, "1");
    // At the lower limit a step down leaves 1, and the step up then gives 2, so the refused step
    // isn't remembered.
    d.Spin(kLength1Spin, -1);
    EXPECT_EQ(Number(d, kLength1), 1.0);
    d.Spin(kLength1Spin, 1);
    EXPECT_EQ(Number(d, kLength1), 2.0);
    d.Click(IDCANCEL);
  });
  // Changing kinds and typing values builds nothing as long as neither Apply nor OK is used.
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(doc->GetUndoSize(), 0);
}

TEST_F(PrjPrpTest, AVerticalAngleOutOfRangeIsRefusedWhenThePageIsLeft) {
  Run([](DialogDriver& d) {
    d.ChoosePage(kAnglePage);
    EXPECT_EQ(Number(d, kVertical), 90.0) << "the projection looks along z";
    // Just past the upper end of 90. The sheet stays on the angle page when another one is chosen.
    d.Type(kVertical, "95");
    d.ChoosePage(kTypePage);
    EXPECT_EQ(static_cast<CPropertySheet&>(d.Window()).GetActiveIndex(), kAnglePage);
    // Cancel must still close the sheet although the refused value is in the field.
    d.Click(IDCANCEL);
  });
  // One message for the refused page change, and none more from Cancel.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PrjPrpTest, ApplyTwiceThenOkIsOneUndoStepAndCancelTakesApplyBack) {
  Run([](DialogDriver& d) {
    d.ChoosePage(kPositionPage);
    d.Type(kX, "100");
    d.Click(ID_APPLY_NOW);
    d.Type(kX, "250");
    d.Click(ID_APPLY_NOW);
    d.Click(IDCANCEL);
  });
  // Each Apply built a projection, yet Cancel restores the x of 500 and leaves the undo list
  // empty.
  EXPECT_EQ(made.size(), 2u);
  EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().x, 500.0);
  EXPECT_EQ(doc->GetUndoSize(), 0);

  // Forgets the notes of the cancelled round before the sheet is opened again.
  made.clear();
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.ChoosePage(kPositionPage);
              d.Type(kX, "100");
              d.Click(ID_APPLY_NOW);
              d.Type(kX, "250");
              d.Click(ID_APPLY_NOW);
              d.Click(IDOK);
            }),
            1);
  // The typed x counts from 500 and not from the last Apply: 500 + 250 = 750, where adding up both
  // applies would give 850.
  EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().x, 750.0);
  EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().y, 200.0);
  // The angles read from the frame give the same frame back, also at the pole.
  const CVector3D x = projection->GetMatrix().GetAxis(0);
  EXPECT_NEAR(x.x, 1.0, 1e-9);
  EXPECT_NEAR(x.y, 0.0, 1e-9);
  EXPECT_EQ(doc->GetUndoSize(), 1);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().x, 500.0);
}

TEST_F(PrjPrpTest, OnlyTheTypePageVisitedBuildsTheNewKindOnOk) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              // No page is chosen first, so the parameter page is never shown and the sphere has
              // to be built from values it never displayed.
              d.Click(kSphere);
              d.Click(IDOK);
            }),
            1);
  EXPECT_EQ(made, std::vector<int>{kPrjKindSphere});
}

// The parameter page shows the plane's values; the kind chosen afterwards
// must not take them for its own.
TEST_F(PrjPrpTest, AKindChosenAfterTheParametersWereShownKeepsItsOwnValues) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.ChoosePage(kParamPage);
              d.ChoosePage(kTypePage);
              d.Click(kSphere);
              d.Click(IDOK);
            }),
            1);
  ASSERT_EQ(made, std::vector<int>{kPrjKindSphere});
  // The angles are held in radians, so 90 degrees is pi / 2. Had the plane's values leaked in,
  // 1000 and 400 would stand here.
  EXPECT_NEAR(sizes[0][0], std::numbers::pi / 2, 1e-9) << "horizontal angle 90";
  EXPECT_NEAR(sizes[0][1], std::numbers::pi / 2, 1e-9) << "vertical angle 90";
  // The box's largest extent is 1000, and 0.4 x 1000 = 400.
  EXPECT_DOUBLE_EQ(sizes[0][2], 400.0) << "0.4 of the box's largest extent";
}

TEST_F(PrjPrpTest, TheChangedProjectionKeepsTheNameGivenInTheTree) {
  // Differs from the texture's name "oak", so the title and the new projection can only have it
  // from the tree entry.
  projection->GetTreeInfo()->SetName("floor pattern");
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(d.Window().windowTitle().toStdString(), "投影の設定 ( floor pattern )");
              d.ChoosePage(kPositionPage);
              d.Type(kX, "100");
              d.Click(IDOK);
            }),
            1);
  EXPECT_EQ(names, std::vector<std::string>{"floor pattern"});
}

// The new projection is fitted for the texture as a dropped one is: it turns
// the pattern by the texture's rotation as it stands now, for every kind.
TEST_F(PrjPrpTest, TheChangedProjectionTakesTheTexturesRotation) {
  // The two rotations differ on purpose: 0.5 in the result can come only from the texture, 0.0
  // would be the old projection's.
  projection->GetTexture()->m_angle = 0.5;
  projection->m_angle = 0.0;
  for (const int kind : {kPlane, kCube, kCylinder, kSphere}) {
    SCOPED_TRACE(kind);
    angles.clear();
    EXPECT_EQ(Run([kind](DialogDriver& d) {
                d.Click(kind);
                d.ChoosePage(kPositionPage);
                // The first kind is the one the projection already has, so the moved position
                // makes sure there is a change to build in every round.
                d.Type(kX, "100");
                d.Click(IDOK);
              }),
              1);
    EXPECT_EQ(angles, std::vector<double>{0.5});
    // Puts the old frame and sizes back, so each kind starts from the same projection.
    ASSERT_EQ(doc->Undo(), 1);
  }
}

TEST_F(PrjPrpTest, AFixedProjectionKeepsItsKindAndOkChangesNothing) {
  std::unique_ptr<CProjection> fixed = CreateProjection(kPrjKindFixed);
  ASSERT_NE(fixed, nullptr);
  // Run opens whatever this member points to. The projection belongs to the local variable, not to
  // the document's part, and lives until the test ends.
  projection = fixed.get();
  EXPECT_EQ(Run([](DialogDriver& d) {
              // The four kind buttons are disabled, so a fixed projection can't be turned into
              // another kind.
              for (int id : {kPlane, kCube, kCylinder, kSphere}) EXPECT_FALSE(d.IsEnabled(id)) << id;
              d.Click(IDOK);
            }),
            0);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(doc->GetUndoSize(), 0);
}

}  // namespace

namespace {

// The sheet ends alike whether OK is clicked with the mouse (which takes the
// focus from the field first) or Enter is pressed in the field.
TEST_F(PrjPrpTest, AClickedOkAndEnterInTheFieldMakeTheSameChange) {
  for (const bool clicked : {true, false}) {
    SCOPED_TRACE(clicked ? "OK clicked" : "Enter");
    EXPECT_EQ(Run([clicked](DialogDriver& d) {
                d.ChoosePage(kPositionPage);
                // Gives the field the focus as a user would, so that the clicked OK really has a
                // focus to take away.
                d.MouseClick(kX);
                d.Type(kX, "250");
                d.EndWithOk(kX, clicked);
                // The sheet must already be gone when the step continues, whichever way it was
                // ended.
                EXPECT_FALSE(d.Window().isVisible());
              }),
              1);
    // Leaving the field must not bring up a message in either round.
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().x, 750.0);
    ASSERT_EQ(doc->GetUndoSize(), 1);
    // Taken back, so that the other ending starts from the same frame.
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_DOUBLE_EQ(projection->GetMatrix().GetOrigin().x, 500.0);
  }
}

}  // namespace
