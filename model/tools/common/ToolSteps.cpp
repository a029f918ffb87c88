/*
 * Turns an event code into a call of one of a tool's steps: the code is first adjusted for a tool
 * that has started, then looked up in a constant table that pairs it with a step and a status
 * text.
 */
#include "model/tools/common/ToolSteps.h"

#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr int kNoStatus = 0;

// Each event code, its step and the status text shown before it.
struct EventStep {
  int event;
  ToolStep ToolSteps::*step;
  int status;
};
constexpr EventStep kEventSteps[] = {
    {kToolBegin, &ToolSteps::begin, kToolTextBegin},   {kToolMove, &ToolSteps::move, kNoStatus},
    {kToolClick, &ToolSteps::click, kNoStatus},        {kToolDrag, &ToolSteps::drag, kNoStatus},
    {kToolTyped, &ToolSteps::typed, kNoStatus},        {kToolCommitStop, &ToolSteps::commitStop, kToolTextClick},
    {kToolCommit, &ToolSteps::commit, kToolTextClick}, {kToolCancel, &ToolSteps::cancel, kToolTextEmpty},
    {kToolEnd, &ToolSteps::end, kToolTextClick},
};

}  // namespace

int RunToolSteps(CModelDoc* doc, int event, const ToolSteps& steps) {
  if (doc->m_gui.m_started) {
    if (event == kToolMove && steps.moveDragsAfterStart) event = kToolDrag;
    if (event == kToolClick && steps.clickCommitsAfterStart) event = kToolCommit;
  }
  for (const EventStep& entry : kEventSteps) {
    if (entry.event != event) continue;
    const ToolStep& step = steps.*entry.step;
    // Tested before the status text is set, so an event without a step leaves the shown text
    // alone.
    if (!step) return 0;
    if (entry.status != kNoStatus && steps.status) steps.status(entry.status);
    return step();
  }
  // A code that has no table entry, such as 6, runs nothing.
  return 0;
}
