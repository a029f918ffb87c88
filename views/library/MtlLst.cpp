/*
 * Supplies the material-specific steps behind CElmLst: making, loading, drawing, editing and
 * saving one CMaterial. The base passes elements as CTreeElm, and the steps that receive one cast
 * it back to forward the call.
 */
#include "views/library/MtlLst.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"

namespace {

constexpr uint8_t kMaterialFileKind = 6;

// Unchecked: the element must really be a CMaterial, which holds for those NewElement makes.
CMaterial& AsMaterial(CTreeElm& element) { return static_cast<CMaterial&>(element); }
const CMaterial& AsMaterial(const CTreeElm& element) { return static_cast<const CMaterial&>(element); }

}  // namespace

CMtlLst::CMtlLst(CImageCtrl& control, QWidget* parent)
    : CElmLst(control, kListKind, "Material", kCommands, kMaterialFileKind, parent) {}

std::unique_ptr<CTreeElm> CMtlLst::NewElement() const { return std::make_unique<CMaterial>(); }

int CMtlLst::LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const {
  return AsMaterial(element).Load(path, withPicture ? 1 : 0);
}

// The row's picture is the material's own sample, so the pointer is not the caller's to delete.
const CBMP* CMtlLst::ElementPicture(const CTreeElm& element) const { return AsMaterial(element).GetSample(); }

void CMtlLst::MakePreview(CTreeElm& element) const { AsMaterial(element).CreateSample(kPreviewWidth, kPreviewHeight); }

int CMtlLst::SaveElement(CTreeElm& element, const std::string& path) const { return AsMaterial(element).Save(path, 1); }

ItemDialogResult CMtlLst::RunDialog(int mode, CTreeElm& element) const {
  // An unset dialog is not called; a default result is returned.
  const MaterialItemDialog& dialog = GetItemDialogs().material;
  return dialog ? dialog(mode, AsMaterial(element)) : ItemDialogResult{};
}
