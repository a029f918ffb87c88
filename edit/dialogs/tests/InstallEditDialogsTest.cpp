/*
 * Runs the edit application with its real dialogs and works each one through a script, then checks
 * what reached the engine. The fixture installs the dialogs before the engine starts and takes
 * them out after it has stopped. Tests open a dialog by an engine call inside Through, which
 * queues the scripted step first. The placement confirmation is no window here: a callback answers
 * it from the fixture's fields.
 */
#include "edit/dialogs/InstallEditDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditDialogs.h"
#include "edit/dialogs/AtcWiz.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace {

constexpr int kTwoSided = 1006;
constexpr uint8_t kTwoSidedBit = 0x04;

// Counts the attach wizards among Qt's top-level widgets. That list also holds hidden windows, so
// a wizard that is built but not shown still counts.
int Wizards() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets())
    count += qobject_cast<const edt::CAtcWiz*>(widget) ? 1 : 0;
  return count;
}

// The engine started as the program starts it: with the real dialogs installed first.
class InstallEditDialogsTest : public edit_test::EditAppTest {
 protected:
  void SetUp() override {
    // The callback captures the fixture, not the values, so a test can set a new answer before
    // each engine call that asks for confirmation.
    edt::InstallEditDialogs([this](void*, edt::CEditConfirm& confirm) {
      confirm.applyToAll = answer.applyToAll;
      confirm.closed = answer.closed;
      return answered;
    });
    EditAppTest::SetUp();
  }
  void TearDown() override {
    EditAppTest::TearDown();
    // Comes after the base teardown, so the dialogs stay installed while the engine shuts down.
    edt::SetEditDialogs(nullptr);
  }
  // What the host's confirmation answers.
  edt::CEditConfirm answer;
  // The confirmation's return value: 0 cancels, 1 accepts and lets the fields of answer decide.
  int answered = 0;
  // Runs the call with the step working the dialog of the class.
  template <typename Call>
  auto Through(const char* className, ModalScript::Step step, Call call) {
    // The step is queued before the call because a modal dialog holds the call until it closes.
    // The call must return a value, since its result is stored and passed on.
    ModalScript script;
    script.Then(className, std::move(step));
    auto result = call();
    EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
    return result;
  }
};

TEST_F(InstallEditDialogsTest, TheWizardLivesFromInitToExitAndItsFinishReachesTheEngine) {
  // The wizard is there right after the engine has started, before any document asks for it.
  EXPECT_EQ(Wizards(), 1);
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("shelf", {800.0f, 300.0f, 1800.0f}));
  // Cancel has to come first: both rounds share one document, and the modified mark must still be
  // 0 after Cancel for the 1 after Finish to prove anything.
  for (const int button : {int{IDCANCEL}, int{ID_WIZFINISH}}) {
    Through(
        "edt::CAtcWiz",
        [button](DialogDriver& d) {
          if (button == ID_WIZFINISH) {
            // Finish is reached by way of two Next clicks; Cancel is clicked on the page the
            // wizard opens with.
            d.Click(ID_WIZNEXT);
            d.Click(ID_WIZNEXT);
          }
          d.Click(button);
        },
        [doc] {
          COrvEditApp::OpenAtcWiz(doc);
          return 0;
        });
    EXPECT_EQ(COrvEditApp::GetState(doc)->m_modified, button == ID_WIZFINISH ? 1 : 0) << button;
  }
  COrvEditApp::Exit();
  EXPECT_EQ(Wizards(), 0);
}

TEST_F(InstallEditDialogsTest, ShapeSettingsChangedInTheDialogAreOneUndoStep) {
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("panel", {100.0f, 50.0f, 20.0f}));
  CPolygon* shape = COrvEditApp::GetParts(doc)->m_shapes.GetAt(0);
  const int done = Through(
      "edt::CShpPrpDlg",
      [](DialogDriver& d) {
        EXPECT_EQ(d.Text(1005), "1") << "the shape's face count";
        d.Click(kTwoSided);
        d.Click(IDOK);
      },
      [&] { return COrvEditApp::OpenPrp(doc, shape, nullptr); });
  EXPECT_EQ(done, 1);
  // The bit is set by the one click in the dialog, and a single Undo has to clear it again.
  EXPECT_NE(shape->m_attr.flags & kTwoSidedBit, 0);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shape->m_attr.flags & kTwoSidedBit, 0);
}

// A table part holding a chair placed twice, the chair open in a document of
// its own: the host's answer decides where the edited chair goes.
TEST_F(InstallEditDialogsTest, TheConfirmationAppliesToOneOrEveryPlacementClosesOrCancels) {
  struct Case {
    const char* what;
    int answered;
    int applyToAll;
    int closed;
    int result;
    int switched;  // placements holding the new part
  };
  // Closing still returns 1 like a plain OK but leaves both placements on the old chair. Cancel
  // leaves them too, and returns 0.
  const Case cases[] = {
      {"OK", 1, 0, 0, 1, 1},
      {"OK for every placement", 1, 1, 0, 1, 2},
      {"閉じる", 1, 0, 1, 1, 0},
      {"ｷｬﾝｾﾙ", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh table, because an accepted answer changes which part the placements
    // hold.
    auto table = edit_test::MakeBoxPart("table", {1000, 600, 700});
    CParts* chair = parts_test::AddChild(*table, edit_test::MakeBoxPart("chair", {400, 400, 450}));
    // Both placements refer to the same chair, so one edited chair can replace it in one place or
    // in both.
    CAttach* first = parts_test::AttachToPart(*table, *chair, parts_test::Translation(0, 0, 700));
    CAttach* second = parts_test::AttachToPart(*table, *chair, parts_test::Translation(500, 0, 700));
    void* holder = COrvEditApp::New(std::move(table));
    std::string name;
    // Opens the chair through its first placement and goes from the new document to the part being
    // edited in it.
    CParts* edited = COrvEditApp::GetParts(COrvEditApp::GetEditMng(COrvEditApp::Open(holder, first, chair), name));
    answered = c.answered;
    answer.applyToAll = c.applyToAll;
    answer.closed = c.closed;
    EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, holder, first, chair, edited), c.result) << c.what;
    // Counts the placements that no longer point to the old chair: 1 + 0 = 1 for a plain OK, 1 + 1
    // = 2 when applied to all. Only the address of chair is compared.
    EXPECT_EQ((first->m_pElm != chair ? 1 : 0) + (second->m_pElm != chair ? 1 : 0), c.switched) << c.what;
  }
}

}  // namespace
