#pragma once

#include <memory>

class CEditCmd;
class CEditMng;

namespace edt {

// How a dialog's applied change ends: after OK it is done as one undoable
// step (1); otherwise it is taken back and the views redrawn (0). No change: 0.
int FinishPending(CEditMng& doc, bool ok, std::unique_ptr<CEditCmd> pending);

}  // namespace edt
