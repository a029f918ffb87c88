/*
 * Checks how faces and parts become the light mesh: large faces are cut into patches that share
 * points and edges, small or self-luminous ones are kept whole as polygon records. The tests enter
 * at different depths, from AddPoint and CutFace through ConvertPolygon up to the constructor that
 * takes a placed part, and then inspect the patches, records, twins, texture coordinates and
 * layers that result. Cutting depends on the global engine settings, which the fixture fixes
 * before each test and puts back afterwards; some tests lower the patch size to get a finer grid.
 * Compact is tested on a record filled by hand.
 */
#include "light/mesh/LgtMsh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/calc/EngineSettings.h"
#include "light/tests/LayeredPart.h"
#include "light/tests/MeshArea.h"

namespace {

// The bit a back patch carries in its flags in place of the two-sided one.
constexpr uint8_t kBackSide = 0x02;

// Corners run counter-clockwise seen from +z, which agrees with the normals of Up.
CQuad3D Square(double w, double h) {
  return CQuad3D(CVector3D(0, 0, 0), CVector3D(w, 0, 0), CVector3D(w, h, 0), CVector3D(0, h, 0));
}

// One normal for each corner of the quad given to CutFace.
std::array<CVector3F, 4> Up() {
  return {CVector3F(0, 0, 1), CVector3F(0, 0, 1), CVector3F(0, 0, 1), CVector3F(0, 0, 1)};
}

// One quad face of w x h at z, its own material, the attribute flags given.
std::unique_ptr<CPolygon> Face(double w, double h, uint8_t flags) {
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(4, CPolygon::kPositions | CPolygon::kVertexNormals);
  polygon->m_positions = {CVector3F(0, 0, 0), CVector3F(static_cast<float>(w), 0, 0),
                          CVector3F(static_cast<float>(w), static_cast<float>(h), 0),
                          CVector3F(0, static_cast<float>(h), 0)};
  polygon->m_normals.assign(4, CVector3F(0, 0, 1));
  polygon->AllocFace(1);
  polygon->m_corners = {4};
  polygon->AllocIndex(4);
  polygon->m_indices = {0, 1, 2, 3};
  polygon->m_attr.flags = flags;
  return polygon;
}

// One face of n corners on a circle of radius r at z 0, facing +z.
std::unique_ptr<CPolygon> RoundFace(int n, double r) {
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(n, CPolygon::kPositions | CPolygon::kVertexNormals);
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * k / n;
    polygon->m_positions[static_cast<size_t>(k)] =
        CVector3F(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.0f);
  }
  polygon->m_normals.assign(static_cast<size_t>(n), CVector3F(0, 0, 1));
  polygon->AllocFace(1);
  // The corner count is stored in a signed byte, so n may be at most 127.
  polygon->m_corners = {static_cast<int8_t>(n)};
  polygon->AllocIndex(n);
  for (int k = 0; k < n; ++k) polygon->m_indices[static_cast<size_t>(k)] = k;
  return polygon;
}

// The polygon is n triangles from the centre, each of area r * r * sin(2 pi / n) / 2. Six corners
// at r = 1000 give 3 * 1000000 * 0.866, about 2598076.
double RoundFaceArea(int n, double r) { return 0.5 * n * r * r * std::sin(2.0 * std::numbers::pi / n); }

// Runs every test with known cutting settings. They are global to the program, so the values found
// are saved first and restored at the end, even when an assertion ends a test early.
class LgtMshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CLightEngineSettings& settings = LightEngineSettings();
    savedPatch = settings.patchSize;
    savedSpacing = settings.uniformSpacing;
    // Faces of up to 1000 then stay a single patch unless a test lowers this.
    settings.patchSize = 2500.0;
    // A face is cut once its edges exceed 1.5 times this spacing, here 600; shorter ones are kept
    // whole.
    settings.uniformSpacing = 400.0f;
  }
  void TearDown() override {
    LightEngineSettings().patchSize = savedPatch;
    LightEngineSettings().uniformSpacing = savedSpacing;
  }

  double savedPatch = 0.0;
  float savedSpacing = 0.0f;
};

}  // namespace

TEST_F(LgtMshTest, FaceIsCutOnTheGridWithSharedPointsAndEdges) {
  struct Case {
    double patchSize, w, h;
    int twoSided;
    int patches, points, edges;
  };
  // clang-format off
  const Case cases[] = {
      {2500, 1000, 1000, 0, 1, 4, 4},     // nu = nv = 0: the quad itself
      {250, 1000, 1000, 0, 16, 25, 40},   // a 4 x 4 grid
      {250, 1000, 1000, 1, 32, 25, 40},   // back patches share the front's edges
      {250, 1000, 100, 0, 4, 10, 13},     // nv 0 raised to one row
  };
  // clang-format on
  for (const Case& c : cases) {
    // Set anew for each case, since the grid is worked out from the setting when CutFace runs.
    LightEngineSettings().patchSize = c.patchSize;
    CLgtMsh mesh;
    mesh.CutFace(Square(c.w, c.h), Up(), nullptr, nullptr, CPgnAttr(), c.twoSided);
    EXPECT_EQ(mesh.PatchCount(), c.patches) << c.patchSize << " " << c.w << "x" << c.h;
    // A grid of m x n patches has (m + 1)(n + 1) points. For the 4 x 1 strip that is 5 * 2 = 10,
    // and its edges are 4 * 2 lengthwise plus 5 across, 13. Back patches double the patch count
    // only.
    EXPECT_EQ(static_cast<int>(mesh.points.size()), c.points);
    EXPECT_EQ(static_cast<int>(mesh.edges.size()), c.edges);
  }
}

TEST_F(LgtMshTest, TwinLinksSurviveTheGrowthOfThePatchVector) {
  LightEngineSettings().patchSize = 250.0;
  CLgtMsh mesh;
  CPgnAttr attr;
  attr.flags = CPgnAttr::kTwoSided;
  mesh.CutFace(Square(1000, 1000), Up(), nullptr, nullptr, attr, 1);
  // Further faces make the vector move its patches.
  for (int i = 0; i < 20; ++i) mesh.CutFace(Square(1000, 1000), Up(), nullptr, nullptr, CPgnAttr(), 0);
  // The reference is taken after the last face is added; one taken earlier would dangle once the
  // vector moved its patches. For the same reason the link between twins has to hold across such a
  // move.
  const CLgtPat& front = mesh.patches[0];
  const CLgtPat* back = mesh.TwinOf(front);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(mesh.TwinOf(*back), &mesh.patches[0]);
  // The back gives up the two-sided flag and takes the back-side bit.
  EXPECT_EQ(back->attr.flags & (CPgnAttr::kTwoSided | kBackSide), kBackSide);
  EXPECT_FLOAT_EQ(back->vtx[0].normal.z, -1.0f);
}

TEST_F(LgtMshTest, CornersWithinTheToleranceShareAPointAndATriangleHasADegenerateEdge) {
  CLgtMsh mesh;
  EXPECT_EQ(mesh.AddPoint(CVector3D(0, 0, 0)), 0);
  EXPECT_EQ(mesh.AddPoint(CVector3D(1, 0, 0)), 1);
  // Off by 0.0009 on each axis, which is about 0.0016 in a straight line, and still the same
  // point: the tolerance of about 0.001 is applied to each axis, not to the distance.
  EXPECT_EQ(mesh.AddPoint(CVector3D(0.0009, -0.0009, 0.0009)), 0);
  // 0.0011 on one axis is already too far from point 0, so a new point is added.
  EXPECT_EQ(mesh.AddPoint(CVector3D(0.0011, 0, 0)), 2);
  CLgtMsh triangle;
  // A triangle is passed as a quad whose last corner repeats the first.
  triangle.AddPatch(CQuad3D(CVector3D(0, 0, 0), CVector3D(1000, 0, 0), CVector3D(0, 1000, 0), CVector3D(0, 0, 0)),
                    nullptr);
  // Corner 3 repeats corner 0: edge 2 runs from a point to itself.
  EXPECT_EQ(triangle.edges[static_cast<size_t>(triangle.patches[0].edge[2])].distinct, 0);
}

TEST_F(LgtMshTest, PolygonFacesAreCutOrKeptByTheirSizeAndLuminance) {
  // Edges of 1000 exceed 1.5 x 400: cut. Edges of 500 do not: kept whole. A
  // self-luminous face is kept whatever its size; a two-sided kept face gets
  // a back record of reversed faces.
  struct Case {
    double size;
    uint8_t flags;
    int patches, records;
  };
  const Case cases[] = {{1000, 0, 1, 0}, {500, 0, 0, 1}, {5000, 0x08, 0, 1}, {500, CPgnAttr::kTwoSided, 0, 2}};
  for (const Case& c : cases) {
    CLgtMsh mesh;
    // This mesh is not built from a part, so the test supplies the material and texture lists
    // before converting.
    mesh.mtlList = std::make_unique<CMaterialAry>();
    mesh.txtList = std::make_unique<CTextureAry>();
    const auto face = Face(c.size, c.size, c.flags);
    const CLgtPgn* record = mesh.ConvertPolygon(face.get(), nullptr, CMatrix3D());
    EXPECT_EQ(mesh.PatchCount(), c.patches) << c.size;
    EXPECT_EQ(mesh.PgnCount(), c.records) << c.size;
    // ConvertPolygon returns the record it made, or null when the whole polygon went into patches.
    EXPECT_EQ(record != nullptr, c.records > 0);
  }
  CLgtMsh mesh;
  mesh.mtlList = std::make_unique<CMaterialAry>();
  mesh.txtList = std::make_unique<CTextureAry>();
  const auto face = Face(500, 500, CPgnAttr::kTwoSided);
  mesh.ConvertPolygon(face.get(), nullptr, CMatrix3D());
  ASSERT_EQ(mesh.PgnCount(), 2);
  const CLgtPgn& back = mesh.pgns[1];
  // The back's faces run the other way round, so that their winding agrees with the reversed
  // normals.
  EXPECT_EQ(back.indices, (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_FLOAT_EQ(back.vtx[0].normal.z, -1.0f);
  EXPECT_EQ(mesh.TwinOf(mesh.pgns[0]), &mesh.pgns[1]);
  EXPECT_EQ(mesh.GetPgnNum(), 2);
}

TEST_F(LgtMshTest, AFaceOfMoreThanFourCornersBecomesAFanOfQuadsAndATriangleEverywhere) {
  struct Case {
    int corners;
    std::vector<uint8_t> sizes;
    std::vector<int32_t> indices;
  };
  // Every piece starts at corner 0 and takes the next two new corners, with a triangle left over
  // when the count is odd. Seven corners give 0 1 2 3, then 0 3 4 5, then 0 5 6.
  const Case cases[] = {
      {5, {4, 3}, {0, 1, 2, 3, 0, 3, 4}},
      {6, {4, 4}, {0, 1, 2, 3, 0, 3, 4, 5}},
      {7, {4, 4, 3}, {0, 1, 2, 3, 0, 3, 4, 5, 0, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners);
    // Small: kept whole in the polygon record, as faces of three or four corners.
    CLgtMsh kept;
    kept.mtlList = std::make_unique<CMaterialAry>();
    kept.txtList = std::make_unique<CTextureAry>();
    // No two corners of a circle of radius 200 are more than 400 apart, below the limit of 600, so
    // nothing is cut.
    const auto small = RoundFace(c.corners, 200.0);
    ASSERT_NE(kept.ConvertPolygon(small.get(), nullptr, CMatrix3D()), nullptr);
    EXPECT_EQ(kept.pgns[0].faceSizes, c.sizes);
    EXPECT_EQ(kept.pgns[0].indices, c.indices);
    EXPECT_EQ(kept.pgns[0].faceCount, static_cast<int32_t>(c.sizes.size()));
    // Large: every piece is cut, and the patches cover the whole face.
    CLgtMsh cut;
    cut.mtlList = std::make_unique<CMaterialAry>();
    cut.txtList = std::make_unique<CTextureAry>();
    // At radius 1000 even the shortest outer edge, with seven corners, is about 868 and above the
    // limit of 600. Each piece is also smaller than the patch size of 2500, hence one patch a
    // piece.
    const auto large = RoundFace(c.corners, 1000.0);
    EXPECT_EQ(cut.ConvertPolygon(large.get(), nullptr, CMatrix3D()), nullptr);
    EXPECT_EQ(cut.PatchCount(), static_cast<int32_t>(c.sizes.size()));
    // An area that matches shows that the pieces neither overlap nor leave a gap, which their
    // number alone would not.
    EXPECT_NEAR(PatchArea(cut), RoundFaceArea(c.corners, 1000.0), 1.0);
    // A moulding of such a face: one patch a piece.
    const CLgtMsh moulding(large.get(), 0);
    EXPECT_NEAR(PatchArea(moulding), RoundFaceArea(c.corners, 1000.0), 1.0);
    // The single record of an embedded mesh.
    const CLgtMsh embedded(large.get(), static_cast<CMaterial*>(nullptr));
    // The typed null above selects the constructor that takes a material, not the one that takes a
    // number as the moulding does. This one keeps even the large face whole.
    EXPECT_EQ(embedded.pgns[0].faceSizes, c.sizes);
    EXPECT_EQ(embedded.pgns[0].indices, c.indices);
  }
}

TEST_F(LgtMshTest, TheFirstPatchOrTheFirstRecordCarriesTheFlagAndResetEmptiesTheMesh) {
  CLgtMsh mesh;
  mesh.CutFace(Square(100, 100), Up(), nullptr, nullptr, CPgnAttr(), 0);
  // An empty record is enough here, as only its flags and active mark are read.
  mesh.pgns.emplace_back();
  EXPECT_FALSE(mesh.HasAttrFlag());
  mesh.pgns[0].attr.flags = 0x20;
  EXPECT_TRUE(mesh.HasAttrFlag()) << "the first record has it, the first patch not";
  mesh.pgns[0].active = 1;
  EXPECT_TRUE(mesh.HasActive());

  // Gives Reset something to drop: the projection data has to go along with the patches and
  // records.
  mesh.prjMats = std::make_unique<std::vector<CMatrix3D>>(1);
  mesh.prjList = std::make_unique<CPrjAry>();
  mesh.Reset();
  EXPECT_EQ(mesh.PatchCount(), 0);
  EXPECT_EQ(mesh.PgnCount(), 0);
  EXPECT_EQ(mesh.prjMats, nullptr);
  EXPECT_EQ(mesh.prjList, nullptr);
}

// The face of 500 is below the cutting limit and becomes one record. Its vertices are stored
// already placed: x starts at 0 + 100, y ends at 500 + 200 and z is 300.
TEST_F(LgtMshTest, PartIsConvertedThroughItsPlacement) {
  CParts part;
  part.m_category = kCategoryPrt;
  part.m_shapes.Add(Face(500, 500, 0));
  CAttach attach;
  attach.m_pElm = &part;
  attach.m_placement.Translate(100, 200, 300);
  CLgtMsh mesh(&attach);
  ASSERT_EQ(mesh.PgnCount(), 1);
  const CBox3D box = mesh.GetBox();
  EXPECT_DOUBLE_EQ(box.min.x, 100.0);
  EXPECT_DOUBLE_EQ(box.max.y, 700.0);
  EXPECT_DOUBLE_EQ(box.min.z, 300.0);
  // The part is a local object the attachment merely points to, so the link is cut before either
  // is destroyed.
  attach.m_pElm = nullptr;
}

TEST_F(LgtMshTest, TexturedFaceOfAPartWithProjectionsIsCutAndBoxProjected) {
  // A 1000 x 1000 face, its texture tiled every 500: cut into one patch,
  // its coordinates laid from the face's centre.
  CParts part;
  part.m_category = kCategoryPrt;
  auto owned = std::make_unique<CTexture>();
  owned->SetName("木目");
  owned->m_width = 500.0;
  owned->m_height = 500.0;
  // Ownership passes to the part on the next line; this pointer is kept for the faces that use the
  // texture.
  CTexture* texture = owned.get();
  part.m_textures.Append(std::move(owned));
  // The projection frame comes from the part having a projection, together with the automatic
  // coordinates flag on the face.
  part.m_projections.Append(std::make_unique<CPrjPlane>());
  auto face = Face(1000, 1000, CPgnAttr::kAutoTexCoord);
  face->m_pTexture = texture;
  part.m_shapes.Add(std::move(face));
  CAttach attach;
  attach.m_pElm = &part;
  CLgtMsh mesh(&attach);
  // The conversion is finished once the constructor returns, so the mesh can be examined without
  // the part attached.
  attach.m_pElm = nullptr;
  ASSERT_EQ(mesh.PatchCount(), 1);
  EXPECT_EQ(mesh.PgnCount(), 0);
  ASSERT_NE(mesh.prjMats, nullptr);
  const CLgtPat& patch = mesh.patches[0];
  EXPECT_EQ(patch.prjIndex, 0);
  // Corner 0 at (-500, -500) from the centre: ((-500 + 250) / 500, ...).
  EXPECT_FLOAT_EQ(patch.vtx[0].u, -0.5f);
  EXPECT_FLOAT_EQ(patch.vtx[0].v, -0.5f);
  // Vertex 3 is the far corner at (500, 500), since a patch holds its corners in grid order: (500
  // + 250) / 500 = 1.5. From -0.5 to 1.5 makes two tiles of 500 over the 1000 wide face.
  EXPECT_FLOAT_EQ(patch.vtx[3].u, 1.5f);

  // A textured face without a projection frame is kept whole.
  CParts plain;
  plain.m_category = kCategoryPrt;
  auto unprojected = Face(1000, 1000, 0);
  // The texture still belongs to the first part, which lives to the end of the test.
  unprojected->m_pTexture = texture;
  plain.m_shapes.Add(std::move(unprojected));
  attach.m_pElm = &plain;
  CLgtMsh kept(&attach);
  attach.m_pElm = nullptr;
  EXPECT_EQ(kept.PatchCount(), 0);
  EXPECT_EQ(kept.PgnCount(), 1);
}

TEST_F(LgtMshTest, BoxProjectionLooksAlongTheAxisNearestTheNormal) {
  CLgtMsh mesh;
  // One frame whose entries 3 and 7 serve as the tile width and height, 100 and 200, in the
  // results below. Half a tile is added before dividing, which puts the origin in the middle of a
  // tile.
  mesh.prjMats = std::make_unique<std::vector<CMatrix3D>>(1);
  (*mesh.prjMats)[0].m[3] = 100.0;
  (*mesh.prjMats)[0].m[7] = 200.0;
  CTexture texture;
  texture.m_sizeOn = 0;
  CLgtVtx v;
  v.pos = CVector3F(10.0f, 20.0f, 40.0f);
  // Neither |z| nor |x| reaches pi / 4: x and z are taken.
  v.normal = CVector3F(0.7f, 0.0f, 0.714f);
  mesh.ProjectTexCoords(&texture, 0, 1, &v);
  // (10 + 50) / 100 = 0.6 from x, and on the next line (40 + 100) / 200 = 0.7 from z.
  EXPECT_FLOAT_EQ(v.u, (10.0f + 50.0f) / 100.0f);
  EXPECT_FLOAT_EQ(v.v, (40.0f + 100.0f) / 200.0f);
  // Now |z| is 1 and passes pi / 4, about 0.785, so x and y are taken: v becomes (20 + 100) / 200
  // = 0.6.
  v.normal = CVector3F(0.0f, 0.0f, 1.0f);
  mesh.ProjectTexCoords(&texture, 0, 1, &v);
  EXPECT_FLOAT_EQ(v.v, (20.0f + 100.0f) / 200.0f);
}

// What the source projection gives the element's vertices taken back into
// the part: a placed layer must give the same on the placed vertices.
template <typename Element>
std::vector<CTexCoord> UnplacedCoords(const Element& element, const CProjection& source, const CMatrix3D& placement) {
  CMatrix3D back;
  placement.Inverse(back);
  // Works on a copy, so the mesh under test keeps its placed vertices.
  Element local = element;
  for (CLgtVtx& v : local.vtx) {
    v.pos = back.Transform(v.pos);
    CVector3D n(v.normal);
    // A normal is a direction, so it is only rotated; Transform would add the placement's shift as
    // well.
    n.Rotate(back);
    v.normal = CVector3F(n);
  }
  // Held in named variables because CalcTexCoords takes their addresses.
  const CVtxAry vertices = local.Vertices();
  const CFaceAry faces = local.Faces();
  return source.CalcTexCoords(&vertices, &faces);
}

void ExpectCoords(const std::vector<CTexCoord>& actual, const std::vector<CTexCoord>& expected) {
  // Ends this helper when the sizes differ, so that the loop can't read past the shorter list. The
  // calling test still carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].u, expected[i].u, 1e-4) << i;
    EXPECT_NEAR(actual[i].v, expected[i].v, 1e-4) << i;
  }
}

TEST_F(LgtMshTest, ThePartsTextureLayersArePlacedOnEveryPatchAndRecordOfItsFaces) {
  // Cuts the 1000 square into 2 x 2 patches, so that layers can be compared between patches of one
  // face.
  LightEngineSettings().patchSize = 500.0;
  layered_part::Part fixture;
  CLgtMsh mesh(&fixture.attach);
  const CMatrix3D& placement = fixture.attach.m_placement;

  // Both projections placed once, the second shared by both faces.
  ASSERT_NE(mesh.prjList, nullptr);
  ASSERT_EQ(mesh.prjList->GetSize(), 2);
  for (int k = 0; k < 2; ++k) {
    // A placed projection is the part's own one combined with the placement. The fixture's quarter
    // turn and shift make a forgotten or reversed product show up.
    const CMatrix3D expected = fixture.projections[static_cast<size_t>(k)]->GetMatrix() * placement;
    for (int e = 0; e < CMatrix3D::kSize; ++e)
      EXPECT_NEAR(mesh.prjList->GetAt(k)->GetMatrix().m[static_cast<size_t>(e)], expected.m[static_cast<size_t>(e)],
                  1e-9);
    EXPECT_EQ(mesh.prjList->GetAt(k)->GetTexture(), mesh.txtList->GetAt(k)) << "the mesh's own texture";
  }

  // The large face: a 2 x 2 grid of patches, each with a list of its own.
  ASSERT_EQ(mesh.PatchCount(), 4);
  for (const CLgtPat& patch : mesh.patches) {
    ASSERT_NE(patch.layers, nullptr);
    ASSERT_EQ(patch.layers->GetSize(), 2);
    for (int k = 0; k < 2; ++k) {
      const CMultiTxt* layer = patch.layers->GetAt(k);
      // Layers point to the projections in the mesh's list instead of holding copies, while the
      // coordinates are each layer's own.
      EXPECT_EQ(layer->GetProjection(), mesh.prjList->GetAt(k));
      ExpectCoords(layer->GetCoords(), UnplacedCoords(patch, *fixture.projections[static_cast<size_t>(k)], placement));
    }
  }
  // Coordinates differ from patch to patch, so two patches can't share one list of layers.
  EXPECT_NE(mesh.patches[0].layers, mesh.patches[1].layers);

  // The small face, kept whole, with its one layer.
  ASSERT_EQ(mesh.PgnCount(), 1);
  const CLgtPgn& record = mesh.pgns[0];
  ASSERT_NE(record.layers, nullptr);
  ASSERT_EQ(record.layers->GetSize(), 1);
  // The small face carries the second projection only, so its layer 0 refers to entry 1 of the
  // mesh's list.
  EXPECT_EQ(record.layers->GetAt(0)->GetProjection(), mesh.prjList->GetAt(1));
  ExpectCoords(record.layers->GetAt(0)->GetCoords(), UnplacedCoords(record, *fixture.projections[1], placement));
}

TEST_F(LgtMshTest, AFaceWithoutLayersOrWithAProjectionFrameGetsNoLayers) {
  layered_part::Part fixture;
  // A face whose own texture has a projection frame takes that frame instead.
  CPolygon* framed = fixture.part.m_shapes.GetAt(0);
  framed->m_pTexture = fixture.textures[0];
  framed->m_attr.flags = CPgnAttr::kAutoTexCoord;
  // The small face covers the other half of the test: it is kept whole and has no layers to pass
  // on.
  fixture.part.m_shapes.GetAt(1)->SetLayers(nullptr);
  CLgtMsh mesh(&fixture.attach);
  ASSERT_GT(mesh.PatchCount(), 0);
  for (const CLgtPat& patch : mesh.patches) {
    // The patches use frame 0, and the layers still set on the source face are not carried over.
    EXPECT_EQ(patch.prjIndex, 0);
    EXPECT_EQ(patch.layers, nullptr);
  }
  ASSERT_EQ(mesh.PgnCount(), 1);
  EXPECT_EQ(mesh.pgns[0].layers, nullptr);
}

TEST_F(LgtMshTest, TheBackOfATwoSidedFaceHasItsOwnLayers) {
  layered_part::Part fixture;
  // The 300 square is kept whole, so being two-sided gives it a second record for the back.
  fixture.part.m_shapes.GetAt(1)->m_attr.flags = CPgnAttr::kTwoSided;
  CLgtMsh mesh(&fixture.attach);
  ASSERT_EQ(mesh.PgnCount(), 2);
  const CLgtPgn& front = mesh.pgns[0];
  const CLgtPgn& back = mesh.pgns[1];
  ASSERT_NE(back.layers, nullptr);
  EXPECT_NE(back.layers, front.layers);
  // Front and back have separate layer lists and coordinates but refer to the same placed
  // projection.
  EXPECT_EQ(back.layers->GetAt(0)->GetProjection(), front.layers->GetAt(0)->GetProjection());
  EXPECT_FALSE(back.layers->GetAt(0)->GetCoords().empty());
}

TEST(LgtPgnTest, CompactKeepsTheUsedVerticesInOrderOfFirstUseWithTheirColours) {
  CLgtPgn record;
  for (int i = 0; i < 5; ++i) {
    CLgtVtx v;
    // The x position equals the vertex's number, which lets the checks below tell where each
    // copied vertex came from.
    v.pos = CVector3F(static_cast<float>(i), 0.0f, 0.0f);
    record.vtx.push_back(v);
  }
  record.faceCount = 2;
  record.faceSizes = {3, 3};
  record.indices = {3, 1, 4, 4, 1, 0};  // vertex 2 unused
  EXPECT_EQ(record.Compact(), nullptr) << "no calculated colours";
  // Vertex i gets the colour (i, i, i), so the colours can be traced in the same way.
  for (uint8_t i = 0; i < 5; ++i) record.litColors.insert(record.litColors.end(), {i, i, i});
  const std::unique_ptr<CLgtPgn> copy = record.Compact();
  ASSERT_NE(copy, nullptr);
  // Vertices are renumbered as they are first met: 3 becomes 0, 1 becomes 1, 4 becomes 2 and 0
  // becomes 3. Thus 3 1 4 4 1 0 turns into 0 1 2 2 1 3.
  EXPECT_EQ(copy->indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
  ASSERT_EQ(copy->vtx.size(), 4u);
  EXPECT_EQ(copy->vtx[0].pos.x, 3.0f);
  EXPECT_EQ(copy->vtx[3].pos.x, 0.0f);
  // Colours move with their vertices, three bytes each, in the new order 3, 1, 4, 0.
  EXPECT_EQ(copy->litColors, (std::vector<uint8_t>{3, 3, 3, 1, 1, 1, 4, 4, 4, 0, 0, 0}));
  EXPECT_EQ(copy->faceSizes, record.faceSizes);
  // Vertex 2 is now used too. With nothing to leave out no copy is made, so null means either no
  // colours or nothing to drop.
  record.indices = {3, 1, 4, 2, 1, 0};
  EXPECT_EQ(record.Compact(), nullptr) << "every vertex used";
}
