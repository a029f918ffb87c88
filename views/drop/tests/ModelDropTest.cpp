#include <gtest/gtest.h>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "platform/dialogs/DragSession.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

using namespace orv;

class ModelDropTest : public ModelViewTest {};

// A material dragged from the library into a Model view drives the view's
// material tool from the first move to the drop.
TEST_F(ModelDropTest, MaterialDropRunsTheModelViewsMaterialTool) {
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  CModelViewGUI* gui = view->GetDocument()->GetGUI();
  const int before = gui->m_tool;
  theApp.m_materialFormat = RegisterClipboardFormat(kMaterialClipFormat);
  CMaterial material;
  material.SetName("壁紙");
  COleDataSource data;
  data.CacheGlobalData(theApp.m_materialFormat, material.GetGlobalData());

  QWidget* window = view->m_dropTarget.GetWindow();
  ASSERT_NE(window, nullptr);
  DragSession drag(data);
  EXPECT_EQ(drag.MoveTo(*window, 40, 30), DROPEFFECT_COPY);
  EXPECT_EQ(gui->m_tool, 231);
  EXPECT_EQ(static_cast<CMaterial*>(gui->m_dropSource)->GetName(), "壁紙");
  EXPECT_EQ(COrvModelApp::GetState(view->GetDocument()->m_engine)->m_command, 231);
  EXPECT_TRUE(drag.Drop());
  EXPECT_EQ(gui->m_tool, before);
}

}  // namespace
