#pragma once

#include <functional>
#include <memory>

class CEditCmd;
class CEditMng;

// The command an interactive tool keeps while the pointer moves: each move
// undoes it and builds a fresh one from the state at the start of the drag,
// and a commit pushes it only when it changed something.
namespace edt {

// The document's pending command: the module's while it is current, else the
// one parked in it.
std::unique_ptr<CEditCmd>& PendingOf(CEditMng* doc);
// Undoes the pending command and puts the one `make` builds in its place;
// when `make` builds none, the old command is redone and stays pending.
// True when a command was made.
bool ReplacePending(CEditMng* doc, const std::function<std::unique_ptr<CEditCmd>()>& make);
// The same for a typed value: when `make` builds none, the old command stays
// undone and is dropped, so that no preview of earlier digits outlives a
// refused value. True when a command was made.
bool RetypePending(CEditMng* doc, const std::function<std::unique_ptr<CEditCmd>()>& make);
// Undoes and destroys the pending command; 1 when there was one. A tool's
// begin calls it too, so that no change of an earlier tool stays applied
// without a command.
int CancelPending(CEditMng* doc);
// Pushes the pending command when `changed` says it changed something (1),
// else undoes and destroys it (0); 0 without one.
int CommitPending(CEditMng* doc, const std::function<bool(const CEditCmd&)>& changed);

}  // namespace edt
