/*
 * Tests the commands that reverse, smooth and flatten selected faces, on small meshes built by
 * hand. Most of the work goes through COrvEditApp: a part is opened with New, SelectFaces writes
 * the selection into the state, and the shape's index and normal arrays are compared with copies
 * taken before the command, then again after undo. One test runs CSmtCmd directly, without a
 * document, and holds its result against a plain scan of corner pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/projection/Projection.h"
#include "edit/app/EditApp.h"
#include "edit/face/FaceList.h"
#include "edit/face/SmtCmd.h"
#include "edit/state/EditState.h"
#include "edit/tests/EditFixture.h"

namespace {

using edit_test::EditAppTest;

constexpr int kFaceSelectionKind = 9;

// Two quads with a corner of their own each, meeting along x = 100 and
// folded there by `fold` degrees; every vertex carries its face's normal.
std::unique_ptr<CParts> MakeFoldPart(double fold) {
  const double a = fold * M_PI / 180.0;
  const auto c = static_cast<float>(std::cos(a));
  const auto s = static_cast<float>(std::sin(a));
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  // The second quad runs 100 mm from the fold line: at 0 degrees it would lie flat out to x = 200,
  // at 90 degrees it stands upright with its far edge at x = 100, z = 100.
  const CVector3F far(100.0f + 100.0f * c, 0.0f, 100.0f * s);
  // Vertices 1 and 4 share a position, as do 2 and 7, but they are separate entries, so the faces
  // can carry different normals along the fold.
  mesh.positions = {{0, 0, 0},    {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {100, 0, 0}, far, far + CVector3F(0, 100, 0),
                    {100, 100, 0}};
  const CVector3F up(0, 0, 1);
  const CVector3F tilted(-s, 0.0f, c);
  // The two normals have the cosine of the fold as their dot product, which is what decides in the
  // smoothing test whether the corners join.
  mesh.normals = {up, up, up, up, tilted, tilted, tilted, tilted};
  mesh.corners = {4, 4};
  mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7};
  auto part = std::make_unique<CParts>();
  parts_test::AddShape(*part, mesh, parts_test::AddMaterial(*part, "wood"));
  return part;
}

// The two lists run in parallel: m_selList repeats the shape once for each face number in
// m_selPolys. Only the part's first shape can be selected this way.
CPolygon* SelectFaces(void* doc, const std::vector<int32_t>& faces) {
  CEditState* state = COrvEditApp::GetState(doc);
  CPolygon* shape = COrvEditApp::GetParts(doc)->m_shapes[0];
  state->m_selKind = kFaceSelectionKind;
  state->m_selList.assign(faces.size(), shape);
  state->m_selPolys = faces;
  return shape;
}

void ExpectNormal(const CVector3F& actual, const CVector3F& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
  EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST_F(EditAppTest, ReverseTwiceAndUndoRestoreThePart) {
  void* doc = COrvEditApp::New(MakeFoldPart(45.0));
  CPolygon* shape = SelectFaces(doc, {1});
  const std::vector<int32_t> indices = shape->m_indices;
  const std::vector<CVector3F> normals = shape->m_normals;

  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  // Only face 1 is selected, so its corners 4, 5, 6, 7 turn round while face 0 keeps its order.
  EXPECT_EQ(shape->m_indices, (std::vector<int32_t>{0, 1, 2, 3, 7, 6, 5, 4}));
  ExpectNormal(shape->m_normals[5], -normals[5]);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面の向きの反転】");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shape->m_indices, indices);
  ExpectNormal(shape->m_normals[5], normals[5]);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面の向きの反転の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面の向きの反転のやり直し】");
  // After the redo the face is reversed, so this second reversal turns 7, 6, 5, 4 back to 4, 5, 6,
  // 7 and the normals to their old direction.
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  EXPECT_EQ(shape->m_indices, indices);
  for (size_t v = 0; v < normals.size(); ++v) ExpectNormal(shape->m_normals[v], normals[v]);
  // The document still counts as modified although the mesh equals the one it was opened with.
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_modified, 1);
}

// Normals are negated once per face corner, not once per vertex. Vertices 1 and 2 belong to both
// triangles and end as they began; vertices 0 and 3 belong to one each and end up turned.
TEST_F(EditAppTest, ReverseOfTwoFacesSharingAVertexNegatesItTwice) {
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  mesh.positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  mesh.normals.assign(4, CVector3F(0, 0, 1));
  mesh.corners = {3, 3};
  mesh.indices = {0, 1, 2, 1, 3, 2};
  auto part = std::make_unique<CParts>();
  parts_test::AddShape(*part, mesh, nullptr);
  void* doc = COrvEditApp::New(std::move(part));
  CPolygon* shape = SelectFaces(doc, {0, 1});
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  EXPECT_EQ(shape->m_indices, (std::vector<int32_t>{2, 1, 0, 2, 3, 1}));
  ExpectNormal(shape->m_normals[1], {0, 0, 1});  // shared: negated twice
  ExpectNormal(shape->m_normals[0], {0, 0, -1});
}

// A six-face layer keeps a coordinate per corner and picks the side of its
// box by the normals: a reversed face has them worked out again for its new
// corner order and its turned normal, and undo brings the old ones back.
TEST_F(EditAppTest, ReverseWorksOutTheLayersOfTheFaceAgain) {
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  mesh.positions = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  mesh.normals.assign(4, CVector3F(0, 0, 1));
  mesh.corners = {4};
  mesh.indices = {0, 1, 2, 3};
  auto part = std::make_unique<CParts>();
  CProjection* cube = parts_test::AddProjection(*part, kPrjKindCube, parts_test::AddTexture(*part, "tile"));
  cube->SetParams(400, 400);
  parts_test::AddShape(*part, mesh, nullptr, {cube});
  void* doc = COrvEditApp::New(std::move(part));
  CPolygon* shape = SelectFaces(doc, {0});
  // Seen from above the box's top shows x to the right; from below, mirrored.
  const auto expectCoords = [&](bool fromBelow) {
    // Coordinates are stored per corner, so corner k is matched to its position through
    // m_indices[k]; after the reversal the same k names another vertex.
    const std::vector<CTexCoord>& coords = shape->GetLayers()->GetAt(0)->GetCoords();
    // A failed ASSERT leaves only this lambda, not the test that calls it.
    ASSERT_EQ(coords.size(), 4u);
    for (size_t k = 0; k < coords.size(); ++k) {
      const CVector3F& p = shape->m_positions[static_cast<size_t>(shape->m_indices[k])];
      // The box is 400 wide and centred on the origin: x = 100 gives u = 300 / 400 = 0.75 from
      // above and 100 / 400 = 0.25 from below, while x = 0 gives 0.5 both ways.
      EXPECT_FLOAT_EQ(coords[k].u, ((fromBelow ? -p.x : p.x) + 200.0f) / 400.0f) << k;
      EXPECT_FLOAT_EQ(coords[k].v, (p.y + 200.0f) / 400.0f) << k;
    }
  };
  expectCoords(false);
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  expectCoords(true);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  expectCoords(false);
}

TEST_F(EditAppTest, FaceCommandsRefuseWithoutSelectedFaces) {
  void* doc = COrvEditApp::New(MakeFoldPart(45.0));
  EXPECT_EQ(COrvEditApp::Reverse(doc), 0);
  EXPECT_EQ(COrvEditApp::Smooth(doc, 1), 0);
  EXPECT_EQ(COrvEditApp::Smooth(nullptr, 1), 0);
  // A refused command must leave nothing on the undo stack.
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);
}

TEST_F(EditAppTest, SmoothJoinsCornersUnlessTheyMeetAtARightAngle) {
  struct Case {
    double fold;
    bool joined;
  };
  // The normals' dot products are about 0.71, 0 and -0.5, so only the 45 degree fold joins; a
  // right angle already counts as an edge to keep.
  for (const Case& c : {Case{45.0, true}, Case{90.0, false}, Case{120.0, false}}) {
    SCOPED_TRACE(c.fold);
    void* doc = COrvEditApp::New(MakeFoldPart(c.fold));
    CPolygon* shape = SelectFaces(doc, {0, 1});
    const std::vector<CVector3F> old = shape->m_normals;
    ASSERT_EQ(COrvEditApp::Smooth(doc, 1), 1);
    // Corner 1 of face 0 (vertex 1) meets corner 0 of face 1 (vertex 4).
    const CVector3F joined = (old[1] + old[4]).Unit();
    // For 45 degrees the joined normal is the unit sum of (0, 0, 1) and (-0.71, 0, 0.71), about
    // (-0.38, 0, 0.92), halfway between the two faces.
    ExpectNormal(shape->m_normals[1], c.joined ? joined : old[1]);
    ExpectNormal(shape->m_normals[4], c.joined ? joined : old[4]);
    // Vertex 0 meets no other corner, so smoothing leaves its normal alone.
    ExpectNormal(shape->m_normals[0], old[0]);
    EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面のｽﾑｰｽﾞ処理】");
    ASSERT_EQ(COrvEditApp::Undo(doc), 1);
    for (size_t v = 0; v < old.size(); ++v) ExpectNormal(shape->m_normals[v], old[v]);
    COrvEditApp::Delete(doc);
  }
}

// The grouping by position cells gives what a scan of every pair gives, on
// a grid whose corners meet in fours with slightly differing normals.
TEST_F(EditAppTest, SmoothGroupsAsAScanOfAllCornersDoes) {
  constexpr int kSide = 12;
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const auto base = static_cast<int32_t>(mesh.positions.size());
      // The bend takes five values from 0 to 0.2. The normals differ enough to make the averages
      // visible but stay far from a right angle, so corners that meet do join.
      const float bend = 0.05f * static_cast<float>((x * 7 + y * 3) % 5);
      const CVector3F normal = CVector3F(bend, -bend, 1.0f).Unit();
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        // Corners on a quad's upper side are shifted by 0.0004 in x, so where rows meet the
        // positions are not equal but lie within the 0.001 tolerance. Grouping by exact position
        // would fail here.
        mesh.positions.emplace_back(static_cast<float>((x + dx) * 10) + 0.0004f * static_cast<float>(dy),
                                    static_cast<float>((y + dy) * 10), 0.0f);
        mesh.normals.push_back(normal);
      }
      mesh.corners.push_back(4);
      // Each index equals its vertex number, so corner order and vertex order agree; the scan
      // below depends on this.
      for (int32_t k = 0; k < 4; ++k) mesh.indices.push_back(base + k);
    }
  }
  std::vector<int32_t> faces(kSide * kSide);
  for (size_t f = 0; f < faces.size(); ++f) faces[f] = static_cast<int32_t>(f);
  auto part = std::make_unique<CParts>();
  CPolygon* shape = parts_test::AddShape(*part, mesh, nullptr);
  const std::vector<CVector3F> old = shape->m_normals;
  const std::vector<CVector3F> positions = shape->m_positions;

  // The face list takes one shape pointer per face number, here the same shape 144 times.
  CSmtCmd cmd(CSmtCmd::kSmooth, CFaceList(std::vector<CPolygon*>(faces.size(), shape), faces));
  cmd.SetSmoothNormals();

  // The scan: corners are the vertices here, in order.
  std::vector<CVector3F> expected(old.size());
  std::vector<bool> visited(old.size(), false);
  for (size_t j = 0; j < old.size(); ++j) {
    if (visited[j]) continue;
    CVector3F sum = old[j];
    std::vector<size_t> members{j};
    for (size_t k = j + 1; k < old.size(); ++k) {
      // Positions and normals are compared with the group's first corner j, not with members added
      // later, so a group cannot spread step by step beyond the tolerance.
      const CVector3F d = positions[k] - positions[j];
      if (visited[k] || std::fabs(d.x) > 0.001 || std::fabs(d.y) > 0.001 || std::fabs(d.z) > 0.001) continue;
      // A corner turned away by a right angle or more is skipped without being marked visited, so
      // it can still start or join a later group at the same place.
      if (old[j].x * old[k].x + old[j].y * old[k].y + old[j].z * old[k].z < 0.001f) continue;
      visited[k] = true;
      members.push_back(k);
      // Float sums depend on the order of adding. The members are added by rising index, and the
      // command must do likewise to pass the exact comparison below.
      sum += old[k];
    }
    visited[j] = true;
    sum.Normalize();
    for (const size_t m : members) expected[m] = sum;
  }
  // There is one new normal per corner; the size is asserted first because the loop indexes the
  // command's list by the expected one.
  ASSERT_EQ(cmd.GetNewNormals().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(cmd.GetNewNormals()[k].x, expected[k].x) << k;
    EXPECT_EQ(cmd.GetNewNormals()[k].y, expected[k].y) << k;
    EXPECT_EQ(cmd.GetNewNormals()[k].z, expected[k].z) << k;
  }
}

TEST_F(EditAppTest, FlatShadingOfATriangleTakesCornerTwoTwice) {
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  mesh.positions = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
  mesh.normals.assign(3, CVector3F(0.3f, 0.3f, 0.9f));
  mesh.corners = {3};
  mesh.indices = {0, 1, 2};
  auto part = std::make_unique<CParts>();
  parts_test::AddShape(*part, mesh, nullptr);
  void* doc = COrvEditApp::New(std::move(part));
  CPolygon* shape = SelectFaces(doc, {0});
  ASSERT_EQ(COrvEditApp::Smooth(doc, 0), 1);
  // The edges (10, 0, 0) and (0, 0, 10) from corner 0 have the cross product (0, -100, 0), so the
  // unit normal is (0, -1, 0); the slanted starting normals play no part.
  for (const CVector3F& n : shape->m_normals) ExpectNormal(n, {0, -1, 0});
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面のﾌﾗｯﾄ処理】");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【面のﾌﾗｯﾄ処理の取り消し】");
  // Undo has to return the stored vector itself. Its length is about 0.995, so normalising it
  // would turn 0.3 into about 0.3015, well outside the tolerance of ExpectNormal.
  ExpectNormal(shape->m_normals[2], {0.3f, 0.3f, 0.9f});
}

}  // namespace
