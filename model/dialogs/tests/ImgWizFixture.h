#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <string>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/underlay/underlay/UnderlayDefaults.h"
#include "model/elements/underlay/underlay/tests/PictureFiles.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/os/Registry.h"
#include "testing/EngineStart.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"

// The engine started with the wizard installed, a registry with the
// defaults key, and a 700 x 500 plan picture in a folder of the test's own.
class ImgWizTest : public ::testing::Test {
 protected:
  static constexpr char kWizard[] = "mdl::CImgWiz";

  void SetUp() override {
    ASSERT_TRUE(orv::RegistryKey::Create(kUnderlayDefaultsKey));
    ASSERT_TRUE(picture_files::WriteJpeg(plan, 700, 500, picture_files::Plan(700, 500)));
    engine_start::StartModel(&settings);
    mdl::InstallImgWiz();
  }
  void TearDown() override {
    COrvModelApp::Exit();
    COrvModelApp::SetPlaneWizard({});
  }

  // A document with defaults made through the interface, which runs the wizard.
  CModelDoc* NewDoc() {
    std::string folder = ORV_LIBRARY_DIR;
    return static_cast<CModelDoc*>(COrvModelApp::New(1, folder, imageFolder));
  }

  static mdl::CImgWiz& Wizard(orv::DialogDriver& d) { return dynamic_cast<mdl::CImgWiz&>(d.Window()); }

  // Works the pane of the page in front with the mouse, at picture points.
  static void Mouse(mdl::CImgWiz& wizard, QEvent::Type type, const CVector2D& at) {
    auto* page = dynamic_cast<mdl::CImgPanePag*>(wizard.GetActivePage());
    ASSERT_NE(page, nullptr);
    QWidget* pane = page->Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(wizard.m_view.m_pRC, nullptr);
    const CVector3D s = wizard.m_view.m_pRC->camera.WorldToScreen(CVector3D(at.x, at.y, 0.0));
    const QPointF point(std::round(s.x), std::round(s.y));
    const bool held = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, point, pane->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &event);
  }
  // Presses at `from`, drags to `to` and lets go.
  static void Drag(mdl::CImgWiz& wizard, const CVector2D& from, const CVector2D& to) {
    Mouse(wizard, QEvent::MouseButtonPress, from);
    Mouse(wizard, QEvent::MouseMove, (from + to) * 0.5);
    Mouse(wizard, QEvent::MouseMove, to);
    Mouse(wizard, QEvent::MouseButtonRelease, to);
  }
  static void Click(mdl::CImgWiz& wizard, const CVector2D& at) {
    Mouse(wizard, QEvent::MouseButtonPress, at);
    Mouse(wizard, QEvent::MouseButtonRelease, at);
  }

  TempFolder folder;
  TempRegistry registry;
  const std::string plan = (folder.Path() / "plan.jpg").string();
  COrvState settings;
  std::string imageFolder = "C:\\old";
};
