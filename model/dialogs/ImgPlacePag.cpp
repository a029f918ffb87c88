/*
 * Marks the part to use, the axes and the north direction on the picture, one page each, by giving
 * CImgPanePag a different display and tool. The marks stay in the view that the pages share. The
 * trim and north pages add a step on Next, where the rectangle is checked and the north line
 * becomes an angle.
 */
#include "model/dialogs/ImgPlacePag.h"

#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "model/elements/underlay/underlay/PlaneImage.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace mdl {
namespace {

constexpr char kNoTrim[] = "領域を入力してください。";
constexpr unsigned kBackNext = PSWIZB_BACK | PSWIZB_NEXT;

}  // namespace

CImgTrmPag::CImgTrmPag(CImgWiz& wizard)
    : CImgPanePag(wizard, {IDD_IMG_TRIM,
                           "画像の使用範囲の設定",
                           CImageView::kShowTrim,
                           CImageView::kToolTrim,
                           IDC_IMG_TOOL,
                           "使用範囲",
                           kBackNext,
                           {}}) {}

int CImgTrmPag::OnWizardNext() {
  CImageView& view = m_wizard.m_view;
  const CQuad2D trim = NormalizeRect(view.m_trim);
  // A click without a drag leaves a rectangle without area, which would lay
  // an invisible picture on the plane.
  const CVector2D size = trim.corners[2] - trim.corners[0];
  // Corner 2 minus corner 0 is the diagonal, so a rectangle of 20 by 10 gives 200. Raw corners
  // could give 20 by -10 and so -200, which would be refused; hence the test works on the
  // normalised copy.
  if (!view.m_trimOn || size.x * size.y < kMinReference) {
    MessageBox(kNoTrim);
    return kWizardStay;
  }
  view.m_trim = trim;
  return kWizardDefaultPage;
}

CImgAxsPag::CImgAxsPag(CImgWiz& wizard)
    : CImgPanePag(wizard, {IDD_IMG_AXIS,
                           "画像の座標軸の設定",
                           CImageView::kShowAxis,
                           CImageView::kToolAxis,
                           IDC_IMG_TOOL,
                           "座標軸",
                           kBackNext,
                           {}}) {}

CImgNthPag::CImgNthPag(CImgWiz& wizard)
    : CImgPanePag(wizard, {IDD_IMG_NORTH,
                           "画像の方角の設定",
                           CImageView::kShowNorth,
                           CImageView::kToolNorth,
                           IDC_IMG_TOOL,
                           "方角",
                           kBackNext,
                           {}}) {}

int CImgNthPag::OnWizardNext() {
  // MakePlaneImage and WriteDefaults read this angle and not the line, so a line drawn anew counts
  // only once Next has been pressed.
  m_wizard.m_north = GetNorthAngle(m_wizard.m_view.m_north);
  return kWizardDefaultPage;
}

}  // namespace mdl
