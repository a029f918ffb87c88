/*
 * Lists texture files through CElmLst and adds what textures need beyond the other element kinds:
 * creation from a picture file and editing on the full picture. A new texture goes from the chosen
 * file through MakeTexture, which fits the picture, runs the dialog, renews colour and preview,
 * saves and reloads the list. EditItem follows the same end steps, but first loads the full
 * picture and sets the shown preview aside.
 */
#include "views/library/TxtLst.h"

#include <filesystem>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Path.h"
#include "platform/ui/MessageBox.h"
#include "views/library/ImageCtrl.h"
#include "views/module/OrvViewApp.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kTextureFileKind = 7;
constexpr int kNewMode = 0;
constexpr int kLibraryMode = 1;
constexpr char kPictureFilter[] = "画像ﾌｧｲﾙ (*.bmp, *.jpg)|*.bmp;*.jpg|BMPﾌｧｲﾙ (*.bmp)|*.bmp|JPEGﾌｧｲﾙ (*.jpg)|*.jpg||";
constexpr char kNotTrueColor[] = "このBMPﾌｧｲﾙはWindows形式の非圧縮\n24ﾋﾞｯﾄﾌﾙｶﾗｰではないため利用できません。\n";
constexpr char kUnreadable[] = "画像ﾌｧｲﾙが読み込めませんでした。";

CTexture& AsTexture(CTreeElm& element) { return static_cast<CTexture&>(element); }
const CTexture& AsTexture(const CTreeElm& element) { return static_cast<const CTexture&>(element); }

}  // namespace

CTxtLst::CTxtLst(CImageCtrl& control, QWidget* parent)
    : CElmLst(control, kListKind, "Texture", kCommands, kTextureFileKind, parent) {}

std::unique_ptr<CTreeElm> CTxtLst::NewElement() const { return std::make_unique<CTexture>(); }

int CTxtLst::LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const {
  // The last argument is 0 here and 1 in EditItem, which needs the full picture; the listing does
  // without it.
  return AsTexture(element).Load(path, withPicture ? 1 : 0, 0);
}

const CBMP* CTxtLst::ElementPicture(const CTreeElm& element) const { return AsTexture(element).GetPreview(); }

void CTxtLst::MakePreview(CTreeElm& element) const { AsTexture(element).MakeImage(kPreviewWidth, kPreviewHeight); }

int CTxtLst::SaveElement(CTreeElm& element, const std::string& path) const {
  return AsTexture(element).Save(path, 1, 1);
}

ItemDialogResult CTxtLst::RunDialog(int mode, CTreeElm& element) const {
  const TextureItemDialog& dialog = GetItemDialogs().texture;
  return dialog ? dialog(mode, AsTexture(element)) : ItemDialogResult{};
}

int CTxtLst::NewItem() {
  const std::string chosen = ChooseSourceFile(kPictureFilter, theApp.m_folders.textureImage);
  if (chosen.empty()) return 0;
  const fs::path path(chosen);
  // "/pics/wood.bmp" makes "/pics" the next starting folder. A file directly in the root leaves
  // the remembered folder unchanged.
  if (path.has_parent_path() && path.parent_path() != path.root_path()) {
    theApp.m_folders.textureImage = path.parent_path().string();
  }
  // A picture handed off is finished elsewhere, by way of AddTextureFromPicture, so nothing more
  // is made here.
  if (m_control.HandOffJpeg(chosen)) return 0;
  return MakeTexture(chosen, path.stem().string(), kNotTrueColor);
}

void CTxtLst::AddTextureFromPicture(const std::string& bmpPath, const std::string& name) {
  MakeTexture(bmpPath, name, kUnreadable);
}

// Both ways to a new texture meet here; they differ only in the message for a picture that did not
// load.
int CTxtLst::MakeTexture(const std::string& picturePath, const std::string& name, const char* unusable) {
  CTexture texture(picturePath, name);
  if (texture.GetPicture() == nullptr) {
    orv::MessageBox(unusable, std::string(orv::kApplicationTitle), orv::MB_OK | orv::MB_ICONWARNING);
    return 0;
  }
  // Fitted for texture use: a power of two along the longer side.
  auto picture = std::make_unique<CBMP>(*texture.GetPicture());
  picture->FitTexture();
  // The size is taken after fitting, so it is that of the fitted picture, and before the move
  // below, which leaves `picture` null.
  texture.m_pixelWidth = picture->m_width;
  texture.m_pixelHeight = picture->m_height;
  texture.SetPictureWithColor(std::move(picture));
  const ItemDialogResult result = RunDialog(kNewMode, texture);
  if (!result.ok) {
    // Even a cancelled dialog may have written a file into a list folder, so the rows are read
    // again.
    if (result.savedToList) Load();
    return 0;
  }
  // The dialog's colour correction changed the picture: its average is the
  // texture's colour again.
  texture.SetPictureWithColor(texture.ReleasePicture());
  MakePreview(texture);
  // No row exists yet for a new texture, hence -1. Saving comes before Load so that the new file
  // is listed and can be selected by name.
  SaveReported(texture, SavePath(-1, texture));
  Load(texture.GetName());
  return 1;
}

void CTxtLst::EditItem(int row) {
  auto* texture = static_cast<CTexture*>(Element(row));
  if (texture == nullptr) return;
  // The preview is set aside while the dialog works on the full picture.
  const CBMP* shown = Picture(row);
  // A copy is kept because the shown picture may belong to the texture, whose contents are about
  // to be reloaded.
  std::unique_ptr<CBMP> aside = shown != nullptr ? std::make_unique<CBMP>(*shown) : nullptr;
  // The row lets go of its pointer first, so it cannot refer to a picture replaced during the load
  // or the dialog.
  KeepPicture(row, nullptr);
  try {
    if (!texture->Load(Paths()[static_cast<size_t>(row)], 0, 1)) return;
  } catch (const std::exception&) {
    return;
  }
  const ItemDialogResult result = RunDialog(kLibraryMode, *texture);
  // Put back before the result is looked at, so a cancelled edit shows the old preview again. The
  // texture owns it from here on, and the row points at the texture's copy.
  texture->SetPreview(std::move(aside));
  KeepPicture(row, texture->GetPreview());
  if (!result.ok) {
    Cancelled(result);
    return;
  }
  texture->SetPictureWithColor(texture->ReleasePicture());
  MakePreview(*texture);
  // MakePreview may have replaced the picture the row points at, so the pointer is fetched again.
  KeepPicture(row, texture->GetPreview());
  SaveReported(*texture, SavePath(row, *texture));
  Load();
}
