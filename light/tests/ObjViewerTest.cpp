/*
 * Checks the kvv writer by writing a small part to a temporary folder, reading the bytes back with
 * the test reader and comparing them with the scene they came from. Fixture supplies that scene:
 * Cube and Quad build its polygons, and their places in the part's shape list are the object
 * indices the tests look up in the file. The report written beside the file is checked as text.
 * Further tests call the pieces directly: the report's path, the merging of vertices, the head of
 * a texture record and the reduction of large pictures.
 */
#include "light/export/ObjViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/export/KvvReport.h"
#include "light/export/KvvTextures.h"
#include "light/export/VertexMerge.h"
#include "light/tests/KvvTestReader.h"
#include "light/tests/LayeredPart.h"
#include "platform/io/Archive.h"
#include "platform/io/Encoding.h"
#include "platform/io/MemFile.h"
#include "testing/TempFolder.h"

namespace obj_viewer_test {

namespace reader = kvv_test_reader;

constexpr float kCube = 1000.0f;

// Six faces of a cube, each with four vertices of its own: 24 vertices of
// which 16 repeat one of the 8 corners.
std::unique_ptr<CPolygon> Cube(CParts& part) {
  // The part's first material is read here, so the part must already hold one when this is called.
  // The caller receives the polygon and hands it on to the shape list.
  auto cube = std::make_unique<CPolygon>();
  cube->m_pOwner = &part;
  cube->AllocVertex(24, CPolygon::kPositions | CPolygon::kVertexNormals);
  cube->AllocIndex(24);
  cube->AllocFace(6);
  // Each number is a corner whose bits 0, 1 and 2 choose the far side in x, y and z: corner 5 is
  // (1000, 0, 1000). Neighbours in a row differ in a single bit, so each row walks round the edge
  // of its face and never crosses it.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (int f = 0; f < 6; ++f) {
    cube->m_corners[static_cast<size_t>(f)] = 4;
    for (int c = 0; c < 4; ++c) {
      const int corner = faces[f][c];
      const auto v = static_cast<size_t>(f * 4 + c);
      cube->m_positions[v] = CVector3F((corner & 1) * kCube, ((corner >> 1) & 1) * kCube, ((corner >> 2) & 1) * kCube);
      // One normal serves all six faces, so vertices that share a corner agree in position and
      // normal alike.
      cube->m_normals[v] = CVector3F(0, 0, 1);
      // Each vertex is used once and in order, which makes the index list 0 to 23 and gives the
      // file's indices a simple list to match.
      cube->m_indices[v] = static_cast<int32_t>(v);
    }
  }
  cube->m_pMaterial = part.m_materials[0];
  // These values come back in the output: 7 as the file's object number, and both 7 and the level
  // 2 in the report's row for the cube.
  cube->m_attr.fourth = 7;
  cube->m_attr.flags = CPgnAttr::kMeshDivision;
  cube->m_attr.level = 2;
  return cube;
}

// The owner is passed apart from the part because the two may differ: the third shape sits in the
// part's own list but names the hidden group as its owner, and the writer leaves it out.
std::unique_ptr<CPolygon> Quad(CParts& part, CElement* owner, CTexture* texture) {
  auto quad = std::make_unique<CPolygon>();
  quad->m_pOwner = owner;
  quad->AllocVertex(4, CPolygon::kPositions | CPolygon::kTexCoords);
  quad->AllocIndex(4);
  quad->AllocFace(1);
  quad->m_corners[0] = 4;
  for (int c = 0; c < 4; ++c) {
    const auto v = static_cast<size_t>(c);
    // The quad lies at z = 2000, clear of the cube that ends at 1000, so none of its vertices can
    // merge with a cube corner.
    quad->m_positions[v] = CVector3F((c & 1) * 500.0f, ((c >> 1) & 1) * 500.0f, 2000.0f);
    // The u coordinate stops at 0.5 while v reaches 1, so a reader that swapped the two would be
    // noticed: vertex 3 has (0.5, 1).
    quad->m_texCoords[v] = CTexCoord{static_cast<float>(c & 1) * 0.5f, static_cast<float>((c >> 1) & 1)};
  }
  // Vertices are numbered by bits, x first, so the outline has to visit 3 before 2. In plain order
  // 0, 1, 2, 3 the quad would cross itself.
  quad->m_indices = {0, 1, 3, 2};
  quad->m_pMaterial = part.m_materials[0];
  quad->m_pTexture = texture;
  return quad;
}

// A part of a cube, a textured quad and a quad in a hidden group.
struct Fixture {
  // The order matters: the material goes in before Cube and Quad read it, and the texture before
  // the quad that points to it. The shapes are added last, in the order the tests index them.
  Fixture() {
    hidden.GetTreeInfo()->SetName("hidden group");
    hidden.GetTreeInfo()->SetHidden();
    part.GetTreeInfo()->SetName("棚");
    auto material = std::make_unique<CMaterial>();
    // As bytes these become 204, 153 and 102, each being the value times 255. The gloss of 0.5 and
    // highlight of 0.25 come out as percentages, 50 and 25, while the reflection of 0.5 is scaled
    // by 255 and cut to 127.
    material->m_color = CColor(0.8f, 0.6f, 0.4f);
    material->m_glossOn = 1;
    material->m_highlightOn = 1;
    material->m_gloss = 0.5f;
    material->m_highlight = 0.25f;
    material->m_reflectionOn = 1;
    material->m_reflection = 0.5f;
    part.m_materials.Append(std::move(material));
    auto texture = std::make_unique<CTexture>();
    texture->SetName("tiles");
    texture->m_width = 300.0;
    texture->m_height = 200.0;
    texture->m_angle = 0.5;
    auto picture = std::make_unique<CBMP>();
    picture->Create(64, 32);
    std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), uint8_t{0x60});
    texture->SetPictureWithColor(std::move(picture));
    // The plain pointer is taken before the move empties the unique_ptr. The texture itself stays
    // at the same address, so the quad can keep pointing to it.
    CTexture* tiles = texture.get();
    part.m_textures.Append(std::move(texture));
    part.m_shapes.Add(Cube(part));
    part.m_shapes.Add(Quad(part, &part, tiles));
    part.m_shapes.Add(Quad(part, &hidden, nullptr));
    // The half value shows the rounding: 0.5 x 255 = 127.5 is written as 127.
    rc.backColor = CColor(1.0f, 0.5f, 0.0f);
    rc.camera.m_name = "view";
  }
  // Declared before the part so that it is destroyed after it: a polygon in the part points to
  // this group as its owner.
  CShapeGrp hidden;
  CParts part;
  CRC rc;
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  // Binary mode keeps the line ends and sizes exactly as written. A file that cannot be opened
  // gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReportText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  // The report is stored in code page 932, so it is converted before being compared with the
  // literals below.
  return orv::Cp932ToUtf8(std::string(bytes.begin(), bytes.end()));
}

TEST(ObjViewerTest, APartIsWrittenFieldByFieldAsOneRoomOfOneSubItemWithoutLightMapping) {
  TempFolder folder;
  Fixture fixture;
  const std::string path = (folder.Path() / "shelf.kvv").string();
  // The vector and its bitmaps are handed over as plain pointers and the writer frees them, so the
  // test must not delete them.
  auto* icons = new std::vector<CBMP*>{new CBMP};
  icons->front()->Create(8, 8);
  CKvvState settings;
  float progress = 0.0f;
  ASSERT_EQ(WriteObjViewer(&fixture.part, path, &fixture.rc, icons, settings, progress), 1);

  const std::vector<uint8_t> bytes = FileBytes(path);
  const reader::File file = reader::Read(bytes);
  EXPECT_EQ(file.header.check, KvvHeaderCheck::kAccepted);
  EXPECT_EQ(file.header.version, 8);
  // The size stored in the file has to equal its real length, which ties a field inside the file
  // to everything written around it.
  EXPECT_EQ(file.totalSize, static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(file.iconLengths.size(), 1u);
  EXPECT_GT(file.iconLengths[0], 4);
  EXPECT_EQ(file.gamma, 0.0f) << "a file of a single part has no light mapping";
  EXPECT_EQ(file.contrast, 0.0f);
  EXPECT_EQ(file.background, (std::array<uint8_t, 3>{255, 127, 0}));
  ASSERT_EQ(file.cameras.size(), 1u);
  EXPECT_EQ(file.cameras[0].m_name, "view");
  // The cube reaches only 1000, so this bound must come from the quads.
  EXPECT_FLOAT_EQ(static_cast<float>(file.sceneMax.z), 2000.0f);

  ASSERT_EQ(file.rooms.size(), 1u);
  ASSERT_EQ(file.rooms[0].items.size(), 1u);
  EXPECT_FALSE(file.rooms[0].moulding);
  const reader::Item& item = *file.rooms[0].items[0];
  EXPECT_EQ(item.own.records, 0);
  ASSERT_EQ(item.subItems.size(), 1u);
  const reader::SubItem& sub = item.subItems[0];
  EXPECT_EQ(sub.kind, 1);
  EXPECT_EQ(sub.identify, 1);
  EXPECT_EQ(sub.shapeId, 0x40000000);
  // The hidden quad still takes a record, which keeps object indices in step with the shape list;
  // its record is merely marked as not present.
  EXPECT_EQ(sub.mesh.records, 3);
  EXPECT_EQ(sub.mesh.instance, 0);
  EXPECT_TRUE(sub.mesh.projections.empty());
  // The 28 are the cube's 24 and the visible quad's 4. The hidden quad's vertices are left out of
  // the count, which would otherwise be 32.
  EXPECT_EQ(sub.mesh.mergeMode, 0x80) << "16 of 28 vertices repeat: merged, byte references";

  ASSERT_EQ(sub.mesh.objects.size(), 3u);
  const reader::Object& cube = sub.mesh.objects[0];
  ASSERT_TRUE(cube.present);
  EXPECT_EQ(cube.color, (std::array<uint8_t, 4>{204, 153, 102, 255}));
  EXPECT_EQ(cube.objectNumber, 7);
  EXPECT_EQ(cube.gloss, 50);
  EXPECT_EQ(cube.highlight, 25);
  EXPECT_EQ(cube.selfIllumination, 127) << "the material's reflection";
  EXPECT_EQ(cube.texture, -1);
  // Only the first vertex at each corner is fresh, 24 - 16 = 8 of them. The reader fills in the
  // repeats from their references, so 24 positions still come back.
  EXPECT_EQ(std::count(cube.fresh.begin(), cube.fresh.end(), true), 8);
  ASSERT_EQ(cube.positions.size(), 24u);
  const CPolygon& shape = *fixture.part.m_shapes[0];
  for (size_t v = 0; v < 24; ++v) {
    EXPECT_NEAR(cube.positions[v].x, shape.m_positions[v].x, 0.5) << v;
    EXPECT_NEAR(cube.positions[v].y, shape.m_positions[v].y, 0.5) << v;
    EXPECT_NEAR(cube.positions[v].z, shape.m_positions[v].z, 0.5) << v;
  }
  // Merging leaves the indices alone: they still run over all 24 vertices and are not renumbered
  // to the 8 corners.
  EXPECT_EQ(cube.indices, shape.m_indices);
  EXPECT_EQ(cube.quads, std::vector<bool>(6, true));
  EXPECT_FALSE(cube.hasNormals) << "normals are off by default";

  const reader::Object& quad = sub.mesh.objects[1];
  ASSERT_TRUE(quad.present);
  EXPECT_EQ(quad.color, (std::array<uint8_t, 4>{255, 255, 255, 255})) << "white under a texture";
  EXPECT_EQ(quad.texture, 0);
  EXPECT_EQ(quad.projection, -1);
  EXPECT_EQ(quad.texCoordByte, 1);
  ASSERT_EQ(quad.texCoords.size(), 4u);
  EXPECT_NEAR(quad.texCoords[3].u, 0.5f, 0.01f);
  EXPECT_NEAR(quad.texCoords[3].v, 1.0f, 0.01f);
  EXPECT_FALSE(sub.mesh.objects[2].present) << "a hidden set is the single byte 0";

  ASSERT_EQ(file.textures.size(), 1u);
  // Bit 0x01 goes with a stored width and height; an unsized texture lacks it, as the test of the
  // texture flags further down shows.
  EXPECT_EQ(file.textures[0].flags, 0x01 | 0x04 | 0x08 | 0x20);
  EXPECT_FLOAT_EQ(file.textures[0].width, 300.0f);
  EXPECT_FLOAT_EQ(file.textures[0].angle, 0.5f) << "radians, as the texture holds it and the viewer turns it";
  ASSERT_TRUE(file.textures[0].colour);
  EXPECT_EQ(file.textures[0].colour->m_width, 64);
  EXPECT_GT(progress, 0.0f);
}

TEST(ObjViewerTest, ALayerNamesItsProjectionByItsPlaceAmongTheListedLiveOnes) {
  TempFolder folder;
  Fixture fixture;
  // A deleted projection first: the file lists only the live one.
  auto deleted = std::make_unique<CPrjPlane>();
  // The dead entry makes the two numberings differ: the live projection is number 1 in the part
  // but number 0 in the file. Without it both would be 0 and a mix-up would pass unseen.
  deleted->SetAlive(false);
  auto live = std::make_unique<CPrjPlane>();
  live->SetTexture(fixture.part.m_textures[0]);
  // The layer takes the plain address, so this must come before the move into the part's list,
  // which leaves the unique_ptr empty.
  layer_test::SetLayers(*fixture.part.m_shapes[1], {live.get()});
  fixture.part.m_projections.Append(std::move(deleted));
  fixture.part.m_projections.Append(std::move(live));
  const std::string path = (folder.Path() / "layer.kvv").string();
  float progress = 0.0f;
  ASSERT_EQ(WriteObjViewer(&fixture.part, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), progress), 1);
  const reader::File file = reader::Read(FileBytes(path));
  // at() throws when a level of the file has fewer entries than expected, so a wrong file fails
  // the test instead of reading past a vector's end.
  const reader::Mesh& mesh = file.rooms.at(0).items.at(0)->subItems.at(0).mesh;
  ASSERT_EQ(mesh.projections.size(), 1u);
  EXPECT_EQ(mesh.projections[0].texture, 0);
  EXPECT_EQ(mesh.objects.at(1).layers, (std::vector<uint8_t>{0}));
  EXPECT_TRUE(mesh.objects.at(0).layers.empty());
}

TEST(ObjViewerTest, TheReportListsTheSettingsTheVisibleSetsAndTheSizes) {
  TempFolder folder;
  Fixture fixture;
  const std::string path = (folder.Path() / "shelf.kvv").string();
  CKvvState settings;
  float progress = 0.0f;
  ASSERT_EQ(WriteObjViewer(&fixture.part, path, &fixture.rc, new std::vector<CBMP*>, settings, progress), 1);
  const std::string text = ReportText(folder.Path() / "shelf.log");
  // Only the fixed start of the first line is compared here. The block below is then searched for
  // as a whole, wherever that line ends.
  EXPECT_EQ(text.find("***  object kvv file output started "), 0u);
  // The totals leave out the hidden quad: 6 cube faces and 1 quad face give 7 polygons, and the
  // cube alone gives the 16 duplicates. Its two visible shapes are numbered 1 and 2.
  const std::string expected =
      "file version: 8\r\n"
      "file path: " +
      path +
      "\r\n"
      "application: Velmarodine/Quenn Ver.2.0.0\r\n"
      "texture image quality: 60\r\n"
      "texture image max size: 256(auto)\r\n"
      "geometry precision: 0.007812\r\n"
      "view icon: enable\r\n"
      "normal vector: disable\r\n"
      "color optimize: disable\r\n"
      "vertex optimize: enable\r\n"
      "parts optimize: enable\r\n" +
      std::string(80, '-') + "\r\n 形状番号  ﾎﾟﾘｺﾞﾝ  設定ﾌﾗｸﾞ ﾒｯｼｭﾚﾍﾞﾙ 部分識別番号  名前\r\n" + std::string(80, '-') +
      "\r\n"
      "        1       6     ---MI        2            7  棚\r\n"
      "        2       1     -----" +
      std::string(24, ' ') + "棚\r\n" + std::string(80, '-') +
      "\r\n"
      "polygon: 7\r\n"
      "duplicate vertex: 16\r\n"
      "high quality vertex: 0\r\n"
      "*** texture information  ***\r\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("      1:C    64    32     1"), std::string::npos) << text;
  // The label is matched letter for letter as the writer spells it. The sizes after this label and
  // the next are not compared.
  EXPECT_NE(text.find("textuer size: "), std::string::npos);
  EXPECT_NE(text.find("file size: "), std::string::npos);
}

TEST(ObjViewerTest, TheReportGoesBesideTheFileWhateverTheFoldersAreCalled) {
  // Only a dot in the last path component starts an extension. In data.dir/scene the dot belongs
  // to the folder, so .log is appended, and a.b/c.d.kvv loses just its last extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"out/scene.kvv", "out/scene.log"},
      {"data.dir/scene", "data.dir/scene.log"},
      {"scene", "scene.log"},
      {"a.b/c.d.kvv", "a.b/c.d.log"},
  };
  for (const auto& [output, report] : cases) EXPECT_EQ(CKvvReport::PathFor(output), report) << output;
}

TEST(ObjViewerTest, AFileThatCannotBeWrittenFailsAndStillFreesTheIcons) {
  TempFolder folder;
  Fixture fixture;
  CKvvState settings;
  float progress = 0.0f;
  // The sanitizer's leak check fails the test when the icons are kept.
  const std::string path = (folder.Path() / "missing" / "shelf.kvv").string();
  // The folder was never created, so the file cannot be opened. The second call below fails
  // earlier, on a null part, and must free its icons as well.
  EXPECT_EQ(WriteObjViewer(&fixture.part, path, &fixture.rc, new std::vector<CBMP*>{new CBMP}, settings, progress), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing" / "shelf.log"));
  EXPECT_EQ(WriteObjViewer(nullptr, path, &fixture.rc, new std::vector<CBMP*>{new CBMP}, settings, progress), 0);
}

// The pairwise scan that the spatial index must agree with.
std::vector<int32_t> PairwiseReferences(const std::vector<CVector3F>& points) {
  // An entry of -1 marks a vertex that repeats no earlier one; otherwise it holds the index of the
  // vertex it repeats.
  std::vector<int32_t> reference(points.size(), -1);
  for (size_t i = 0; i < points.size(); ++i) {
    // A repeat takes no repeats itself. With x at 0, 0.0008 and 0.0016 the second refers to the
    // first, but the third stays -1: it is too far from the first, and the second is skipped here.
    if (reference[i] >= 0) continue;
    for (size_t j = i + 1; j < points.size(); ++j) {
      // The first match is kept, and since i rises, that is the earliest vertex within reach.
      if (reference[j] >= 0) continue;
      // The tolerance holds for each axis apart and is strict, so near points lie in an open box
      // and not in a sphere.
      if (std::fabs(points[i].x - points[j].x) < 0.001f && std::fabs(points[i].y - points[j].y) < 0.001f &&
          std::fabs(points[i].z - points[j].z) < 0.001f)
        reference[j] = static_cast<int32_t>(i);
    }
  }
  return reference;
}

TEST(ObjViewerTest, MergingFindsTheEarliestVertexWithinTheToleranceAsThePairwiseScanDoes) {
  std::mt19937 random(7);
  // Clusters of points 0.0004 apart straddling cell borders, so that chains
  // of near points test that only vertices that are no repeat take repeats.
  std::uniform_int_distribution<int> cell(-3, 3);
  // Steps of 0.0004 put the 0.001 tolerance between two and three steps: 0.0008 merges, 0.0012
  // does not. Each cluster spans four steps, 0.0016, so it cannot always collapse into one vertex.
  std::uniform_int_distribution<int> step(-2, 2);
  std::vector<CVector3F> points;
  for (int i = 0; i < 3000; ++i)
    points.emplace_back(cell(random) * 1.0f + step(random) * 0.0004f, cell(random) * 0.5f + step(random) * 0.0004f,
                        step(random) * 0.0004f);
  const VertexMerge merge = MergeVertices(points);
  EXPECT_EQ(merge.reference, PairwiseReferences(points));
  EXPECT_EQ(merge.repeats,
            std::count_if(merge.reference.begin(), merge.reference.end(), [](int32_t r) { return r >= 0; }));

  // 300 vertices merge with 10 repeats, not with 9 (0.03125 x 300 = 9.375).
  EXPECT_GT(10, MergeRatio(300, false) * 300);
  EXPECT_LT(9, MergeRatio(300, false) * 300 + 1);
  EXPECT_LT(9, MergeRatio(300, false) * 300);
  // At 255 vertices the bound is 0.025 x 255 = 6.375, so 7 repeats are enough and 6 are not.
  EXPECT_DOUBLE_EQ(MergeRatio(255, false), 0.025);
  EXPECT_DOUBLE_EQ(MergeRatio(65536, true), 0.03125);
}

// The head of a texture record, up to its picture: the flags byte and its
// floats from version 7, the size byte, sizes and angle before. A
// reflection texture is fitted to the face (bit 1, the viewers' sphere map)
// with no size or angle; a pattern without its size keeps its angle.
TEST(ObjViewerTest, ATexturesFlagsFollowItsSwitchesAndAReflectionIsFittedToTheFace) {
  struct Case {
    const char* what;
    uint8_t sizeOn, reflectionOn;
    std::vector<uint8_t> head7, head6;
  };
  const auto floats = [](std::initializer_list<float> values) {
    std::vector<uint8_t> bytes;
    for (float v : values) {
      // The floats are copied in the machine's own byte order, so the expected heads match only
      // where the archive writes that same order.
      const auto* raw = reinterpret_cast<const uint8_t*>(&v);
      bytes.insert(bytes.end(), raw, raw + sizeof v);
    }
    return bytes;
  };
  const auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With size and angle the head is 13 bytes in both versions: one byte and three floats. A
  // reflection shrinks to its flags byte in version 7, while version 6 keeps all 13, with a zero
  // width and height but the real angle.
  const Case cases[] = {
      {"sized", 1, 0, join(join({0x01 | 0x04 | 0x08 | 0x20}, floats({300, 200})), floats({0.5f})),
       join(join({1}, floats({300, 200})), floats({0.5f}))},
      {"unsized", 0, 0, join({0x04 | 0x08 | 0x20}, floats({0.5f})), join({0}, floats({0.5f}))},
      {"reflection", 1, 1, {0x02 | 0x08 | 0x20}, join({1, 0, 0, 0, 0, 0, 0, 0, 0}, floats({0.5f}))},
  };
  for (const Case& c : cases) {
    CTexture texture;
    texture.m_width = 300.0;
    texture.m_height = 200.0;
    texture.m_angle = 0.5;
    texture.m_sizeOn = c.sizeOn;
    texture.m_reflectionOn = c.reflectionOn;
    auto picture = std::make_unique<CBMP>();
    picture->Create(8, 8);
    texture.SetPicture(std::move(picture));
    // Being fitted depends on the reflection switch alone: the reflection case has its size
    // switched on too.
    EXPECT_EQ(KvvTextureFitted(&texture), c.reflectionOn != 0) << c.what;
    for (const auto& [version, head] : {std::pair{uint8_t{7}, c.head7}, std::pair{uint8_t{6}, c.head6}}) {
      CMemFile file;
      CArchive ar(&file, CArchive::store);
      WriteKvvTextures(ar, {&texture}, CKvvState(), version, nullptr, {});
      // The archive is closed before the bytes are taken, so that it has finished with the file by
      // then.
      ar.Close();
      const std::vector<uint8_t> bytes = file.Detach();
      // This stops the test if the output is too short, since the range below would run past its
      // end. The record itself starts after two leading bytes.
      ASSERT_GE(bytes.size(), 2 + head.size()) << c.what;
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(head.size())), head)
          << c.what << " version " << int{version};
    }
  }
}

TEST(ObjViewerTest, LargeTexturesAreReducedByTheRatioOrTheAnswer) {
  CKvvState automatic;
  // The longer side decides: 2048 / 256 = 8, where the shorter one would give 4. In the next case
  // 300 / 256 is cut to 1.
  EXPECT_EQ(KvvReduction(2048, 1024, automatic, {}), 8);
  EXPECT_EQ(KvvReduction(300, 200, automatic, {}), 1) << "integer division keeps it whole";
  EXPECT_EQ(KvvReduction(256, 64, automatic, {}), 1);
  CKvvState asking;
  asking.autoTextureSize = 0;
  // With the automatic size off, the callback's answer sets the reduction. An answer of 2 gives 4,
  // so it is not the divisor itself.
  EXPECT_EQ(KvvReduction(2048, 1024, asking, [] { return 2; }), 4);
  EXPECT_EQ(KvvReduction(2048, 1024, asking, [] { return -1; }), 1) << "cancelled: unreduced";
}

}  // namespace obj_viewer_test
