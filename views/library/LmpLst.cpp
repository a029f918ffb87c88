/*
 * Supplies the lamp-specific steps behind CElmLst: making, loading, drawing, editing and saving
 * one CLamp. Elements arrive from the base typed as CTreeElm; the steps that receive one cast it
 * back and forward to the lamp's own method.
 */
#include "views/library/LmpLst.h"

#include "core/scene/lamp/Lamp.h"

namespace {

constexpr uint8_t kLampFileKind = 8;

// The cast is unchecked, so it holds only for elements that are CLamp objects, as NewElement makes
// them.
CLamp& AsLamp(CTreeElm& element) { return static_cast<CLamp&>(element); }
const CLamp& AsLamp(const CTreeElm& element) { return static_cast<const CLamp&>(element); }

}  // namespace

CLmpLst::CLmpLst(CImageCtrl& control, QWidget* parent)
    : CElmLst(control, kListKind, "Lamp", kCommands, kLampFileKind, parent) {}

std::unique_ptr<CTreeElm> CLmpLst::NewElement() const { return std::make_unique<CLamp>(); }

int CLmpLst::LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const {
  return AsLamp(element).Load(path, withPicture ? 1 : 0);
}

const CBMP* CLmpLst::ElementPicture(const CTreeElm& element) const { return AsLamp(element).GetThumbnail(); }

void CLmpLst::MakePreview(CTreeElm& element) const { AsLamp(element).MakeImage(kPreviewWidth, kPreviewHeight); }

int CLmpLst::SaveElement(CTreeElm& element, const std::string& path) const { return AsLamp(element).Save(path, 1); }

ItemDialogResult CLmpLst::RunDialog(int mode, CTreeElm& element) const {
  // With no lamp dialog set, a default result comes back instead of a call.
  const LampItemDialog& dialog = GetItemDialogs().lamp;
  return dialog ? dialog(mode, AsLamp(element)) : ItemDialogResult{};
}
