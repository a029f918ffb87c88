/*
 * Feeds commands and mouse or key input to the GUI of one model document and checks which engine
 * tool calls come out. The fixture replaces the tool and pick functions with recorders, so `calls`
 * holds pairs of tool and event and `filters` the pick filter of each selection, while no geometry
 * is built. A command begins or ends a tool with events 1 and 9, and Input turns codes into the
 * events between. Since the recorders change no engine state, tests set bytes such as `m_started`
 * or `m_selType` themselves before the step that depends on them.
 */
#include "views/model/ModelViewGUI.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"
#include "views/model/ModelTools.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

// Gives each test one new document named "model" together with its GUI and state. The three
// pointers are borrowed from the document, which the base TearDown destroys.
class ModelViewGUITest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    doc = NewModel("model");
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests use `gui`
    // and `state` without checking them.
    ASSERT_NE(doc, nullptr);
    gui = doc->GetGUI();
    state = doc->GetState();
  }
  // Gives the GUI one input of the code at (x, y).
  int Send(int code, int x = 0, int y = 0, unsigned flags = 0) {
    // Input takes the kind of event from `m_input` and not from an argument, so the code has to be
    // stored before each call.
    gui->m_input = code;
    return gui->Input(flags, x, y, nullptr);
  }

  CModelViewDoc* doc = nullptr;
  CModelViewGUI* gui = nullptr;
  CModelState* state = nullptr;
};

// Several tool codes share one export: drawing, continuing and moving a wall all go to Wall.
// Selecting has no export, so the lookup must give null for it.
TEST_F(ModelViewGUITest, ToolCodesCallTheirEnginesTools) {
  struct Case {
    int tool;
    ToolExport expected;
  };
  const Case cases[] = {
      {kToolWall, &COrvModelApp::Wall},
      {kToolWallPoly, &COrvModelApp::Wall},
      {kToolWallMove, &COrvModelApp::Wall},
      {kToolWallRect, &COrvModelApp::WallRect},
      {kToolColumn, &COrvModelApp::Column},
      {kToolColumnMove, &COrvModelApp::Column},
      {kToolBeamVertical, &COrvModelApp::Beam},
      {kToolBeamMove, &COrvModelApp::Beam},
      {kToolAxisAddX, &COrvModelApp::AxisAddX},
      {kToolAxisAddY, &COrvModelApp::AxisAddY},
      {kToolAxisMoveFree, &COrvModelApp::AxisMovFree},
      {kToolEdgeMove, &COrvModelApp::SlopeEdgeMove},
      {kToolDrawPoly, &COrvModelApp::DrawPoly},
      {kToolPartsMove, &COrvModelApp::Parts},
      {kToolSelect, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelToolExport(c.tool), c.expected) << c.tool;
}

// Switching tools ends the old one first: 200 gets its 9 before 214 gets its 1. The same command
// given again sends 9 and leaves no tool.
TEST_F(ModelViewGUITest, CommandsBeginTheirToolsAndTheSameCommandEndsIt) {
  EXPECT_EQ(gui->Command("MdlWalDrw"), kCommandSetsMode);
  EXPECT_EQ(gui->Command("AxsAddX"), kCommandSetsMode);
  EXPECT_EQ(gui->m_tool, kToolAxisAddY) << "the command of X lines adds the lines of the Y tool";
  EXPECT_EQ(gui->Command("AxsAddX"), kCommandClearsMode);
  EXPECT_EQ(gui->m_tool, 0);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{200, 1}, {200, 9}, {214, 1}, {214, 9}}));
  EXPECT_EQ(state->m_snapAxisY, 1) << "the grid byte the line tool cleared comes back";
}

TEST_F(ModelViewGUITest, InputCodesBecomeTheCreateToolsEvents) {
  struct Case {
    int tool;
    int input;
    // The events expected from one input; an empty list means that the tool must not be called at
    // all.
    std::vector<int> events;
  };
  const Case cases[] = {
      {kToolWall, kInputMove, {2}},
      {kToolWall, kInputLButtonDown, {3}},
      {kToolWall, kInputLButtonUp, {}},
      {kToolWall, kInputDoubleClick, {}},
      {kToolWall, kInputValueTyped, {5}},
      {kToolWall, kInputValueEntered, {8}},
      {kToolWall, kInputEscape, {99}},
      {kToolWall, kInputEnd, {9}},
      {kToolWallPoly, kInputDoubleClick, {7}},
      {kToolWallPoly, kInputRButtonDown, {7}},
      {kToolColumn, kInputLButtonUp, {8}},
      {kToolAxisAddFree, kInputLButtonUp, {}},
      {kToolDrawPoly, kInputDoubleClick, {7}},
      {kToolDrawRect, kInputDoubleClick, {}},
  };
  for (const Case& c : cases) {
    // Set directly instead of through Command, so no begin event is sent and `calls` holds nothing
    // but the result of the one input.
    gui->m_tool = c.tool;
    calls.clear();
    Send(c.input);
    std::vector<ToolCall> expected;
    for (int event : c.events) expected.push_back({c.tool, event});
    EXPECT_EQ(calls, expected) << c.tool << " input " << c.input;
  }
}

TEST_F(ModelViewGUITest, ContinuousWallsSetTheirByteWhileTheToolLasts) {
  CModelGUI* engineGui = COrvModelApp::GetGUI(doc->m_engine);
  gui->Command("MdlWalPly");
  EXPECT_EQ(engineGui->m_continuous, 1);
  EXPECT_EQ(engineGui->m_moveMode, 0);
  gui->Command("Select");
  EXPECT_EQ(engineGui->m_continuous, 0);
}

// Follows a move from press to release. It begins with the command, gets its first move event when
// the drag is far enough, ends with 8 and 99, and hands back to the wall select tool that was
// active before.
TEST_F(ModelViewGUITest, AMoveToolMovesOnlyOnceTheDragHasStartedAndReturnsToThePreviousTool) {
  gui->Command("MdlWalSel");
  // The move command acts on the selected element, and type 1 is a wall.
  state->m_selType = 1;
  calls.clear();
  Send(kInputLButtonDown, 100, 100);
  EXPECT_EQ(gui->Command("MdlWalMov"), kCommandKeepsMode) << "the move begins without reporting success";
  EXPECT_EQ(COrvModelApp::GetGUI(doc->m_engine)->m_moveMode, 1);
  // The press was at x = 100. Four pixels away is not yet a drag and sends nothing, five pixels
  // is, so the list below holds a single event 2 for these two moves.
  Send(kInputMove, 104, 100, 1);
  Send(kInputMove, 105, 100, 1);
  Send(kInputLButtonUp, 105, 100);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{204, 1}, {204, 2}, {204, 8}, {204, 99}}));
  EXPECT_EQ(gui->m_tool, kToolWallSelect);
  EXPECT_EQ(COrvModelApp::GetGUI(doc->m_engine)->m_moveMode, 0);
}

TEST_F(ModelViewGUITest, SelectToolsHighlightOnMovesAndSelectOnClicks) {
  gui->Command("MdlClmSel");
  Send(kInputMove, 10, 10);
  Send(kInputLButtonDown, 10, 10);
  // A move and a click pick the same kinds of element; the filters differ in bit 0x10000, which is
  // set for the move that only highlights. The plain select tool shows the same bit below: 0x1EF1F
  // is 0xEF1F with 0x10000 added.
  EXPECT_EQ(filters, (std::vector<int>{0x10400, 0x400}));
  EXPECT_EQ(state->m_selectionChanged, 1);
  gui->Command("Select");
  Send(kInputMove, 10, 10, 0x04);
  EXPECT_EQ(filters.back(), 0x1EF1F);
  EXPECT_EQ(gui->m_pc.faceFlags, 2) << "Shift picks back faces first";
}

// Shift pressed over a still pointer brings no move: the press itself picks
// the back face before the beam is placed.
TEST_F(ModelViewGUITest, ABeamToolPressPicksAgainInTheHitOrderOfItsOwnKeys) {
  // Replaces the fixture's pick recorder to note the face order in force at each pick, so
  // `filters` stays empty here.
  std::vector<int> faces;
  ModelTools().select = [&](void*, CPC* pc) {
    faces.push_back(pc->faceFlags);
    return 1;
  };
  gui->Command("MdlBemVer");
  Send(kInputMove, 10, 10);
  // Same point as the move before, but with Shift (0x04) beside the left button (0x01). The face
  // order changes from 1 to 2, so the earlier pick no longer holds and has to be repeated before
  // the click is passed on.
  Send(kInputLButtonDown, 10, 10, 0x01 | 0x04);
  EXPECT_EQ(faces, (std::vector<int>{1, 2}));
  EXPECT_EQ(calls, (std::vector<ToolCall>{{209, 1}, {209, 2}, {209, 3}}))
      << "the place did not change: no second preview before the click";
}

TEST_F(ModelViewGUITest, DeletingWhileAWallIsDrawnCancelsTheSegmentOnly) {
  gui->Command("MdlWalDrw");
  // The recorder never starts a wall, so the test marks one as started. This byte is what makes
  // Delete send 99 to the tool instead of acting on the model.
  COrvModelApp::GetGUI(doc->m_engine)->m_started = 1;
  Send(kInputMove, 50, 50);
  calls.clear();
  EXPECT_EQ(gui->Command("Delete"), kCommandKeepsMode);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{200, 99}}));
  EXPECT_EQ(gui->m_tool, kToolWall) << "the tool goes on";
}

TEST_F(ModelViewGUITest, UndoAndRedoWhileAToolHoldsAStartPointForgetItAndUndoNothing) {
  CModelDoc* model = COrvModelApp::FindDocHandle(doc->m_engine);
  CModelGUI* engineGui = COrvModelApp::GetGUI(doc->m_engine);
  // One record puts the undo index at 1. An Undo that slipped through to the model would lower it
  // to 0.
  model->PushUndo(std::make_unique<CUndoRec>(), 0);
  struct Case {
    const char* command;
    int tool;
  };
  // Each tool after a press dragged and let go: its shape shows, its start stays.
  const Case cases[] = {{"MdlWalDrw", kToolWall},        {"MdlWalPly", kToolWallPoly}, {"MdlWalRct", kToolWallRect},
                        {"AxsAddFre", kToolAxisAddFree}, {"MdlDrwRct", kToolDrawRect}, {"MdlDrwCir", kToolDrawCircle}};
  for (const Case& c : cases) {
    for (const char* action : {"Undo", "Redo"}) {
      gui->Command(c.command);
      // Set again on every pass, after the command has begun the tool, because the recorder does
      // not set it.
      engineGui->m_started = 1;
      Send(kInputLButtonDown, 50, 50);
      Send(kInputMove, 90, 50, 1);
      Send(kInputLButtonUp, 90, 50);
      calls.clear();
      gui->Command(action);
      EXPECT_EQ(calls, (std::vector<ToolCall>{{c.tool, 99}})) << c.command << " " << action;
      EXPECT_EQ(gui->m_tool, c.tool) << c.command << " goes on";
      EXPECT_EQ(model->m_undoIndex, 1) << c.command << " " << action;
      // The same command ends its tool, so the next pass begins it afresh and does not switch it
      // off.
      gui->Command(c.command);
    }
  }
  // Without a start point the command does its action.
  gui->Command("MdlWalDrw");
  // The same tool with no start point held: Undo now reaches the model and the index drops from 1
  // to 0.
  engineGui->m_started = 0;
  Send(kInputLButtonUp, 90, 50);
  gui->Command("Undo");
  EXPECT_EQ(model->m_undoIndex, 0);
}

// The selected element decides which move tool typed values start, and an element that cannot take
// the kind of value gets no tool. Repeating MdlValBgn leaves the entry open, while repeating
// MdlMsrBgn closes it and ends the tool.
TEST_F(ModelViewGUITest, TypedValuesBeginTheMoveToolOfTheActiveElement) {
  state->m_selType = 1;  // a wall
  EXPECT_EQ(gui->Command("MdlValBgn"), 1);
  EXPECT_EQ(gui->m_tool, kToolWallMove);
  EXPECT_EQ(gui->m_valueEntry, 1);
  EXPECT_EQ(COrvModelApp::GetGUI(doc->m_engine)->m_valuesEntry, 1);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{204, 1}}));
  EXPECT_EQ(gui->Command("MdlValBgn"), 1) << "again: nothing changes";
  EXPECT_EQ(calls.size(), 1u);

  gui->Command("MdlWalSel");
  EXPECT_EQ(gui->Command("MdlMsrBgn"), 1);
  EXPECT_EQ(gui->m_valueEntry, 2);
  EXPECT_EQ(gui->Command("MdlMsrBgn"), kCommandClearsMode);
  EXPECT_EQ(gui->m_tool, 0);
  EXPECT_EQ(gui->Command("MdlAglBgn"), kCommandClearsMode) << "a wall takes no typed angle: no tool";
  EXPECT_EQ(gui->m_tool, 0);

  // An edit line picked in a room's ceiling takes typed places and heights.
  gui->Command("MdlRomSel");
  // The pair of type 8 and sub kind 29 leads to the edge move tool; with sub kind 0 the same type
  // gives no tool for MdlValBgn.
  state->m_selType = 8;
  state->m_selSubKind = 29;
  EXPECT_EQ(gui->Command("MdlValBgn"), 1);
  EXPECT_EQ(gui->m_tool, kToolEdgeMove);
  state->m_selSubKind = 0;
  gui->Command("MdlRomSel");
  gui->Command("MdlValBgn");
  EXPECT_EQ(gui->m_tool, 0) << "the ceiling alone takes only an angle";
}

// A camera tool stays active across the temporary pick, whereas a modelling tool is ended with
// event 9 and not resumed. The pick uses the click filter, without the highlight bit.
TEST_F(ModelViewGUITest, ATemporarySelectKeepsACameraToolButEndsAModellingTool) {
  gui->Command("CamRotObt");
  EXPECT_EQ(gui->TempSelect(kToolSelect, 0, 5, 5, nullptr), 1);
  EXPECT_EQ(gui->m_tool, kToolOrbit);
  EXPECT_EQ(filters, std::vector<int>{0xEF1F});

  gui->Command("MdlClm");
  calls.clear();
  gui->TempSelect(kToolSelect, 0, 5, 5, nullptr);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{205, 9}}));
  EXPECT_EQ(gui->m_tool, 0);
}

TEST_F(ModelViewGUITest, AnEngineErrorEndsTheToolAndOffersToSaveAtMostOnceInTenSecondsForInput) {
  gui->Command("MdlWalDrw");
  // Stands for a tool that fails inside the engine. The exception must not leave Input or Command:
  // both return 0, and the tool is dropped.
  ModelTools().tool = [](int, void*, CPC*, int) -> int { throw std::runtime_error("damaged wall"); };
  // Declines the offer to save, so no file dialog is opened.
  answer = orv::IDNO;
  EXPECT_EQ(Send(kInputMove), 0);
  EXPECT_EQ(Send(kInputMove), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "ﾓﾃﾞﾙﾃﾞｰﾀにｴﾗｰが発生しました。\nﾓﾃﾞﾙﾃﾞｰﾀを別名で保存して\nｱﾌﾟﾘｹｰｼｮﾝを終了させることをお勧めします。"
            "\n\n今すぐ別名で保存しますか？");
  EXPECT_EQ(gui->m_tool, 0);
  EXPECT_EQ(doc->m_errorSeen, 1);

  // The first error ended the tool. With the wall tool active again its own command would end it,
  // which calls the throwing export once more. The second message comes although the first was
  // only just shown.
  gui->m_tool = kToolWall;
  EXPECT_EQ(gui->Command("MdlWalDrw"), 0) << "a command always prompts";
  EXPECT_EQ(messages.size(), 2u);
}

}  // namespace
