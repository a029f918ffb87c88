// The material, texture and lamp lists with their real settings dialogs,
// worked through the modal hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/ui/CommonDialogs.h"
#include "views/dialogs/LmpDlg.h"
#include "views/dialogs/MtlDlg.h"
#include "views/dialogs/SliderScales.h"
#include "views/dialogs/TxtDlg.h"
#include "views/dialogs/ViewDialogs.h"
#include "views/library/LmpLst.h"
#include "views/library/MtlLst.h"
#include "views/library/TxtLst.h"
#include "views/library/tests/LibraryFixture.h"

namespace {

using namespace library_fixture;
using orv::DialogDriver;
using orv::ModalScript;
using Strings = std::vector<std::string>;

class LibraryDialogsTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    vw::InstallViewDialogs();
  }
  void TearDown() override {
    SetItemDialogs({});
    orv::SetFileDialogResponder({});
    LibraryTest::TearDown();
  }
  // Types a name into the dialog of class `dialog` and presses OK.
  static ModalScript::Step Named(int nameId, const std::string& name) {
    return [nameId, name](DialogDriver& d) {
      d.Type(nameId, name);
      d.Click(orv::IDOK);
    };
  }
  static void ExpectNoProblems(const ModalScript& script) {
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
  }
};

// New items are saved in the folder shown under a file name made from the
// item's name that cannot leave the folder, then listed and selected.
TEST_F(LibraryDialogsTest, NewMaterialsAndLampsAreSavedInTheFolderShown) {
  struct Case {
    int kind;
    const char* dialog;
    int nameId;
    const char* folder;
    std::string name;
    std::string file;
  };
  const Case cases[] = {
      {CImageCtrl::kMaterials, "vw::CMtlDlg", vw::CMtlDlg::kName, "Material", "Oak", "Oak.kvc"},
      {CImageCtrl::kMaterials, "vw::CMtlDlg", vw::CMtlDlg::kName, "Material", "../Out", "___Out.kvc"},
      {CImageCtrl::kLamps, "vw::CLmpDlg", vw::CLmpDlg::kName, "Lamp", "Pendant", "Pendant.kvl"},
  };
  CImageCtrl control;
  for (const Case& c : cases) {
    control.ChangeList(c.kind);
    ModalScript script;
    script.Then(c.dialog, Named(c.nameId, c.name));
    control.NewList();
    ExpectNoProblems(script);
    EXPECT_TRUE(fs::exists(Folder(c.folder) / c.file)) << c.file;
    CLibLst& list = *control.CurrentList();
    ASSERT_GE(list.Selected(), 0) << c.name;
    EXPECT_EQ(list.Names()[static_cast<size_t>(list.Selected())], c.name);
    EXPECT_NE(list.Picture(list.Selected()), nullptr) << "saved with its preview";
  }
  EXPECT_FALSE(fs::exists(m_library.Path() / "Out.kvc"));

  // In a folder that its parent's order file shows upper-cased, the new
  // item goes into that folder as the disk names it.
  fs::create_directories(Folder("Lamp") / "spots");
  WriteText(Folder("Lamp") / "Lamp.kvf", "ChildFolder:1:U:spots\r\n");
  control.ChangeList(CImageCtrl::kLamps);
  control.UpdateList();
  control.Lamps().setCurrentRow(0);
  {
    ModalScript script;
    script.Then("vw::CLmpDlg", Named(vw::CLmpDlg::kName, "Spot"));
    control.NewList();
    ExpectNoProblems(script);
  }
  EXPECT_TRUE(fs::exists(Folder("Lamp") / "spots" / "Spot.kvl"));
  EXPECT_EQ(Captions(control.Lamps()), (Strings{"Spot"}));

  // Cancel makes nothing.
  control.ChangeList(CImageCtrl::kMaterials);
  ModalScript script;
  script.Then("vw::CMtlDlg", [](DialogDriver& d) { d.Click(orv::IDCANCEL); });
  control.NewList();
  EXPECT_EQ(Captions(control.Materials()).size(), 2u);
}

// Settings save an item back into the file it was listed from; a new name
// makes a new file beside it.
TEST_F(LibraryDialogsTest, SettingsSaveBackIntoTheItemsOwnFile) {
  WriteMaterial(Folder("Material") / "a.kvc", "Zinc");
  CImageCtrl control;
  control.ChangeList(CImageCtrl::kMaterials);
  CLibLst& list = control.Materials();
  ModalScript script;
  script
      .Then("vw::CMtlDlg",
            [](DialogDriver& d) {
              EXPECT_EQ(d.Text(vw::CMtlDlg::kName), "Zinc");
              EXPECT_TRUE(d.IsEnabled(vw::CMtlDlg::kSaveToList)) << "a library item";
              d.Click(orv::IDOK);
            })
      .Then("vw::CMtlDlg", Named(vw::CMtlDlg::kName, "Brass"));
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  list.setCurrentRow(0);
  QApplication::sendEvent(list.viewport(), &click);
  EXPECT_FALSE(fs::exists(Folder("Material") / "Zinc.kvc"));
  list.setCurrentRow(0);
  QApplication::sendEvent(list.viewport(), &click);
  ExpectNoProblems(script);
  EXPECT_TRUE(fs::exists(Folder("Material") / "Brass.kvc"));
  EXPECT_EQ(Captions(list), (Strings{"Zinc", "Brass"})) << "the old file stays";
}

// A save that cannot create its file tells the user, naming the file.
TEST_F(LibraryDialogsTest, ASaveThatCannotCreateItsFileIsReported) {
  fs::create_directories(Folder("Material") / "Oak.kvc");  // a folder where the file would go
  CImageCtrl control;
  control.ChangeList(CImageCtrl::kMaterials);
  ModalScript script;
  script.Then("vw::CMtlDlg", Named(vw::CMtlDlg::kName, "Oak"));
  control.NewList();
  ExpectNoProblems(script);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0], (Folder("Material") / "Oak.kvc").string() + " は書き込みでｴﾗｰが発生しました。");
}

TEST_F(LibraryDialogsTest, TexturesTakeTheirPicturesColourAndCancelledSettingsKeepThePreview) {
  const fs::path bmp = m_library.Path() / "Tiles.bmp";
  ASSERT_EQ(Picture(48, 32, 200)->SaveFile(bmp.string()), 1);
  WriteText(m_library.Path() / "broken.bmp", "BM not a picture");
  CImageCtrl control;
  control.ChangeList(CImageCtrl::kTextures);
  std::string chosen = bmp.string();
  orv::SetFileDialogResponder([&](const orv::FileDialogRequest& request) {
    EXPECT_EQ(request.filter, "画像ﾌｧｲﾙ (*.bmp, *.jpg)|*.bmp;*.jpg|BMPﾌｧｲﾙ (*.bmp)|*.bmp|JPEGﾌｧｲﾙ (*.jpg)|*.jpg||");
    return orv::FileDialogResult{true, chosen, 1};
  });
  {
    ModalScript script;
    script.Then("vw::CTxtDlg", [](DialogDriver& d) {
      EXPECT_EQ(d.Text(vw::CTxtDlg::kName), "Tiles");
      EXPECT_EQ(d.Text(vw::CTxtDlg::kPixelWidth), "32") << "fitted: a power of two, whole ratio";
      d.Drag(vw::CTxtDlg::kCorrection, vw::kGammaSteps);
      d.Click(orv::IDOK);
    });
    EXPECT_EQ(control.Textures().NewItem(), 1);
    ExpectNoProblems(script);
  }
  // A colour correction changes the picture: the texture's colour, which the
  // lighting and the viewer files take, is the average of the picture saved.
  const auto expectColourOfPicture = [this](float before) {
    const std::string file = (Folder("Texture") / "Tiles.kvt").string();
    CTexture stored;  // read without its picture, which would give the colour anew
    EXPECT_EQ(stored.Load(file, 0, 0), 1);
    CTexture withPicture;
    EXPECT_EQ(withPicture.Load(file, 0, 1), 1);
    float average[3] = {};
    if (withPicture.GetPicture() == nullptr) {
      ADD_FAILURE() << "the texture file holds no picture";
      return 0.0f;
    }
    CBMP(*withPicture.GetPicture()).To32Bit(average);
    EXPECT_GT(std::fabs(average[0] - before), 0.05f) << "the correction changed the picture";
    EXPECT_NEAR(stored.m_color.r, average[0], 1e-6);
    EXPECT_NEAR(stored.m_color.g, average[1], 1e-6);
    EXPECT_NEAR(stored.m_color.b, average[2], 1e-6);
    return average[0];
  };
  const float corrected = expectColourOfPicture(200.0f / 255.0f);
  EXPECT_EQ(theApp.m_folders.textureImage, m_library.Path().string());
  ASSERT_TRUE(fs::exists(Folder("Texture") / "Tiles.kvt"));
  CLibLst& list = control.Textures();
  ASSERT_EQ(Captions(list), (Strings{"Tiles"}));
  const CBMP* preview = list.Picture(0);
  ASSERT_NE(preview, nullptr);

  ModalScript script;
  script.Then("vw::CTxtDlg", [](DialogDriver& d) { d.Click(orv::IDCANCEL); });
  list.setCurrentRow(0);
  menuChoice = CTxtLst::kCommands.settings;
  QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &right);
  ExpectNoProblems(script);
  EXPECT_EQ(list.Selected(), -1) << "cancel clears the selection";
  ASSERT_NE(list.Picture(0), nullptr);
  EXPECT_EQ(list.Picture(0)->m_width, CLibLst::kPictureWidth);

  // So does one in the settings of a listed texture.
  script.Then("vw::CTxtDlg", [](DialogDriver& d) {
    d.Drag(vw::CTxtDlg::kCorrection, 0);
    d.Click(orv::IDOK);
  });
  list.setCurrentRow(0);
  QApplication::sendEvent(list.viewport(), &right);
  ExpectNoProblems(script);
  expectColourOfPicture(corrected);

  // A picture that cannot be read makes nothing.
  chosen = (m_library.Path() / "broken.bmp").string();
  EXPECT_EQ(control.Textures().NewItem(), 0);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0], "このBMPﾌｧｲﾙはWindows形式の非圧縮\n24ﾋﾞｯﾄﾌﾙｶﾗｰではないため利用できません。\n");
}

}  // namespace
