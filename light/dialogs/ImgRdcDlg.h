#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/Dialog.h"

class CBMP;
class CTexture;

namespace lgt {

// "画像縮小の設定": how much to reduce a texture larger than the viewer file
// allows, with its name, pixel size and a preview; the choice 0 (none) to 4
// (1/16). The caption tells the texture's number among the textures.
class CImgRdcDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kName = 230,
    kWidth = 231,
    kHeight = 232,
    kPreview = 233,
    kNoReduction = 1071,
    kHalf = 1072,
    kQuarter = 1073,
    kEighth = 1074,
    kSixteenth = 1075,
    kAlpha = 1108,
  };
  static const orv::DialogTemplate kDialog;

  explicit CImgRdcDlg(QWidget* parent = nullptr);
  ~CImgRdcDlg() override;

  // The picture to preview (the dialog's own copy), its name and size; choice 0.
  void SetImage(const CBMP* picture, const std::string& name);

  int m_number = 0;  // 1-based, set by the caller
  int m_count = 0;
  int m_choice = 0;  // 0 none .. 4 to 1/16

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  std::unique_ptr<CBMP> m_picture;
  std::unique_ptr<CBMP> m_preview;
  std::string m_name;
  int m_width = 0;
  int m_height = 0;
};

// Asks about one texture; the choice, or -1 when cancelled.
int AskTextureReduction(const CTexture& texture, int number, int count);

}  // namespace lgt
