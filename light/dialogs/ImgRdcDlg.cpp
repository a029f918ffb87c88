/*
 * Asks how far one texture is to be shrunk and returns the answer as an index. AskTextureReduction
 * fills a dialog on the stack from the texture, runs it modally and reads the choice back.
 * SetImage copies the picture and its size into the dialog, OnInitDialog draws the preview from
 * that copy, and DoDataExchange carries the texts and the choice. SetImage, m_number and m_count
 * must come before DoModal, because OnInitDialog already uses them.
 */
#include "light/dialogs/ImgRdcDlg.h"

#include <QSize>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/io/FormatText.h"

using namespace orv;

namespace lgt {
namespace {

constexpr int kPreviewMargin = 1;

}  // namespace

// The five radio buttons stand in the order of the choices 0 to 4. The exchange names just the
// first of them, so a button added or moved here shifts what the index means.
const DialogTemplate CImgRdcDlg::kDialog{.id = 1020,
                                         .caption = "画像縮小の設定",
                                         .width = 230,
                                         .height = 130,
                                         .controls = {
                                             {ControlKind::kLabel, -1, "名前", 7, 9, 25, 8},
                                             {ControlKind::kEdit, kName, "", 35, 7, 120, 12, kDisabled},
                                             {ControlKind::kLabel, -1, "幅", 7, 25, 25, 8},
                                             {ControlKind::kEdit, kWidth, "", 35, 23, 40, 12, kReadOnly},
                                             {ControlKind::kLabel, -1, "高さ", 80, 25, 25, 8},
                                             {ControlKind::kEdit, kHeight, "", 105, 23, 40, 12, kReadOnly},
                                             {ControlKind::kPicture, kPreview, "", 7, 40, 80, 80, kFrame},
                                             {ControlKind::kRadioButton, kNoReduction, "縮小なし", 95, 42, 60, 10},
                                             {ControlKind::kRadioButton, kHalf, "1/2 に縮小", 95, 56, 60, 10},
                                             {ControlKind::kRadioButton, kQuarter, "1/4 に縮小", 95, 70, 60, 10},
                                             {ControlKind::kRadioButton, kEighth, "1/8 に縮小", 95, 84, 60, 10},
                                             {ControlKind::kRadioButton, kSixteenth, "1/16 に縮小", 95, 98, 60, 10},
                                             {ControlKind::kCheckBox, kAlpha, "αﾁｬﾈﾙ", 95, 112, 60, 10, kHidden},
                                             {ControlKind::kDefaultButton, IDOK, "OK", 170, 7, 50, 14},
                                             {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 170, 25, 50, 14},
                                         }};

CImgRdcDlg::CImgRdcDlg(QWidget* parent) : CDialog(kDialog, parent) {}

CImgRdcDlg::~CImgRdcDlg() = default;

// A null picture gives size 0 by 0 and no preview. The number and count are left alone; the caller
// sets them itself.
void CImgRdcDlg::SetImage(const CBMP* picture, const std::string& name) {
  m_picture = picture != nullptr ? std::make_unique<CBMP>(*picture) : nullptr;
  m_name = name;
  m_width = picture != nullptr ? picture->m_width : 0;
  m_height = picture != nullptr ? picture->m_height : 0;
  m_choice = 0;
}

bool CImgRdcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* frame = Item<CPictureCtrl>(kPreview);
  // The margin is taken off both sides: contents of 100 by 100 pixels leave 98 by 98 for the
  // preview.
  const QSize size = frame->ContentsSize() - QSize(2 * kPreviewMargin, 2 * kPreviewMargin);
  // A frame no larger than its margins would give a zero or negative size, so the preview is
  // skipped then.
  if (m_picture != nullptr && m_picture->HasPixels() && size.width() > 0 && size.height() > 0) {
    m_preview = std::make_unique<CBMP>(*m_picture, size.width(), size.height());
    // The new bitmap is checked again, since its header and bits are read directly here.
    if (m_preview->HasPixels()) frame->SetPicture(ImageFromDib(*m_preview->m_pInfoHeader, m_preview->m_pBits.data()));
  }
  // Texture 2 of 5 adds " (2/5)" to the template's caption.
  setWindowTitle(QString::fromStdString(std::string(kDialog.caption) + FormatText(" (%d/%d)", m_number, m_count)));
  return true;
}

void CImgRdcDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Text(kWidth, m_width);
  dx.Text(kHeight, m_height);
  dx.Radio(kNoReduction, m_choice);
}

int AskTextureReduction(const CTexture& texture, int number, int count) {
  CImgRdcDlg dialog;
  dialog.SetImage(texture.GetPicture(), texture.GetName());
  dialog.m_number = number;
  dialog.m_count = count;
  // Cancelling cannot be reported as 0, because 0 is a real answer: no reduction.
  return dialog.DoModal() == IDOK ? dialog.m_choice : -1;
}

}  // namespace lgt
