#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <string>

#include "model/dialogs/tests/DialogShot.h"
#include "model/dialogs/tests/ImgWizFixture.h"
#include "platform/dialogs/glwindow/GlWidget.h"

using namespace orv;
using namespace mdl;

namespace {

// The wizard's pictures go to the underlay folder of the screenshots.
QImage Shoot(DialogDriver& d, const std::string& name) { return ShootDialogWindow(d, "underlay", name); }

// The wizard in a real window, its pages in turn, the picture in the Qt
// OpenGL widget of the pane.
TEST_F(ImgWizTest, ScreenshotOfEveryPageWithThePictureInTheRealPane) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    CImgWiz& wizard = Wizard(d);
    d.Click(IDC_IMG_LOAD);
    d.Type(IDC_IMG_PATH, plan);
    Shoot(d, "wizard_1_new");
    d.Click(ID_WIZNEXT);
    auto* pane = dynamic_cast<GlWidget*>(wizard.m_trimPage.Pane());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(wizard.m_view.m_pRC, nullptr);
    Drag(wizard, {-200, -150}, {160, 130});
    const QImage trim = Shoot(d, "wizard_2_trim");
    // The pane shows the plan: red on its left, blue on its right.
    const QPoint centre = pane->mapTo(&d.Window(), pane->rect().center());
    const QRgb left = trim.pixel(centre.x() - pane->width() / 5, centre.y());
    const QRgb right = trim.pixel(centre.x() + pane->width() / 5, centre.y());
    EXPECT_GT(qRed(left), 150);
    EXPECT_LT(qBlue(left), 100);
    EXPECT_GT(qBlue(right), 150);
    EXPECT_LT(qRed(right), 100);
    d.Click(ID_WIZNEXT);
    Shoot(d, "wizard_3_axis");
    d.Click(ID_WIZNEXT);
    Shoot(d, "wizard_4_north");
    d.Click(ID_WIZNEXT);
    Shoot(d, "wizard_5_size");
    d.Click(ID_WIZNEXT);
    Drag(wizard, {-100, -160}, {100, -160});
    Shoot(d, "wizard_6_length");
    d.Click(ID_WIZBACK);
    d.Click(IDC_IMG_BY_AREA);
    d.Click(ID_WIZNEXT);
    for (const CVector2D& p : {CVector2D(-150, -100), CVector2D(150, -100), CVector2D(150, 100)}) {
      Mouse(wizard, QEvent::MouseButtonPress, p);
      Mouse(wizard, QEvent::MouseButtonRelease, p);
    }
    Shoot(d, "wizard_7_area");
    d.Click(IDCANCEL);
  });
  NewDoc();
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace
