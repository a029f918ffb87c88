/*
 * Checks how a display object's box and mesh depend on each other. UpdateBox takes the box from
 * the mesh, a dirty or forced Update drops the mesh, and a copy keeps the box but not the mesh.
 * The later tests show the box deciding both picking and drawing. AddSquare supplies the mesh they
 * share, and the drawing test sets up context, camera and viewport before it draws a frame.
 */
#include "core/scene/mesh/DspObj.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace {

// One world unit a pixel: world (x, y) is window (50 + x, 50 - y).
constexpr int kDspViewSize = 100;
constexpr int kDspCentre = kDspViewSize / 2;
constexpr uint8_t kBright = 200;
constexpr float kDspHalf = 10.0f;

// Gives the object a white 20 x 20 square around the origin and its box.
void AddSquare(CDspObj& object) {
  pgn_test::MeshData square = pgn_test::Square(-kDspHalf, -kDspHalf, 2 * kDspHalf);
  square.colors = {CColor::White};
  object.SetMesh(pgn_test::MakePolygon(square));
  object.UpdateBox();
}

TEST(DspObjTest, BoxFollowsTheMesh) {
  CDspObj object;
  AddSquare(object);
  EXPECT_EQ(object.m_box.min.x, -kDspHalf);
  EXPECT_EQ(object.m_box.max.y, kDspHalf);
  object.DeleteMesh();
  object.UpdateBox();
  EXPECT_FALSE(object.m_box.IsValid());
}

TEST(DspObjTest, UpdateDropsTheMeshOnlyWhenDirtyOrForced) {
  CDspObj object;
  AddSquare(object);
  object.Update(0);
  EXPECT_NE(object.GetMesh(), nullptr);
  // The same Update(0) that has just kept the mesh must now drop it, invalidate the box and clear
  // the dirty mark.
  object.SetDirty(1);
  object.Update(0);
  EXPECT_EQ(object.GetMesh(), nullptr);
  EXPECT_FALSE(object.IsDirty());
  EXPECT_FALSE(object.m_box.IsValid());

  CDspObj forced;
  AddSquare(forced);
  forced.Update(1);
  EXPECT_EQ(forced.GetMesh(), nullptr);
}

TEST(DspObjTest, CopyKeepsTheBoxWithoutTheMesh) {
  CDspObj object;
  AddSquare(object);
  const CDspObj copy(object);
  EXPECT_EQ(copy.GetMesh(), nullptr);
  EXPECT_EQ(copy.m_box.max.x, kDspHalf);
  CDspObj assigned;
  // The target gets a mesh and a valid box first, so the checks below show that assigning an empty
  // object removes both.
  AddSquare(assigned);
  assigned = CDspObj();
  EXPECT_EQ(assigned.GetMesh(), nullptr);
  EXPECT_FALSE(assigned.m_box.IsValid());
}

TEST(DspObjTest, HitWhereThePointerLiesInsideTheProjectedBox) {
  CCamera camera;
  pick_test::SetUpTopCamera(camera, kDspViewSize);
  CPC pc;
  CDspObj object;
  AddSquare(object);
  EXPECT_EQ(object.HitTest(&pc, nullptr), nullptr);  // no camera
  pc.camera = &camera;
  // Window (55, 45) is world (5, 5), inside the box of -10 to 10.
  pc.SetPoint(kDspCentre + 5, kDspCentre - 5);
  EXPECT_EQ(object.HitTest(&pc, nullptr), &object);
  // World (15, 0) misses the box as it stands. Moved by 10 the box spans x from 0 to 20, so the
  // same pointer hits it below.
  pc.SetPoint(kDspCentre + 15, kDspCentre);
  EXPECT_EQ(object.HitTest(&pc, nullptr), nullptr);
  CMatrix3D moved;
  moved.Translate(10, 0, 0);
  EXPECT_TRUE(object.IsHit(&pc, &moved));
}

TEST(DspObjTest, DrawsTheMeshOnlyWhenItsBoxIsInView) {
  auto rc = CRC::CreateOffscreen(kDspViewSize, kDspViewSize);
  ASSERT_NE(rc, nullptr);
  ASSERT_EQ(rc->InitGL(kViewTop), 1);
  rc->EnableSolid(1);
  pick_test::SetUpTopCamera(rc->camera, kDspViewSize, 1.0);
  ASSERT_EQ(rc->SetViewport(kDspViewSize, kDspViewSize), 1);
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  auto centreLevel = [&](CDspObj& object) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    object.Draw(rc.get());
    EXPECT_TRUE(rc->hglrc->Finish());
    const std::vector<uint8_t> pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    // Three bytes a pixel, rows without padding: the red byte of pixel (50, 50) is at (50 * 100 +
    // 50) * 3 = 15150.
    return pixels[(static_cast<size_t>(kDspCentre) * kDspViewSize + kDspCentre) * 3];
  };

  CDspObj object;
  AddSquare(object);
  EXPECT_GT(centreLevel(object), kBright);
  // The same mesh with a box that lies outside the view is skipped.
  object.m_box.min.x += 1000.0;
  // The box now spans x from 990 to 1010 while the vertices stay at the origin, so a black centre
  // shows that the box alone decides.
  object.m_box.max.x += 1000.0;
  EXPECT_EQ(centreLevel(object), 0);
}

}  // namespace
