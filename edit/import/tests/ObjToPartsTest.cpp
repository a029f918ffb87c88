/*
 * Checks how the geometry tables become a part: the order and nesting of groups, the sharing of
 * materials, the faces made from each polygon kind and the joining of a surface's pieces. Most
 * tests fill the tables directly through small helpers, then call CvtObjToParts and look at the
 * resulting groups and polygons. The last one starts from material and scene text and also sends
 * the part through a saved file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/import/ImportTables.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"
#include "edit/import/tests/ImportFixture.h"
#include "testing/TempFolder.h"

namespace {

using ObjToPartsTest = ImportTest;

std::string Name(const CShapeGrp* g) { return g->GetTreeInfo()->GetName(); }

// A fixture of one format's tests, in <format>/tests/data beside this tests/ folder.
std::string FormatData(const std::string& format, const std::string& name) {
  // ORV_TEST_DATA is the data folder inside this tests folder, so two steps up lead to the import
  // folder that holds the formats.
  const std::filesystem::path import = std::filesystem::path(ORV_TEST_DATA).parent_path().parent_path();
  return (import / format / "tests" / "data" / name).string();
}

// A polygon-form surface of one set of the kind over n vertices in a row.
SRF* PolygonSurface(const char* name, uint8_t kind, int n, int mtl) {
  // A surface is in the table as soon as it is created, so one that is not attached to an object
  // converts as a top-level group.
  SRF* s = CreSrf();
  s->nam = name;
  s->form = 1;
  s->mtl = mtl;
  SRF_PGN* set = CreSrfPgn(CreSrfPrm(s, 1, 0), 1);
  set->kind = kind;
  // A fan over n vertices has n - 2 triangles. For the other kinds the count stays 0 and the test
  // sets the fields that the kind needs.
  set->n = kind == kPgnFan ? n - 2 : 0;
  set->vtx.resize(static_cast<size_t>(n));
  // Each x equals the vertex's index, so a position in the result tells which vertex it came from.
  for (int i = 0; i < n; ++i) set->vtx[static_cast<size_t>(i)].x = static_cast<float>(i);
  return s;
}

void SetMaterials(std::initializer_list<CVector3F> colors) {
  MtlTable& t = ImportTables().PrmMtl;
  // Replaces the whole table; `used` is set along with the entries, so the two agree.
  t.entries.assign(colors.size(), MTL());
  size_t i = 0;
  for (const CVector3F& c : colors) t.entries[i++].diffuse = c;
  t.used = static_cast<int>(colors.size());
}

// The object is created first and still ends up last, so the order comes from the conversion and
// not from creation. Its surface becomes a child group, leaving the object's own group without
// polygons.
TEST_F(ObjToPartsTest, TopLevelSurfacesComeFirstThenObjects) {
  OBJ* obj = CreObj(nullptr, "", "holder");
  SRF* inner = PolygonSurface("inner", kPgnFan, 4, 0);
  SetObjSrf(obj, inner);
  PolygonSurface("a", kPgnFan, 3, 0);
  PolygonSurface("b", kPgnFan, 3, 0);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_groups.GetSize(), 3);
  EXPECT_EQ(Name(part->m_groups[0]), "a");
  EXPECT_EQ(Name(part->m_groups[1]), "b");
  const CShapeGrp* holder = part->m_groups[2];
  EXPECT_EQ(Name(holder), "holder");
  EXPECT_EQ(holder->m_polygons.GetSize(), 0);
  ASSERT_EQ(holder->m_children.GetSize(), 1);
  EXPECT_EQ(holder->m_children[0]->GetParent(), holder);
  EXPECT_EQ(part->m_groups[0]->GetParent(), part.get());
  // A fan of four vertices gives two triangles.
  EXPECT_EQ(holder->m_children[0]->m_polygons[0]->m_nFace, 2);
  // Without materials every surface is white.
  ASSERT_EQ(part->m_materials.GetSize(), 1);
  EXPECT_EQ(part->m_materials[0]->m_color.r, 1.0f);
  EXPECT_EQ(part->m_materials[0]->GetName(), "質感-1");
}

// With three materials the valid numbers are 0 to 2: 7 becomes 2 and -1 becomes 0. The surfaces
// "far" and "same" then share one material, and the new materials are numbered in the order of
// first use.
TEST_F(ObjToPartsTest, MaterialNumbersAreClampedAndColoursShared) {
  SetMaterials({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}});
  PolygonSurface("far", kPgnFan, 3, 7);
  PolygonSurface("neg", kPgnFan, 3, -1);
  PolygonSurface("same", kPgnFan, 3, 2);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_materials.GetSize(), 2);
  EXPECT_EQ(part->m_materials[0]->m_color.r, 0.7f);
  EXPECT_EQ(part->m_materials[0]->GetName(), "質感-1");
  EXPECT_EQ(part->m_materials[1]->m_color.r, 0.1f);
  EXPECT_EQ(part->m_materials[1]->GetName(), "質感-2");
  EXPECT_EQ(part->m_groups[2]->m_polygons[0]->m_pMaterial, part->m_materials[0]);
}

TEST_F(ObjToPartsTest, FacesByPolygonKind) {
  SRF* grid = PolygonSurface("grid", kPgnGrid, 12, 0);
  // 3 rows of 4 vertices enclose 2 x 3 = 6 faces.
  grid->prm[0].pgn[0].rows = 3;
  grid->prm[0].pgn[0].cols = 4;
  SRF* strip = PolygonSurface("strip", kPgnStrip, 5, 0);
  // The strip's faces advance by one vertex: face i takes i, i + 2, i + 3 and i + 1, which gives
  // the two index runs checked below.
  strip->prm[0].pgn[0].n = 2;
  SRF* general = PolygonSurface("general", kPgnGen, 5, 0);
  SRF_PGN& g = general->prm[0].pgn[0];
  g.n = 3;
  // The counts split the index list into 0 1 2, then 1 2 3 4, then 0 9 2. With five vertices the
  // index 9 is out of range, so that polygon is dropped and the corner counts 3 and 4 remain.
  g.num = {3, 4, 3};
  g.pgn = {0, 1, 2, 1, 2, 3, 4, 0, 9, 2};  // the last polygon names no vertex 9
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  EXPECT_EQ(part->m_groups[0]->m_polygons[0]->m_nFace, 6);
  const CPolygon* s = part->m_groups[1]->m_polygons[0];
  ASSERT_EQ(s->m_nFace, 2);
  EXPECT_EQ(s->m_indices, (std::vector<int32_t>{0, 2, 3, 1, 1, 3, 4, 2}));
  const CPolygon* p = part->m_groups[2]->m_polygons[0];
  EXPECT_EQ(p->m_nFace, 2);
  EXPECT_EQ(p->m_corners, (std::vector<int8_t>{3, 4}));
}

TEST_F(ObjToPartsTest, ItemsOfASurfaceJoinInTheirOrder) {
  // Five fans; the third has two vertices and no face, so it adds nothing.
  SRF* s = PolygonSurface("fans", kPgnFan, 3, 0);
  // With the first fan of three, the sizes are 3, 4, 2, 3 and 5. The x values start at 10 * n, so
  // each fan can be recognised in the joined polygon.
  for (int n : {4, 2, 3, 5}) {
    SRF_PGN* set = CreSrfPgn(&s->prm[0], 1);
    set->kind = kPgnFan;
    set->n = std::max(n - 2, 0);
    set->vtx.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) set->vtx[static_cast<size_t>(i)].x = static_cast<float>(10 * n + i);
  }
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  const CPolygon* p = part->m_groups[0]->m_polygons[0];
  // 3 + 4 + 3 + 5 = 15 vertices; the fan of two leaves no vertices behind either. The indices of
  // the remaining fans are shifted by 0, 3, 7 and 10.
  EXPECT_EQ(p->m_nVertex, 15);
  EXPECT_EQ(p->m_indices,
            (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6, 7, 8, 9, 10, 11, 12, 10, 12, 13, 10, 13, 14}));
  EXPECT_EQ(p->m_positions[3].x, 40.0f);
  EXPECT_EQ(p->m_positions[7].x, 30.0f);
  // Vertex 14 is the last of the fan of five: 10 * 5 + 4 = 54.
  EXPECT_EQ(p->m_positions[14].x, 54.0f);
}

TEST_F(ObjToPartsTest, PatchGridsShareTheirVertices) {
  SRF* s = CreSrf();
  s->nam = "patch";
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  auto line = [](CVector3D a, CVector3D b) { return BezCurve{a, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, b}; };
  SRF_PAT* pat = AddSrfPat(
      g,
      {line({0, 0, 0}, {4, 0, 0}), line({0, 4, 0}, {4, 4, 0}), line({0, 0, 0}, {0, 4, 0}), line({4, 0, 0}, {4, 4, 0})},
      {1, 1, 1, 1}, 1);
  // The patch holds indices into the surface's segment list, so the divisions are set there, and
  // before GetSrfDL builds the grid from them.
  for (int32_t i : pat->seg) s->seg[static_cast<size_t>(i)].div = 4;
  s->trn.mov = CVector3D(0, 0, 10);
  CalSrfMtx(s);
  GetSrfDL(s);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  const CPolygon* p = part->m_groups[0]->m_polygons[0];
  // Four divisions give 5 x 5 = 25 shared vertices and 4 x 4 = 16 faces; separate corners for each
  // face would have made 64.
  EXPECT_EQ(p->m_nVertex, 25);
  EXPECT_EQ(p->m_nFace, 16);
  // The patch was drawn at z = 0, so the 10 shows that the surface's translation reaches the
  // converted positions.
  EXPECT_EQ(p->m_positions[0].z, 10.0f);
  // Vertex 12 is the middle of the 5 x 5 grid.
  EXPECT_FLOAT_EQ(p->m_normals[12].z, 1.0f);
}

// Runs the whole path from text to part, then saves and loads the part to see that its tree, face
// counts and material names come through.
TEST_F(ObjToPartsTest, SceneTextBecomesAPartThatSurvivesAPartFile) {
  ASSERT_EQ(ReadMtl(FormatData("mtl", "v12.mtl")), 0);
  ASSERT_EQ(ReadSGA(FormatData("sga", "table.sga")), 0) << SGAErrMsg();
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_groups.GetSize(), 2);
  const CShapeGrp* table = part->m_groups[0];
  const CShapeGrp* holder = part->m_groups[1];  // the lamp's object "obj", made after the table
  EXPECT_EQ(Name(holder), "obj");
  EXPECT_EQ(Name(table), "table");
  // The table's own surfaces come first, and its child object "leg" follows with its surface one
  // level deeper.
  ASSERT_EQ(table->m_children.GetSize(), 3);
  EXPECT_EQ(Name(table->m_children[0]), "top");
  EXPECT_EQ(Name(table->m_children[1]), "cushion");
  EXPECT_EQ(Name(table->m_children[2]), "leg");
  EXPECT_EQ(table->m_children[0]->m_polygons[0]->m_nFace, 1);
  EXPECT_EQ(table->m_children[1]->m_polygons[0]->m_nFace, 8);
  EXPECT_EQ(table->m_children[2]->m_children[0]->m_polygons[0]->m_nFace, 4);
  EXPECT_EQ(holder->m_children[0]->m_polygons[0]->m_nFace, 3);
  ASSERT_EQ(part->m_materials.GetSize(), 2);
  EXPECT_FLOAT_EQ(part->m_materials[0]->m_color.b, 0.6f);  // the table: material 1 and beyond
  EXPECT_FLOAT_EQ(part->m_materials[1]->m_color.r, 0.9f);  // the lamp: material 0
  EXPECT_EQ(part->m_reference.z, part->m_box.GetCenter().z);

  TempFolder folder;
  const std::string path = (folder.Path() / "table.kve").string();
  ASSERT_EQ(SavePartsFile(path, *part), 1);
  std::unique_ptr<CParts> back = LoadPartsFile(path);
  ASSERT_NE(back, nullptr);
  // The loaded part is compared by structure and counts, not by each coordinate.
  ASSERT_EQ(back->m_groups.GetSize(), 2);
  EXPECT_EQ(Name(back->m_groups[0]->m_children[1]), "cushion");
  EXPECT_EQ(back->m_groups[0]->m_children[1]->m_polygons[0]->m_nFace, 8);
  EXPECT_EQ(back->CountPolygon(1), part->CountPolygon(1));
  ASSERT_EQ(back->m_materials.GetSize(), 2);
  EXPECT_EQ(back->m_materials[1]->GetName(), "質感-2");
}

}  // namespace
