/*
 * Checks what reading a scene text leaves in the module-wide tables and in the error report. Most
 * tests hand a body to the fixture's Read, which writes it behind a valid first line into a
 * temporary file and runs ReadSGA on it; the first test reads a stored scene instead. Objects and
 * surfaces are then looked up by name or table position, and their geometry, settings and light
 * values compared. Because a first line is added, a line number in the report is one more than the
 * line within the body.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/sga/Sga.h"
#include "edit/import/tests/ImportFixture.h"
#include "testing/TempFolder.h"

namespace {

class SgaTest : public ImportTest {
 protected:
  // Reads a scene text of the first line and `body`.
  int Read(const std::string& body) {
    const auto path = m_folder.Path() / "scene.sga";
    WriteText(path, "Velmarodine kvs 1\n" + body);
    return ReadSGA(path.string());
  }
  // The null parent makes this a search among the top-level objects; a nested object such as the
  // leg has to be looked up under its own parent.
  static OBJ* Top(const char* name) { return SchObjFmNam(nullptr, name); }
  static SRF* Surface(const OBJ* obj, const char* name) { return SchSrfFmNam(obj, nullptr, name); }
  TempFolder m_folder;
};

TEST_F(SgaTest, ReadsObjectsSurfacesAndSharedBoundaries) {
  ASSERT_EQ(ReadSGA(std::string(ORV_TEST_DATA) + "/table.sga"), 0) << SGAErrMsg();
  EXPECT_EQ(SGAErrMsg(), "");
  OBJ* table = Top("table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->mtl, 1);

  SRF* top = Surface(table, "top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->mtl, 2);
  const SRF_PGN& quad = top->prm[0].pgn[0];
  EXPECT_EQ(quad.kind, kPgnQuad);
  EXPECT_EQ(quad.n, 1);              // the three-index entry is left out
  EXPECT_EQ(quad.vtx[1].x, 600.0f);  // points are written y z x
  EXPECT_EQ(quad.vtx[1].z, 700.0f);
  EXPECT_EQ(quad.vtx[2].v, 1.0f);
  EXPECT_EQ(top->edg.size(), 4u);

  OBJ* leg = SchObjFmNam(table, "leg");
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->mtl, 1);  // the parent's
  ASSERT_EQ(leg->srf.size(), 1u);
  const SRF* mesh = leg->srf[0];
  const SRF_PGN& grid = mesh->prm[0].pgn[0];
  EXPECT_EQ(grid.kind, kPgnGrid);
  EXPECT_EQ(grid.rows, 3);
  EXPECT_EQ(grid.cols, 3);
  // Three rows of three points leave 2 x 2 = 4 cells, with 3 x 2 + 2 x 3 = 12 edges along the two
  // directions.
  EXPECT_EQ(grid.n, 4);
  EXPECT_EQ(mesh->edg.size(), 12u);
  // Index 4 is the middle point of the 3 x 3 grid, and the absolute value accepts a normal of
  // either sign.
  EXPECT_FLOAT_EQ(std::abs(grid.vtx[4].ny), 1.0f);  // computed: the leg stands in the xz plane
  EXPECT_NEAR(mesh->wld.Transform(CVector3D(0, 0, 0)).y, 100.0, 1e-9);

  SRF* cushion = Surface(table, "cushion");
  ASSERT_NE(cushion, nullptr);
  const SRF_PRM& patches = cushion->prm[0];
  ASSERT_EQ(patches.pat.size(), 2u);
  EXPECT_EQ(cushion->seg.size(), 7u);  // one boundary shared
  EXPECT_EQ(cushion->pp.size(), 6u);   // the corners
  // Both patches name the same entry of seg, which is why 4 + 4 sides make only 7 boundaries.
  EXPECT_EQ(patches.pat[1].seg[0], patches.pat[0].seg[1]);
  EXPECT_EQ(patches.pat[1].dir[0], 0);
  ASSERT_NE(patches.pat[0].dl_pgn, nullptr);
  EXPECT_EQ(patches.pat[0].dl_pgn->rows, 3);
  EXPECT_GT(patches.pat[0].dl_pgn->vtx[4].z, 750.0f);  // the cushion bulges

  OBJ* holder = Top(kDefaultObjName);
  ASSERT_NE(holder, nullptr);
  SRF* lamp = Surface(holder, "lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->prm[0].pgn[0].kind, kPgnFan);
  EXPECT_EQ(lamp->prm[0].pgn[0].n, 3);
  // Three fan triangles have four edges from the hub and three along the rim.
  EXPECT_EQ(lamp->edg.size(), 7u);
}

TEST_F(SgaTest, AttributesOfObjectsAndSurfaces) {
  // The triangle gives an object some content; without it the object would be removed before the
  // checks, as "empty" is.
  const char* surface = " PS { TRI { VTX { pnt [0 0 0, 0 0 1, 1 0 0] } vi [0 1 2] } }";
  ASSERT_EQ(Read(std::string("OBJ { name box") + surface + " rot 90 0 0 scl 2 sclXYZ 1 2 3 }\nOBJ { name box" +
                 surface + " }\nOBJ { name empty mtl 4 }\n"),
            0)
      << SGAErrMsg();
  OBJ* box = Top("box");
  ASSERT_NE(box, nullptr);
  // The numbers go to y, z and x in that order, so the 90 lands in y, turned from degrees into
  // radians.
  EXPECT_NEAR(box->trn.rot.y, std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(box->trn.rot.x, 0.0);
  // The later sclXYZ replaces scl 2 and does not multiply it: x takes the third number, 3, and not
  // 6.
  EXPECT_EQ(box->trn.scl.x, 3.0);
  EXPECT_EQ(box->trn.scl.y, 1.0);
  EXPECT_EQ(box->trn.scl.z, 2.0);
  // A second object of the same name is kept beside the first under a suffixed name, so neither is
  // lost.
  EXPECT_NE(Top("box:0"), nullptr);
  EXPECT_EQ(Top("empty"), nullptr);  // nothing in it: removed
  EXPECT_EQ(Gom().NumObj, 2);
}

TEST_F(SgaTest, SurfaceSettingsAndProjectionDefaults) {
  ASSERT_EQ(Read("BC { nam wire lgt 1 dpy -v+c CYL { hig 5 } pnt [0 0 0, 1 0 0, 2 1 0, 3 0 0, 4 0 0] sd [0, 3] }"), 0)
      << SGAErrMsg();
  SRF* wire = Surface(Top(kDefaultObjName), "wire");
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->attr, 0);
  // The flags start at 3: -v takes away 1 and leaves 2, then +c adds 8.
  EXPECT_EQ(wire->dpy, 2 | 8);
  ASSERT_NE(wire->prj, nullptr);
  EXPECT_EQ(wire->prj->kind, kPrjCylinder);
  EXPECT_EQ(wire->prj->prm[1], 5.0);
  // hig sets entry 1 only; entry 0 was not written and so comes from the defaults.
  EXPECT_EQ(wire->prj->prm[0], Gom().prjDefaults.prm[kPrjCylinder][0]);
  // A straight piece, then a Bezier piece of three divisions; the fifth
  // point is left over.
  ASSERT_EQ(wire->seg.size(), 2u);
  EXPECT_EQ(wire->seg[0].div, 0);
  EXPECT_EQ(wire->seg[1].div, 3);
  // Five points give three entries here, the last with x 4, so the two inner points of the Bezier
  // piece are not among them.
  EXPECT_EQ(wire->pp.size(), 3u);
  EXPECT_EQ(wire->pp[2].x, 4.0);
}

TEST_F(SgaTest, LightValuesFollowTheirVerticesAndGrids) {
  ASSERT_EQ(Read("PS { TRI { VTX { pnt [0 0 0, 0 0 1, 1 0 0] FR { ae 1 2 3 ems [1 1 1, 2 2 2] } } vi [0 1 2] } }\n"
                 "BS { pnt [0 0 0, 1 0 0, 0 1 0, 1 1 0, 0 0.25 0, 0 0.75 0, 1 0.25 0, 1 0.75 0]\n"
                 "PAT { cpi 0 1 2 3 0 1 2 3 4 5 6 7 0 1 2 3 pd 0 3 "
                 "BR { ilm [5 5 5] } } }"),
            0)
      << SGAErrMsg();
  const SRF* tri = Gom().TblSrf[0].get();
  const PgnRS* rs = tri->prm[0].pgn[0].rs.get();
  ASSERT_NE(rs, nullptr);
  ASSERT_NE(rs->a, nullptr);
  EXPECT_EQ(rs->b, nullptr);
  EXPECT_EQ(rs->a->color.z, 3.0f);
  // Three vertices need three values although only two are written.
  ASSERT_EQ(rs->a->emt[0].size(), 3u);
  EXPECT_EQ(rs->a->emt[0][2].x, 2.0f);  // the last value repeated
  const PatRS* prs = Gom().TblSrf[1]->prm[0].pat[0].rs.get();
  ASSERT_NE(prs, nullptr);
  // pd 0 3 makes a grid of 2 by 4 points: no division still has two end points, and three
  // divisions have four. The single ilm entry therefore has to fill 2 x 4 = 8 values.
  EXPECT_EQ(prs->u, 2);
  EXPECT_EQ(prs->v, 4);
  ASSERT_NE(prs->b, nullptr);
  EXPECT_EQ(prs->b->emt[1].size(), 8u);
  EXPECT_TRUE(prs->quad);  // four straight sides
}

TEST_F(SgaTest, FailuresReportWhereReadingStopped) {
  struct Case {
    const char* body;
    int line;
  };
  // The cases cover text ending inside a block, indices out of range or given before any points, a
  // division count too large, lists in blocks that do not take them, a second point list and a
  // word where a number belongs.
  for (const Case& c :
       {Case{"OBJ {\n  nam x\n  PS { TRI { VTX { pnt [0 0 0] }", 3},
        Case{"PS {\n TRI { VTX { pnt [0 0 0, 0 0 1, 1 0 0] } vi [0 1 5] } }", 2}, Case{"PS { TRI { vi [0 1 2] } }", 1},
        Case{"BS { PAT { cpi 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 } }", 1},
        Case{"BS { pnt [0 0 0] PAT { cpi 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 } }", 1},
        Case{"BS { pnt [0 0 0] PAT { cpi 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 pd 200 1 } }", 1},
        Case{"PS { pnt [0 0 0] }", 1}, Case{"BS { sd [1] }", 1},
        Case{"PS { TRI { VTX { pnt [0 0 0] pnt [1 1 1] } } }", 1}, Case{"BC { pnt [0 0 0, 1 1 1] pnt [1 1 1] }", 1},
        Case{"OBJ { nam x\n\n  mtl x1 }", 3}}) {
    Clear();
    EXPECT_EQ(Read(c.body), -1) << c.body;
    EXPECT_EQ(SGAErrMsg().rfind("SURFACE(ASCII) READ ERROR.\nFILE     : scene.sga\nLINE     : ", 0), 0u) << c.body;
    EXPECT_NE(SGAErrMsg().find("LINE     : " + std::to_string(c.line + 1) + "\n"), std::string::npos) << c.body << "\n"
                                                                                                      << SGAErrMsg();
    EXPECT_EQ(Top("x"), nullptr) << c.body;  // a failed object goes
    EXPECT_EQ(Gom().NumSrf, 0) << c.body;    // and so does a failed surface, placed or not
  }
  // A grid wider than a byte is refused.
  std::string wide = "PS { MSH { VTX { pnt [";
  // The 601 points would fill two rows of 300, so there is no shortage of points to explain the
  // failure.
  for (int i = 0; i < 600; ++i) wide += "0 0 " + std::to_string(i) + ",";
  wide += "1 1 1] } clm 300 } }";
  Clear();
  EXPECT_EQ(Read(wide), -1);
  EXPECT_NE(SGAErrMsg().find("STRING   : 300\n"), std::string::npos) << SGAErrMsg();  // the last word
  // A file that cannot be opened leaves the report alone.
  EXPECT_EQ(ReadSGA((m_folder.Path() / "missing.sga").string()), -1);
  EXPECT_NE(SGAErrMsg(), "");
}

TEST_F(SgaTest, FirstLineOnlyAndCurrentObject) {
  EXPECT_EQ(Read(""), 0);
  EXPECT_EQ(Gom().NumObj, 0);
  OBJ* holder = CreObj(nullptr, "", "holder");
  Gom().curObj = holder;
  // Both records go under the current object: the nameless OBJ as a child called "obj", the BC
  // outside it as the holder's own surface.
  ASSERT_EQ(Read("OBJ { BC { pnt [0 0 0, 1 0 0] } } BC { pnt [0 0 0, 0 1 0] }"), 0) << SGAErrMsg();
  ASSERT_EQ(holder->obj.size(), 1u);
  EXPECT_EQ(holder->obj[0]->nam, "obj");
  EXPECT_EQ(holder->srf.size(), 1u);
}

}  // namespace
