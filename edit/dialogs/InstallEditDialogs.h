#pragma once

namespace edt {

// Gives the parts editor engine its dialogs: the shape settings dialog, the
// projection sheet, the multi-texture dialog, the attach wizard (made when
// the engine starts and destroyed when it ends) and the confirmation of an
// edited placed part. The host calls it once its application object exists,
// before the engine starts.
void InstallEditDialogs();

}  // namespace edt
