#pragma once

#include "views/library/ElmLst.h"

class CTexture;

// The textures page of the library browser: texture files (.kvt) shown with
// their previews. New textures are made from BMP or JPEG pictures; a JPEG
// picture goes through the shell's conversion first.
class CTxtLst : public CElmLst {
  Q_OBJECT
 public:
  static constexpr int kListKind = 3;
  static constexpr MenuCommands kCommands = {32792, 32797, 32794, 32796};

  explicit CTxtLst(CImageCtrl& control, QWidget* parent = nullptr);

  // Asks for a picture file and makes a texture of it; 0 also when a JPEG
  // picture was handed to the shell (which made the texture meanwhile).
  int NewItem() override;
  // The second half of a new texture from a BMP file the shell converted.
  void AddTextureFromPicture(const std::string& bmpPath, const std::string& name);

 protected:
  std::string ItemNoun() const override { return "ﾃｸｽﾁｬ"; }
  const char* Extension() const override { return ".kvt"; }
  std::unique_ptr<CTreeElm> NewElement() const override;
  int LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const override;
  const CBMP* ElementPicture(const CTreeElm& element) const override;
  void MakePreview(CTreeElm& element) const override;
  int SaveElement(CTreeElm& element, const std::string& path) const override;
  ItemDialogResult RunDialog(int mode, CTreeElm& element) const override;
  // The dialog works on the full picture: it is read for the edit.
  void EditItem(int row) override;

 private:
  // A texture of the picture file through the dialog into the folder; the
  // message when the picture cannot be used. 1 when one was made.
  int MakeTexture(const std::string& picturePath, const std::string& name, const char* unusable);
};
