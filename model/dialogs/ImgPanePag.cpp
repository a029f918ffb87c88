/*
 * Builds and runs a wizard page around the wizard's one CImageView: a common template with the
 * page's extra controls, a pane widget laid over a hidden frame, and radios that follow the
 * current tool. A page's Setup decides what the view displays and which tool starts. OnSetActive
 * creates the pane, and leaving, finishing, cancelling or destroying the page removes it, while
 * the view and the marks in it stay with the wizard.
 */
#include "model/dialogs/ImgPanePag.h"

#include <QAbstractButton>

#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/glwindow/GlWindowWidget.h"

using namespace orv;

namespace mdl {
namespace {

constexpr int kPageWidth = 330;
constexpr int kPageHeight = 180;
constexpr int kButtonX = 232;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 14;

// The pane's frame on the left, the tool buttons down the right.
orv::DialogTemplate PaneTemplate(const CImgPanePag::Setup& setup) {
  DialogTemplate page{.id = setup.id, .caption = setup.caption, .width = kPageWidth, .height = kPageHeight};
  page.controls = {
      {ControlKind::kPicture, IDC_IMG_PANE, "", 7, 7, 218, 166, kFrame | kHidden},
      {ControlKind::kRadioButton, IDC_IMG_ZOOM, "拡大縮小", kButtonX, 7, kButtonWidth, kButtonHeight,
       kGroup | kPushLike},
      {ControlKind::kRadioButton, IDC_IMG_PAN, "移動", kButtonX, 23, kButtonWidth, kButtonHeight, kPushLike},
      {ControlKind::kRadioButton, setup.toolButton, setup.toolText, kButtonX, 39, kButtonWidth, kButtonHeight,
       kPushLike},
      {ControlKind::kButton, IDC_IMG_FIT, "全体表示", kButtonX, 59, kButtonWidth, kButtonHeight},
  };
  // The extra controls go last, so the three radios stay together in the group that kGroup opens
  // and that UpdateRadios walks from IDC_IMG_ZOOM.
  page.controls.insert(page.controls.end(), setup.extra.begin(), setup.extra.end());
  return page;
}

}  // namespace

// The base class is built first, so PaneTemplate reads the whole setup before it is moved into
// m_setup. From then on the body must use the member and not the parameter.
CImgPanePag::CImgPanePag(CImgWiz& wizard, Setup setup)
    : CPropertyPage(PaneTemplate(setup)), m_wizard(wizard), m_setup(std::move(setup)) {
  OnClicked(IDC_IMG_ZOOM, [this] { m_wizard.m_view.ZoomTool(CImageView::kToolBegin, {}); });
  OnClicked(IDC_IMG_PAN, [this] { m_wizard.m_view.PanTool(CImageView::kToolBegin, {}); });
  OnClicked(m_setup.toolButton, [this] { BeginTool(); });
  OnClicked(IDC_IMG_FIT, [this] {
    m_wizard.m_view.Fit(1);
    UpdateRadios();
  });
}

CImgPanePag::~CImgPanePag() { DestroyPane(); }

void CImgPanePag::CreatePane() {
  DestroyPane();
  QWidget* frame = GetDlgItem(IDC_IMG_PANE);
  m_pane = CreateGlWindowWidget(m_wizard.m_view, this);
  m_pane->setGeometry(frame->geometry());
  m_pane->show();
}

// QPointer turns null when its widget is deleted, and deleting null does nothing, so every exit
// may call this without asking whether a pane is left.
void CImgPanePag::DestroyPane() { delete m_pane; }

void CImgPanePag::BeginTool() {
  CImageView& view = m_wizard.m_view;
  switch (m_setup.tool) {
    case CImageView::kToolTrim:
      view.TrimTool(CImageView::kToolBegin, {});
      break;
    case CImageView::kToolAxis:
      view.AxisTool(CImageView::kToolBegin, {});
      break;
    case CImageView::kToolNorth:
      view.NorthTool(CImageView::kToolBegin, {});
      break;
    case CImageView::kToolMeasure:
      view.MeasureTool(CImageView::kToolBegin, {});
      break;
    case CImageView::kToolArea:
      view.AreaTool(CImageView::kToolBegin, {});
      break;
    default:
      break;
  }
}

void CImgPanePag::UpdateRadios() {
  const int tool = m_wizard.m_view.m_tool;
  const int checked = tool == CImageView::kToolZoom  ? IDC_IMG_ZOOM
                      : tool == CImageView::kToolPan ? IDC_IMG_PAN
                      : tool == m_setup.tool         ? m_setup.toolButton
                                                     : 0;
  // A radio's object name holds its control id as a number. The whole group is set, so a tool that
  // began without a click on its radio, as in OnSetActive, shows too.
  for (QAbstractButton* radio : RadioGroup(IDC_IMG_ZOOM)) {
    SetButtonState(*radio, radio->objectName().toInt() == checked ? 1 : 0);
  }
}

bool CImgPanePag::OnSetActive() {
  CImageView& view = m_wizard.m_view;
  // The pane may draw as soon as it is shown: what it shows is set first.
  view.m_display = m_setup.display;
  BeginTool();
  CreatePane();
  // The trim page is the first to show a newly loaded picture, so it fits the view; the pages
  // after it skip this step.
  if (m_setup.display == CImageView::kShowTrim) view.Fit(0);
  view.Draw();
  UpdateRadios();
  GetSheet()->SetWizardButtons(m_setup.buttons);
  return CPropertyPage::OnSetActive();
}

bool CImgPanePag::OnKillActive() {
  // If the base class refuses, the page stays in front and still needs its tool and pane, so
  // neither is ended before the answer is known.
  if (!CPropertyPage::OnKillActive()) return false;
  m_wizard.m_view.EndTool();
  DestroyPane();
  return true;
}

bool CImgPanePag::OnWizardFinish() {
  DestroyPane();
  return true;
}

void CImgPanePag::OnReset() { DestroyPane(); }

}  // namespace mdl
