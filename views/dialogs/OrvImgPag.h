#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace vw {

// "画像出力": the size of pictures rendered from a 3-D view, by paper and
// resolution or in pixels, anti-aliasing with its samples and the JPEG
// quality. The pixel size follows every change of paper or resolution, and
// typed pixel sizes are checked as they are typed.
class COrvImgPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kQualitySlider = 1103,
    kSamples = 1033,
    kResolution = 1032,
    kPaper = 265,
    kAntiAlias = 264,
    kHeight = 1120,
    kSizeByPaper = 263,
    kWidth = 266,
    kSlowNote = 306,
    kPaperLabel = 1034,
    kResolutionLabel = 1035,
    kPixelGroup = 1036,
    kWidthLabel = 1037,
    kHeightLabel = 1038,
    kWidthUnit = 1039,
    kHeightUnit = 1040,
    kSamplesLabel = 1041,
  };
  static const orv::DialogTemplate kDialog;

  COrvImgPag();

  int m_antiAlias = 0;
  int m_height = 0;  // pixels
  int m_sizeByPaper = 0;
  int m_width = 0;       // pixels
  int m_paper = 0;       // 1 A4, 2 A3, 3 B5, 4 B4
  int m_resolution = 0;  // dots per inch
  int m_samples = 0;     // per axis
  int m_quality = 0;     // JPEG, 0..100

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  bool OnApply() override;

 private:
  void Refresh();
  void OnPaperOrResolution();
  void OnPixelsTyped();
  void Flip(int& member);
  void DeriveSize();
};

}  // namespace vw
