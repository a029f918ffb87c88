/*
 * Keeps one unowned pointer to the installed dialogs, null until SetEditDialogs sets it.
 */
#include "edit/app/EditDialogs.h"

namespace edt {

namespace {

IEditDialogs* g_editDialogs = nullptr;

}  // namespace

void SetEditDialogs(IEditDialogs* dialogs) { g_editDialogs = dialogs; }

IEditDialogs* GetEditDialogs() { return g_editDialogs; }

}  // namespace edt
