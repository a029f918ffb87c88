/*
 * Builds each page instance from one constant template that sets its size.
 */
#include "views/light/dialogs/LightPropPage.h"

const orv::DialogTemplate CLightPropPage::kDialog = {.id = 202, .caption = "General", .width = 250, .height = 62};

CLightPropPage::CLightPropPage() : CPropertyPage(kDialog) {}
