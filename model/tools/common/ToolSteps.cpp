#include "model/tools/common/ToolSteps.h"

#include "model/doc/ModelDoc.h"
#include "model/state/StatusText.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr int kNoStatus = 0;

}  // namespace

int RunToolSteps(CModelDoc* doc, int event, const ToolSteps& steps) {
  if (doc->m_gui.m_started) {
    if (event == kToolMove && steps.moveDragsAfterStart) event = kToolDrag;
    if (event == kToolClick && steps.clickCommitsAfterStart) event = kToolCommit;
  }
  const auto run = [&steps](const ToolStep& step, int status) {
    if (!step) return 0;
    if (status != kNoStatus && steps.status) steps.status(status);
    return step();
  };
  switch (event) {
    case kToolBegin:
      return run(steps.begin, kToolTextBegin);
    case kToolMove:
      return run(steps.move, kNoStatus);
    case kToolClick:
      return run(steps.click, kNoStatus);
    case kToolDrag:
      return run(steps.drag, kNoStatus);
    case kToolTyped:
      return run(steps.typed, kNoStatus);
    case kToolCommitStop:
      return run(steps.commitStop, kToolTextClick);
    case kToolCommit:
      return run(steps.commit, kToolTextClick);
    case kToolCancel:
      return run(steps.cancel, kToolTextEmpty);
    case kToolEnd:
      return run(steps.end, kToolTextClick);
    default:
      return 0;
  }
}
