// The text scene the lighting engine exports, read back with the parts
// editor's scene and material importers: what one writes the other reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "edit/import/ImportTables.h"
#include "edit/import/TxtHdr.h"
#include "edit/import/geometry/records/GomMtl.h"
#include "edit/import/geometry/records/GomRecords.h"
#include "edit/import/geometry/records/RadRecords.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"
#include "edit/import/tests/ImportFixture.h"
#include "light/export/GlimraScene.h"
#include "light/tests/GlimraSceneFixture.h"
#include "testing/TempFolder.h"

namespace {

using glimra_scene_fixture::GlimraFixture;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kind word and version of a text file's header line, or -1.
int HeaderVersion(const std::string& path, std::string_view kind) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  int version = -1;
  if (file == nullptr || ReadTxtHdr(file.get(), kind, &version) != 0) return -1;
  return version;
}

using GlimraReadbackTest = ImportTest;

TEST_F(GlimraReadbackTest, TheSceneAndMaterialFilesReadBackWithTheirObjectsSurfacesAndMaterials) {
  TempFolder folder;
  GlimraFixture room;
  room.light.lampDimming = [](const CLampItem&, float& dimming) {
    dimming = 1.0f;
    return true;
  };
  const std::string path = (folder.Path() / "scene").string();
  ASSERT_EQ(WriteGlimra(room.doc, path, 0, room.light), 1);

  // The importer takes the first line of a scene text as its own magic line,
  // where the export writes the header line of its file family: the body is
  // what both share.
  std::string sga = FileText(path + ".sga");
  ASSERT_EQ(sga.rfind("Glimra 103 0 1 sga 1 ", 0), 0u);
  WriteText(folder.Path() / "body.sga", "Velmarodine kvs 1" + sga.substr(sga.find('\r')));
  ASSERT_EQ(ReadSGA((folder.Path() / "body.sga").string()), 0) << SGAErrMsg();
  EXPECT_EQ(SGAErrMsg(), "");

  const OBJ* top = SchObjFmNam(nullptr, "部屋");
  ASSERT_NE(top, nullptr);
  const OBJ* floor = SchObjFmNam(top, "床");
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->srf.size(), 1u) << "the floor's patch surface";
  const OBJ* desk = SchObjFmNam(floor, "部品");
  ASSERT_NE(desk, nullptr) << "the unnamed part below its panel";
  ASSERT_EQ(desk->srf.size(), 1u);
  // The triangle's vertices carry their light as illumination of the front side.
  ASSERT_FALSE(desk->srf[0]->prm.empty());
  ASSERT_FALSE(desk->srf[0]->prm[0].pgn.empty());
  const SRF_PGN& triangle = desk->srf[0]->prm[0].pgn[0];
  ASSERT_NE(triangle.rs, nullptr);
  ASSERT_NE(triangle.rs->a, nullptr);
  const std::vector<CVector3F>& lit = triangle.rs->a->emt[1];
  ASSERT_EQ(lit.size(), 3u);
  EXPECT_FLOAT_EQ(lit[2].x, 0.5f);
  EXPECT_FLOAT_EQ(lit[2].y, 0.25f);
  EXPECT_FLOAT_EQ(lit[2].z, 1.0f);

  ASSERT_EQ(ReadMtl(path + ".mtl"), 0);
  const MtlTable& materials = ImportTables().PrmMtl;
  ASSERT_EQ(materials.used, 2) << "the scene's two materials";
  EXPECT_EQ(materials.entries[0].makeShadow, 1);
  EXPECT_EQ(materials.entries[1].makeShadow, 0) << "the second casts no shadow";

  // The other four files have no importer here: their header lines carry their kinds.
  EXPECT_GE(HeaderVersion(path + ".lgt", "lgt"), 0);
  EXPECT_GE(HeaderVersion(path + ".view", "view"), 0);
  EXPECT_GE(HeaderVersion(path + ".rndr", "rndr"), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
