/*
 * Exports small documents with WriteGlimra into a temporary folder and looks for exact fragments
 * of text in the files it writes. Each test starts from GlimraFixture, changes the part of the
 * document or the light callbacks it is about, and reads the result back through Text. The third
 * argument selects what is written as light: the tests expect display colours with 0 and radiance
 * with 1. Since the fragments include tabs and line ends, a change of indentation in the writer
 * fails them too.
 */
#include "light/export/GlimraScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/GlimraSceneFixture.h"
#include "platform/io/Encoding.h"
#include "testing/TempFolder.h"

namespace glimra_scene_test {

using glimra_scene_fixture::GlimraFixture;

// Binary mode keeps the \r\n pairs that the expected strings spell out, and the conversion from
// code page 932 lets the Japanese names be compared with the UTF-8 literals here.
std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return orv::Cp932ToUtf8(bytes);
}

TEST(GlimraSceneTest, TheSixFilesCarryTheSceneMaterialsLampsViewsAndSettings) {
  TempFolder folder;
  GlimraFixture fixture;
  // Returning true gives the spot lamp an entry, so it reaches the .lgt file; the raw mode test
  // leaves this callback unset and expects no lamp.
  fixture.light.lampDimming = [](const CLampItem&, float& dimming) {
    dimming = 1.0f;
    return true;
  };
  const std::string path = (folder.Path() / "scene").string();
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 0, fixture.light), 1);

  // The file without an extension holds nothing but its own path behind a hash sign.
  EXPECT_EQ(Text(path), "#" + path + "\r\n");
  const std::string sga = Text(path + ".sga");
  EXPECT_EQ(sga.find("Glimra 103 0 1 sga 1 "), 0u);
  // The fixture's room has no name, so 部屋 has to come from the export, while 床 is the name given
  // to the floor.
  EXPECT_NE(sga.find("\r\nOBJ { nam 部屋\r\n\tOBJ { nam 床\r\n\t\tPS { mtl 1 dpy +v\r\n\t\t\tMSH { clm 2\r\n"),
            std::string::npos)
      << sga;
  EXPECT_NE(sga.find("\t\t\t\t\tpnt [\r\n\t\t\t\t\t\t0 0 0,\r\n"), std::string::npos) << sga;
  EXPECT_NE(sga.find("\t\tOBJ { nam 部品\r\n\t\t\tPS { mtl 1 dpy +v\r\n\t\t\t\tRND {\r\n"), std::string::npos)
      << "an unnamed part";
  // These are the values recordLight puts into colours, not the 2 1 4 it puts into radiance.
  EXPECT_NE(sga.find("\t\t\t\t\t\t\tilm [\r\n\t\t\t\t\t\t\t\t0.5 0.25 1,\r\n"), std::string::npos) << sga;
  EXPECT_NE(sga.find("\t\t\t\t\tvi [\r\n\t\t\t\t\t\t0 1 2]\r\n"), std::string::npos) << sga;

  const std::string mtl = Text(path + ".mtl");
  // The fragment runs from the end of one block into the start of the next, so it proves a second
  // Material block although the fixture appends a single material.
  EXPECT_NE(mtl.find("\tmakeShadow on\r\n}\r\nMaterial {"), std::string::npos);
  EXPECT_NE(mtl.find("\tmakeShadow off\r\n}\r\n"), std::string::npos);

  const std::string lgt = Text(path + ".lgt");
  EXPECT_NE(lgt.find("Spot {\r\n\tname スポット\r\n"), std::string::npos) << lgt;
  EXPECT_NE(lgt.find("\thalfAngle 90\r\n\tcutAngle 57.3\r\n}\r\nattenuation\t2.0\r\n"), std::string::npos) << lgt;

  const std::string view = Text(path + ".view");
  size_t memories = 0;
  // Each search starts one character past the last hit, so every block is counted once and the
  // loop ends at npos.
  for (size_t at = view.find("Memory {"); at != std::string::npos; at = view.find("Memory {", at + 1)) ++memories;
  EXPECT_EQ(memories, 9u);
  // The centre is the first camera's target, (0, 0, 0); a later camera would show its own index as
  // x.
  EXPECT_NE(view.find("Current {\r\n\tcenter 0 0 0\r\n\trotate 90 0 0\r\n"), std::string::npos)
      << "no view state: the first camera";
  EXPECT_NE(view.find("fixAxis Z\r\n"), std::string::npos);

  const std::string rndr = Text(path + ".rndr");
  EXPECT_NE(rndr.find("RayTrace {}\r\nRadiosity {\r\n\tdirectLight off\r\n}\r\nskipBack on\r\nmaxLuminous 1\r\n"),
            std::string::npos)
      << rndr;
}

TEST(GlimraSceneTest, RawModeWritesRadianceAndTheMappingAndALampWithoutEntryIsLeftOut) {
  TempFolder folder;
  GlimraFixture fixture;
  // Distinctive enough to be recognised below as maxIllumination.
  fixture.light.exposure = 3.0;
  const std::string path = (folder.Path() / "scene").string();
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 1, fixture.light), 1);
  EXPECT_NE(Text(path + ".sga").find("\t2 1 4,\r\n"), std::string::npos);
  const std::string lgt = Text(path + ".lgt");
  // Cuts off the first line, whatever it says, and compares all the rest, so a lamp block anywhere
  // in the file would fail the test.
  EXPECT_EQ(lgt.substr(lgt.find('\n') + 1), "attenuation\t2.0\r\n");
  EXPECT_NE(Text(path + ".rndr").find("\tmaxIllumination 3\r\n\tminIllumination 0\r\n"), std::string::npos);
  // The folder named missing was never made, and the export has to report 0 for it.
  EXPECT_EQ(WriteGlimra(fixture.doc, (folder.Path() / "missing" / "scene").string(), 0, fixture.light), 0);
}

// The walls, floors and ceilings carry their light: a patch with corner
// colours its first corner's, a patch cut into cells each cell corner's.
TEST(GlimraSceneTest, PatchesCarryTheirLightAsPlainOrRefinedMeshes) {
  TempFolder folder;
  GlimraFixture fixture;
  std::vector<CLgtPat>& patches = fixture.doc.rooms[0]->panels[0]->mesh->patches;
  // Three bytes per corner: 51 / 255 = 0.2, 102 / 255 = 0.4 and 255 / 255 = 1, the ilm expected
  // below. The other corners are black, so a mean of the four would not match.
  patches[0].litColors = {51, 102, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  CLgtPat refined = patches[0];
  // Corners 1 and 3 are those at x = 1000, so u runs from 0 to 1 along x and a cell corner at x =
  // 500 gets 0.5.
  refined.vtx[1].u = 1.0f;
  refined.vtx[3].u = 1.0f;
  refined.refined.pos = {{0, 0, 0}, {500, 0, 0}, {500, 1000, 0}, {0, 1000, 0}, {1000, 0, 0}, {1000, 1000, 0}};
  refined.refined.colors = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 51, 51, 51};
  // A quad over the left half and two triangles over the right: 4 + 3 + 3 = 10 indices into six
  // points, each with three colour bytes.
  refined.refined.faceSizes = {4, 3, 3};
  refined.refined.indices = {0, 1, 2, 3, 1, 4, 5, 1, 5, 2};
  patches.push_back(refined);
  // One radiance for each of the six refined points. The first export must show the byte colours
  // instead, and only the raw one below 7 8 9.
  fixture.light.refinedLight = [](const CLgtPat&, std::vector<std::array<float, 3>>& radiance) {
    radiance.assign(6, {7.0f, 8.0f, 9.0f});
    return true;
  };
  const std::string path = (folder.Path() / "scene").string();
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 0, fixture.light), 1);
  const std::string sga = Text(path + ".sga");
  EXPECT_NE(sga.find("\t\t\t\t\tnml [0 0 1]\r\n\t\t\t\t\tFR {\r\n\t\t\t\t\t\tilm [0.2 0.4 1]\r\n\t\t\t\t\t}\r\n"
                     "\t\t\t\t}\r\n\t\t\t\tvi [0 1 2 3]\r\n\t\t\t}\r\n"),
            std::string::npos)
      << sga;
  EXPECT_NE(
      sga.find("\t\t\tRND {\r\n\t\t\t\tVTX {\r\n\t\t\t\t\tpnt [\r\n\t\t\t\t\t\t0 0 0,\r\n\t\t\t\t\t\t500 0 0,\r\n"),
      std::string::npos)
      << sga;
  // The third point, (500, 1000), also gives 0.5 0, because the test raises u alone and leaves the
  // second coordinate as it was.
  EXPECT_NE(sga.find("\t\t\t\t\ttxt [\r\n\t\t\t\t\t\t0 0,\r\n\t\t\t\t\t\t0.5 0,\r\n\t\t\t\t\t\t0.5 0,\r\n"),
            std::string::npos)
      << "cell corners take the patch's coordinates where they lie: " << sga;
  EXPECT_NE(sga.find("\t\t\t\t\tFR {\r\n\t\t\t\t\t\tilm [\r\n\t\t\t\t\t\t\t1 0 0,\r\n\t\t\t\t\t\t\t0 1 0,\r\n"),
            std::string::npos)
      << sga;
  EXPECT_NE(sga.find("\t\t\t\tvi [\r\n\t\t\t\t\t0 1 2 3,\r\n\t\t\t\t\t1 4 5,\r\n\t\t\t\t\t1 5 2]\r\n\t\t\t}\r\n"),
            std::string::npos)
      << sga;

  // Exports to the same path again, so the .sga read next is the raw one; sga keeps the text of
  // the first run.
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 1, fixture.light), 1);
  const std::string raw = Text(path + ".sga");
  EXPECT_NE(raw.find("\t\t\t\t\t\tilm [0 0 0]\r\n"), std::string::npos) << "a plain patch has no radiance of its own";
  EXPECT_NE(raw.find("\t\t\t\t\t\tilm [\r\n\t\t\t\t\t\t\t7 8 9,\r\n"), std::string::npos) << raw;
}

// The room hands over its skirting as the first moulding mesh and its cornice
// as the second: each goes out under its own name, the cornice first.
TEST(GlimraSceneTest, TheCorniceAndTheSkirtingGoOutUnderTheirOwnNames) {
  TempFolder folder;
  GlimraFixture fixture;
  CLgtRoom& room = *fixture.doc.rooms[0];
  const auto moulding = [](float z) {
    auto mesh = std::make_unique<CLgtMsh>();
    CLgtPat patch;
    patch.vtx = {glimra_scene_fixture::Vertex(0, 0), glimra_scene_fixture::Vertex(1, 0),
                 glimra_scene_fixture::Vertex(0, 1), glimra_scene_fixture::Vertex(1, 1)};
    // Height is the only difference between the two mouldings, so the first point written tells
    // which mesh it came from.
    for (CLgtVtx& v : patch.vtx) v.pos.z = z;
    mesh->patches.push_back(patch);
    return mesh;
  };
  room.molding1 = moulding(100.0f);
  room.molding2 = moulding(2400.0f);
  const std::string path = (folder.Path() / "scene").string();
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 0, fixture.light), 1);
  const std::string sga = Text(path + ".sga");
  const std::string block = "\t\tPS { mtl 1 dpy +v\r\n\t\t\tMSH { clm 2\r\n\t\t\t\tVTX {\r\n\t\t\t\t\tpnt [\r\n";
  // Name, shared block and height are searched as one string: if the names were swapped, neither
  // search would find anything.
  const size_t cornice = sga.find("\tOBJ { nam 廻り縁\r\n" + block + "\t\t\t\t\t\t0 0 2400,\r\n");
  const size_t skirting = sga.find("\tOBJ { nam 幅木\r\n" + block + "\t\t\t\t\t\t0 0 100,\r\n");
  EXPECT_NE(cornice, std::string::npos) << sga;
  EXPECT_NE(skirting, std::string::npos) << sga;
  // Both finds are positions in the same text, so the smaller one is the object written first.
  EXPECT_LT(cornice, skirting) << sga;
}

// The display the lighting window shows, not the one the document last read
// from its file: a document never saved or loaded stores none of its own.
TEST(GlimraSceneTest, TheMappingIsTheCalculationsLiveExposureAndGamma) {
  TempFolder folder;
  GlimraFixture fixture;
  // The display values are set on the calculation alone and not in doc.state, so finding them in
  // the output shows where they were taken from.
  fixture.doc.clc = std::make_unique<CLgtClc>(&fixture.doc, &fixture.doc.state);
  fixture.doc.clc->display.exposure = 0.5;
  fixture.doc.clc->display.gamma = 2.2;
  const std::string path = (folder.Path() / "scene").string();
  // GlimraSceneLight builds the light from the document here; the fixture's own light would bring
  // its own exposure instead.
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 1, GlimraSceneLight(fixture.doc)), 1);
  const std::string rndr = Text(path + ".rndr");
  EXPECT_NE(rndr.find("\tmaxIllumination 0.5\r\n"), std::string::npos) << rndr;
  // The exposure of 0.5 is expected twice, as maxIllumination and as maxLuminous, with the gamma
  // right after the second.
  EXPECT_NE(rndr.find("maxLuminous 0.5\r\ngammaLuminous 2.2\r\n"), std::string::npos) << rndr;
}

}  // namespace glimra_scene_test
