/*
 * Builds the page from a fixed template giving id, caption and size.
 */
#include "views/edit/dialogs/EditPropPage.h"

const orv::DialogTemplate CEditPropPage::kDialog = {.id = 201, .caption = "General", .width = 250, .height = 62};

CEditPropPage::CEditPropPage() : CPropertyPage(kDialog) {}
