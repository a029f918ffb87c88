/*
 * Checks which step RunToolSteps picks for an event and that the step's answer comes back as its
 * own. The steps here log their names and return distinct numbers, so the answer and the log
 * together show what ran and in what order. The second test sets the document's started flag by
 * hand and shows that it reroutes moves and clicks only for steps that ask for it.
 */
#include "model/tools/common/ToolSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document/state/StatusText.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

using ToolStepsTest = ToolTest;

// Steps that log what ran, as "status N" and the step's name.
struct LoggedSteps {
  std::vector<std::string> log;
  ToolSteps steps;

  // The steps capture this, so a copy of the object would go on writing to the log of the one it
  // was copied from.
  LoggedSteps() {
    steps.status = [this](int code) { log.push_back("status " + std::to_string(code)); };
    const auto logged = [this](const char* name, int answer) {
      return [this, name, answer] {
        log.emplace_back(name);
        return answer;
      };
    };
    steps.begin = logged("begin", 1);
    steps.move = logged("move", 2);
    steps.click = logged("click", 3);
    steps.drag = logged("drag", 4);
    steps.typed = logged("typed", 5);
    steps.commit = logged("commit", 8);
    steps.cancel = logged("cancel", 9);
    steps.end = logged("end", 99);
  }
};

TEST_F(ToolStepsTest, EachEventRunsItsStepAfterItsStatusText) {
  struct Case {
    int event;
    int answer;
    std::vector<std::string> log;
  };
  const std::string begin = "status " + std::to_string(kToolTextBegin);
  const std::string click = "status " + std::to_string(kToolTextClick);
  const std::string empty = "status " + std::to_string(kToolTextEmpty);
  const Case cases[] = {
      {kToolBegin, 1, {begin, "begin"}},
      {kToolMove, 2, {"move"}},
      {kToolClick, 3, {"click"}},
      {kToolDrag, 4, {"drag"}},
      {kToolTyped, 5, {"typed"}},
      {kToolCommit, 8, {click, "commit"}},
      {kToolCancel, 9, {empty, "cancel"}},
      {kToolEnd, 99, {click, "end"}},
      // No commit-and-stop step: nothing runs, not even its status text.
      {kToolCommitStop, 0, {}},
      {6, 0, {}},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that the log holds this event's entries alone.
    LoggedSteps tool;
    EXPECT_EQ(RunToolSteps(doc, c.event, tool.steps), c.answer) << c.event;
    EXPECT_EQ(tool.log, c.log) << c.event;
  }
}

TEST_F(ToolStepsTest, OnceStartedMovesDragAndClicksCommitOnlyWhereTheToolSaysSo) {
  doc->m_gui.m_started = 1;
  LoggedSteps plain;
  EXPECT_EQ(RunToolSteps(doc, kToolMove, plain.steps), 2);
  EXPECT_EQ(RunToolSteps(doc, kToolClick, plain.steps), 3);

  LoggedSteps drawn;
  drawn.steps.moveDragsAfterStart = true;
  drawn.steps.clickCommitsAfterStart = true;
  // With the flag still set, the move answers 4 from drag instead of 2, and the click 8 from
  // commit instead of 3.
  EXPECT_EQ(RunToolSteps(doc, kToolMove, drawn.steps), 4);
  EXPECT_EQ(RunToolSteps(doc, kToolClick, drawn.steps), 8);

  // Both options stay on, so the 2 comes from the cleared flag alone.
  doc->m_gui.m_started = 0;
  EXPECT_EQ(RunToolSteps(doc, kToolMove, drawn.steps), 2) << "no start point: a move is a move";
}

}  // namespace
