/*
 * Exercises CPolygon's operations in memory: allocating arrays, welding and unwelding vertices,
 * merging, copying, finding materials through the owner, projecting texture coordinates and
 * measuring. CPgnAttr and the owning array CPolygonAry are covered as well. Most tests describe a
 * shape as MeshData, turn it into a polygon with MakePolygon, run one operation and compare the
 * arrays with expected values. ExpectConsistent then checks the rule that the counts, flags and
 * arrays agree, which the weld, unweld, merge and SetVertex tests rely on. Several tables pick
 * values just inside and just outside a tolerance.
 */
#include "core/scene/mesh/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"

namespace pgn_test {
namespace {

// Much finer than the 0.0002 between the points 0.0009 and 0.0011 in the weld cases, so a wrong
// surviving vertex is noticed. At coordinates near 1000 it is below the spacing of floats, and the
// comparison is in effect exact.
constexpr float kPolygonEps = 1e-5f;
const CVector3F kUp{0.0f, 0.0f, 1.0f};

// The size assertion leaves this helper but not the calling test. It keeps the loop from indexing
// past the shorter vector.
void ExpectVectors(const std::vector<CVector3F>& actual, const std::vector<CVector3F>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kPolygonEps) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kPolygonEps) << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, kPolygonEps) << i;
  }
}

void ExpectCoords(const std::vector<CTexCoord>& actual, const std::vector<CTexCoord>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].u, expected[i].u, kPolygonEps) << i;
    EXPECT_NEAR(actual[i].v, expected[i].v, kPolygonEps) << i;
  }
}

// The counts agree with the arrays, as every operation must leave them.
void ExpectConsistent(const CPolygon& p) {
  const auto v = static_cast<size_t>(p.m_nVertex);
  EXPECT_EQ(p.m_positions.size(), p.HasPositions() ? v : 0);
  EXPECT_EQ(p.m_texCoords.size(), p.HasTexCoords() ? v : 0);
  // Without the vertex colour flag the array may be empty or hold one colour for the whole shape,
  // so its size is tied to the vertex count just when the flag is set.
  if (p.HasVertexColors()) {
    EXPECT_EQ(p.m_colors.size(), v);
  }
  // Normals have no "absent" state: they go by vertex if the flag is set and by face otherwise.
  EXPECT_EQ(p.m_normals.size(), p.HasVertexNormals() ? v : static_cast<size_t>(p.m_nFace));
  EXPECT_EQ(p.m_corners.size(), static_cast<size_t>(p.m_nFace));
  EXPECT_EQ(p.m_indices.size(), static_cast<size_t>(p.m_nIndex));
  int corners = 0;
  for (int8_t c : p.m_corners) corners += c;
  EXPECT_EQ(corners, p.m_nIndex);
  for (int32_t index : p.m_indices) EXPECT_TRUE(index >= 0 && index < p.m_nVertex) << index;
}

// Points a, b, c, d of two triangles a b c and b d c.
const CVector3F kA{0, 0, 0};
const CVector3F kB{1000, 0, 0};
const CVector3F kC{0, 1000, 0};
const CVector3F kD{1000, 1000, 0};

// Gives each corner its own vertex, so b is stored as vertices 1 and 3 and c as 2 and 5. The
// copies have different texture coordinates, (1, 0) and (0.5, 0) for b, which shows whose values
// survive a weld. Colours are not filled in; a caller that passes kVertexColors must add six.
MeshData TwoTriangles(int flags) {
  MeshData data;
  data.flags = flags;
  data.positions = {kA, kB, kC, kB, kD, kC};
  if (flags & CPolygon::kVertexNormals) data.normals.assign(6, kUp);
  if (flags & CPolygon::kTexCoords) data.texCoords = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0}, {1, 1}, {0, 0.5f}};
  data.corners = {3, 3};
  data.indices = {0, 1, 2, 3, 4, 5};
  return data;
}

TEST(PolygonTest, ConstructionAndStorage) {
  CPolygon polygon;
  EXPECT_EQ(polygon.m_type, kTypePgn);
  EXPECT_EQ(polygon.m_category, kCategoryUnk);
  EXPECT_EQ(polygon.m_alive, kElementAlive);
  EXPECT_EQ(polygon.GetTreeInfo(), nullptr);
  EXPECT_EQ(polygon.m_attr.fourth, CPgnAttr::kDefaultFourth);
  EXPECT_EQ(polygon.m_displayColor.a, 1.0f);

  // Asking for zero vertices leaves the flags at 0 even though positions were requested, so flags
  // do not promise arrays that have no entries.
  polygon.AllocVertex(0, CPolygon::kPositions);
  EXPECT_EQ(polygon.m_flags, 0);
  polygon.AllocVertex(3, CPolygon::kPositions | CPolygon::kVertexColors);
  polygon.AllocIndex(3);
  // Without vertex normals in the flags, it is the face count that sizes the normals; the single
  // normal checked below comes from here.
  polygon.AllocFace(1);
  EXPECT_EQ(polygon.m_positions.size(), 3u);
  ASSERT_EQ(polygon.m_colors.size(), 3u);
  EXPECT_EQ(polygon.m_colors[2].a, 1.0f);
  EXPECT_EQ(polygon.m_colors[2].r, 0.0f);
  EXPECT_EQ(polygon.m_normals.size(), 1u);  // one per face
  // Replacing the vertices drops the old arrays.
  polygon.AllocVertex(4, CPolygon::kPositions | CPolygon::kVertexNormals);
  EXPECT_TRUE(polygon.m_colors.empty());
  EXPECT_EQ(polygon.m_normals.size(), 4u);

  CTexture texture;
  CMaterial material;
  polygon.m_pTexture = &texture;
  polygon.m_pMaterial = &material;
  TestPart part;
  polygon.m_pOwner = &part;
  // Freeing resets more than the arrays: the owner and the material are cleared too, while the
  // texture pointer stays. Code that reuses a freed polygon has to set its owner again.
  polygon.FreeBuffers();
  EXPECT_EQ(polygon.m_flags, 0);
  EXPECT_EQ(polygon.m_nVertex + polygon.m_nIndex + polygon.m_nFace, 0);
  EXPECT_TRUE(polygon.m_positions.empty() && polygon.m_normals.empty() && polygon.m_indices.empty());
  EXPECT_EQ(polygon.m_pOwner, nullptr);
  EXPECT_EQ(polygon.m_pMaterial, nullptr);
  EXPECT_EQ(polygon.m_pTexture, &texture);
}

TEST(PolygonTest, AttributeBytes) {
  CPgnAttr attr;
  attr.SetMark(1);
  attr.SetMeshDivision(1);
  EXPECT_EQ(attr.flags, CPgnAttr::kMark | CPgnAttr::kMeshDivision);
  attr.SetMark(0);
  EXPECT_EQ(attr.flags, CPgnAttr::kMeshDivision);
  // Levels are clamped to -5 to 5: -9 is kept as -5 and 6 as 5, while values inside the range are
  // unchanged.
  for (auto [level, kept] : {std::pair{-9, -5}, {-5, -5}, {3, 3}, {5, 5}, {6, 5}}) {
    attr.SetLevel(level);
    EXPECT_EQ(attr.level, kept) << level;
  }
  CPgnAttr copy(attr);
  EXPECT_EQ(copy.IsEqual(attr), 1);
  copy.second = 7;
  EXPECT_EQ(copy.IsEqual(attr), 0);
  attr.Copy(copy);
  EXPECT_EQ(attr.second, 7);
}

// The result is what the first Weld returns: 1 if vertices were joined, 0 if nothing changed. An
// empty texCoords means that the coordinates are not compared.
struct WeldCase {
  const char* name;
  MeshData mesh;
  int result;
  std::vector<CVector3F> positions;
  std::vector<int32_t> indices;
  std::vector<CTexCoord> texCoords;
};

std::vector<WeldCase> WeldCases() {
  std::vector<WeldCase> cases;
  const int kPosNormals = CPolygon::kPositions | CPolygon::kVertexNormals;
  // Vertex 3 joins 1 and vertex 5 joins 2, so d moves from place 4 to 3. The indices 0 to 5
  // therefore become 0, 1, 2, 1, 3, 2.
  cases.push_back({"shared edge", TwoTriangles(kPosNormals), 1, {kA, kB, kC, kD}, {0, 1, 2, 1, 3, 2}, {}});

  MeshData turned = TwoTriangles(kPosNormals);
  // The positions still coincide, but a normal component 0.0011 apart blocks the weld; the next
  // case with 0.0009 passes. Both sides of the limit are thereby fixed.
  for (int v = 3; v < 6; ++v) turned.normals[static_cast<size_t>(v)] = {0.0f, 0.0011f, 1.0f};
  cases.push_back({"normals apart", turned, 0, turned.positions, turned.indices, {}});

  MeshData nearNormals = TwoTriangles(kPosNormals);
  for (int v = 3; v < 6; ++v) nearNormals.normals[static_cast<size_t>(v)] = {0.0f, 0.0009f, 1.0f};
  cases.push_back({"normals within tolerance", nearNormals, 1, {kA, kB, kC, kD}, {0, 1, 2, 1, 3, 2}, {}});

  cases.push_back({"texture coordinates ignored",
                   TwoTriangles(kPosNormals | CPolygon::kTexCoords),
                   1,
                   {kA, kB, kC, kD},
                   {0, 1, 2, 1, 3, 2},
                   {{0, 0}, {1, 0}, {0, 1}, {1, 1}}});

  // Per-face normals take no part.
  cases.push_back({"face normals", TwoTriangles(CPolygon::kPositions), 1, {kA, kB, kC, kD}, {0, 1, 2, 1, 3, 2}, {}});

  MeshData steps;
  // A point is compared with the vertices kept so far. 0.0009 joins 0, but 0.0011 is too far from
  // 0 and is kept; 0.0018 then lies 0.0007 from that one and joins it, giving 0, 0, 1, 1.
  steps.positions = {{0, 0, 0}, {0.0009f, 0, 0}, {0.0011f, 0, 0}, {0.0018f, 0, 0}};
  steps.corners = {4};
  steps.indices = {0, 1, 2, 3};
  cases.push_back({"tolerance steps", steps, 1, {{0, 0, 0}, {0.0011f, 0, 0}}, {0, 0, 1, 1}, {}});

  // The third point is near the second, which has gone, but not near the first.
  MeshData chain;
  chain.positions = {{0, 0, 0}, {0, 0.0008f, 0}, {0, 0.0016f, 0}};
  chain.corners = {3};
  // The corners run backwards to show that indices are translated by value: 2 becomes 1, and both
  // 1 and 0 become 0.
  chain.indices = {2, 1, 0};
  cases.push_back({"no chaining", chain, 1, {{0, 0, 0}, {0, 0.0016f, 0}}, {1, 0, 0}, {}});
  return cases;
}

TEST(PolygonTest, WeldTable) {
  for (const WeldCase& c : WeldCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPolygon> polygon = MakePolygon(c.mesh);
    EXPECT_EQ(polygon->Weld(), c.result);
    ExpectVectors(polygon->m_positions, c.positions);
    EXPECT_EQ(polygon->m_indices, c.indices);
    if (!c.texCoords.empty()) ExpectCoords(polygon->m_texCoords, c.texCoords);
    ExpectConsistent(*polygon);
    // A second weld must find nothing, since the vertices that were kept lie further apart than
    // the tolerance.
    EXPECT_EQ(polygon->Weld(), 0);
  }
}

TEST(PolygonTest, UnweldGivesEachCornerItsVertexAgain) {
  const int flags = CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kTexCoords;
  std::unique_ptr<CPolygon> polygon = MakePolygon(TwoTriangles(flags));
  EXPECT_EQ(polygon->Unweld(), 0);  // already one vertex per corner
  ASSERT_EQ(polygon->Weld(), 1);
  // Each corner receives a copy of the vertex its index named, in corner order, and the indices
  // become 0 to 5. What the weld discarded does not come back, so the pair of calls is not a full
  // undo.
  EXPECT_EQ(polygon->Unweld(), 1);
  ExpectVectors(polygon->m_positions, {kA, kB, kC, kB, kD, kC});
  EXPECT_EQ(polygon->m_indices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  // The welded vertex b keeps the coordinates of its first corner.
  ExpectCoords(polygon->m_texCoords, {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}});
  ExpectConsistent(*polygon);
  EXPECT_EQ(polygon->Unweld(), 0);
}

TEST(PolygonTest, VertexColoursFollowWeldAndUnweld) {
  MeshData mesh = TwoTriangles(CPolygon::kPositions | CPolygon::kVertexColors);
  const CColor red(1, 0, 0);
  const CColor green(0, 1, 0);
  // Vertices b and c are red in the first triangle and green in the second. The colour difference
  // does not stop the weld, and the first occurrence wins, so just d stays green.
  mesh.colors = {red, red, red, green, green, green};
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  ASSERT_EQ(polygon->Weld(), 1);
  ASSERT_EQ(polygon->m_colors.size(), 4u);
  EXPECT_EQ(polygon->m_colors[1], red);
  EXPECT_EQ(polygon->m_colors[3], green);
  ASSERT_EQ(polygon->Unweld(), 1);
  ASSERT_EQ(polygon->m_colors.size(), 6u);
  EXPECT_EQ(polygon->m_colors[3], red);  // b, from the kept first corner
  EXPECT_EQ(polygon->m_colors[4], green);
}

TEST(PolygonTest, MergeTable) {
  const int kVtxNormals = CPolygon::kPositions | CPolygon::kVertexNormals;
  const CVector3F kSide{1, 0, 0};
  struct Case {
    const char* name;
    MeshData a;
    MeshData b;
    int flags;
    std::vector<int32_t> indices;
    std::vector<CVector3F> normals;
    std::vector<CTexCoord> texCoords;
  };
  MeshData square = pgn_test::Square(10, 10, 5);
  MeshData sideSquare = square;
  sideSquare.normals = {kSide};
  MeshData tri;
  tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  tri.normals = {kUp};
  tri.corners = {3};
  tri.indices = {0, 1, 2};
  MeshData vtxTri = tri;
  vtxTri.flags = kVtxNormals | CPolygon::kTexCoords;
  vtxTri.normals.assign(3, kUp);
  vtxTri.texCoords = {{0, 0}, {1, 0}, {0, 1}};
  MeshData vtxSquare = square;
  vtxSquare.flags = kVtxNormals;
  vtxSquare.normals.assign(4, kSide);
  // The triangle has 3 vertices, so the square's indices 0 to 3 become 3 to 6. In the second case
  // the square has no coordinates; the merged polygon keeps the flag and fills (0, 0) for those
  // four vertices. An empty target takes over the flags of the polygon merged into it.
  const std::vector<Case> cases = {
      {"face normals", tri, sideSquare, CPolygon::kPositions, {0, 1, 2, 3, 4, 5, 6}, {kUp, kSide}, {}},
      {"vertex normals, coordinates padded",
       vtxTri,
       vtxSquare,
       kVtxNormals | CPolygon::kTexCoords,
       {0, 1, 2, 3, 4, 5, 6},
       {kUp, kUp, kUp, kSide, kSide, kSide, kSide},
       {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"into an empty polygon",
       MeshData{0, {}, {}, {}, {}, {}, {}},
       vtxTri,
       vtxTri.flags,
       {0, 1, 2},
       vtxTri.normals,
       vtxTri.texCoords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPolygon> a = MakePolygon(c.a);
    // Passing the unique_ptr hands the other polygon over; the pointer overload used in the next
    // test borrows it and leaves it unchanged.
    a->Merge(MakePolygon(c.b));
    EXPECT_EQ(a->m_flags, c.flags);
    EXPECT_EQ(a->m_indices, c.indices);
    ExpectVectors(a->m_normals, c.normals);
    ExpectCoords(a->m_texCoords, c.texCoords);
    ASSERT_EQ(a->m_nVertex, static_cast<int>(c.a.positions.size() + c.b.positions.size()));
    ExpectVectors({a->m_positions.back()}, {c.b.positions.back()});
    ExpectConsistent(*a);
  }
}

TEST(PolygonTest, MergeOfNothingChangesNothing) {
  std::unique_ptr<CPolygon> a = MakePolygon(pgn_test::Square(0, 0, 1));
  CPolygon empty;
  a->Merge(static_cast<const CPolygon*>(nullptr));
  a->Merge(&empty);
  EXPECT_EQ(a->m_nVertex, 4);
  EXPECT_EQ(a->m_nFace, 1);
  // The other polygon stays as it was when kept.
  std::unique_ptr<CPolygon> b = MakePolygon(pgn_test::Square(5, 5, 1));
  a->Merge(b.get());
  EXPECT_EQ(a->m_nFace, 2);
  EXPECT_EQ(b->m_nFace, 1);
}

TEST(PolygonTest, OwnerLendsMaterialsAndTexturesThroughItsGroups) {
  TestPart part;
  CMaterial* first = part.AddMaterial(CColor::Red, "first");
  CMaterial* second = part.AddMaterial(CColor::Green, "second");
  CTexture* wood = part.AddTexture("wood", 1000, 1000);
  TestGroup outer(&part);
  TestGroup inner(&outer);
  CPolygon polygon;
  EXPECT_EQ(polygon.GetOwner(), nullptr);
  EXPECT_EQ(polygon.GetMaterialIndex(), -1);
  EXPECT_EQ(polygon.GetTextureIndex(), -1);
  EXPECT_EQ(polygon.SetMaterialByIndex(0), nullptr);

  // The direct owner is now a group inside a group, and GetOwner climbs through both until it
  // reaches the part holding the lists.
  polygon.m_pOwner = &inner;
  EXPECT_EQ(polygon.GetOwner(), &part);
  // An index of -1 means the part's first material, whereas for a texture, below, it means none.
  EXPECT_EQ(polygon.SetMaterialByIndex(-1), first);
  EXPECT_EQ(polygon.SetMaterialByIndex(1), second);
  EXPECT_EQ(polygon.GetMaterialIndex(), 1);
  EXPECT_THROW(polygon.SetMaterialByIndex(2), std::out_of_range);
  // The call that threw has also dropped the earlier material: the pointer is null, not still the
  // second one. A caller that catches the exception cannot count on the old value.
  EXPECT_EQ(polygon.m_pMaterial, nullptr);
  EXPECT_EQ(polygon.SetTextureByIndex(-1), nullptr);
  EXPECT_EQ(polygon.SetTextureByIndex(0), wood);
  EXPECT_EQ(polygon.GetTextureIndex(), 0);
  EXPECT_THROW(polygon.SetTextureByIndex(1), std::out_of_range);

  TestGroup orphan;
  polygon.m_pOwner = &orphan;
  EXPECT_EQ(polygon.GetOwner(), nullptr);
  TestPart bare;
  polygon.m_pOwner = &bare;
  // Without materials even index 3 gives null and no exception, unlike the texture lookup on the
  // next line, which throws for an empty list.
  EXPECT_EQ(polygon.SetMaterialByIndex(3), nullptr);  // a part without materials
  EXPECT_THROW(polygon.SetTextureByIndex(0), std::out_of_range);
}

TEST(PolygonTest, CopyResolvesMaterialAndTextureInTheNewOwner) {
  TestPart source;
  source.AddMaterial(CColor::Red, "a");
  CMaterial* used = source.AddMaterial(CColor::Green, "b");
  CTexture* wood = source.AddTexture("wood", 500, 500);
  TestPart target;
  target.AddMaterial(CColor::Red, "a");
  CMaterial* copyUsed = target.AddMaterial(CColor::Green, "b");
  CTexture* copyWood = target.AddTexture("wood", 500, 500);
  TestGroup group(&target);

  MeshData mesh = TwoTriangles(CPolygon::kPositions | CPolygon::kTexCoords);
  mesh.colors = {CColor::Blue};
  std::unique_ptr<CPolygon> original = MakePolygon(mesh);
  original->m_pOwner = &source;
  original->m_pMaterial = used;
  original->m_pTexture = wood;
  original->m_attr.SetLevel(3);
  original->m_displayColor = CColor::Yellow;
  original->m_normals = {kUp, {0, 1, 0}};

  // The new owner is a group, so the copy has to climb to the target part to find its material and
  // texture. Keeping the source's pointers would tie the copy to the lifetime of another part.
  CPolygon copy(*original, &group);
  EXPECT_EQ(copy.m_pOwner, &group);
  EXPECT_EQ(copy.m_pMaterial, copyUsed);
  EXPECT_EQ(copy.m_pTexture, copyWood);
  EXPECT_EQ(copy.m_attr.level, 3);
  EXPECT_EQ(copy.m_flags, original->m_flags);
  ExpectVectors(copy.m_positions, original->m_positions);
  ExpectVectors(copy.m_normals, original->m_normals);
  ExpectCoords(copy.m_texCoords, original->m_texCoords);
  EXPECT_EQ(copy.m_indices, original->m_indices);
  EXPECT_EQ(copy.m_corners, original->m_corners);
  ASSERT_EQ(copy.m_colors.size(), 1u);
  EXPECT_EQ(copy.m_colors[0], CColor::Blue);
  // The display colour is not carried over: the original is yellow, and the copy starts at black.
  EXPECT_EQ(copy.m_displayColor, CColor::Black);
  EXPECT_TRUE(copy.IsAlive());

  // A deleted shape stays deleted in a copy of its part or group.
  original->SetAlive(false);
  EXPECT_FALSE(CPolygon(*original, &group).IsAlive());
}

TEST(PolygonTest, ColorToMaterial) {
  TestPart part;
  MeshData mesh = pgn_test::Square(0, 0, 1);
  mesh.colors = {CColor::Magenta};
  std::unique_ptr<CPolygon> single = MakePolygon(mesh);
  // The single colour moves into a new material in the given list, and the colour array is
  // emptied. Colours per vertex cannot be expressed by one material, so the second polygon keeps
  // its four and gets none.
  single->ColorToMaterial(&part.materials);
  ASSERT_NE(single->m_pMaterial, nullptr);
  EXPECT_EQ(single->m_pMaterial->m_color, CColor::Magenta);
  EXPECT_TRUE(single->m_colors.empty());
  EXPECT_EQ(part.materials.GetSize(), 1);

  mesh.flags |= CPolygon::kVertexColors;
  mesh.colors.assign(4, CColor::Cyan);
  std::unique_ptr<CPolygon> perVertex = MakePolygon(mesh);
  perVertex->ColorToMaterial(&part.materials);
  EXPECT_EQ(perVertex->m_pMaterial, nullptr);
  EXPECT_EQ(perVertex->m_colors.size(), 4u);
}

TEST(PolygonTest, PlanarTextureCoordinates) {
  struct Case {
    const char* name;
    double angle;
    uint8_t sizeOn;
    CTexCoord expected;
  };
  // A 1000 x 500 texture; the arguments ask for 100 x 100.
  const Case cases[] = {
      {"own size", 0.0, 1, {0.25f, 0.5f}},
      {"given size", 0.0, 0, {2.5f, 2.5f}},
      {"turned a quarter", std::numbers::pi / 2, 1, {0.25f, -0.5f}},
      {"angle within tolerance", 0.0009, 1, {0.25f, 0.5f}},
  };
  // The point (250, 250) over 1000 x 500 gives (0.25, 0.5), and over the requested 100 x 100 gives
  // (2.5, 2.5). With a quarter turn the point first becomes (250, -250) and is then divided,
  // giving (0.25, -0.5); dividing first would give (0.5, -0.25).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTexture texture;
    texture.m_width = 1000;
    texture.m_height = 500;
    texture.m_angle = c.angle;
    texture.m_sizeOn = c.sizeOn;
    MeshData mesh;
    mesh.positions = {{250, 250, 0}, {0, 0, 7}};
    std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
    polygon->ProjectTexCoords(CMatrix3D(), 100, 100, &texture);
    EXPECT_TRUE(polygon->HasTexCoords());
    ASSERT_EQ(polygon->m_texCoords.size(), 2u);
    // This bound is tight enough to show that an angle of 0.0009 is ignored: applying it would
    // shift u by 250 * 0.0009 / 1000 = 0.000225, more than 0.0001.
    EXPECT_NEAR(polygon->m_texCoords[0].u, c.expected.u, 1e-4);
    EXPECT_NEAR(polygon->m_texCoords[0].v, c.expected.v, 1e-4);
  }
  // The placement moves the points first; a null texture means the polygon's own.
  CTexture own;
  own.m_width = 1000;
  own.m_height = 1000;
  std::unique_ptr<CPolygon> polygon = MakePolygon(pgn_test::Square(0, 0, 100));
  polygon->m_pTexture = &own;
  CMatrix3D moved;
  moved.Translate(500, 0, 0);
  polygon->ProjectTexCoords(moved, 1, 1, nullptr);
  // The corner at x = 0 moves to 500 and yields 500 / 1000 = 0.5. Dividing by the arguments of 1
  // would give 500, so the texture's own size was used.
  ExpectCoords(polygon->m_texCoords, {{0.5f, 0}, {0.6f, 0}, {0.6f, 0.1f}, {0.5f, 0.1f}});
  // Without any texture nothing happens.
  std::unique_ptr<CPolygon> bare = MakePolygon(pgn_test::Square(0, 0, 100));
  bare->ProjectTexCoords(moved, 1, 1, nullptr);
  EXPECT_FALSE(bare->HasTexCoords());
}

TEST(PolygonTest, BoxCentreAndFaces) {
  MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  mesh.positions = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}, {5, 5, 5}};
  mesh.normals = {kUp, kUp, kUp, kUp, {1, 0, 0}};
  mesh.corners = {3, 4};
  mesh.indices = {4, 0, 1, 0, 1, 2, 3};
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  const CBox3D box = polygon->GetBox();
  EXPECT_EQ(box.min, CVector3D(0, 0, 0));
  EXPECT_EQ(box.max, CVector3D(10, 20, 5));
  // The centre is the mean of the vertices, not the middle of the box: y is (0 + 0 + 20 + 20 + 5)
  // / 5 = 9, where the box would give 10.
  const CVector3D centre = polygon->GetCenter();
  EXPECT_NEAR(centre.x, 5.0, 1e-9);
  EXPECT_NEAR(centre.y, 9.0, 1e-9);
  EXPECT_EQ(CPolygon().GetCenter(), CVector3D());

  CQuad3D quad;
  std::array<CVector3F, CQuad3D::kCornerCount> normals{};
  // GetFace reads corners from this offset in the indices and moves it on by the face's corner
  // count, here to 3 and then 7. Faces must be visited in order with the same variable.
  int position = 0;
  polygon->GetFace(quad, 0, &position, nullptr, normals);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(quad.corners[0], CVector3D(5, 5, 5));
  EXPECT_EQ(quad.corners[3], CVector3D(5, 5, 5));  // a triangle repeats its first corner
  EXPECT_EQ(normals[3], (CVector3F{1, 0, 0}));
  CMatrix3D turn;
  // The turn applies before the shift: vertex 1 goes from (10, 0, 0) to (0, 10, 0) and then to
  // (100, 10, 0). The opposite order would end at (0, 110, 0).
  turn.RotateZ(std::numbers::pi / 2);
  turn.Translate(100, 0, 0);
  polygon->GetFace(quad, 1, &position, &turn, normals);
  EXPECT_EQ(position, 7);
  EXPECT_NEAR(quad.corners[1].x, 100.0, 1e-9);
  EXPECT_NEAR(quad.corners[1].y, 10.0, 1e-9);
  EXPECT_NEAR(quad.normal.z, 1.0, 1e-3);
}

// SetVertex writes what the flags give the arrays, and only inside them.
TEST(PolygonTest, SetVertexWritesTheArraysTheFlagsHold) {
  const CPolygonVertex vertex{{1, 2, 3}, {0, 1, 0}, CColor(0.5f, 0.25f, 1.0f), {0.5f, 0.75f}};
  struct Case {
    int flags;
    int index;
    int result;
  };
  const int all = CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kVertexColors | CPolygon::kTexCoords;
  const Case cases[] = {{all, 5, 1}, {CPolygon::kPositions | CPolygon::kTexCoords, 2, 1}, {all, 6, 0}, {all, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " index " << c.index);
    // TwoTriangles supplies no colours, so the flag is held back here and added below together
    // with six of them.
    MeshData mesh = TwoTriangles(c.flags & ~CPolygon::kVertexColors);
    if (c.flags & CPolygon::kVertexColors) {
      mesh.flags |= CPolygon::kVertexColors;
      mesh.colors.assign(6, CColor(0.0f, 0.0f, 0.0f));
    }
    std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
    const std::vector<CVector3F> normals = polygon->m_normals;
    EXPECT_EQ(polygon->SetVertex(c.index, vertex), c.result);
    ExpectConsistent(*polygon);
    if (c.result == 0) {
      ExpectVectors(polygon->m_positions, mesh.positions);
      // A refused index is 6 or -1, so the test must stop before using it to address the arrays.
      continue;
    }
    const auto i = static_cast<size_t>(c.index);
    EXPECT_EQ(polygon->m_positions[i], vertex.position);
    EXPECT_EQ(polygon->m_texCoords[i].u, 0.5f);
    EXPECT_EQ(polygon->m_texCoords[i].v, 0.75f);
    if (c.flags & CPolygon::kVertexNormals) {
      EXPECT_EQ(polygon->m_normals[i], vertex.normal);
      EXPECT_EQ(polygon->m_colors[i].g, 0.25f);
    } else {
      ExpectVectors(polygon->m_normals, normals);  // face normals are not a vertex's
    }
  }
}

// The mean normal: of the vertex normals, else of the face normals, and
// downward when they cancel out.
TEST(PolygonTest, MeanNormal) {
  MeshData mesh = TwoTriangles(CPolygon::kPositions | CPolygon::kVertexNormals);
  // The sum is (3, 0, 3), which scaled to length 1 gives the square root of one half in x and z.
  mesh.normals = {kUp, kUp, kUp, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  const float half = std::sqrt(0.5f);
  ExpectVectors({MakePolygon(mesh)->GetMeanNormal()}, {{half, 0, half}});
  mesh.normals = {kUp, kUp, kUp, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  ExpectVectors({MakePolygon(mesh)->GetMeanNormal()}, {{0, 0, -1}});
  mesh = TwoTriangles(CPolygon::kPositions);
  std::unique_ptr<CPolygon> faces = MakePolygon(mesh);
  // A zero normal adds nothing, and the result is still made unit: (0, 2, 0) becomes (0, 1, 0).
  faces->m_normals = {{0, 2, 0}, {0, 0, 0}};
  ExpectVectors({faces->GetMeanNormal()}, {{0, 1, 0}});
  ExpectVectors({CPolygon().GetMeanNormal()}, {{0, 0, -1}});
}

TEST(PolygonTest, ArrayOwnsItsPolygons) {
  CPolygonAry array;
  CPolygon* first = array.Add(std::make_unique<CPolygon>());
  CPolygon* second = array.Add(std::make_unique<CPolygon>());
  EXPECT_EQ(array.GetIndex(second), 1);
  EXPECT_EQ(array.GetIndex(nullptr), -1);
  CPolygon stranger;
  EXPECT_EQ(array.GetIndex(&stranger), -1);
  EXPECT_EQ(array[0], first);
  EXPECT_THROW(array.GetAt(2), std::out_of_range);
  // Reset discards the old polygons and leaves empty slots for SetAt to fill. The array owned what
  // first and second point to, so neither may be used from here on.
  array.Reset(3);
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[2], nullptr);
  array.SetAt(1, std::make_unique<CPolygon>());
  EXPECT_NE(array[1], nullptr);
  // A negative size is taken as zero and not as an error.
  array.Reset(-1);
  EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
}  // namespace pgn_test
