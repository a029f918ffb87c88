/*
 * Builds the property page from one fixed template that lists no controls.
 */
#include "views/model/dialogs/ModelPropPage.h"

const orv::DialogTemplate CModelPropPage::kDialog = {.id = 200, .caption = "General", .width = 250, .height = 62};

CModelPropPage::CModelPropPage() : CPropertyPage(kDialog) {}
