#pragma once

#include <QSize>

class CMaterial;
class CSampleButton;

// The material buttons of the defaults dialogs: each shows the sample sphere
// of a material copy that the dialog owns and edits it in the material dialog.
namespace mdl {

// Renders the material's sample at `size` and shows it on the button; a
// material whose sample cannot be made shows the bare button.
void ShowMaterialSample(CSampleButton& button, CMaterial& material, QSize size);
// Runs the material dialog on the material; after OK the material takes its
// values, its sample is made again at `size` and the button shows it at
// once. True on OK.
bool EditMaterialOnButton(CSampleButton& button, CMaterial& material, QSize size);

}  // namespace mdl
