/*
 * Builds a document by hand, room over floor panel over part, draws it from above and reads back
 * the pixel at the centre. The part's single patch has a white material and a red texture held in
 * the mesh's own list. Ownership moves up the tree step by step, so each back pointer is set while
 * its local still holds the object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/scene/element/ElementType.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/SolverScene.h"
#include "testing/TopView.h"

namespace light_doc_draw_test {

constexpr int kViewSize = 64;

class LightDocDrawTest : public TopViewTest {
 protected:
  LightDocDrawTest() : TopViewTest(kViewSize) {}
};

// A part whose patch shows a red texture of the part's own, not one of the
// document's: the document's drawing makes it ready as it does its own.
TEST_F(LightDocDrawTest, APartsOwnTextureIsDrawnInTheDocument) {
  CLightDoc doc(1);
  auto white = solver_test::Grey(1.0f);
  auto room = std::make_unique<CLgtRoom>(&doc, 0);
  auto floor = std::make_unique<CLgtPanel>(kTypeFlrPnl);
  floor->room = room.get();
  auto part = std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt);
  // One cell from -16 to 16 in x and y, so world (0, 0) read at the end is the middle of the
  // patch.
  part->mesh = solver_test::Grid({-16, -16, 0}, {32, 0, 0}, {0, 32, 0}, 1, 1, white.get());
  CLgtMsh& mesh = *part->mesh;
  auto red = std::make_unique<CTexture>();
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  for (int row = 0; row < 2; ++row) {
    // Rows start m_stride bytes apart, which need not equal the 6 bytes that two pixels fill.
    uint8_t* line = &picture->m_pBits[static_cast<size_t>(row * picture->m_stride)];
    for (int x = 0; x < 2; ++x) {
      line[x * 3] = 0;  // blue, green, red
      line[x * 3 + 1] = 0;
      line[x * 3 + 2] = 255;
    }
  }
  red->SetPictureWithColor(std::move(picture));
  red->SetAlive(true);
  // Taken before the move into txtList, which leaves red empty; the patch needs the plain pointer.
  CTexture* own = red.get();
  mesh.txtList = std::make_unique<CTextureAry>();
  mesh.txtList->Append(std::move(red));
  CLgtPat& patch = mesh.patches[0];
  patch.owner = &mesh;
  patch.mtl = white.get();
  patch.txt = own;
  for (CLgtVtx& v : patch.vtx) {
    // Maps the patch onto the whole picture: x = -16 gives 0, x = 0 gives 0.5 and x = 16 gives 1.
    v.u = (v.pos.x + 16.0f) / 32.0f;
    v.v = (v.pos.y + 16.0f) / 32.0f;
  }
  part->parent = floor.get();
  floor->parts.Append(std::move(part));
  room->panels.Append(std::move(floor));
  doc.rooms.Append(std::move(room));
  doc.clc = std::make_unique<CLgtClc>(&doc, &doc.state);
  doc.clc->CollectObjects();

  rc->EnableTexture(1);
  Clear();
  ApplyLights();
  doc.Draw(rc.get());
  Capture();
  const TopViewPixel textured = AtWorld(0, 0);
  EXPECT_GT(textured.r, TopViewPixel::kBright) << int{textured.r} << " " << int{textured.g} << " " << int{textured.b};
  // Green decides the test: the white material alone would also be bright in red.
  EXPECT_LT(textured.g, TopViewPixel::kDark) << "the part's own red texture";
}

}  // namespace light_doc_draw_test
