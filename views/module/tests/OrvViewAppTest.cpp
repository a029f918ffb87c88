/*
 * Runs the module's start and end against a temporary registry and home folder, with message boxes
 * and the folder prompt answered by the fixture. InitInstance finds or asks for the install
 * folder, loads the record and the folders, and hands formats and settings to the engines;
 * ExitInstance saves them and closes the documents. Tests that restart the module use a second
 * COrvViewApp on the same registry, so what it reads is what the registry kept.
 */
#include "views/module/OrvViewApp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelModule.h"
#include "platform/io/Path.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "testing/RecordingLight.h"
#include "testing/TempHome.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/module/Install.h"

namespace {

using orv::RegistryKey;

struct ShownBox {
  std::string text;
  unsigned flags;
};

// Starts the module on a registry of its own, with the message boxes and
// the folder prompt scripted.
class OrvViewAppTest : public testing::Test {
 protected:
  // Both responders hold this fixture's address and record what they are asked; an empty
  // m_chosenFolder plays the user who cancels the prompt.
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      m_boxes.push_back({text, flags});
      return orv::IDOK;
    });
    orv::SetFolderDialogResponder([this](const orv::FolderDialogRequest& request) {
      ++m_prompts;
      m_promptTitle = request.title;
      return m_chosenFolder;
    });
  }
  // Clears the engine and the documents even when a test stopped before ExitInstance, so they do
  // not reach the next test, and removes the responders before the fixture they point to is gone.
  void TearDown() override {
    COrvModelApp::Exit();
    DestroyAllDocuments();
    orv::SetMessageBoxResponder({});
    orv::SetFolderDialogResponder({});
  }

  // Declared before m_app, the temporary registry and home are in place when the module object is
  // built and outlive it.
  TempRegistry m_registry;
  TempHome m_home;
  COrvViewApp m_app;
  std::vector<ShownBox> m_boxes;
  std::string m_chosenFolder;
  std::string m_promptTitle;
  int m_prompts = 0;
};

TEST_F(OrvViewAppTest, FirstStartAsksForTheInstallFolderAndKeepsIt) {
  m_chosenFolder = "/opt/vessaro/library";
  ASSERT_EQ(m_app.InitInstance(), 1);

  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘを設定してください");
  EXPECT_EQ(m_boxes[0].flags, 0x30u);
  EXPECT_EQ(m_prompts, 1);
  EXPECT_EQ(m_promptTitle, "ﾌｫﾙﾀﾞの選択");
  EXPECT_EQ(m_app.m_installDirectory, "/opt/vessaro/library");
  EXPECT_EQ(m_app.m_folders.parts, "/opt/vessaro/library\\Parts");
  EXPECT_EQ(m_app.m_folders.document, m_home.Path().string()) << "no documents folder: the home folder";

  auto key = RegistryKey::Open(kVessaroKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->GetString("InstallDirectory"), "/opt/vessaro/library");
  EXPECT_EQ(key->GetBinary("")->size(), COrvState::kSize) << "the record is written back at start";

  // The next start finds it and asks nothing.
  m_app.ExitInstance();
  // A new object holds none of the first one's values, so the folder it reports comes from the
  // registry.
  COrvViewApp again;
  ASSERT_EQ(again.InitInstance(), 1);
  EXPECT_EQ(m_prompts, 1);
  EXPECT_EQ(again.m_installDirectory, "/opt/vessaro/library");
  again.ExitInstance();
}

TEST_F(OrvViewAppTest, AnInstalledLibraryStartsWithoutAPrompt) {
  // Stores the folder as installing does, before the module starts.
  ASSERT_EQ(InstallDirectoryIfMissing(ORV_LIBRARY_DIR), 1);
  ASSERT_EQ(m_app.InitInstance(), 1);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_prompts, 0);
  EXPECT_EQ(m_app.m_installDirectory, ORV_LIBRARY_DIR);
  EXPECT_TRUE(std::filesystem::is_directory(orv::NativePath(m_app.m_installDirectory)));
  EXPECT_EQ(orv::NativePath(m_app.m_folders.material), std::filesystem::path(ORV_LIBRARY_DIR) / "Material");
}

TEST_F(OrvViewAppTest, StartAndEndStartAndEndTheLightingEngine) {
  RecordingLight::Get().Reset();
  ASSERT_EQ(InstallDirectoryIfMissing(ORV_LIBRARY_DIR), 1);
  ASSERT_EQ(m_app.InitInstance(), 1);
  // The engine is told the settings only after it has been started.
  EXPECT_EQ(RecordingLight::Get().Names(), (std::vector<std::string>{"Init", "SetOrvState"}));
  m_app.ExitInstance();
  EXPECT_EQ(RecordingLight::Get().Names().back(), "Exit");
}

TEST_F(OrvViewAppTest, CancelledPromptStartsWithoutAKeyAndWritesNothing) {
  ASSERT_EQ(m_app.InitInstance(), 1);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1].text, "ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘが設定されていません");
  EXPECT_EQ(m_boxes[1].flags, 0x10u);
  EXPECT_EQ(m_app.m_installDirectory, "");
  EXPECT_EQ(m_app.m_folders.lamp, "\\Lamp");
  // The picture size is derived even without a key: A4 at 100 dpi is 1169 pixels wide.
  EXPECT_EQ(m_app.m_state.m_imageWidth, 1169);

  // Saving needs an existing key, so ending the module must not create one or open a further box.
  m_app.ExitInstance();
  EXPECT_FALSE(RegistryKey::Open(kVessaroKey));
  EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(OrvViewAppTest, AKeyThatCannotBeStoredIsReported) {
  m_chosenFolder = "/opt/vessaro/library";
  // A folder below a plain file cannot be made.
  std::ofstream(m_registry.Folder() / "file") << "x";
  setenv("VESSARO_CONFIG_DIR", (m_registry.Folder() / "file" / "config").c_str(), 1);
  // The user did choose a folder, but the start still succeeds with an empty install directory,
  // because the key could not hold the choice.
  ASSERT_EQ(m_app.InitInstance(), 1);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1].text, "ｲﾝｽﾄｰﾙｷｰが設定できませんでした");
  EXPECT_EQ(m_app.m_installDirectory, "");
}

TEST_F(OrvViewAppTest, AnExistingKeyIsNotAskedFor) {
  RegistryKey::Create(kVessaroKey)->SetString("InstallDirectory", "/srv/library");
  ASSERT_EQ(m_app.InitInstance(), 1);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_prompts, 0);
  EXPECT_EQ(m_app.m_installDirectory, "/srv/library");
  m_app.ExitInstance();

  // A key without the value gives an empty install directory, still unasked.
  RegistryKey::Open(kVessaroKey)->DeleteValue("InstallDirectory");
  // The key alone decides whether to ask; a missing value in it does not bring the prompt back.
  COrvViewApp without;
  ASSERT_EQ(without.InitInstance(), 1);
  EXPECT_EQ(m_prompts, 0);
  EXPECT_EQ(without.m_installDirectory, "");
  without.ExitInstance();
}

TEST_F(OrvViewAppTest, TheEnginesGetTheFormatsAndTheSettings) {
  // The values differ from the defaults of 20000 and 100, so finding them in the engine proves
  // they came from the stored record.
  COrvState stored;
  stored.m_drawRange = 12000;
  stored.m_gridSpacing = 50;
  const auto image = stored.ToBytes();
  auto key = RegistryKey::Create(kVessaroKey);
  key->SetBinary("", std::vector<uint8_t>(image.begin(), image.end()));
  // The latitude comes from its own text, which overrides the one in the record.
  key->SetString("Latitude", "43.06");

  ASSERT_EQ(m_app.InitInstance(), 1);
  const std::map<std::string, CLIPFORMAT> formats = {
      {"ORV_PRT", m_app.m_partsFormat},        {"ORV_MTL", m_app.m_materialFormat},
      {"ORV_TXT", m_app.m_textureFormat},      {"ORV_LMP", m_app.m_lampFormat},
      {"ORV_PRT_PTH", m_app.m_partPathFormat}, {"ORV_CAM", m_app.m_cameraFormat},
      {"ORV_PRJ", m_app.m_projectionFormat},
  };
  for (const auto& [name, format] : formats) {
    EXPECT_NE(format, 0u) << name;
    EXPECT_EQ(orv::GetClipboardFormatName(format), name);
  }

  const CModelModule& model = ModelModule();
  // The model engine takes four of the seven formats, in the order parts, material, texture,
  // camera.
  EXPECT_EQ(model.clipFormats,
            (std::array<int, 4>{static_cast<int>(m_app.m_partsFormat), static_cast<int>(m_app.m_materialFormat),
                                static_cast<int>(m_app.m_textureFormat), static_cast<int>(m_app.m_cameraFormat)}));
  EXPECT_EQ(model.orvState.m_drawRange, 12000);
  EXPECT_EQ(model.orvState.m_gridSpacing, 50);
  EXPECT_EQ(model.latitude, 43.06);
}

TEST_F(OrvViewAppTest, ShutDownSavesTheSettingsAndClosesEverything) {
  RegistryKey::Create(kVessaroKey)->SetString("InstallDirectory", "/srv/library");
  ASSERT_EQ(m_app.InitInstance(), 1);
  m_app.m_state.m_jpegQuality = 65;
  m_app.m_folders.document = "/home/u/plans";

  std::map<std::string, int> destroyed;
  // Counts destructions by name, so a document that is left over shows as a missing entry.
  struct CountedDoc : CViewDoc {
    CountedDoc(const std::string& name, std::map<std::string, int>& counts)
        : CViewDoc(kModel, name), m_counts(counts) {}
    ~CountedDoc() override { ++m_counts[m_name]; }
    std::map<std::string, int>& m_counts;
  };
  // No variable keeps these pointers: constructing a document puts it in the list that
  // ExitInstance empties.
  for (const char* name : {"a", "b", "c"}) new CountedDoc(name, destroyed);
  std::string folder, imageFolder;
  ASSERT_NE(COrvModelApp::New(0, folder, imageFolder), nullptr);

  EXPECT_EQ(m_app.ExitInstance(), 0);
  EXPECT_EQ(destroyed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  EXPECT_TRUE(Documents().documents.empty());
  EXPECT_TRUE(ModelModule().docs.empty());

  auto key = RegistryKey::Open(kVessaroKey);
  EXPECT_EQ(key->GetString("DocumentDirectory"), "/home/u/plans");
  // Not set by the test: the folder derived at start is stored as well.
  EXPECT_EQ(key->GetString("PartsDirectory"), "/srv/library\\Parts");
  EXPECT_TRUE(key->GetString("Time"));
  COrvViewApp again;
  ASSERT_EQ(again.InitInstance(), 1);
  EXPECT_EQ(again.m_state.m_jpegQuality, 65);
  EXPECT_EQ(again.m_folders.document, "/home/u/plans");
  again.ExitInstance();
}

}  // namespace
