/*
 * Fills model-side arrays of materials, textures, views and cameras, hands them to the light
 * document through COrvLightApp, and checks what the document then holds. Each test gets its own
 * document from the fixture, which New() opens and Exit() closes. Results are read back through
 * GetMaterialAry or straight from the document's members, and pointers are compared as well as
 * values to tell a copy from a shared object.
 */
#include "light/scene/SceneCopy.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"

namespace {

class SceneCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { m_doc = COrvLightApp::New(); }
  void TearDown() override { COrvLightApp::Exit(); }

  // The cast from void* is unchecked, so it relies on New() having returned the address of a
  // CLightDoc.
  CLightDoc& Doc() { return *static_cast<CLightDoc*>(m_doc); }

  void* m_doc = nullptr;
};

std::unique_ptr<CMaterial> Material(const char* name, float red) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  material->m_color = CColor(red, 0.5f, 0.5f);
  return material;
}

TEST_F(SceneCopyTest, MaterialsAreCopiedInPlaceWithTheSkyLast) {
  CMaterialAry model;
  model.Append(Material("壁", 0.9f));
  // The empty slot sits between two materials, so a copy that skipped nulls would move "床" from
  // index 2 to 1.
  model.Append(nullptr);
  model.Append(Material("床", 0.4f));
  COrvLightApp::CopyMaterialAry(m_doc, model);
  COrvLightApp::CopyMaterialAry(m_doc, model);  // a second copy replaces the first

  const CMaterialAry& copies = *COrvLightApp::GetMaterialAry(m_doc);
  // Three model slots plus the sky make 4; a second copy that appended would leave more. It is an
  // ASSERT because index 3 is dereferenced below.
  ASSERT_EQ(copies.GetSize(), 4);
  EXPECT_NE(copies.GetAt(0), model.GetAt(0)) << "a copy, not the model's";
  EXPECT_EQ(copies.GetAt(0)->IsEqual(model.GetAt(0)), 1);
  EXPECT_EQ(copies.GetAt(1), nullptr) << "indices stay the model's";
  EXPECT_EQ(copies.GetAt(2)->GetName(), "床");
  const CMaterial* sky = copies.GetAt(3);
  EXPECT_EQ(sky, SkyMaterial(Doc()));
  EXPECT_EQ(sky->GetName(), "天空光");
  EXPECT_EQ(sky->m_color, CColor(0.8f, 0.8f, 1.0f));
  EXPECT_EQ(sky->m_emissionOn, 1);
  EXPECT_EQ(sky->m_emission, 10.0f);

  CMaterialAry none;
  COrvLightApp::CopyMaterialAry(m_doc, none);
  // Read through the reference taken before this copy, so the document must refill the same array
  // object rather than replace it.
  EXPECT_EQ(copies.GetSize(), 1) << "the sky alone";
}

TEST_F(SceneCopyTest, TexturesViewsAndCamerasAreTheDocumentsOwnCopies) {
  CTextureAry textures;
  auto wood = std::make_unique<CTexture>();
  wood->GetTreeInfo()->SetName("木目");
  textures.Append(std::move(wood));
  COrvLightApp::CopyTextureAry(m_doc, textures);
  ASSERT_EQ(Doc().textures.GetSize(), 1);
  EXPECT_NE(Doc().textures.GetAt(0), textures.GetAt(0));
  EXPECT_EQ(Doc().textures.GetAt(0)->GetTreeInfo()->GetName(), "木目");

  CViewStateAry views;
  auto view = std::make_unique<CViewState>();
  view->m_viewNumber = 2;
  // Not black, so the check below can tell a background that was reset from one carried over.
  view->m_backColor = CColor(0.2f, 0.3f, 0.4f);
  view->m_camera.m_eye = CVector3D(1.0, 2.0, 3.0);
  views.Add(std::move(view));
  CCameraAry cameras;
  CCamera camera;
  camera.m_name = "玄関";
  cameras.Add(std::make_unique<CCameraElm>(camera));
  COrvLightApp::CopyView(m_doc, views, cameras);
  ASSERT_EQ(Doc().viewStates.GetSize(), 1);
  EXPECT_EQ(Doc().viewStates.GetAt(0)->m_viewNumber, 2);
  EXPECT_EQ(Doc().viewStates.GetAt(0)->m_camera.m_eye, CVector3D(1.0, 2.0, 3.0));
  EXPECT_EQ(Doc().viewStates.GetAt(0)->m_backColor, CColor(0.0f, 0.0f, 0.0f)) << "the light view's background";
  ASSERT_EQ(Doc().cameras.GetSize(), 1);
  EXPECT_EQ(Doc().cameras.GetAt(0)->GetTreeInfo()->GetName(), "玄関") << "copied cameras keep their names";

  // Camera names the document gives are its own count, not the copies'.
  CCamera added;
  added.m_eye = CVector3D(5000.0, 0.0, 1500.0);
  COrvLightApp::AddCamera(m_doc, &added);
  ASSERT_EQ(Doc().cameras.GetSize(), 2);
  EXPECT_EQ(Doc().cameras.GetAt(0)->GetTreeInfo()->GetName(), "玄関");
  // Numbering starts at 0 although this camera sits at index 1, behind the copied one.
  EXPECT_EQ(Doc().cameras.GetAt(1)->GetTreeInfo()->GetName(), "視点-0");

  // Nothing while a calculation runs.
  Doc().state.calculating = 1;
  // Empty arrays make a copy that wrongly went ahead visible: the counts of 2 and 1 would drop to
  // 0.
  CViewStateAry noViews;
  CCameraAry noCameras;
  CTextureAry noTextures;
  COrvLightApp::CopyView(m_doc, noViews, noCameras);
  COrvLightApp::CopyTextureAry(m_doc, noTextures);
  EXPECT_EQ(Doc().cameras.GetSize(), 2);
  EXPECT_EQ(Doc().textures.GetSize(), 1);
  Doc().state.calculating = 0;
}

}  // namespace
