/*
 * Gives the property page its fixed template, which the constructor hands to CPropertyPage.
 */
#include "views/library/dialogs/ImagePropPage.h"

const orv::DialogTemplate CImagePropPage::kDialog = {.id = 204, .caption = "General", .width = 250, .height = 62};

CImagePropPage::CImagePropPage() : CPropertyPage(kDialog) {}
