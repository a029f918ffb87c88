/*
 * Checks the calls that a host makes on the light app with an opaque document handle: opening,
 * activating and deleting documents, copying settings, adding cameras, and copy and paste. The
 * module holds the list of documents, the active one and a single pending record, and these tests
 * follow how the calls keep the three in step. Other tests check that handles of closed documents
 * are turned away, that an exception inside a call comes back as a plain result, and that a
 * document at work refuses changes. Module and settings are shared by the whole process, so a test
 * that alters the site must put it back.
 */
#include "light/app/LightApp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/app/ExportGuard.h"
#include "light/app/LightModule.h"
#include "light/calc/EngineSettings.h"
#include "light/doc/LightDoc.h"
#include "light/tests/LightEngineStart.h"
#include "platform/os/Clipboard.h"

namespace {

// A pending record that tells when it is destroyed.
class CountedRec : public CLgtUndoRec {
 public:
  // The counter belongs to the test and has to outlive the record, as the destructor writes to it.
  explicit CountedRec(int* destroyed) : m_destroyed(destroyed) {}
  ~CountedRec() override { ++*m_destroyed; }
  void Do(CLightDoc*) override {}
  int Undo(CLightDoc*) override { return 1; }
  int Redo(CLightDoc*) override { return 1; }

 private:
  int* m_destroyed;
};

class LightAppTest : public ::testing::Test {
 protected:
  void SetUp() override { StartLightEngine(); }
  void TearDown() override { COrvLightApp::Exit(); }

  static CLightDoc* AsDoc(void* handle) { return static_cast<CLightDoc*>(handle); }
};

TEST_F(LightAppTest, HandlesAreCheckedAgainstTheOpenDocuments) {
  void* first = COrvLightApp::New();
  void* second = COrvLightApp::New();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AsDoc(first)->kind, CLightDoc::kKindLight);
  EXPECT_EQ(AsDoc(second)->serial, AsDoc(first)->serial + 1);
  EXPECT_EQ(COrvLightApp::GetState(first)->document, AsDoc(first));
  EXPECT_EQ(LightModule().activeDocument, AsDoc(second)) << "a new document is the active one";

  for (void* live : {first, second}) {
    EXPECT_EQ(COrvLightApp::CheckHOrvMng(live), 1);
    EXPECT_EQ(COrvLightApp::OpenColorAdjust(live), 1);
    // The cast picks an overload of Update, which a bare nullptr would not do by its type.
    EXPECT_EQ(COrvLightApp::Update(live, static_cast<CTexture*>(nullptr)), 1);
  }
  COrvLightApp::Delete(first);
  int stranger = 0;
  // A deleted document, null, and the address of an unrelated int. None of them can be read as a
  // document, so the handle has to be judged by its address before it is used.
  for (void* dead : {first, static_cast<void*>(nullptr), static_cast<void*>(&stranger)}) {
    EXPECT_EQ(COrvLightApp::CheckHOrvMng(dead), 0);
    EXPECT_EQ(COrvLightApp::OpenColorAdjust(dead), 0);
    EXPECT_EQ(COrvLightApp::Update(dead, static_cast<CTexture*>(nullptr)), 0);
    EXPECT_EQ(COrvLightApp::GetState(dead), nullptr);
    EXPECT_EQ(COrvLightApp::Activate(dead), nullptr);
    EXPECT_EQ(COrvLightApp::GetCameraAry(dead), nullptr);
    EXPECT_EQ(COrvLightApp::GetMaterialAry(dead), nullptr);
    EXPECT_FALSE(COrvLightApp::GetActiveBB(dead).IsValid());
    CCamera camera;
    COrvLightApp::AddCamera(dead, &camera);
    COrvLightApp::Delete(dead);
  }
  // Two were opened and one deleted. Deleting the dead handles in the loop must not have touched
  // the one still open.
  EXPECT_EQ(LightModule().documents.size(), 1u);
  EXPECT_EQ(COrvLightApp::GetPoint(second, nullptr), 0);
  EXPECT_EQ(COrvLightApp::GetPartsAry(second), nullptr);
}

// Gives the module back the site and settings it had, for the tests that follow.
class KeptSite {
 public:
  // Saves on construction and restores on destruction. The order in m_site is latitude, longitude,
  // time zone, mesh angle, and the destructor relies on the same order.
  KeptSite()
      : m_state(LightModule().orvState),
        m_site{LightEngineSettings().latitude, LightEngineSettings().longitude, LightEngineSettings().timeZone,
               LightEngineSettings().meshAngle} {}
  ~KeptSite() {
    LightModule().orvState = m_state;
    CLightEngineSettings& settings = LightEngineSettings();
    settings.latitude = m_site[0];
    settings.longitude = m_site[1];
    settings.timeZone = m_site[2];
    settings.meshAngle = m_site[3];
  }
  // A copy would write the saved values back a second time, at the end of its own life.
  KeptSite(const KeptSite&) = delete;
  KeptSite& operator=(const KeptSite&) = delete;

 private:
  COrvState m_state;
  std::array<double, 4> m_site;
};

TEST_F(LightAppTest, SettingsAndStartCopyTheSiteAndEndDestroysTheDocuments) {
  // Lives to the end of the test, so the values are restored after the last check.
  const KeptSite kept;
  COrvState settings;
  settings.m_latitude = 43.1;
  settings.m_longitude = 141.3;
  settings.m_timeZone = 8.0;
  settings.m_meshAngle = 7.5;
  settings.m_jpegQuality = 55;
  COrvLightApp::SetOrvState(&settings);
  const CLightEngineSettings& engine = LightEngineSettings();
  EXPECT_EQ(engine.latitude, 43.1);
  EXPECT_EQ(engine.longitude, 141.3);
  EXPECT_EQ(engine.timeZone, 8.0);
  EXPECT_EQ(engine.meshAngle, 7.5);
  const CLightModule& module = LightModule();
  EXPECT_EQ(module.orvState.m_jpegQuality, 55) << "the whole record is copied";

  void* doc = COrvLightApp::New();
  int destroyed = 0;
  // The module's slot belongs to the active document, here the one just opened.
  LightModule().pendingRecord = std::make_unique<CountedRec>(&destroyed);
  // TearDown calls Exit again, so it must also work when no document is left.
  COrvLightApp::Exit();
  EXPECT_EQ(COrvLightApp::CheckHOrvMng(doc), 0);
  EXPECT_EQ(module.activeDocument, nullptr);
  EXPECT_EQ(destroyed, 1) << "the active document's pending record ends with it";

  // A second start forgets the handles of the first.
  doc = COrvLightApp::New();
  COrvLightApp::Init(1, 2, 3);
  EXPECT_EQ(COrvLightApp::CheckHOrvMng(doc), 0);
  EXPECT_EQ(module.cameraFormat, 3);
}

TEST_F(LightAppTest, ActivationMovesThePendingRecordWithTheActiveDocument) {
  int destroyed = 0;
  void* a = COrvLightApp::New();
  auto owned = std::make_unique<CountedRec>(&destroyed);
  // Keeps the bare address, because owned is empty after the move and the test follows this one
  // record from place to place.
  CLgtUndoRec* pendingOfA = owned.get();
  LightModule().pendingRecord = std::move(owned);

  // Opening B makes it active. A's record is parked in A's savedPending and the module's slot is
  // empty, as B has none yet.
  void* b = COrvLightApp::New();
  EXPECT_EQ(LightModule().pendingRecord, nullptr);
  EXPECT_EQ(AsDoc(a)->savedPending.get(), pendingOfA) << "A keeps its record while B is new";

  EXPECT_EQ(COrvLightApp::Activate(a), COrvLightApp::GetState(a));
  EXPECT_EQ(LightModule().pendingRecord.get(), pendingOfA);
  // A is active already. Parking and fetching again must not lose the record or swap it with an
  // empty one.
  COrvLightApp::Activate(a);
  EXPECT_EQ(LightModule().pendingRecord.get(), pendingOfA) << "activating the active document changes nothing";

  COrvLightApp::Activate(b);
  EXPECT_EQ(LightModule().pendingRecord, nullptr);
  EXPECT_EQ(AsDoc(a)->savedPending.get(), pendingOfA);
  // A is not active now, so its record is the parked one and is destroyed with it, while B stays
  // active.
  COrvLightApp::Delete(a);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(LightModule().activeDocument, AsDoc(b));
}

TEST_F(LightAppTest, CamerasAreNamedByTheDocumentsCounterAndGoToTheTree) {
  void* doc = COrvLightApp::New();
  CCamera camera;
  COrvLightApp::AddCamera(doc, &camera);
  COrvLightApp::AddCamera(doc, &camera);
  const CCameraAry* cameras = COrvLightApp::GetCameraAry(doc);
  ASSERT_EQ(cameras->GetSize(), 2);
  EXPECT_EQ(cameras->GetAt(0)->GetTreeInfo()->GetName(), "視点-0");
  EXPECT_EQ(cameras->GetAt(1)->GetTreeInfo()->GetName(), "視点-1");
  const CLightState* state = COrvLightApp::GetState(doc);
  EXPECT_EQ(state->treeChanged, 1);
  // Names just the camera added last, not both, so the list of additions starts anew with each
  // call.
  EXPECT_EQ(state->treeAdded, std::vector<CElement*>{cameras->GetAt(1)});

  // A camera equal to one held is taken, not copied.
  CCamera same;
  cameras->GetAt(1)->CopyTo(same);
  COrvLightApp::AddCamera(doc, &same);
  ASSERT_EQ(cameras->GetSize(), 2);
  // Taking an equal camera adds no element but still uses up a number: the entry goes from 視点-1 to
  // 視点-2 while the size stays 2.
  EXPECT_EQ(cameras->GetAt(1)->GetTreeInfo()->GetName(), "視点-2");

  COrvLightApp::DeleteCamera(doc, cameras->GetAt(0));
  EXPECT_EQ(cameras->GetSize(), 1);
}

// The model's cameras come with their names: the document's counter skips
// the numbers they bear, so that a viewpoint saved in the lighting window
// never takes the name of one of them.
TEST_F(LightAppTest, ACameraAddedAfterTheModelsCamerasTakesANameNoneOfThemBears) {
  void* doc = COrvLightApp::New();
  CViewStateAry views;
  CCameraAry modelCameras;
  for (const char* name : {"視点-0", "視点-2"}) {
    CCamera camera;
    camera.m_name = name;
    // The eyes differ, at x = 0 and x = 1000, so the two are not equal cameras. The ones added
    // below stand elsewhere again, so none is taken for one already held.
    camera.m_eye = CVector3D(modelCameras.GetSize() * 1000.0, 0.0, 1500.0);
    modelCameras.Add(std::make_unique<CCameraElm>(camera));
  }
  COrvLightApp::CopyView(doc, views, modelCameras);
  CCamera first;
  first.m_eye = CVector3D(0.0, 5000.0, 1500.0);
  CCamera second;
  second.m_eye = CVector3D(0.0, 6000.0, 1500.0);
  COrvLightApp::AddCamera(doc, &first);
  COrvLightApp::AddCamera(doc, &second);
  const CCameraAry* cameras = COrvLightApp::GetCameraAry(doc);
  std::vector<std::string> names;
  for (int i = 0; i < cameras->GetSize(); ++i) names.push_back(cameras->GetAt(i)->GetTreeInfo()->GetName());
  // Numbers 0 and 2 are in use by the model. The first new camera gets 1, and the second skips 2
  // and gets 3.
  EXPECT_EQ(names, (std::vector<std::string>{"視点-0", "視点-2", "視点-1", "視点-3"}));
}

TEST_F(LightAppTest, CopyAndPasteOfCamerasGoThroughTheClipboard) {
  void* doc = COrvLightApp::New();
  CCameraElm target;
  EXPECT_EQ(COrvLightApp::Paste(doc, nullptr, &target, nullptr, 5), 0) << "no camera on the clipboard";

  CLamp lamp;
  // A lamp can't be copied this way, and the failed call must not leave anything under the camera
  // format.
  EXPECT_EQ(COrvLightApp::Copy(doc, &lamp), 0);
  EXPECT_EQ(orv::Clipboard().GetData(static_cast<CLIPFORMAT>(LightModule().cameraFormat)), nullptr);

  CCameraElm source;
  source.GetTreeInfo()->SetName("窓辺");
  source.m_camera.m_eye = CVector3D(1000.0, -2000.0, 1500.0);
  EXPECT_EQ(COrvLightApp::Copy(doc, &source), 1);
  EXPECT_EQ(COrvLightApp::Paste(doc, nullptr, &target, nullptr, 5), 1);
  EXPECT_NE(target.m_camera.m_eye, source.m_camera.m_eye) << "mode 5 only tests";
  EXPECT_EQ(COrvLightApp::Paste(doc, nullptr, &target, nullptr, 0), 1);
  EXPECT_EQ(target.m_camera.m_eye, source.m_camera.m_eye);
  EXPECT_EQ(target.GetTreeInfo()->GetName(), "窓辺");

  // Without an element the first selected one takes the paste.
  CCameraElm selected;
  COrvLightApp::GetState(doc)->selection = {&selected};
  EXPECT_EQ(COrvLightApp::Paste(doc, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(selected.m_camera.m_eye, source.m_camera.m_eye);
}

TEST_F(LightAppTest, AnExceptionInsideAnExportBecomesItsFailureValue) {
  void* doc = COrvLightApp::New();
  // A camera block cut short: reading it throws the archive's exception.
  HGLOBAL damaged = GlobalAlloc(3);
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(LightModule().cameraFormat), damaged);
  source.SetClipboard();
  CCameraElm target;
  // Empties the kept messages first, so that the check at the end sees just what this paste
  // leaves.
  lgt::Exports().Take();
  // Neither 0 nor 1, so the 0 checked below must have come from the call.
  int result = -1;
  EXPECT_NO_THROW(result = COrvLightApp::Paste(doc, nullptr, &target, nullptr, 0));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(lgt::Exports().Take().empty()) << "the message is kept for the host";
}

// While a calculation, a load or an export runs, the host's handlers run
// nested inside it: nothing may change or free the scene underneath.
TEST_F(LightAppTest, ABusyDocumentRefusesWhatWouldChangeOrFreeIt) {
  void* doc = COrvLightApp::New();
  CCamera camera;
  COrvLightApp::AddCamera(doc, &camera);
  CCameraElm copied(camera);
  // Fills the clipboard before the loop, so that the refused paste has a camera it could have
  // used.
  COrvLightApp::Copy(doc, &copied);
  CLightDoc* found = AsDoc(doc);

  // One round for each flag, with the other at zero, so either alone has to be enough for the
  // refusal. Both are cleared at the end of a round.
  for (int which = 0; which < 2; ++which) {
    if (which == 0) found->state.calculating = 1;
    if (which == 1) found->busy = 1;
    COrvLightApp::Delete(doc);
    ASSERT_EQ(COrvLightApp::CheckHOrvMng(doc), 1) << which;
    COrvLightApp::AddCamera(doc, &camera);
    COrvLightApp::DeleteCamera(doc, found->cameras.GetAt(0));
    EXPECT_EQ(found->cameras.GetSize(), 1) << which;
    EXPECT_EQ(COrvLightApp::Paste(doc, nullptr, found->cameras.GetAt(0), nullptr, 0), 0) << which;
    // A refused array stays with the caller, which is why the test frees the icons and the vector
    // itself. The accepted one after the loop is not freed here, as the document then holds it.
    auto* icons = new std::vector<CBMP*>{new CBMP};
    COrvLightApp::SetIconAry(doc, icons);
    EXPECT_EQ(found->iconAry, nullptr) << which;
    for (CBMP* icon : *icons) delete icon;
    delete icons;
    found->state.calculating = 0;
    found->busy = 0;
  }
  COrvLightApp::SetIconAry(doc, new std::vector<CBMP*>{new CBMP, new CBMP});
  ASSERT_NE(found->iconAry, nullptr);
  EXPECT_EQ(found->iconAry->size(), 2u);
  // With both flags clear the same call goes through, so the earlier refusals came from the flags.
  COrvLightApp::Delete(doc);
  EXPECT_EQ(COrvLightApp::CheckHOrvMng(doc), 0);
}

}  // namespace
