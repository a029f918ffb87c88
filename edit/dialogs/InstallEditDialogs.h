#pragma once

#include <functional>

#include "edit/app/EditDialogs.h"

namespace edt {

// Asks whether and where an edited placed part is applied; the host brings
// it, as the question is the modelling module's dialog.
using EditConfirmDialog = std::function<int(void* parent, CEditConfirm& confirm)>;

// Gives the parts editor engine its dialogs: the shape settings dialog, the
// projection sheet, the multi-texture dialog, the attach wizard (made when
// the engine starts and destroyed when it ends) and the confirmation of an
// edited placed part, which the host gives. The host calls it once its
// application object exists, before the engine starts.
void InstallEditDialogs(EditConfirmDialog confirm);

}  // namespace edt
