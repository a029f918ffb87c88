/*
 * Implements the COrvLightApp interface by writing calls down instead of calculating light, so
 * that a test can check what the host sent. A call goes through Record into one process-wide log,
 * and the member then fills in its arguments and result. New hands out the address of a Doc as the
 * handle; later calls look that address up and answer null or 0 when it is not open. Elements made
 * for rooms, panels and attachments belong to their Doc and carry its handle. Tests steer some
 * answers through fields of the recording, and Reset puts everything back.
 */
#include "testing/RecordingLight.h"

#include <algorithm>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"

namespace {

// CopyMaterialAry puts an entry of this name after the copied materials.
constexpr char kSkyMaterialName[] = "天空光";

RecordingLight& Rec() { return RecordingLight::Get(); }

// Null for a null handle or one whose document was deleted, so callers test the result before
// using it.
RecordingLight::Doc* DocOf(const void* handle) { return Rec().Find(handle); }

// The document owns the new element through a unique_ptr, so the returned pointer stays good while
// the list grows and ends with the document. A null source leaves the name unset; a null room
// marks an element that is itself a room.
RecordedLightElm* Make(RecordingLight::Doc& doc, const void* handle, const CTreeElm* source, RecordedLightElm* room) {
  auto elm = std::make_unique<RecordedLightElm>();
  elm->doc = handle;
  elm->room = room;
  elm->source = source;
  if (source != nullptr) elm->GetTreeInfo()->SetName(source->GetTreeInfo()->GetName());
  doc.elements.push_back(std::move(elm));
  return doc.elements.back().get();
}

// The cast is unchecked: the element must be one that Make produced. Null stays null.
RecordedLightElm* AsLight(CTreeElm* elm) { return static_cast<RecordedLightElm*>(elm); }

// Panels and attachments reach their document through their room.
RecordingLight::Doc* DocOfElm(CTreeElm* elm) { return elm == nullptr ? nullptr : DocOf(AsLight(elm)->doc); }

// Copies the values, so the log keeps what was passed even if the caller changes or frees its loop
// or frame later. Null arguments are skipped.
void Keep(LightCall& call, const CLoop3D* loop, const CMatrix3D* frame) {
  if (loop != nullptr) call.loops.push_back(*loop);
  if (frame != nullptr) call.frame = *frame;
}

// Members the conversion does not use: recorded, answering 1 for an open document.
int Plain(const char* name, void* doc) {
  // Recorded before the lookup, so a call on a closed document shows up in the log too.
  Rec().Record(name, doc);
  return DocOf(doc) != nullptr ? 1 : 0;
}

}  // namespace

// Created on first use and shared by all tests of the process, so state carries over from one test
// to the next unless Reset is called.
RecordingLight& RecordingLight::Get() {
  static RecordingLight recording;
  return recording;
}

// Assigning a fresh object drops the log, the open documents and the settings made by the test,
// including the hook. Handles and elements handed out before are no longer valid.
void RecordingLight::Reset() { *this = RecordingLight(); }

// Compares addresses without reading through the handle, so a pointer to something already freed
// can be looked up.
RecordingLight::Doc* RecordingLight::Find(const void* handle) {
  for (const auto& doc : docs) {
    if (doc.get() == handle) return doc.get();
  }
  return nullptr;
}

// Keeps call order and repeats. With New, GetState, AddRoom recorded and GetState in `skip`, the
// result is New, AddRoom. Overloads share a name and cannot be told apart here.
std::vector<std::string> RecordingLight::Names(const std::set<std::string>& skip) const {
  std::vector<std::string> names;
  for (const LightCall& call : calls) {
    if (!skip.contains(call.name)) names.push_back(call.name);
  }
  return names;
}

// The pointers lead into the log itself, not to copies, so they must not be used after a Reset.
std::vector<const LightCall*> RecordingLight::CallsNamed(const std::string& name) const {
  std::vector<const LightCall*> found;
  for (const LightCall& call : calls) {
    if (call.name == name) found.push_back(&call);
  }
  return found;
}

// Returns the new entry for the caller to complete with arguments and result.
LightCall& RecordingLight::Record(std::string name, const void* target) {
  LightCall& call = calls.emplace_back();
  call.name = std::move(name);
  call.target = target;
  // Copies the value of this moment, which lets a test see how far the progress had come at each
  // call.
  if (watchedProgress != nullptr) call.progress = *watchedProgress;
  // The hook runs before the member has filled in values, element or result: it can rely on name,
  // target and progress alone.
  if (onCall) onCall(call);
  return call;
}

void COrvLightApp::Init(int, int, int) { Rec().Record("Init", nullptr); }
void COrvLightApp::Exit() { Rec().Record("Exit", nullptr); }

// The target is the address of the state, not a document. The settings are copied, so later
// changes by the host do not alter the entry.
void COrvLightApp::SetOrvState(const COrvState* state) {
  LightCall& call = Rec().Record("SetOrvState", state);
  if (state != nullptr) call.settings = *state;
}

// Recorded with a null target, as the document does not exist yet. The Doc sits behind a
// unique_ptr, so its address, the handle, holds while further documents are opened.
void* COrvLightApp::New() {
  Rec().Record("New", nullptr);
  Rec().docs.push_back(std::make_unique<RecordingLight::Doc>());
  return Rec().docs.back().get();
}

// Frees the document with its elements; an unknown handle removes nothing. Log entries stay, but
// element pointers they hold in `result` must not be followed any more.
void COrvLightApp::Delete(void* doc) {
  Rec().Record("Delete", doc);
  std::erase_if(Rec().docs, [doc](const auto& held) { return held.get() == doc; });
}

// Gives the document's own state, not a copy: what the host writes there is what AddPanel later
// reads.
CLightState* COrvLightApp::Activate(void* doc) {
  Rec().Record("Activate", doc);
  RecordingLight::Doc* found = DocOf(doc);
  return found != nullptr ? &found->state : nullptr;
}

CLightState* COrvLightApp::GetState(void* doc) {
  Rec().Record("GetState", doc);
  RecordingLight::Doc* found = DocOf(doc);
  return found != nullptr ? &found->state : nullptr;
}

int COrvLightApp::CheckHOrvMng(void* doc) { return Plain("CheckHOrvMng", doc); }
int COrvLightApp::Update(void* doc, CTexture*) { return Plain("Update", doc); }
// Answers 0 even for an open document, unlike the members that go through Plain.
int COrvLightApp::GetPoint(void* doc, CPC*) {
  Rec().Record("GetPoint", doc);
  return 0;
}
CPartsAry* COrvLightApp::GetPartsAry(void* doc) {
  Rec().Record("GetPartsAry", doc);
  return nullptr;
}
// Shares the name "Delete" with the overload that closes a document, but leaves the document open.
// A test that counts deletions sees both.
int COrvLightApp::Delete(void* doc, CElement*, int) {
  Rec().Record("Delete", doc);
  return 0;
}

// Box and setup are stored twice: in the document, where GetActiveBB finds the box, and in the
// state that the host reads through GetState.
int COrvLightApp::Setup(void* doc, CBox3D& box, CLightSetup& setup) {
  LightCall& call = Rec().Record("Setup", doc);
  call.values = {setup.quality, setup.useDaylight, setup.useDimming, setup.dateTime, setup.windowMode};
  RecordingLight::Doc* found = DocOf(doc);
  if (found == nullptr) return 0;
  found->box = box;
  found->setup = setup;
  found->state.sceneBox = box;
  found->state.setup = setup;
  return 1;
}

// Replaces the earlier list instead of adding to it. The recorded count includes null entries,
// which the stored list leaves out: five entries with one null give 4 + 1 = 5 stored materials,
// the last being the sky material.
void COrvLightApp::CopyMaterialAry(void* doc, CMaterialAry& materials) {
  LightCall& call = Rec().Record("CopyMaterialAry", doc);
  call.values = {materials.GetSize()};
  RecordingLight::Doc* found = DocOf(doc);
  if (found == nullptr) return;
  found->materials.clear();
  for (int i = 0; i < materials.GetSize(); ++i) {
    const CMaterial* material = materials.GetAt(i);
    if (material == nullptr) continue;
    found->materials.push_back({material->GetName(), material->m_transparencyOn, material->m_transparency});
  }
  // Comes last, after the loop, and with transparency off, so its index equals the number of
  // materials copied.
  found->materials.push_back({kSkyMaterialName, 0, 0.0f});
}

void COrvLightApp::CopyTextureAry(void* doc, CTextureAry& textures) {
  LightCall& call = Rec().Record("CopyTextureAry", doc);
  call.values = {textures.GetSize()};
  if (RecordingLight::Doc* found = DocOf(doc)) found->textureCount = textures.GetSize();
}

// A test makes a room fail by putting it in refusedRooms. The refused call is still logged, with
// its result left unset.
CTreeElm* COrvLightApp::AddRoom(void* doc, CTreeElm* room, int outer) {
  LightCall& call = Rec().Record("AddRoom", doc);
  call.element = room;
  call.values = {outer};
  RecordingLight::Doc* found = DocOf(doc);
  if (found == nullptr || Rec().refusedRooms.contains(room)) return nullptr;
  RecordedLightElm* made = Make(*found, doc, room, nullptr);
  call.result = made;
  return made;
}

// Builds one light panel from several pieces. The first call passes a null `previous` and creates
// the element; a later call passes the element it got back, which is returned again with its piece
// count raised. Three chained calls thus give three log entries and one element. The document is
// found through the room, so a null room or a closed document gives null.
CTreeElm* COrvLightApp::AddPanel(CTreeElm* previous, CTreeElm* lightRoom, CTreeElm* panel, CLoop3DAry& loops,
                                 int material, int texture, CMatrix3D* frame) {
  LightCall& call = Rec().Record("AddPanel", previous);
  call.element = panel;
  call.other = lightRoom;
  call.values = {material, texture, loops.GetSize()};
  // Loops are kept one by one and the frame once afterwards, since all loops of a call share it.
  for (int i = 0; i < loops.GetSize(); ++i) Keep(call, loops.GetAt(i), nullptr);
  Keep(call, nullptr, frame);
  RecordingLight::Doc* doc = DocOfElm(lightRoom);
  if (doc == nullptr) return nullptr;
  // Copied per call, because the host can change the mesh attributes in the state between two
  // panels.
  call.attr = doc->state.panelMeshAttr;
  RecordedLightElm* result = AsLight(previous);
  if (result == nullptr) result = Make(*doc, AsLight(lightRoom)->doc, panel, AsLight(lightRoom));
  ++result->pieces;
  call.result = result;
  return result;
}

// Logged against the panel without looking up a document, so the entry appears whatever the
// panel's document is.
void COrvLightApp::AddSkyPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame) {
  Keep(Rec().Record("AddSkyPanel", lightPanel), loop, frame);
}

void COrvLightApp::AddSunPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame) {
  Keep(Rec().Record("AddSunPanel", lightPanel), loop, frame);
}

// The element has no source, so it gets no name; the attachment itself is found in the entry's
// `element`. The room is taken over from the panel.
CTreeElm* COrvLightApp::AddAttach(CTreeElm* lightPanel, CAttach* attach, int daylight) {
  LightCall& call = Rec().Record("AddAttach", lightPanel);
  call.element = attach;
  call.values = {daylight};
  RecordingLight::Doc* doc = DocOfElm(lightPanel);
  if (doc == nullptr) return nullptr;
  RecordedLightElm* made = Make(*doc, AsLight(lightPanel)->doc, nullptr, AsLight(lightPanel)->room);
  call.result = made;
  return made;
}

// The answer comes from embedResult, whatever the arguments, so a test can choose the branch the
// host takes.
int COrvLightApp::AddEmbedMesh(CTreeElm* lightPanel, CAttach* attach, CContainer* panel) {
  LightCall& call = Rec().Record("AddEmbedMesh", lightPanel);
  call.element = attach;
  call.other = panel;
  return Rec().embedResult;
}

void COrvLightApp::AddMolding(CTreeElm* lightRoom, CPolygon* skirting, CPolygon* cornice, int skirtingMaterial,
                              int corniceMaterial) {
  LightCall& call = Rec().Record("AddMolding", lightRoom);
  call.element = skirting;
  call.other = cornice;
  call.values = {skirtingMaterial, corniceMaterial};
}

// Items hold the elements first and the polygons after them, and the two counts in values show
// where to split: {2, 3} means items 0 to 1 are elements and 2 to 4 polygons. The answer is 1 only
// for an open document with both lists filled.
int COrvLightApp::AddStruct(void* doc, std::vector<CTreeElm*>& elements, CPolygonAry& polygons) {
  LightCall& call = Rec().Record("AddStruct", doc);
  call.values = {static_cast<int>(elements.size()), polygons.GetSize()};
  if (!elements.empty()) call.element = elements.front();
  call.items.assign(elements.begin(), elements.end());
  for (int i = 0; i < polygons.GetSize(); ++i) call.items.push_back(polygons.GetAt(i));
  if (DocOf(doc) == nullptr || elements.empty() || polygons.GetSize() == 0) return 0;
  return 1;
}

void COrvLightApp::CopyView(void* doc, CViewStateAry& views, CCameraAry& cameras) {
  LightCall& call = Rec().Record("CopyView", doc);
  call.values = {views.GetSize(), cameras.GetSize()};
}

// `calcState` must point to a CLightCalcState, as the cast is unchecked. A null one keeps the
// state held so far. prepareResult is answered only for an open document.
int COrvLightApp::Prepare(void* doc, void* calcState) {
  LightCall& call = Rec().Record("Prepare", doc);
  call.element = calcState;
  RecordingLight::Doc* found = DocOf(doc);
  if (found == nullptr) return 0;
  if (calcState != nullptr) {
    // The copy is complete before the old state is freed, so the pointer from GetLightCalcState
    // may be passed back in. That pointer is stale afterwards.
    found->calcState = std::make_unique<CLightCalcState>(*static_cast<const CLightCalcState*>(calcState));
  }
  return Rec().prepareResult;
}

int COrvLightApp::Calc(void* doc, int, int) { return Plain("Calc", doc); }

// Creates a default state only if there is none, so one copied by Prepare survives.
void COrvLightApp::SetupLightCalcState(void* doc) {
  Rec().Record("SetupLightCalcState", doc);
  RecordingLight::Doc* found = DocOf(doc);
  if (found != nullptr && found->calcState == nullptr) found->calcState = std::make_unique<CLightCalcState>();
}

// Null until SetupLightCalcState or Prepare has supplied a state. The document keeps ownership.
void* COrvLightApp::GetLightCalcState(void* doc) {
  Rec().Record("GetLightCalcState", doc);
  RecordingLight::Doc* found = DocOf(doc);
  return found != nullptr ? found->calcState.get() : nullptr;
}

void COrvLightApp::Draw(void* doc, CRC*) { Plain("Draw", doc); }
int COrvLightApp::Select(void* doc, CPC*) { return Plain("Select", doc); }
int COrvLightApp::UnSelect(void* doc) { return Plain("UnSelect", doc); }
int COrvLightApp::UpdateActive(void* doc) { return Plain("UpdateActive", doc); }

// The box of the last Setup, or a default box if the document is not open.
CBox3D COrvLightApp::GetActiveBB(void* doc) {
  Rec().Record("GetActiveBB", doc);
  RecordingLight::Doc* found = DocOf(doc);
  return found != nullptr ? found->box : CBox3D();
}

int COrvLightApp::AdjustDisplay(void* doc) { return Plain("AdjustDisplay", doc); }
int COrvLightApp::SetDisplay(void* doc, int, int) { return Plain("SetDisplay", doc); }
int COrvLightApp::SetDisplay(void* doc, int) { return Plain("SetDisplay", doc); }
int COrvLightApp::SetColor(void* doc, int, int) { return Plain("SetColor", doc); }
int COrvLightApp::SetAmbient(void* doc, int) { return Plain("SetAmbient", doc); }
int COrvLightApp::GetAmbient(void* doc) {
  Rec().Record("GetAmbient", doc);
  return 0;
}
void COrvLightApp::SetDisplayEx(void* doc, CTreeElm*, std::vector<CTreeElm*>*) { Plain("SetDisplayEx", doc); }
// Takes an element instead of a handle, so it records directly; Plain would look the element up as
// a document.
void COrvLightApp::SetDisplay(CTreeElm* element, std::vector<CTreeElm*>*, char) { Rec().Record("SetDisplay", element); }

// Null even for an open document: callers have to cope with a missing list.
std::vector<CTreeElm*>* COrvLightApp::GetRoomAry(void* doc) {
  Rec().Record("GetRoomAry", doc);
  return nullptr;
}

// The output pointer is left as the caller set it; the 0 says that there is nothing to read.
int COrvLightApp::GetRoomPanelAry(CTreeElm* room, std::vector<CTreeElm*>*&) {
  Rec().Record("GetRoomPanelAry", room);
  return 0;
}

int COrvLightApp::GetPanelShapeAry(CTreeElm* panel, std::vector<CTreeElm*>*&) {
  Rec().Record("GetPanelShapeAry", panel);
  return 0;
}

HTREEITEM COrvLightApp::GetParentItem(CTreeElm* element) {
  Rec().Record("GetParentItem", element);
  return nullptr;
}

HTREEITEM COrvLightApp::GetMaterialItem(CTreeElm* element) {
  Rec().Record("GetMaterialItem", element);
  return nullptr;
}

int COrvLightApp::AttachMtl(void* doc, CMaterial*, CElement*, int) { return Plain("AttachMtl", doc); }
int COrvLightApp::AttachTxt(void* doc, CTexture*, CElement*, int) { return Plain("AttachTxt", doc); }
int COrvLightApp::Copy(void* doc, CElement*) { return Plain("Copy", doc); }
int COrvLightApp::Paste(void* doc, COleDataObject*, CElement*, CPC*, int) { return Plain("Paste", doc); }
int COrvLightApp::Paste(void* doc, CElement*, CElement*) { return Plain("Paste", doc); }
int COrvLightApp::Update(void* doc, CMaterial*) { return Plain("Update", doc); }
int COrvLightApp::Undo(void* doc) { return Plain("Undo", doc); }
int COrvLightApp::Redo(void* doc) { return Plain("Redo", doc); }

CMaterialAry* COrvLightApp::GetMaterialAry(void* doc) {
  Rec().Record("GetMaterialAry", doc);
  return nullptr;
}

CTextureAry* COrvLightApp::GetTextureAry(void* doc) {
  Rec().Record("GetTextureAry", doc);
  return nullptr;
}

CCameraAry* COrvLightApp::GetCameraAry(void* doc) {
  Rec().Record("GetCameraAry", doc);
  return nullptr;
}

void COrvLightApp::AddCamera(void* doc, CCamera*) { Plain("AddCamera", doc); }
void COrvLightApp::DeleteCamera(void* doc, CCameraElm*) { Plain("DeleteCamera", doc); }
void COrvLightApp::UpdateView(void* doc, int, CRC*) { Plain("UpdateView", doc); }
void COrvLightApp::UpdateView(void* doc, int, std::vector<CRC*>*) { Plain("UpdateView", doc); }

// Answers 0 and leaves the setup unchanged.
int COrvLightApp::OpenLgtWiz(CLightSetup* setup) {
  Rec().Record("OpenLgtWiz", setup);
  return 0;
}

void COrvLightApp::OpenLgtPrp(void* doc) { Plain("OpenLgtPrp", doc); }
int COrvLightApp::OpenDisplay(void* doc) { return Plain("OpenDisplay", doc); }
int COrvLightApp::OpenColorAdjust(void* doc) { return Plain("OpenColorAdjust", doc); }
int COrvLightApp::OpenControll(void* doc, int) { return Plain("OpenControll", doc); }
void COrvLightApp::OpenShapePrp(void* doc, CElement*) { Plain("OpenShapePrp", doc); }
int COrvLightApp::OpenCnvPrp(void* doc) { return Plain("OpenCnvPrp", doc); }
void COrvLightApp::Serialize(void* doc, CArchive&) { Plain("Serialize", doc); }

int COrvLightApp::WriteViewer(void* doc, std::string, CRC*, std::vector<CBMP*>*, void*) {
  return Plain("WriteViewer", doc);
}

// The target is the part, whereas the overload above records a document under the same name. No
// file is written and the float is left untouched.
int COrvLightApp::WriteViewer(CParts* part, std::string, CRC*, std::vector<CBMP*>*, void*, float&) {
  Rec().Record("WriteViewer", part);
  return 0;
}

int COrvLightApp::WriteGlimra(void* doc, std::string, int) { return Plain("WriteGlimra", doc); }
void COrvLightApp::SetIconAry(void* doc, std::vector<CBMP*>*) { Plain("SetIconAry", doc); }

void* COrvLightApp::GetKVVState(void* doc) {
  Rec().Record("GetKVVState", doc);
  return nullptr;
}

// Records the address of the string, not its text, and changes neither path nor lamp.
int COrvLightApp::LoadLampWeb(std::string& path, CLamp*) {
  Rec().Record("LoadLampWeb", &path);
  return 0;
}

// The recording keeps no errors: every recorded call succeeds as far as the
// host can tell.
std::string COrvLightApp::TakeLastError() { return {}; }
