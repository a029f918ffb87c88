/*
 * Drives the COrvModelApp interface the way a host does: documents are made by New, addressed
 * afterwards by their pointer as a handle, and ended by Delete or Exit. The checks look at what
 * lands in the document and in its m_state, where selection, undo flags and tree updates are
 * published. Much depends on which document is active, since New and Activate change that and the
 * pending record follows it. ModelTest starts the engine before a test and calls Exit after it, so
 * a test may leave its documents open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "model/tests/TestPanel.h"
#include "platform/os/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempFolder.h"

namespace {

// Every entry is dereferenced, so the plane must hold no null line. Dead lines count like live
// ones.
int CountLines(const CPln& plane, int type) {
  int count = 0;
  for (const auto& line : plane.m_lines) count += line->m_type == type ? 1 : 0;
  return count;
}

std::vector<std::string> MaterialNames(const CModelDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.m_materials.GetSize(); ++i) names.push_back(doc.m_materials[i]->GetName());
  return names;
}

// The order matters as much as the names, because the lists are compared whole and a default
// material is also checked by position: 天井 stands at index 5, where the ceiling material is
// expected.
const std::vector<std::string> kDefaultNames = {"内壁", "柱",   "梁",     "外壁", "床",
                                                "天井", "幅木", "廻り縁", "断面", "作図"};

}  // namespace

TEST_F(ModelTest, NewWithoutDefaultsHasTheCommonSectionsOnly) {
  CModelDoc* doc = NewDoc(0);
  ASSERT_NE(doc, nullptr);
  // GetState hands out the address of the document's own member, not a copy, so the pointer is
  // good only as long as the document is.
  EXPECT_EQ(COrvModelApp::GetState(doc), &doc->m_state);
  EXPECT_EQ(doc->m_state.m_pDoc, doc);
  EXPECT_TRUE(doc->m_basPln.m_lines.empty());
  EXPECT_EQ(doc->m_materials.GetSize(), 0);
  EXPECT_EQ(doc->GetDefaultMaterial(CModelDoc::kMtlFloor), nullptr);
  ASSERT_NE(doc->m_groundSlp, nullptr);
  EXPECT_EQ(doc->m_groundSlp->GetWhich(), CModelDoc::kSlpGround);
  EXPECT_EQ(doc->m_floorSlp->GetWhich(), CModelDoc::kSlpFloor);
  EXPECT_EQ(doc->m_ceilingSlp->GetWhich(), CModelDoc::kSlpCeiling);
  EXPECT_EQ(doc->m_ceilingSlp->m_height, 2500.0);
  EXPECT_EQ(doc->m_ceilingSlp->m_pOwner, &doc->m_basPln);
}

TEST_F(ModelTest, NewWithDefaultsBuildsTheGridAndLoadsTheTenMaterials) {
  CModelDoc* doc = NewDoc(1);
  ASSERT_NE(doc, nullptr);
  // Eleven lines from -10000 to 10000 fit a spacing of 2000: 20000 / 2000 gives ten gaps, and both
  // borders carry a line.
  EXPECT_EQ(CountLines(doc->m_basPln, kTypeAxsX), 11);
  EXPECT_EQ(CountLines(doc->m_basPln, kTypeAxsY), 11);
  EXPECT_EQ(doc->m_basPln.m_lines.front()->m_value, -10000.0);
  EXPECT_EQ(doc->m_basPln.m_xmax, 10000.0);
  EXPECT_EQ(MaterialNames(*doc), kDefaultNames);
  EXPECT_EQ(doc->GetDefaultMaterial(CModelDoc::kMtlCeiling), doc->m_materials[5]);
  // Without a wizard the document is left as after a cancelled one.
  EXPECT_EQ(doc->m_state.m_pDoc, nullptr);
  EXPECT_EQ(doc->m_basPln.GetImage(), nullptr);
}

TEST_F(ModelTest, SpacingOfAThousandthOrLessMakesNoReferenceLines) {
  settings.m_axisSpacing = 0.001;
  // SetUp started the engine with the earlier settings, so the changed spacing is handed over
  // again before New builds the grid. The limit itself, 0.001, already counts as too small.
  COrvModelApp::SetOrvState(&settings);
  CModelDoc* doc = NewDoc(1);
  EXPECT_TRUE(doc->m_basPln.m_lines.empty());
  // The extents are set even though no line is made, so an empty grid still leaves a usable plane.
  EXPECT_EQ(doc->m_basPln.m_xmin, -10000.0);
}

TEST_F(ModelTest, AFinishedWizardKeepsTheDocumentAndMayChangeThePictureFolder) {
  // The wizard's answer of 1 means finished, which keeps m_pDoc set where a run without a wizard
  // leaves it null. The folder it writes comes back through New's third argument. TearDown clears
  // the wizard, so it does not reach the next test.
  COrvModelApp::SetPlaneWizard([](CModelDoc& doc, std::string& folder) {
    doc.m_state.m_modified = 1;
    folder = "C:\\plans";
    return 1;
  });
  std::string folder = ORV_LIBRARY_DIR;
  std::string imageFolder = "old";
  auto* doc = static_cast<CModelDoc*>(COrvModelApp::New(1, folder, imageFolder));
  EXPECT_EQ(doc->m_state.m_pDoc, doc);
  EXPECT_EQ(imageFolder, "C:\\plans");
}

// The library holds one good file (床), one unreadable file (天井) and none of the other eight. The
// full list of ten names must still come out, in the usual order, for both documents.
TEST_F(ModelTest, AMissingDefaultMaterialGetsAPlainOneUnderItsNameReportedOnce) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "DEFAULT");
  std::filesystem::copy_file(std::filesystem::path(ORV_LIBRARY_DIR) / "DEFAULT" / "床.kvc",
                             folder.Path() / "DEFAULT" / "床.kvc");
  // A damaged file counts as missing.
  std::ofstream(folder.Path() / "DEFAULT" / "天井.kvc") << "damaged";
  std::vector<std::string> shown;
  // Answers the message box in place of a user and keeps its text. The lambda refers to the local
  // vector, so it has to be taken out again before this test returns.
  orv::SetMessageBoxResponder([&shown](const std::string& text, const std::string&, unsigned) {
    shown.push_back(text);
    return orv::IDOK;
  });
  std::string path = folder.Path().string();
  std::string imageFolder;
  auto* first = static_cast<CModelDoc*>(COrvModelApp::New(1, path, imageFolder));
  auto* second = static_cast<CModelDoc*>(COrvModelApp::New(1, path, imageFolder));
  orv::SetMessageBoxResponder({});
  EXPECT_EQ(MaterialNames(*first), kDefaultNames);
  EXPECT_EQ(MaterialNames(*second), kDefaultNames);
  EXPECT_EQ(first->GetDefaultMaterial(CModelDoc::kMtlFloor)->m_color,
            second->GetDefaultMaterial(CModelDoc::kMtlFloor)->m_color);
  // Differing from a freshly constructed material's colour shows that 床 was read from its file and
  // is not a plain substitute.
  EXPECT_NE(first->GetDefaultMaterial(CModelDoc::kMtlFloor)->m_color, CMaterial().m_color);
  // Two documents were made from the same incomplete library, yet one box appears. It names the
  // absent and the damaged files together and leaves out the one that loaded.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("DEFAULT\\内壁.kvc は読み込めませんでした。"), std::string::npos);
  EXPECT_NE(shown[0].find("DEFAULT\\天井.kvc は読み込めませんでした。"), std::string::npos);
  EXPECT_EQ(shown[0].find("床.kvc"), std::string::npos);
}

// After Delete the pointer serves as a bare handle: an export has to recognise it as closed
// without reading through it. The answer is null, 0 or an invalid box, but -1 from GetLongValue,
// where 0 is a real value.
TEST_F(ModelTest, EveryExportAnswersNothingForAClosedHandle) {
  CModelDoc* doc = NewDoc(0);
  COrvModelApp::Delete(doc);
  EXPECT_EQ(COrvModelApp::GetState(doc), nullptr);
  EXPECT_EQ(COrvModelApp::GetGUI(doc), nullptr);
  EXPECT_EQ(COrvModelApp::Activate(doc), nullptr);
  EXPECT_EQ(COrvModelApp::Undo(doc), 0);
  EXPECT_EQ(COrvModelApp::Redo(doc), 0);
  EXPECT_EQ(COrvModelApp::UnSelect(doc), 0);
  EXPECT_EQ(COrvModelApp::GetLongValue(doc, "MdlSct", 0), -1);
  EXPECT_EQ(COrvModelApp::GetMaterialAry(doc), nullptr);
  EXPECT_FALSE(COrvModelApp::GetActiveBB(doc).IsValid());
  std::vector<CElement*> sections;
  EXPECT_EQ(COrvModelApp::GetDefaultSlope(doc, &sections), 0);
  EXPECT_TRUE(sections.empty());
  COrvModelApp::Delete(doc);  // nothing happens
  EXPECT_EQ(ModelModule().active, nullptr);
}

TEST_F(ModelTest, DeletingTheActiveDocumentLeavesNoneActive) {
  CModelDoc* a = NewDoc(0);
  CModelDoc* b = NewDoc(0);
  EXPECT_EQ(ModelModule().active, b);
  // NewDoc made b active, so a has to be activated first for the deletion to hit the active
  // document. The remaining document is not promoted; the host must activate one itself.
  EXPECT_EQ(COrvModelApp::Activate(a), &a->m_state);
  COrvModelApp::Delete(a);
  EXPECT_EQ(ModelModule().active, nullptr);
  EXPECT_NE(COrvModelApp::GetState(b), nullptr);
}

TEST_F(ModelTest, UndoScenarioThroughTheInterface) {
  CModelDoc* doc = NewDoc(0);
  // Traced: records 0, 1, 2 are pushed and 2, then 1, are undone. Pushing 3 drops the undone ones,
  // leaving 0 and 3 with the index at 2, past the last record. Two undos are then possible and a
  // third answers 0.
  for (int i = 0; i < 3; ++i) doc->PushUndo(std::make_unique<RecordingRec>(log, i), 1);
  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  doc->PushUndo(std::make_unique<RecordingRec>(log, 3), 1);
  EXPECT_EQ(doc->GetUndoCount(), 2);
  EXPECT_EQ(doc->m_undoIndex, 2);
  EXPECT_EQ(doc->m_state.m_canUndo, 1);
  EXPECT_EQ(doc->m_state.m_canRedo, 0);
  // The two undone records went, and the dead elements they had added with them.
  EXPECT_EQ(log.destroyed, (std::vector<int>{2, 1}));
  EXPECT_EQ(log.freedElements, 2);
  EXPECT_EQ(COrvModelApp::Redo(doc), 0);
  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(COrvModelApp::Undo(doc), 0);
  EXPECT_EQ(doc->m_state.m_canUndo, 0);
  EXPECT_EQ(doc->m_state.m_canRedo, 1);
}

// The pending record is seen through the active document only: it is out of sight while b is
// active and back once a is. Cancelling undoes and destroys it exactly once, however often the
// documents were switched in between.
TEST_F(ModelTest, APendingRecordStaysWithItsDocument) {
  CModelDoc* a = NewDoc(0);
  ReplacePendingRec(a, std::make_unique<RecordingRec>(log, 7));
  // A new document becomes active; A keeps its record.
  CModelDoc* b = NewDoc(0);
  EXPECT_EQ(GetPendingRec(), nullptr);
  COrvModelApp::Activate(a);
  ASSERT_NE(GetPendingRec(), nullptr);
  COrvModelApp::Activate(b);
  COrvModelApp::Activate(a);
  EXPECT_EQ(CancelPendingRec(a), 1);
  EXPECT_EQ(log.undone, (std::vector<int>{7}));
  EXPECT_EQ(log.destroyed, (std::vector<int>{7}));
  EXPECT_NE(COrvModelApp::GetState(b), nullptr);
}

TEST_F(ModelTest, DeleteAndExitCancelThePendingRecordsOfTheirDocuments) {
  CModelDoc* a = NewDoc(0);
  ReplacePendingRec(a, std::make_unique<RecordingRec>(log, 1));
  CModelDoc* b = NewDoc(0);
  ReplacePendingRec(b, std::make_unique<RecordingRec>(log, 2));
  COrvModelApp::Delete(a);  // not active: its kept record
  EXPECT_EQ(log.undone, (std::vector<int>{1}));
  CModelDoc* c = NewDoc(0);
  ReplacePendingRec(c, std::make_unique<RecordingRec>(log, 3));
  COrvModelApp::Exit();
  // Exit cancels the active document's record (3) first and then the one kept for b (2). Record 1
  // went earlier with its document and must not be undone a second time.
  EXPECT_EQ(log.undone, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(log.destroyed.size(), 3u);
  EXPECT_EQ(GetPendingRec(), nullptr);
}

TEST_F(ModelTest, SlopeSelectActsOnTheActiveDocument) {
  CModelDoc* a = NewDoc(0);
  CModelDoc* b = NewDoc(0);
  // The handle passed is a, but the selection changes in b, because b was made last and is active.
  // The handle does not choose the target here.
  EXPECT_EQ(COrvModelApp::SlopeSelect(a, 1), 1);
  EXPECT_TRUE(a->m_state.m_selection.empty());
  ASSERT_EQ(b->m_state.m_selection.size(), 1u);
  EXPECT_EQ(b->m_state.m_selection.front(), b->m_ceilingSlp.get());
  EXPECT_EQ(b->m_state.m_selType, kTypeEvnSlp);
  EXPECT_EQ(COrvModelApp::GetLongValue(b, "MdlSct", 0), 0);
  EXPECT_EQ(COrvModelApp::GetLongValue(b, "MdlSct", 1), 2);
  EXPECT_EQ(COrvModelApp::GetLongValue(b, "MdlBem", 0), -1);
  EXPECT_EQ(COrvModelApp::SlopeSelect(b, 3), 0);
  // The ceiling section is one of the document's common sections, and Delete refuses it even while
  // it is selected.
  EXPECT_EQ(COrvModelApp::Delete(b, b->m_ceilingSlp.get(), 1), 0);
}

TEST_F(ModelTest, CamerasAreCopiedAndNamedByTheCounter) {
  CModelDoc* doc = NewDoc(0);
  CCamera camera;
  // Opens a batch, so the two cameras that follow gather in one m_treeAdd list.
  doc->m_state.ResetTreeLists();
  // The same local camera is passed each time and yields separate elements, so the caller keeps
  // its own object.
  COrvModelApp::AddCamera(doc, &camera);
  COrvModelApp::AddCamera(doc, &camera);
  ASSERT_EQ(doc->m_cameras.GetSize(), 2);
  EXPECT_EQ(doc->m_cameras[0]->GetTreeInfo()->GetName(), "視点-0");
  EXPECT_EQ(doc->m_cameras[1]->GetTreeInfo()->GetName(), "視点-1");
  EXPECT_EQ(doc->m_state.m_treeAdd.size(), 2u);

  // After the host has taken the batch, a saved viewpoint opens a new one.
  doc->m_state.m_treeUpdate = 0;
  doc->m_state.m_treeAdd.clear();
  COrvModelApp::AddCamera(doc, &camera);
  // Clearing m_treeUpdate is how the host marks the batch as taken. The next addition raises it
  // again, and the list then holds the new camera alone, not the two already delivered.
  EXPECT_EQ(doc->m_state.m_treeUpdate, 1);
  ASSERT_EQ(doc->m_state.m_treeAdd.size(), 1u);
  EXPECT_EQ(doc->m_state.m_treeAdd[0], static_cast<CTreeElm*>(doc->m_cameras.GetAt(2)));
}

TEST_F(ModelTest, CopyPutsMaterialsTexturesAndCamerasUnderTheirFormats) {
  CModelDoc* doc = NewDoc(1);
  CMaterial* floor = doc->GetDefaultMaterial(CModelDoc::kMtlFloor);
  ASSERT_EQ(COrvModelApp::Copy(doc, floor), 1);
  HGLOBAL data = orv::Clipboard().GetData(2);  // the material format given to Init
  ASSERT_NE(data, nullptr);
  CMaterial pasted;
  ASSERT_EQ(pasted.SetGlobalData(data), 1);
  // The pasted material is a separate object filled from the clipboard data, so equality here is
  // by content and covers the whole round trip.
  EXPECT_EQ(pasted.IsEqual(floor), 1);
  CCameraElm camera;
  EXPECT_EQ(COrvModelApp::Copy(doc, &camera), 1);
  EXPECT_NE(orv::Clipboard().GetData(4), nullptr);
  EXPECT_EQ(COrvModelApp::Copy(doc, doc->m_ceilingSlp.get()), 0);
  EXPECT_EQ(COrvModelApp::Copy(nullptr, floor), 0);
}

namespace {

// A wall-surface panel whose wall the test chooses.
class OwnedTestPanel : public TestPanel {
 public:
  OwnedTestPanel() : TestPanel(0, 1000, 0, 2400) {}
  // Answers for the wall type only; a request for another owner type gets null.
  CTreeElm* GetOwner(int type) override { return type == kTypeWal ? wall : nullptr; }
  CTreeElm* wall = nullptr;
};

}  // namespace

TEST_F(ModelTest, PanelsAnswerForTheirWall) {
  CModelDoc* doc = NewDoc(0);
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  // An invented handle that is only compared, never used as a tree item. It is taken off the wall
  // again at the end, before the teardown runs.
  wall->GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(0x10));
  OwnedTestPanel panel;
  panel.wall = wall;
  EXPECT_EQ(COrvModelApp::GetParentItem(&panel), reinterpret_cast<HTREEITEM>(0x10));
  EXPECT_EQ(COrvModelApp::GetParentItem(wall), nullptr);
  CAttach attach;
  CParts part;
  // Both are made alive so that the 0 expected below stems from the panel having no room, not from
  // a dead element.
  part.SetAlive(true);
  attach.SetAlive(true);
  attach.SetElement(&part, &panel);
  EXPECT_EQ(COrvModelApp::CheckAttach(doc, &attach), 0);  // no room holds the panel
  wall->GetTreeInfo()->SetItem(nullptr);
}

TEST_F(ModelTest, SetDisplayExShowsOneElementAlone) {
  CModelDoc* doc = NewDoc(0);
  // The elements are never handed to doc explicitly, yet SetDisplayEx finds them there:
  // constructing one is enough to enter it in the document.
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  auto* other = new CWall(CLine2D({0, 0}, {0, 1000}));
  auto* column = new CColumn(CVector2D(500, 500), nullptr);
  // Starts with an entry on purpose: the call must replace the list, not append to it, so wall is
  // gone from the result.
  std::vector<CTreeElm*> changed = {wall};
  COrvModelApp::SetDisplayEx(doc, wall, &changed);
  EXPECT_EQ(changed, (std::vector<CTreeElm*>{other, column}));
  EXPECT_EQ(wall->GetTreeInfo()->GetDisplay(), kDisplayShown);
  EXPECT_EQ(other->GetTreeInfo()->GetDisplay(), kDisplayHidden);
  COrvModelApp::SetDisplayEx(doc, nullptr, &changed);
  // A null element shows everything again and lists all three, including the wall that was shown
  // already.
  EXPECT_EQ(changed.size(), 3u);
  EXPECT_EQ(column->GetTreeInfo()->GetDisplay(), kDisplayShown);
}
