/*
 * Gives library tests a temporary install folder and helpers that write real item files into it.
 * The Write functions build an item, give it a preview of the size the lists show and save it
 * through the item's own code, so the lists read genuine files. LibraryTest points theApp at the
 * folder and answers message boxes and popup menus from its members. A derived SetUp or TearDown
 * has to call the base one.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/os/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempFolder.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"
#include "views/module/OrvViewApp.h"

namespace library_fixture {

namespace fs = std::filesystem;

// A picture of one colour.
inline std::unique_ptr<CBMP> Picture(int w, int h, uint8_t grey) {
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 + 3) / 4
  // * 4 = 16.
  std::vector<uint8_t> rows(static_cast<size_t>(h) * ((3 * w + 3) / 4 * 4), grey);
  return std::make_unique<CBMP>(w, h, rows.data());
}

inline void WriteMaterial(const fs::path& file, const std::string& name, bool withSample = true) {
  CMaterial material;
  material.SetName(name);
  if (withSample) material.CreateSample(CLibLst::kPictureWidth, CLibLst::kPictureHeight);
  // A failed ASSERT leaves only this helper; the calling test runs on, though it is marked as
  // failed.
  ASSERT_EQ(material.Save(file.string(), withSample ? 1 : 0), 1) << file;
}

inline void WriteTexture(const fs::path& file, const std::string& name) {
  CTexture texture;
  texture.SetName(name);
  // The pixel size matches the 8 by 8 picture set next.
  texture.m_pixelWidth = texture.m_pixelHeight = 8;
  texture.SetPictureWithColor(Picture(8, 8, 150));
  texture.MakeImage(CLibLst::kPictureWidth, CLibLst::kPictureHeight);
  ASSERT_EQ(texture.Save(file.string(), 1, 1), 1) << file;
}

inline void WriteLamp(const fs::path& file, const std::string& name) {
  CLamp lamp;
  lamp.GetTreeInfo()->SetName(name);
  lamp.m_distribution = 1;
  lamp.MakeImage(CLibLst::kPictureWidth, CLibLst::kPictureHeight);
  ASSERT_EQ(lamp.Save(file.string(), 1), 1) << file;
}

inline void WritePart(const fs::path& file, bool withThumbnail = true) {
  CParts part;
  // The part is named after its file, so desk.kve holds a part called desk.
  part.GetTreeInfo()->SetName(file.stem().string());
  if (withThumbnail) part.SetThumbnail(Picture(40, 30, 90));
  ASSERT_EQ(SavePartsFile(file.string(), part), 1) << file;
}

// Binary mode keeps "\r\n" as written on each platform, which matters for order files, whose
// entries end in both characters.
inline void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Keeps the first `keep` bytes of a file.
inline void Truncate(const fs::path& file, uintmax_t keep) { fs::resize_file(file, keep); }

// A library of the test's own as the install folder, with the popup menus
// and message boxes answered by the test.
class LibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    m_savedInstall = theApp.m_installDirectory;
    theApp.m_installDirectory = m_library.Path().string();
    theApp.m_partsFormat = orv::RegisterClipboardFormat(kPartsClipFormat);
    theApp.m_materialFormat = orv::RegisterClipboardFormat(kMaterialClipFormat);
    theApp.m_textureFormat = orv::RegisterClipboardFormat(kTextureClipFormat);
    theApp.m_lampFormat = orv::RegisterClipboardFormat(kLampClipFormat);
    for (const char* folder : {"Parts", "Material", "Texture", "Lamp"})
      fs::create_directories(m_library.Path() / folder);
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      // Zero in answer presses the box's default button; a test sets another value to press that
      // button instead.
      return answer != 0 ? answer : orv::DefaultButton(flags);
    });
    orv::SetPopupMenuResponder([this](const std::vector<orv::MenuItem>& items) {
      menus.push_back(items);
      // menuChoice is read when the menu opens, so it has to be set before the click. The items
      // are recorded first.
      return menuChoice;
    });
  }
  void TearDown() override {
    // Both responders capture this fixture and must not outlive it.
    orv::SetMessageBoxResponder({});
    orv::SetPopupMenuResponder({});
    theApp.m_installDirectory = m_savedInstall;
  }

  fs::path Folder(const char* kind) const { return m_library.Path() / kind; }

  // The captions of a list, in order.
  static std::vector<std::string> Captions(CLibLst& list) { return list.Names(); }

  TempFolder m_library{"library"};
  std::string m_savedInstall;
  std::vector<std::string> messages;
  int answer = 0;
  std::vector<std::vector<orv::MenuItem>> menus;
  unsigned menuChoice = 0;
};

}  // namespace library_fixture
