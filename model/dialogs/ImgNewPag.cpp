/*
 * Decides on the wizard's first page whether a picture is laid under the plan and how far the
 * wizard has to go. The two checks drive Refresh, which enables the other controls and offers Next
 * or Finish. Both ways out run UpdateData before LoadPicture reads the path, and the picture goes
 * into the view that the later pages share.
 */
#include "model/dialogs/ImgNewPag.h"

#include <QLineEdit>

#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/io/Path.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace mdl {
namespace {

// The path's text stands in from the edit's left and top edges.
constexpr QMargins kPathInset{2, 4, 0, 0};
constexpr char kNoPath[] = "画像ﾌｧｲﾙを指定してください。";
constexpr char kPictureFilter[] = "画像ﾌｧｲﾙ (*.bmp, *.jpg)|*.bmp;*.jpg|BMPﾌｧｲﾙ (*.bmp)|*.bmp|JPEGﾌｧｲﾙ (*.jpg)|*.jpg||";

const DialogTemplate kTemplate{
    .id = IDD_IMG_NEW,
    .caption = "ﾓﾃﾞﾘﾝｸﾞｳｨﾝﾄﾞｳを新規に開く",
    .width = 330,
    .height = 180,
    .controls = {
        {ControlKind::kCheckBox, IDC_IMG_LOAD, "作業平面に下絵を読み込む( &I )", 14, 14, 200, 10},
        {ControlKind::kLabel, IDC_STATIC, "画像ﾌｧｲﾙ：", 26, 34, 100, 8},
        {ControlKind::kEdit, IDC_IMG_PATH, "", 26, 46, 230, 14, kDisabled},
        {ControlKind::kButton, IDC_IMG_BROWSE, "参照...", 262, 45, 44, 16, kDisabled},
        {ControlKind::kCheckBox, IDC_IMG_USE_DEFAULTS, "既定値を使用する(&D)", 26, 70, 200, 10, kDisabled},
    }};

}  // namespace

CImgNewPag::CImgNewPag(CImgWiz& wizard) : CPropertyPage(kTemplate), m_wizard(wizard) {
  OnClicked(IDC_IMG_LOAD, [this] {
    m_loadPicture = IsDlgButtonChecked(IDC_IMG_LOAD);
    Refresh();
  });
  OnClicked(IDC_IMG_USE_DEFAULTS, [this] {
    m_useDefaults = IsDlgButtonChecked(IDC_IMG_USE_DEFAULTS);
    Refresh();
  });
  OnClicked(IDC_IMG_BROWSE, [this] { Browse(); });
}

bool CImgNewPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (auto* path = qobject_cast<QLineEdit*>(GetDlgItem(IDC_IMG_PATH))) path->setTextMargins(kPathInset);
  return true;
}

// The buttons belong to the sheet and not to the page, so they are set again whenever this page
// comes to the front, also after Back from a later one.
bool CImgNewPag::OnSetActive() {
  Refresh();
  return CPropertyPage::OnSetActive();
}

void CImgNewPag::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_IMG_PATH, m_path);
  dx.Check(IDC_IMG_USE_DEFAULTS, m_useDefaults);
  dx.Check(IDC_IMG_LOAD, m_loadPicture);
}

void CImgNewPag::Refresh() {
  const bool load = IsDlgButtonChecked(IDC_IMG_LOAD) != 0;
  EnableItem(IDC_IMG_PATH, load);
  EnableItem(IDC_IMG_BROWSE, load);
  EnableItem(IDC_IMG_USE_DEFAULTS, load && m_wizard.m_defaultsOn);
  // With load off the wizard can end here, and with load on but defaults off it must go on to the
  // marking pages. Load and defaults together skip those pages and still bring a picture.
  const bool finish = !load || IsDlgButtonChecked(IDC_IMG_USE_DEFAULTS);
  GetSheet()->SetWizardButtons(finish ? PSWIZB_FINISH : PSWIZB_NEXT);
}

void CImgNewPag::Browse() {
  FileDialogRequest request;
  request.filter = kPictureFilter;
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  request.initialDir = NativePath(m_folder).string();
  const FileDialogResult chosen = RunFileDialog(request);
  // Only the edit takes the chosen path; m_path follows at the next UpdateData. A cancelled dialog
  // leaves the old path standing.
  if (chosen.ok) SetItemText(IDC_IMG_PATH, chosen.path);
}

bool CImgNewPag::LoadPicture() {
  if (m_path.empty()) {
    MessageBox(kNoPath);
    return false;
  }
  return m_wizard.m_view.LoadPicture(m_path) != 0;
}

int CImgNewPag::OnWizardNext() {
  if (!UpdateData(true) || !LoadPicture()) return kWizardStay;
  return kWizardDefaultPage;
}

bool CImgNewPag::OnWizardFinish() {
  if (!UpdateData(true)) return false;
  // Load 0 makes the left side true and finishes without touching the path. Load 1 with defaults 1
  // makes it false, so the answer is LoadPicture's and a picture that fails to load refuses the
  // Finish.
  return !(m_loadPicture && m_useDefaults) || LoadPicture();
}

}  // namespace mdl
