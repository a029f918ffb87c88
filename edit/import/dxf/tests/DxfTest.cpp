#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/import/ImportTables.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/dxf/DxfColors.h"
#include "edit/import/dxf/DxfFile.h"
#include "edit/import/dxf/DxfReader.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/import/dxf/tests/DxfFixture.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"
#include "edit/import/tests/ImportFixture.h"
#include "platform/os/MessagePump.h"
#include "testing/TempFolder.h"

namespace {

class DxfTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    DxfSet() = DxfSettings();
  }
  void TearDown() override {
    DxfSet() = DxfSettings();
    ImportTest::TearDown();
  }
  DxfSettings& Settings() { return DxfSet(); }
  // Reads a drawing of the entities `body` (an ENTITIES section is added
  // around it unless it holds sections of its own).
  int Read(const DxfText& body, const std::string& name = "drawing") {
    const auto path = m_folder.Path() / (name + ".dxf");
    WriteText(path, body.Text());
    return ReadDXF(path.string(), &m_progress, &m_changed);
  }
  // A material table of three entries named so that no colour finds one.
  static void SetMaterials() {
    MtlTable& t = ImportTables().PrmMtl;
    t.entries.assign(3, MTL());
    t.entries[0].mtl_nam = "plaster";
    t.entries[1].mtl_nam = "oak";
    t.entries[2].mtl_nam = "steel";
    t.used = 3;
  }
  static OBJ* FileObj(const char* name = "drawing") { return SchObjFmNam(nullptr, name); }
  static std::vector<SRF*> Surfaces(const OBJ* o) { return o != nullptr ? o->srf : std::vector<SRF*>(); }
  static int Faces(const SRF* s) {
    int n = 0;
    for (const SRF_PRM& p : s->prm) {
      for (const SRF_PGN& set : p.pgn) n += set.n;
    }
    return n;
  }
  // The faces of the object and everything below it; 0 for none.
  static int AllFaces(const OBJ* o) {
    if (o == nullptr) return 0;
    int n = 0;
    for (const SRF* s : o->srf) n += Faces(s);
    for (const OBJ* child : o->obj) n += AllFaces(child);
    return n;
  }

  TempFolder m_folder;
  float m_progress = -1.0f;
  uint8_t m_changed = 0;
};

TEST_F(DxfTest, FacesOfOneColourShareTheirPoints) {
  for (uint8_t connect : {0, 1}) {
    Clear();
    Settings().connect = connect;
    DxfText d;
    d.Section("ENTITIES").Square(0, 0, 0, nullptr, 1).Square(1, 0, 0, nullptr, 1).End();
    ASSERT_EQ(Read(d), 0);
    OBJ* file = FileObj();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->srf.size(), 1u) << int(connect);  // no layers: right under the file's object
    const SRF* s = file->srf[0];
    EXPECT_EQ(s->nam, "srf0");
    EXPECT_EQ(s->pp.size(), 6u);
    EXPECT_EQ(s->edg.size(), 7u);
    EXPECT_EQ(Faces(s), 2);
  }
  EXPECT_EQ(m_progress, 0.0f);
  EXPECT_EQ(m_changed, 1);
}

TEST_F(DxfTest, EntitiesBecomeFacesAndOutlines) {
  Settings().scale = 10.0f;  // centimetres
  DxfText d;
  d.Section("ENTITIES");
  d.G(0, "CIRCLE").G(8, "round").Point(0, 0, 0, 0).G(40, 1.0).G(39, 1.0);
  d.G(0, "CIRCLE").G(8, "flat").Point(0, 5, 5, 0).G(40, 2.0);
  d.G(0, "ARC").G(8, "flat").Point(0, 0, 0, 0).G(40, 1.0).G(50, 30.0).G(51, 165.0);
  d.G(0, "LINE").G(8, "wall").Point(0, 0, 0, 0).Point(1, 1.5, 0, 0).G(39, 2.5);
  d.G(0, "SOLID").G(8, "wall").Point(0, 0, 0, 0).Point(1, 1, 0, 0).Point(2, 0, 1, 0).Point(3, 1, 1, 0);
  d.End();
  ASSERT_EQ(Read(d), 0);
  OBJ* file = FileObj();
  OBJ* round = SchObjFmNam(file, "round");
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->srf.size(), 1u);
  EXPECT_EQ(Faces(round->srf[0]), 60);  // 20 divisions: two disks and the side
  OBJ* flat = SchObjFmNam(file, "flat");
  ASSERT_NE(flat, nullptr);
  ASSERT_EQ(flat->srf.size(), 2u);
  const SRF* circle = flat->srf[0];
  EXPECT_EQ(circle->pp.size(), 4u);
  EXPECT_EQ(circle->seg.size(), 4u);
  EXPECT_NEAR(circle->pp[0].x, 70.0, 1e-4);  // centre 50 plus radius 20, in millimetres
  const SRF* arc = flat->srf[1];
  EXPECT_EQ(arc->seg.size(), 2u);  // a quarter and half a quarter
  EXPECT_NEAR(std::atan2(arc->pp[2].y, arc->pp[2].x) * 180.0 / 3.141592653589793, 165.0, 1e-3);
  OBJ* wall = SchObjFmNam(file, "wall");
  ASSERT_NE(wall, nullptr);
  ASSERT_EQ(wall->srf.size(), 1u);
  EXPECT_EQ(Faces(wall->srf[0]), 2);  // the thick line and the solid
  EXPECT_NEAR(wall->box.max.x, 15.0, 1e-4);
  EXPECT_NEAR(wall->box.max.z, 25.0, 1e-4);
}

// Outline and polygon surfaces of a layer number themselves apart, and
// their names stand as numbered: "srf0" twice, not "srf0:0".
TEST_F(DxfTest, SurfaceNamesAreTheirNumbers) {
  Gom().srfNameCount = 100;  // the names they are attached with differ from their numbers
  DxfText d;
  d.Section("ENTITIES");
  d.G(0, "LINE").G(8, "plan").Point(0, 0, 0, 0).Point(1, 1, 0, 0);
  d.G(0, "LINE").G(8, "plan").Point(0, 0, 1, 0).Point(1, 1, 1, 0);
  d.Square(5, 5, 0, "plan");
  d.End();
  ASSERT_EQ(Read(d), 0);
  OBJ* plan = SchObjFmNam(FileObj(), "plan");
  ASSERT_NE(plan, nullptr);
  std::vector<std::string> names;
  for (const SRF* s : plan->srf) names.push_back(s->nam);
  EXPECT_EQ(names, (std::vector<std::string>{"srf0", "srf1", "srf0"}));
  // Each is found by the name it has.
  EXPECT_EQ(SchSrfFmNam(plan, nullptr, "srf0"), plan->srf[0]);
  EXPECT_EQ(SchSrfFmNam(plan, nullptr, "srf1"), plan->srf[1]);
}

TEST_F(DxfTest, Polylines) {
  DxfText d;
  d.Section("ENTITIES");
  // A closed 3-D polyline of four corners and its first repeated: one face.
  d.G(0, "POLYLINE").G(8, "p3").G(70, 9);
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}) {
    d.G(0, "VERTEX").Point(0, x, y, 1).G(70, 32);
  }
  d.G(0, "SEQEND");
  // A plane polyline of six corners, cut into pieces.
  d.G(0, "POLYLINE").G(8, "six").G(70, 8);
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}) {
    d.G(0, "VERTEX").Point(0, x, y, 0).G(70, 32);
  }
  d.G(0, "SEQEND");
  // Open and closed outlines, and a ribbon.
  for (int flags : {0, 1}) {
    d.G(0, "POLYLINE").G(8, "lines").G(70, flags);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) d.G(0, "VERTEX").Point(0, x, y, 0);
    d.G(0, "SEQEND");
  }
  d.G(0, "POLYLINE").G(8, "ribbon").G(70, 0).G(39, 3.0);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}}) d.G(0, "VERTEX").Point(0, x, y, 0);
  d.G(0, "SEQEND");
  // A polyface mesh with one record naming a vertex it does not have, and
  // a 2 x 3 mesh that claims 3 x 3.
  d.G(0, "POLYLINE").G(8, "pface").G(70, 64).G(71, 4).G(72, 2);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) d.G(0, "VERTEX").Point(0, x, y, 0).G(70, 192);
  d.G(0, "VERTEX").G(70, 128).G(71, 1).G(72, 2).G(73, 3).G(74, -4);
  d.G(0, "VERTEX").G(70, 128).G(71, 1).G(72, 9).G(73, 3);
  d.G(0, "SEQEND");
  d.G(0, "POLYLINE").G(8, "mesh").G(70, 16).G(71, 3).G(72, 3);
  for (int i = 0; i < 6; ++i) d.G(0, "VERTEX").Point(0, i % 3, i / 3, 0).G(70, 64);
  d.G(0, "SEQEND");
  d.End();
  ASSERT_EQ(Read(d), 0);
  OBJ* file = FileObj();
  auto faces = [&](const char* layer) {
    const OBJ* o = SchObjFmNam(file, layer);
    int n = 0;
    for (const SRF* s : Surfaces(o)) n += Faces(s);
    return n;
  };
  EXPECT_EQ(faces("p3"), 1);
  EXPECT_GE(faces("six"), 2);
  EXPECT_EQ(faces("ribbon"), 2);
  EXPECT_EQ(faces("pface"), 1);
  EXPECT_EQ(SchObjFmNam(file, "mesh"), nullptr);  // nothing made: removed
  const OBJ* lines = SchObjFmNam(file, "lines");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->srf.size(), 2u);
  EXPECT_EQ(lines->srf[0]->seg.size(), 3u);
  EXPECT_EQ(lines->srf[1]->seg.size(), 4u);
  // The cut pieces of the six-corner outline cover its area, 6.
  double area = 0.0;
  for (const SRF* s : Surfaces(SchObjFmNam(file, "six"))) {
    for (const SRF_PGN& set : s->prm[0].pgn) {
      for (int32_t f = 0; f < set.n; ++f) {
        auto v = [&](int k) { return set.vtx[static_cast<size_t>(set.pgn[static_cast<size_t>(4 * f + k)])]; };
        area += 0.5 * std::fabs((v(2).x - v(0).x) * (v(3).y - v(1).y) - (v(3).x - v(1).x) * (v(2).y - v(0).y));
      }
    }
  }
  EXPECT_NEAR(area, 6.0, 1e-4);
}

TEST_F(DxfTest, BlocksArePlacedWhereTheyAreInserted) {
  DxfText d;
  d.Section("BLOCKS");
  d.G(0, "BLOCK").G(8, "0").G(2, "seat").Point(0, 10, 0, 0);
  d.Square(10, 0, 0, "0");
  d.G(0, "ENDBLK");
  d.G(0, "BLOCK").G(8, "0").G(2, "loop").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0");
  d.G(0, "INSERT").G(2, "loop").Point(0, 5, 0, 0);
  d.G(0, "ENDBLK");
  d.G(0, "BLOCK").G(8, "0").G(2, "*U1").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0");
  d.G(0, "ENDBLK");
  d.End();
  d.Section("ENTITIES");
  d.G(0, "INSERT").G(8, "chairs").G(2, "seat").Point(0, 100, 0, 0);
  d.G(0, "INSERT").G(8, "chairs").G(2, "seat").Point(0, 200, 0, 0).G(41, -2.0).G(50, 90.0);
  d.G(0, "INSERT").G(8, "chairs").G(2, "loop").Point(0, 0, 50, 0);
  d.G(0, "INSERT").G(8, "chairs").G(2, "*U1").Point(0, 0, 0, 0);
  d.End();
  ASSERT_EQ(Read(d), 0);
  OBJ* chairs = SchObjFmNam(FileObj(), "chairs");
  ASSERT_NE(chairs, nullptr);
  ASSERT_EQ(chairs->obj.size(), 3u);  // the anonymous block is not placed
  EXPECT_EQ(chairs->obj[0]->nam, "seat");
  EXPECT_EQ(chairs->obj[1]->nam, "seat:0");
  // The first seat's face, relative to the base point, at the insert.
  const SRF* first = chairs->obj[0]->srf[0];
  EXPECT_NEAR(first->wld.Transform(first->pp[0]).x, 100.0, 1e-4);
  // The mirrored seat keeps its face towards +z: normal and corners agree.
  const SRF_PGN& mirrored = chairs->obj[1]->srf[0]->prm[0].pgn[0];
  EXPECT_GT(mirrored.vtx[0].nz, 0.0f);
  auto at = [&](int k) { return mirrored.vtx[static_cast<size_t>(mirrored.pgn[static_cast<size_t>(k)])]; };
  EXPECT_GT((at(1).x - at(0).x) * (at(2).y - at(0).y) - (at(1).y - at(0).y) * (at(2).x - at(0).x), 0.0f);
  EXPECT_NEAR(chairs->obj[1]->box.min.x, -2.0, 1e-4);  // twice as wide, mirrored
  // A block inserting itself is placed once, with its own nested copy cut off.
  const OBJ* loop = chairs->obj[2];
  EXPECT_EQ(loop->srf.size(), 1u);
  EXPECT_TRUE(loop->obj.empty());
  // No template is left behind, visible or not.
  int top = 0;
  for (const auto& o : Gom().TblObj) top += o != nullptr && o->parent == nullptr ? 1 : 0;
  EXPECT_EQ(top, 1);
  for (const auto& s : Gom().TblSrf) EXPECT_TRUE(s == nullptr || s->parent != nullptr);
}

TEST_F(DxfTest, ColoursNameTheMaterials) {
  DxfText d;
  d.Section("ENTITIES").Square(0, 0, 0, nullptr, 5).Square(3, 0, 0, nullptr, 1).Square(6, 0, 0, nullptr, 5).End();
  SetMaterials();
  ASSERT_EQ(Read(d), 0);
  const MtlTable& t = ImportTables().PrmMtl;
  EXPECT_EQ(t.entries[0].mtl_nam, "default");
  EXPECT_EQ(t.entries[1].mtl_nam, "DXF-5");
  EXPECT_EQ(t.entries[2].mtl_nam, "DXF-1");
  const OBJ* file = FileObj();
  ASSERT_EQ(file->srf.size(), 2u);
  EXPECT_EQ(file->srf[0]->mtl, 1);  // colour index 0, plus 1
  EXPECT_EQ(file->srf[1]->mtl, 2);

  // With the colour file the colours find their materials.
  Clear();
  const std::string colors = (m_folder.Path() / "DXF256.MTL").string();
  ASSERT_EQ(WriteDxfColorFile(colors), 0);
  ASSERT_EQ(ReadMtl(colors), 0);
  ASSERT_EQ(ImportTables().PrmMtl.used, kDxfColorCount);
  ASSERT_EQ(Read(d), 0);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_materials.GetSize(), 2);
  EXPECT_EQ(part->m_materials[0]->m_color.b, 1.0f);  // colour 5: blue
  EXPECT_EQ(part->m_materials[1]->m_color.r, 1.0f);  // colour 1: red
  EXPECT_EQ(part->m_materials[1]->m_color.g, 0.0f);
}

TEST_F(DxfTest, GroupingModes) {
  // Two faces folded along x = 1 by a given angle, one reversed.
  auto fold = [](double degrees, bool reversed) {
    DxfText d;
    const double a = degrees * 3.141592653589793 / 180.0;
    const std::array<double, 3> far = {1 + std::cos(a), 0, std::sin(a)};
    const std::array<double, 3> farUp = {far[0], 1, far[2]};
    d.Section("ENTITIES").Square(0, 0);
    if (reversed) {
      d.Face({{{1, 0, 0}, {1, 1, 0}, farUp, far}});
    } else {
      d.Face({{{1, 0, 0}, far, farUp, {1, 1, 0}}});
    }
    d.End();
    return d;
  };
  Settings().connect = 1;
  Settings().smoothing = 1;
  Settings().smoothAngle = 30.0;
  ASSERT_EQ(Read(fold(20, false)), 0);
  const SRF* s = FileObj()->srf[0];
  ASSERT_EQ(s->prm[0].pgn.size(), 1u);  // one smoothing group
  EXPECT_EQ(s->prm[0].pgn[0].vtx.size(), 6u);
  Clear();
  ASSERT_EQ(Read(fold(40, false)), 0);
  s = FileObj()->srf[0];
  ASSERT_EQ(s->prm[0].pgn.size(), 1u);  // none smoothed: one set of their own vertices
  EXPECT_EQ(s->prm[0].pgn[0].vtx.size(), 8u);

  Clear();
  Settings().smoothing = 0;
  Settings().adjust = 1;
  ASSERT_EQ(Read(fold(0, true)), 0);
  const SRF_PGN& set = FileObj()->srf[0]->prm[0].pgn[0];
  ASSERT_EQ(set.n, 2);
  // The reversed neighbour is turned: its corners backwards, so that it
  // starts at its old last corner (2, 0), and every normal up.
  auto corner = [&](int f, int k) { return set.vtx[static_cast<size_t>(set.pgn[static_cast<size_t>(4 * f + k)])]; };
  EXPECT_EQ(corner(1, 0).x, 2.0f);
  EXPECT_EQ(corner(1, 0).y, 0.0f);
  EXPECT_EQ(corner(1, 1).y, 1.0f);
  for (const SRF_VTX& v : set.vtx) EXPECT_GT(v.nz, 0.0f);

  Clear();
  Settings() = DxfSettings();
  Settings().gather = 1;
  Settings().gatherDistance = 100.0;
  DxfText g;
  g.Section("ENTITIES").Square(0, 0).Square(50, 0).Square(100, 0).End();
  ASSERT_EQ(Read(g), 0);
  ASSERT_EQ(FileObj()->srf.size(), 2u);
  EXPECT_EQ(Faces(FileObj()->srf[0]), 2);
  EXPECT_EQ(Faces(FileObj()->srf[1]), 1);
}

TEST_F(DxfTest, LongValuesKeepThePairsInStep) {
  DxfText d;
  d.Section("ENTITIES");
  d.G(0, "3DFACE").G(8, std::string(200, 'L'));
  d.Point(0, 0, 0, 0).Point(1, 1, 0, 0).Point(2, 1, 1, 0);
  d.End();
  ASSERT_EQ(Read(d), 0);
  const OBJ* file = FileObj();
  ASSERT_EQ(file->obj.size(), 1u);
  EXPECT_EQ(file->obj[0]->nam, std::string(kDxfValueMax, 'L'));
  EXPECT_EQ(Faces(file->obj[0]->srf[0]), 1);
}

// Lines end at LF, CR LF or a lone CR; after a code line that does not scan
// the file reads as ended until it is rewound.
TEST_F(DxfTest, LineEndsAndAnUnreadableCodeLine) {
  const auto path = m_folder.Path() / "pairs.dxf";
  WriteText(path, "0\rA\r\n8\nB\n62\r\r\nbad\n0\nC\n");
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  ASSERT_NE(file, nullptr);
  DxfFile f(file);
  std::vector<std::pair<int, std::string>> pairs;
  for (int pass = 0; pass < 2; ++pass) {
    while (f.Next()) pairs.emplace_back(f.code, std::string(f.value));
    EXPECT_FALSE(f.Next());
    f.Rewind();
  }
  std::fclose(file);
  const std::vector<std::pair<int, std::string>> once = {{0, "A"}, {8, "B"}, {62, ""}};
  std::vector<std::pair<int, std::string>> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(pairs, twice);
}

TEST_F(DxfTest, ProgressPumpsAndASecondImportIsRefused) {
  DxfText d;
  d.Section("ENTITIES").Square(0, 0).End();
  std::vector<float> seen;
  int nested = 1;
  orv::PumpHook previous = orv::SetPumpHook([&] {
    seen.push_back(m_progress);
    nested = ReadSGA((m_folder.Path() / "any.sga").string());
    float p = 0;
    uint8_t c = 0;
    if (ReadDXF((m_folder.Path() / "drawing.dxf").string(), &p, &c) != -1) nested = 2;
  });
  ASSERT_EQ(Read(d), 0);
  orv::SetPumpHook(previous);
  EXPECT_EQ(nested, -1);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.2f, 0.6f, 0.8f, 1.0f, 0.0f}));
}

// Each block is built as soon as it is read, at the progress of its place
// among the blocks, before the drawing's entities are read.
TEST_F(DxfTest, ProgressStepsThroughTheBlocksAsTheyAreRead) {
  DxfText d;
  d.Section("BLOCKS");
  for (const char* name : {"seat", "leg"}) {
    d.G(0, "BLOCK").G(8, "0").G(2, name).Point(0, 0, 0, 0);
    d.Square(0, 0, 0, "0");
    d.G(0, "ENDBLK");
  }
  d.End();
  d.Section("ENTITIES").Square(0, 0).End();
  std::vector<float> seen;
  std::vector<size_t> built;  // surfaces of the first block's template at each step
  orv::PumpHook previous = orv::SetPumpHook([&] {
    seen.push_back(m_progress);
    const DxfTables& tables = Dxf();
    const OBJ* first = tables.blk.empty() ? nullptr : tables.blk[0].tmpl;
    built.push_back(first != nullptr ? first->srf.size() : 0);
  });
  ASSERT_EQ(Read(d), 0);
  orv::SetPumpHook(previous);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.2f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f}));
  ASSERT_EQ(built.size(), seen.size());
  EXPECT_EQ(built[2], 0u) << "the first block is still being read";
  EXPECT_EQ(built[3], 1u) << "the first block is built when the second begins";
}

TEST_F(DxfTest, NoNameLeftIsAFailure) {
  for (int i = -1; i < kNameTries; ++i) {
    OBJ* o = NewObjSlot();
    o->nam = i < 0 ? std::string("drawing") : "drawing:" + std::to_string(i);
  }
  DxfText d;
  d.Section("ENTITIES").Square(0, 0).End();
  EXPECT_EQ(Read(d), -1);
  EXPECT_EQ(ReadDXF((m_folder.Path() / "missing.dxf").string(), nullptr, nullptr), -1);
}

// Damaged drawings: a polyface record naming vertex -2^31, a block without
// its ENDBLK, and a code line cut by a lone carriage return.
TEST_F(DxfTest, DamagedDrawingsKeepWhatTheyHold) {
  const struct {
    const char* name;
    int faces;
  } cases[] = {{"pface-index-intmin", 0}, {"block-no-endblk", 2}, {"bad-code-line", 2}};
  for (const auto& c : cases) {
    Clear();
    ASSERT_EQ(ReadDXF(std::string(ORV_TEST_DATA) + "/" + c.name + ".dxf", nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(AllFaces(FileObj(c.name)), c.faces) << c.name;
  }
}

TEST_F(DxfTest, EntitiesBeforeTheBlocksStayInTheDrawing) {
  DxfText d;
  d.Section("ENTITIES").Square(0, 0, 0, "floor");
  d.G(0, "INSERT").G(8, "chairs").G(2, "seat").Point(0, 100, 0, 0).End();
  d.Section("BLOCKS").G(0, "BLOCK").G(8, "0").G(2, "seat").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0").Square(2, 0, 0, "0").G(0, "ENDBLK").End();
  ASSERT_EQ(Read(d), 0);
  EXPECT_EQ(AllFaces(SchObjFmNam(FileObj(), "floor")), 1);
  const OBJ* chairs = SchObjFmNam(FileObj(), "chairs");
  ASSERT_NE(chairs, nullptr);
  ASSERT_EQ(chairs->obj.size(), 1u);
  EXPECT_EQ(AllFaces(chairs->obj[0]), 2);
}

// Layer names are kept as written, spaces included; only '/' changes.
TEST_F(DxfTest, LayerNamesAreKeptAsWritten) {
  DxfText d;
  d.Section("ENTITIES").Square(0, 0, 0, "wall").Square(2, 0, 0, "wall ").Square(4, 0, 0, "a/b").End();
  ASSERT_EQ(Read(d), 0);
  std::vector<std::string> names;
  for (const OBJ* layer : FileObj()->obj) names.push_back(layer->nam);
  EXPECT_EQ(names, (std::vector<std::string>{"wall", "wall ", "a-b"}));
}

// Entity names are whole words: a BLOCK_RECORD table entry of the same name
// is no block, and the insert places the block's faces.
TEST_F(DxfTest, TableEntriesAreNoBlocks) {
  DxfText d;
  d.Section("TABLES").G(0, "TABLE").G(2, "BLOCK_RECORD").G(0, "BLOCK_RECORD").G(2, "seat");
  d.G(0, "ENDTAB").End();
  d.Section("BLOCKS").G(0, "BLOCK").G(8, "0").G(2, "seat").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0").G(0, "ENDBLK").End();
  d.Section("ENTITIES").G(0, "INSERT").G(8, "chairs").G(2, "seat").Point(0, 100, 0, 0).End();
  ASSERT_EQ(Read(d), 0);
  const OBJ* chairs = SchObjFmNam(FileObj(), "chairs");
  ASSERT_NE(chairs, nullptr);
  ASSERT_EQ(chairs->obj.size(), 1u);
  EXPECT_EQ(AllFaces(chairs->obj[0]), 1);
}

TEST_F(DxfTest, EveryInsertIsPlacedPastAThousand) {
  constexpr int kInserts = kNameTries + 2;
  DxfText d;
  d.Section("BLOCKS").G(0, "BLOCK").G(8, "0").G(2, "seat").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0").G(0, "ENDBLK").End();
  d.Section("ENTITIES");
  for (int i = 0; i < kInserts; ++i) d.G(0, "INSERT").G(8, "seats").G(2, "seat").Point(0, 2 * i, 0, 0);
  d.End();
  ASSERT_EQ(Read(d), 0);
  const OBJ* seats = SchObjFmNam(FileObj(), "seats");
  ASSERT_NE(seats, nullptr);
  ASSERT_EQ(seats->obj.size(), static_cast<size_t>(kInserts));
  EXPECT_EQ(seats->obj.back()->nam, "seat:" + std::to_string(kInserts - 2));
  EXPECT_EQ(AllFaces(seats), kInserts);
}

// Every entity of the drawing and its blocks is counted by its kind: read
// into faces (or placing a block), read as lines only, or left out; the
// entries of other sections are not entities.
TEST_F(DxfTest, TheImportCountsWhatItReadAndWhatItLeftOut) {
  DxfText d;
  d.Section("TABLES").G(0, "TABLE").G(2, "LAYER").G(0, "LAYER").G(2, "walls").G(62, 1).G(0, "ENDTAB").End();
  d.Section("BLOCKS").G(0, "BLOCK").G(8, "0").G(2, "seat").Point(0, 0, 0, 0);
  d.Square(0, 0, 0, "0").G(0, "TEXT").G(8, "0").G(1, "seat").G(0, "ENDBLK");
  d.G(0, "BLOCK").G(8, "0").G(2, "*D1").Point(0, 0, 0, 0).G(0, "LINE").Point(0, 0, 0, 0).Point(1, 1, 0, 0);
  d.G(0, "ENDBLK").End();
  d.Section("ENTITIES");
  d.G(0, "LINE").G(8, "walls").Point(0, 0, 0, 0).Point(1, 3, 0, 0);
  d.G(0, "LWPOLYLINE").G(8, "walls").G(90, 3).G(10, 0.0).G(20, 0.0).G(10, 3.0).G(20, 0.0).G(10, 3.0).G(20, 2.0);
  d.Square(5, 5, 0, "floor");
  d.G(0, "3DFACE").G(8, "floor").Point(0, 1, 1, 0).Point(1, 2, 2, 0);  // two corners: no face
  d.G(0, "LINE").G(8, "walls").Point(0, 0, 0, 0).Point(1, 0, 0, 5);    // no extent in the plane
  d.G(0, "INSERT").G(8, "chairs").G(2, "seat").Point(0, 9, 0, 0);
  d.G(0, "INSERT").G(8, "chairs").G(2, "*D1").Point(0, 0, 0, 0);
  d.G(0, "LWPOLYLINE").G(8, "walls").G(90, 2).G(10, 0.0).G(20, 0.0).G(10, 1.0).G(20, 0.0);
  d.G(0, "DIMENSION").G(8, "walls").G(2, "*D1");
  d.End();
  d.Section("OBJECTS").G(0, "DICTIONARY").G(0, "LAYOUT").End();
  ASSERT_EQ(Read(d), 0);
  struct Row {
    const char* kind;
    int read;
    int lines;
    int left;
  };
  const Row expected[] = {{"3DFACE", 2, 0, 1},     {"TEXT", 0, 0, 1},   {"LINE", 0, 2, 1},
                          {"LWPOLYLINE", 0, 0, 2}, {"INSERT", 1, 0, 1}, {"DIMENSION", 0, 0, 1}};
  const DxfCounts& counts = DxfEntityCounts();
  ASSERT_EQ(counts.size(), std::size(expected));
  for (size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(counts[i].kind, expected[i].kind) << i;
    EXPECT_EQ(counts[i].read, expected[i].read) << expected[i].kind;
    EXPECT_EQ(counts[i].lines, expected[i].lines) << expected[i].kind;
    EXPECT_EQ(counts[i].left, expected[i].left) << expected[i].kind;
  }
  // A file that cannot be opened leaves no counts of an earlier one.
  EXPECT_EQ(ReadDXF((m_folder.Path() / "missing.dxf").string(), nullptr, nullptr), -1);
  EXPECT_TRUE(DxfEntityCounts().empty());
}

TEST_F(DxfTest, AFurnishedRoom) {
  Settings().connect = 1;
  Settings().smoothing = 1;
  ASSERT_EQ(ReadDXF(std::string(ORV_TEST_DATA) + "/room.dxf", nullptr, nullptr), 0);
  OBJ* room = FileObj("room");
  ASSERT_NE(room, nullptr);
  OBJ* walls = SchObjFmNam(room, "walls");
  OBJ* furniture = SchObjFmNam(room, "furniture");
  ASSERT_NE(walls, nullptr);
  ASSERT_NE(furniture, nullptr);
  EXPECT_EQ(walls->srf.size(), 4u);              // a thick line, two outlines and an arc
  ASSERT_EQ(furniture->obj.size(), 2u);          // the stool, twice
  EXPECT_EQ(furniture->obj[0]->srf.size(), 2u);  // the connected cylinder, and the seat
  EXPECT_EQ(SchObjFmNam(room, "0"), nullptr);    // layer 0 held nothing of its own
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  EXPECT_GT(part->CountPolygon(1), 20);
}

TEST_F(DxfTest, AFewHundredFacesBecomeAPart) {
  Settings().connect = 1;
  DxfText d;
  d.Section("TABLES").G(0, "TABLE").G(2, "LAYER");
  d.G(0, "LAYER").G(2, "floor").G(62, 3).G(0, "ENDTAB").End();
  d.Section("ENTITIES");
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) d.Square(i, j, 0, "floor");
  }
  d.Square(30, 30, 0, "floor");  // apart: a surface of its own
  d.End();
  ASSERT_EQ(Read(d, "plan"), 0);
  std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
  ASSERT_EQ(part->m_groups.GetSize(), 1);
  const CShapeGrp* plan = part->m_groups[0];
  EXPECT_EQ(plan->GetTreeInfo()->GetName(), "plan");
  ASSERT_EQ(plan->m_children.GetSize(), 1);
  const CShapeGrp* floor = plan->m_children[0];
  EXPECT_EQ(floor->GetTreeInfo()->GetName(), "floor");
  ASSERT_EQ(floor->m_children.GetSize(), 2);
  EXPECT_EQ(floor->m_children[0]->m_polygons[0]->m_nFace, 400);
  // Without smoothing every face keeps vertices of its own.
  EXPECT_EQ(floor->m_children[0]->m_polygons[0]->m_nVertex, 1600);
  EXPECT_EQ(floor->m_children[1]->m_polygons[0]->m_nFace, 1);
}

}  // namespace
