#pragma once

#include <functional>

class CModelDoc;

// One step of a mouse tool: its answer is non-zero when the views must be redrawn.
using ToolStep = std::function<int()>;

// What one mouse tool does for each event (ToolEvent); a step left empty
// answers 0 and changes nothing. The event protocol itself is RunToolSteps.
struct ToolSteps {
  // Once the tool has its start point (CModelGUI::m_started), a pointer move
  // is a drag, and a click commits where clickCommitsAfterStart is set.
  bool moveDragsAfterStart = false;
  bool clickCommitsAfterStart = false;
  // The tool's status text by code (ToolTextKind), shown before the step:
  // kToolTextBegin at the begin, kToolTextClick at a commit and at the end,
  // kToolTextEmpty at a cancel. Empty for the tools that show their own.
  std::function<void(int code)> status;
  ToolStep begin;
  ToolStep move;
  ToolStep click;
  ToolStep drag;
  ToolStep typed;
  ToolStep commitStop;
  ToolStep commit;
  ToolStep cancel;
  ToolStep end;
};

// Runs the step of the tool event: the one dispatcher from event code to step
// that every mouse tool shares.
int RunToolSteps(CModelDoc* doc, int event, const ToolSteps& steps);
