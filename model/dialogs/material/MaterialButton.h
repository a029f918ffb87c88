#pragma once

#include <memory>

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

// The working copy of a default material that a defaults dialog edits (with
// its sample picture); a plain material when the document has none.
std::unique_ptr<CMaterial> CopyOfMaterial(const CMaterial* material);
// A default material takes the values of the dialog's copy and drops its
// sample picture, which stays with the copy; nothing for a null target.
void StoreMaterial(CMaterial* target, const CMaterial& copy);

}  // namespace mdl
