/*
 * Works the dialog that reorders and deletes the texture layers of a shape, and checks the shape,
 * the undo list and the status text afterwards. The fixture opens a document on a shape with three
 * layers; Run plays one scripted step against the dialog and returns the dialog's result. The
 * shape stores its layers bottom first while the list shows them top first, so Order and Rows read
 * in opposite directions. Several tests rely on Apply being provisional until OK or Cancel ends
 * the dialog.
 */
#include "edit/dialogs/MltTxtDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace {

// Control ids of the dialog: the layer list and the buttons that act on it.
constexpr int kList = 1047;
constexpr int kUp = 1048;
constexpr int kDown = 1049;
constexpr int kDelete = 1050;
constexpr int kApply = 216;

// An edit document on a part with one shape of the layers base (no alpha
// channel), A and B (with one), bottom first.
class MltTxtDlgTest : public edit_test::EditAppTest {
 protected:
  void SetUp() override {
    EditAppTest::SetUp();
    auto part = edit_test::MakeBoxPart("panel", {100.0f, 50.0f, 20.0f});
    std::vector<CProjection*> layers;
    for (const char* name : {"base", "A", "B"}) {
      CTexture* texture = parts_test::AddTexture(*part, name);
      texture->SetAlive(true);
      // Only A and B get alpha. The base without it is what the tests use to show a layer that
      // can't move and can't be passed.
      texture->m_alphaOn = std::string(name) == "base" ? 0 : 1;
      CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
      projection->SetAlive(true);
      projection->GetTreeInfo()->SetName(name);
      layers.push_back(projection);
    }
    // The shape's address is taken before the part is moved into the document, since part is empty
    // after that. The tests go on using the pointer.
    shape = part->m_shapes.GetAt(0);
    layer_test::SetLayers(*shape, layers);
    doc = COrvEditApp::FindDoc(COrvEditApp::New(std::move(part)));
    ASSERT_NE(doc, nullptr);
  }
  // Joins the layer names from bottom to top without separators, so the starting order reads
  // "baseAB".
  std::string Order() const {
    std::string names;
    for (int i = 0; i < shape->GetLayers()->GetSize(); ++i) {
      names += shape->GetLayers()->GetAt(i)->GetProjection()->GetTreeInfo()->GetName();
    }
    return names;
  }
  // Joins the list rows from top to bottom with a space after each name, so the same starting
  // order reads "B A base ".
  static std::string Rows(DialogDriver& d) {
    auto* list = dynamic_cast<CListCtrl*>(d.Find(kList));
    std::string rows;
    for (int i = 0; i < list->GetItemCount(); ++i) rows += list->GetItemText(i) + " ";
    return rows;
  }
  // Returns 1 when the dialog made an undo step and 0 when it made none, as after Cancel or an OK
  // without a change.
  int Run(ModalScript::Step step) {
    ModalScript script;
    script.Then("edt::CMltTxtDlg", std::move(step));
    const int result = edt::OpenMltTxtDlg(*doc, *shape);
    EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
    return result;
  }

  CEditMng* doc = nullptr;
  CPolygon* shape = nullptr;
};

TEST_F(MltTxtDlgTest, TheTopLayerListsFirstAndOnlyLayersWithAlphaMove) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(Rows(d), "B A base ");
              // No row is chosen yet, so there is nothing to delete.
              EXPECT_FALSE(d.IsEnabled(kDelete));
              const struct {
                int row;
                bool up;
                // B on row 0 is already at the top and can only go down. A on row 1 can go up past
                // B, but not down, because the base below has no alpha. The base on row 2 can't
                // move at all, yet it can be deleted.
                bool down;
              } cases[] = {{0, false, true}, {1, true, false}, {2, false, false}};
              for (const auto& c : cases) {
                d.Choose(kList, c.row);
                EXPECT_EQ(d.IsEnabled(kUp), c.up) << c.row;
                EXPECT_EQ(d.IsEnabled(kDown), c.down) << c.row;
                EXPECT_TRUE(d.IsEnabled(kDelete));
              }
              d.Click(IDOK);
            }),
            0)
      << "OK without a change makes none";
  EXPECT_EQ(doc->GetUndoSize(), 0);
  // Choosing a row selects in the document as well, and that selection outlasts the dialog without
  // counting as a change.
  EXPECT_EQ(doc->m_state.m_selKind, kTypePrj) << "the chosen layer's projection is shown selected";
}

TEST_F(MltTxtDlgTest, DeletingAndApplyingHidesTheLayerAndCancelBringsItBack) {
  // A is the middle of three layers, so index 1 finds it in the shape as well as in the list,
  // although the two run in opposite directions.
  CProjection* a = shape->GetLayers()->GetAt(1)->GetProjection();
  EXPECT_EQ(Run([a](DialogDriver& d) {
              d.Choose(kList, 1);
              d.Click(kDelete);
              EXPECT_EQ(Rows(d), "B base ");
              // Delete takes the row out of the list at once, but the projection stays alive until
              // the change is applied.
              EXPECT_TRUE(a->IsAlive()) << "not before Apply";
              d.Click(kApply);
              EXPECT_FALSE(a->IsAlive());
              // With the deletion applied nothing is pending, so Apply is disabled again.
              EXPECT_FALSE(d.IsEnabled(kApply));
              d.Click(IDCANCEL);
            }),
            0);
  // Cancel also takes back what Apply had already done, and leaves no undo step behind.
  EXPECT_TRUE(a->IsAlive());
  EXPECT_EQ(doc->GetUndoSize(), 0);
}

TEST_F(MltTxtDlgTest, AMoveAppliedTwiceAndOkIsOneUndoStep) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Choose(kList, 0);
              // Moving B down turns "B A base" into "A B base". The later up and down end in that
              // same order, so the second Apply has the same result as the first.
              d.Click(kDown);
              EXPECT_EQ(Rows(d), "A B base ");
              d.Click(kApply);
              d.Click(kUp);
              d.Click(kDown);
              d.Click(kApply);
              d.Click(IDOK);
            }),
            1);
  // The list order "A B base" read from the bottom gives "baseBA".
  EXPECT_EQ(Order(), "baseBA");
  // Two applies and the OK leave a single step, so one Undo goes straight back to the order from
  // before the dialog opened.
  EXPECT_EQ(doc->GetUndoSize(), 1);
  EXPECT_EQ(doc->m_state.m_info, "【ﾏﾙﾁﾃｸｽﾁｬの設定変更】");
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Order(), "baseAB");
  EXPECT_EQ(doc->m_state.m_info, "【ﾏﾙﾁﾃｸｽﾁｬの設定変更の取り消し】");
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Order(), "baseBA");
  EXPECT_EQ(doc->m_state.m_info, "【ﾏﾙﾁﾃｸｽﾁｬの設定変更のやり直し】");
}

TEST_F(MltTxtDlgTest, ADeletedLayerComesBackOnUndoAndGoesAgainOnRedo) {
  CProjection* a = shape->GetLayers()->GetAt(1)->GetProjection();
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Choose(kList, 1);
              d.Click(kDelete);
              // OK without Apply before it has to carry out the pending deletion by itself.
              d.Click(IDOK);
            }),
            1);
  EXPECT_FALSE(a->IsAlive());
  EXPECT_EQ(doc->GetUndoSize(), 1);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(a->IsAlive());
  // The layer returns to its old place between the base and B, not just to life.
  EXPECT_EQ(Order(), "baseAB");
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_FALSE(a->IsAlive());
}

TEST_F(MltTxtDlgTest, AShapeWithoutLayersOpensAnEmptyListWithEveryButtonDisabled) {
  // Takes the layers away after the document was opened, so the dialog starts with nothing to
  // list.
  shape->SetLayers(nullptr);
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(Rows(d), "");
              for (int id : {kUp, kDown, kDelete, kApply}) EXPECT_FALSE(d.IsEnabled(id)) << id;
              d.Click(IDOK);
            }),
            0);
  EXPECT_EQ(doc->GetUndoSize(), 0);
}

}  // namespace
