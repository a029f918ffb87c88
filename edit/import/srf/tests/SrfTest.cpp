/*
 * Reads stored files of the supported versions, damaged copies and files built in memory, then
 * checks the geometry tables, the converted part or the refusal. Since a read adds to the tables,
 * tests that load several files call Clear between the loads whose contents they check. The last
 * test leaves the tables aside and drives SrfStream directly on raw bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/srf/Srf.h"
#include "edit/import/srf/SrfStream.h"
#include "edit/import/srf/tests/SrfFixture.h"
#include "edit/import/tests/ImportFixture.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

using SrfTest = ImportTest;

// Version 0.0 is not in this list because it holds no objects, which the checks of the loop below
// rely on; it has a test of its own.
const char* kVersions[] = {"1_0", "1_1", "1_2", "1_4", "1_7", "2_1", "2_2", "2_3",
                           "2_4", "2_5", "2_6", "2_7", "2_8", "2_9", "2_10"};

std::string Fixture(const std::string& version) { return std::string(ORV_TEST_DATA) + "/v" + version + ".srf"; }

// The fixtures describe the same small scene in each version: the object desk-top with one surface
// and one child object, and one surface under the default object.
TEST_F(SrfTest, EveryVersionReads) {
  for (const char* v : kVersions) {
    Clear();
    ASSERT_EQ(ReadSrfFile(Fixture(v)), 0) << v;
    OBJ* desk = SchObjFmNam(nullptr, "desk-top");  // the slash is replaced
    ASSERT_NE(desk, nullptr) << v;
    EXPECT_EQ(SchObjFmNam(nullptr, "empty"), nullptr) << v;  // held nothing: dropped
    ASSERT_EQ(desk->obj.size(), 1u) << v;
    ASSERT_EQ(desk->obj[0]->srf.size(), 1u) << v;
    ASSERT_EQ(desk->srf.size(), 1u) << v;
    const SRF* board = desk->srf[0];
    ASSERT_EQ(board->prm.size(), 1u) << v;
    ASSERT_NE(board->prm[0].pat[0].dl_pgn, nullptr) << v;
    EXPECT_EQ(board->prm[0].pat[0].dl_pgn->rows, 2) << v;
    const OBJ* holder = SchObjFmNam(nullptr, kDefaultObjName);
    ASSERT_NE(holder, nullptr) << v;
    EXPECT_EQ(holder->srf.size(), 1u) << v;
    EXPECT_EQ(board->box.min.z, -10.0) << v;  // stored the wrong way round
    EXPECT_EQ(board->box.max.z, 0.0) << v;
  }
}

TEST_F(SrfTest, VersionGatedPieces) {
  ASSERT_EQ(ReadSrfFile(Fixture("2_10")), 0);
  OBJ* desk = SchObjFmNam(nullptr, "desk-top");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->mtl, 2);
  ASSERT_NE(desk->prj, nullptr);
  EXPECT_EQ(desk->prj->kind, kPrjParallel);
  const SRF* seat = desk->obj[0]->srf[0];
  EXPECT_EQ(seat->nam, "seat");
  ASSERT_EQ(seat->prm[0].pgn.size(), 2u);
  // The set's polygon kinds are told apart here: the first is of the quad kind, the second lists
  // its corner counts, a single triangle.
  EXPECT_EQ(seat->prm[0].pgn[0].kind, kPgnQuad);
  EXPECT_EQ(seat->prm[0].pgn[1].num, (std::vector<uint8_t>{3}));
  EXPECT_EQ(seat->edg.size(), 4u);
  ASSERT_NE(seat->prm[0].pgn[0].rs, nullptr);
  EXPECT_FLOAT_EQ(seat->prm[0].pgn[0].rs->a->color.y, 0.2f);
  const SRF* board = desk->srf[0];
  ASSERT_NE(board->rs, nullptr);
  EXPECT_EQ(board->rad, 1);
  // From version 2.9 these indices are 16-bit in the file; they are compared here after widening.
  EXPECT_EQ(board->rs->groups[0].index, (std::vector<int32_t>{1, 2}));
  const PatRS* flat = board->prm[0].pat[0].rs.get();
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->quad);
  ASSERT_NE(flat->b, nullptr);
  // The third array is there only when the block's flags ask for it, with one entry for each of
  // the patch's four values.
  EXPECT_EQ(flat->b->emt[2].size(), 4u);
  const PatRS* mesh = board->prm[0].pat[1].rs.get();
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(mesh->msh, nullptr);
  EXPECT_EQ(mesh->msh->trees[1].size(), 21u);  // cell code 4
  // Cell code 2 means a single level, so the tree is one byte.
  EXPECT_EQ(mesh->msh->trees[3].size(), 1u);
  EXPECT_EQ(mesh->msh->words, (std::vector<int32_t>{7}));
  EXPECT_EQ(mesh->mode, kRSMesh);
  EXPECT_EQ(mesh->u * mesh->v, 4);  // the grid the cell codes cover

  Clear();
  ASSERT_EQ(ReadSrfFile(Fixture("1_7")), 0);
  const SRF* old = SchObjFmNam(nullptr, "desk-top")->srf[0];
  const PatRS* derived = old->prm[0].pat[0].rs.get();
  ASSERT_NE(derived, nullptr);
  ASSERT_NE(derived->a, nullptr);
  EXPECT_FLOAT_EQ(derived->a->emt[1][0].x, 0.25f);  // the first over the header's 2

  Clear();
  ASSERT_EQ(ReadSrfFile(Fixture("1_0")), 0);
  const OBJ* holder = SchObjFmNam(nullptr, kDefaultObjName);
  EXPECT_EQ(holder->srf[0]->nam.rfind("srf", 0), 0u);  // names came with 1.2
  EXPECT_EQ(holder->srf[0]->wld.m[14], 50.0);          // the stored world matrix
}

// Without object records the surface lands under the default object, which is then the only object
// in the table.
TEST_F(SrfTest, VersionZeroHoldsSurfacesOnly) {
  ASSERT_EQ(ReadSrfFile(Fixture("0_0")), 0);
  const OBJ* holder = SchObjFmNam(nullptr, kDefaultObjName);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->srf.size(), 1u);
  EXPECT_EQ(holder->srf[0]->wld.m[14], 50.0);
  EXPECT_EQ(Gom().NumObj, 1);
}

TEST_F(SrfTest, ALibraryPartConvertsWithItsTree) {
  ASSERT_EQ(ReadSrfFile(Fixture("2_10")), 0);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  // The two groups are desk-top and the default object that holds the loose surface.
  ASSERT_EQ(part->m_groups.GetSize(), 2);
  const CShapeGrp* desk = part->m_groups[0];
  EXPECT_EQ(desk->GetTreeInfo()->GetName(), "desk-top");
  // The object's own surface comes before its child object, so the board is child 0 and the seat
  // is found one level deeper, in child 1.
  ASSERT_EQ(desk->m_children.GetSize(), 2);
  EXPECT_EQ(desk->m_children[0]->m_polygons[0]->m_nFace, 2);                 // the board's two flat patches
  EXPECT_EQ(desk->m_children[1]->m_children[0]->m_polygons[0]->m_nFace, 2);  // a quad and a triangle
}

TEST_F(SrfTest, DamagedFilesFail) {
  TempFolder folder;
  const std::vector<uint8_t> good = ReadFile(Fixture("2_10"));
  const auto path = folder.Path() / "bad.srf";
  // Bytes 24 to 27 are the version word, right after the 24-byte text header; major and minor are
  // the last two.
  auto version = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    std::vector<uint8_t> bytes = good;
    bytes[24] = a;
    bytes[25] = b;
    bytes[26] = c;
    bytes[27] = d;
    return bytes;
  };
  // The first copy asks for 2.11, one past the newest known version; the second keeps 2.10 but
  // alters the word's leading pair.
  for (const auto& bytes : {version(0xFF, 3, 2, 11), version(0xFF, 4, 2, 10)}) {
    Clear();
    WriteFile(path, bytes);
    EXPECT_EQ(ReadSrfFile(path.string()), -1);
  }
  // A mesh cell code beyond 8 has no tree size.
  const std::vector<uint8_t> cells = {0, 4, 1, 2, 0, 1, 2, 3};
  std::vector<uint8_t> coded = good;
  // Four cell codes alone could match elsewhere, so the search also takes in the first four bytes
  // of the tree behind them.
  auto at = std::search(coded.begin(), coded.end(), cells.begin(), cells.end());
  ASSERT_NE(at, coded.end());
  // The second cell's code goes from 4 to 9, past kRSCellCodeMax, so ReadMesh refuses it before
  // working out a size.
  at[1] = 9;
  Clear();
  WriteFile(path, coded);
  EXPECT_EQ(ReadSrfFile(path.string()), -1);
  std::vector<uint8_t> header = good;
  // Index 16 lies inside the text header, so the version word is still good and the header alone
  // causes the refusal.
  header[16] = 'x';
  WriteFile(path, header);
  EXPECT_EQ(ReadSrfFile(path.string()), -1);
  // Every cut ends in a refusal.
  for (size_t cut = 28; cut < good.size(); cut += 37) {
    Clear();
    WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_EQ(ReadSrfFile(path.string()), -1) << cut;
  }
  EXPECT_EQ(ReadSrfFile((folder.Path() / "missing.srf").string()), -1);
}

TEST_F(SrfTest, FinelyDividedPatchesGetBoundedGrids) {
  // Every patch shares four sides divided 127 times: a grid of 128 x 128
  // vertices each would take half a megabyte for a hundred bytes of file.
  TempFolder folder;
  const auto path = folder.Path() / "fine.srf";
  // At full fineness the 20 patches would need 20 x 16,384 = 327,680 vertices; with the bound they
  // stay below 20,000.
  WriteFile(path, SharedSidesSurface(20, 127).bytes);
  ASSERT_EQ(ReadSrfFile(path.string()), 0);
  const OBJ* holder = SchObjFmNam(nullptr, kDefaultObjName);
  ASSERT_NE(holder, nullptr);
  const SRF* srf = holder->srf[0];
  ASSERT_EQ(srf->prm[0].pat.size(), 20u);
  size_t vertices = 0;
  for (const SRF_PAT& pat : srf->prm[0].pat) {
    const PatGrid& grid = *pat.dl_pgn;
    // The sides are shared, so the bound has to coarsen the grids themselves and not the divisions
    // of one patch's sides.
    EXPECT_LE(grid.rows * grid.cols, 999);
    EXPECT_GT(grid.rows, 16);  // still finer than the divisions of ordinary parts
    EXPECT_GT(grid.cols, 16);
    // The coarser grid still spans the patch from corner to corner.
    EXPECT_EQ(grid.vtx.front().x, 0.0f);
    EXPECT_EQ(grid.vtx.back().x, 1.0f);
    EXPECT_EQ(grid.vtx.back().y, 1.0f);
    vertices += grid.vtx.size();
  }
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_groups.GetSize(), 1);
  const CShapeGrp* group = part->m_groups[0]->m_children[0];
  ASSERT_EQ(group->m_polygons.GetSize(), 1);
  // The surface's grids are joined, so the polygon's vertex count must equal the sum over the
  // patches.
  EXPECT_EQ(static_cast<size_t>(group->m_polygons[0]->m_nVertex), vertices);  // one polygon of all the grids
}

TEST_F(SrfTest, AFileAskingForTooManyGridVerticesIsRefused) {
  // 4,100 patches of about a thousand vertices each, from half a megabyte.
  TempFolder folder;
  const auto path = folder.Path() / "huge.srf";
  // The limit of 4,000,000 is passed once the grids average 976 vertices, which is within the
  // bound of 999 that the test above checks for one grid.
  WriteFile(path, SharedSidesSurface(4100, 127).bytes);
  EXPECT_EQ(ReadSrfFile(path.string()), -1);
  // The table can have empty slots. A patch without a grid shows that the vertices were counted
  // before any grid was made.
  for (const auto& slot : Gom().TblSrf) {
    if (slot == nullptr) continue;
    for (const SRF_PAT& pat : slot->prm[0].pat) EXPECT_EQ(pat.dl_pgn, nullptr);  // refused before building
  }
}

TEST(SrfStreamTest, CleaningTurnsExtremeValuesIntoZero) {
  TempFolder folder;
  const auto path = folder.Path() / "values";
  WriteFile(path, {0x7F, 0xF8, 1,    2,   3, 4, 5, 6,  // a double not a number
                   0x40, 0x00, 0,    0,   0, 0, 0, 0,  // 2.0
                   0,    0,    0,    0,                // a float zero
                   0x3F, 0x80, 0,    0,                // 1.0
                   0x7F, 0x80, 0,    0,                // infinity
                   0x00, 0x40, 0,    0,                // a denormal
                   0xFF, 0xFF, 0xFF, 0xFE});           // the int32 -2, not cleaned
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  SrfStream in(file);
  // The variables start at 1, so a zero found later must come from the read and not from the
  // initial value.
  double d = 1;
  float f = 1;
  int32_t i = 0;
  ASSERT_TRUE(in.Double(d));
  EXPECT_EQ(d, 0.0);
  ASSERT_TRUE(in.Double(d));
  EXPECT_EQ(d, 2.0);
  // In file order: zero, one, infinity and a denormal; only the one survives.
  for (float expected : {0.0f, 1.0f, 0.0f, 0.0f}) {
    ASSERT_TRUE(in.Float(f));
    EXPECT_EQ(f, expected);
  }
  // The bytes of -2 match the pattern of an extreme float, so cleaning would have turned them into
  // 0; integers must be read without it.
  ASSERT_TRUE(in.Int(i));
  EXPECT_EQ(i, -2);
  // The data is used up, so the next read reports the end.
  EXPECT_FALSE(in.Int(i));
  std::fclose(file);
}

}  // namespace
