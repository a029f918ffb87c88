/*
 * Checks how a patch's light record behaves when its form changes, and what the reader keeps of an
 * old patch block. The first test builds a flat patch in memory and gives it a cell-form record by
 * hand before calling RSGetPatMem; the second reads a stored version 1.7 file.
 */
#include "edit/import/srf/SrfRadiosity.h"

#include <gtest/gtest.h>

#include <string>

#include "edit/import/geometry/radiosity/Radiosity.h"
#include "edit/import/geometry/shapes/Bez.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/srf/Srf.h"
#include "edit/import/tests/ImportFixture.h"

namespace {

using SrfRadiosityTest = ImportTest;

// The inner control points sit at the thirds, which makes the cubic a straight line run through at
// even speed.
BezCurve Line(const CVector3D& a, const CVector3D& b) { return {a, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, b}; }

// A flat unit square patch with straight sides.
SRF_PAT* FlatSquare(SRF* s) {
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  // The first two sides run along x at y = 0 and y = 1, the other two along y at x = 0 and x = 1,
  // so opposite sides point the same way.
  return AddSrfPat(
      g,
      {Line({0, 0, 0}, {1, 0, 0}), Line({0, 1, 0}, {1, 1, 0}), Line({0, 0, 0}, {0, 1, 0}), Line({1, 0, 0}, {1, 1, 0})},
      {1, 1, 1, 1}, 1);
}

TEST_F(SrfRadiosityTest, AFormChangeRenewsTheCellDataAndKeepsTheValues) {
  // Five vertices each way leave 4 x 4 = 16 cells, each with kRSCellBytes + 1 bytes.
  constexpr size_t kCellForm = 4 * 4 * (kRSCellBytes + 1);  // a 5 x 5 grid
  struct Case {
    int check;
    bool quad;
    size_t bytes;
  };
  // With check the flat patch changes to quad form; without it the cell form stays, together with
  // its larger cell data.
  for (const Case& c : {Case{1, true, kRSQuadBytes}, Case{0, false, kCellForm}}) {
    Clear();
    SRF_PAT* pat = FlatSquare(CreSrf());
    RSPatMalloc(pat, 5, 5, 0, kRSSetA);  // made while the patch was curved
    // A marker in the value set shows that the values outlive the rebuild; its parts are exact in
    // binary, so they can be compared exactly.
    pat->rs->a->emt[0][3] = CVector3F(0.5f, 0.25f, 0.125f);
    RSGetPatMem(pat, c.check, 1, kRSSetA, 5, 5);
    ASSERT_NE(pat->rs, nullptr);
    EXPECT_EQ(pat->rs->quad, c.quad) << c.check;
    EXPECT_EQ(pat->rs->bb_pgn.size(), c.bytes) << c.check;
    ASSERT_NE(pat->rs->a, nullptr) << c.check;
    EXPECT_EQ(pat->rs->a->emt[0][3].y, 0.25f) << c.check;
  }
}

TEST_F(SrfRadiosityTest, AnOldPatchBlockKeepsItsHeader) {
  ASSERT_EQ(ReadSrfFile(std::string(ORV_TEST_DATA) + "/v1_7.srf"), 0);
  const SRF* board = SchObjFmNam(nullptr, "desk-top")->srf[0];
  const PatRS* rs = board->prm[0].pat[0].rs.get();
  ASSERT_NE(rs, nullptr);
  EXPECT_FLOAT_EQ(rs->header.x, 2.0f);  // the values the second array was divided by
}

}  // namespace
