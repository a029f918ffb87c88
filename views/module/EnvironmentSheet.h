#pragma once

#include <functional>

struct COrvState;

// The environment settings sheet as the module's controls open it. The sheet
// is a window of the view dialogs, which install it; until then nothing opens.
// An installed sheet edits the record it is given and answers true when it
// ended with OK.
using EnvironmentSheet = std::function<bool(COrvState& state)>;
EnvironmentSheet SetEnvironmentSheet(EnvironmentSheet sheet);

// Runs the sheet on the module's settings record; when it ends with OK the
// engines get the new record. True on OK.
bool OpenEnvironmentSheet();
