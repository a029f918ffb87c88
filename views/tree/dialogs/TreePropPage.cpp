/*
 * Builds the page from one static dialog template that holds no controls.
 */
#include "views/tree/dialogs/TreePropPage.h"

const orv::DialogTemplate CETreePropPage::kDialog = {.id = 203, .caption = "General", .width = 250, .height = 62};

CETreePropPage::CETreePropPage() : CPropertyPage(kDialog) {}
