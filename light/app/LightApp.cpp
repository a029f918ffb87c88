/*
 * Answers the host's calls to the lighting engine. The host holds opaque handles, which are looked
 * up here on each use: Doc finds any open document, while IdleDoc also refuses one that is
 * calculating, loading or exporting. Work that may throw runs inside the guard from Exports, and a
 * refused call answers 0, null or nothing at all. The scene is built from the outside in, because
 * a panel needs the light room that AddRoom returned, and openings and attachments need the light
 * panel from AddPanel. Clipboard formats, the pending drag record and the engine settings belong
 * to the module and are shared by the documents.
 */
#include "light/app/LightApp.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/scene/element/ElementType.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/app/ExportGuard.h"
#include "light/app/LightDialogs.h"
#include "light/app/LightModule.h"
#include "light/calc/EngineSettings.h"
#include "light/calc/QualityPreset.h"
#include "light/doc/LgtChgRec.h"
#include "light/doc/LgtDragTool.h"
#include "light/doc/LgtUndoRec.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/GlimraScene.h"
#include "light/export/KvvFile.h"
#include "light/export/LightViewer.h"
#include "light/export/ObjViewer.h"
#include "light/file/KvrFile.h"
#include "light/lamp/PwyReader.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/SceneBuild.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "platform/os/MessagePump.h"

namespace {

using lgt::Exports;
using lgt::IdleDoc;

constexpr char kNameCamera[] = "視点-%d";
// Paste mode that only asks whether something would be pasted.
constexpr int kPasteTestOnly = 5;

// Finds a busy document too, so it suits calls that look, draw or select while a calculation runs.
CLightDoc* Doc(const void* handle) { return FindLightDoc(handle); }

// A light room or panel of an open document that nothing long runs on, else null.
CLgtRoom* IdleRoom(CTreeElm* element) {
  // The cast gives null for null and for elements of another class. The scene is cast to CLightDoc
  // before it becomes a plain address, since a base's address may differ from that of the document
  // the handle stands for.
  auto* room = dynamic_cast<CLgtRoom*>(element);
  return room != nullptr && IdleDoc(static_cast<CLightDoc*>(room->scene)) != nullptr ? room : nullptr;
}

CLgtPanel* IdlePanel(CTreeElm* element) {
  // A panel knows its document through its room, so the check goes on to IdleRoom; a panel without
  // a room is refused.
  auto* panel = dynamic_cast<CLgtPanel*>(element);
  return panel != nullptr && panel->room != nullptr && IdleRoom(panel->room) != nullptr ? panel : nullptr;
}

// Puts the number in place of the first %d: "視点-%d" with 12 gives "視点-12". The format must contain
// %d, because replace throws std::out_of_range when find returns npos.
std::string FormatCounter(const char* format, int value) {
  std::string text = format;
  text.replace(text.find("%d"), 2, std::to_string(value));
  return text;
}

// The name of a camera added to the document: "視点-%d" with the document's
// counter, which skips every number that another of its cameras (one copied
// from the model or read from a file) already bears, so that no two cameras
// share a name.
std::string NextCameraName(CLightDoc& doc, const CCameraElm& added) {
  // The camera being named is passed over, so the name it bears now does not count as taken.
  const auto taken = [&](const std::string& name) {
    for (int i = 0; i < doc.cameras.GetSize(); ++i) {
      if (doc.cameras[i] != &added && doc.cameras[i]->GetTreeInfo()->GetName() == name) return true;
    }
    return false;
  };
  // The counter moves on with every try. With the counter at 3 and other cameras named 視点-3 and
  // 視点-4, the loop ends at 視点-5 and leaves the counter at 6.
  std::string name = FormatCounter(kNameCamera, doc.cameraSerial++);
  while (taken(name)) name = FormatCounter(kNameCamera, doc.cameraSerial++);
  return name;
}

// The dialogs let go of what they keep of the document's calculation.
void ForgetDialogs(CLightDoc& doc) {
  // There may be no dialogs at all, so the pointer is tested here as in the other calls that use
  // it.
  if (lgt::ILightDialogs* dialogs = lgt::GetLightDialogs()) dialogs->ForgetDocument(doc);
}

// Takes the document off the list and destroys it; its pending record goes
// with it.
void DestroyDoc(CLightDoc* doc) {
  // The dialogs come first, while the document they refer to still exists.
  ForgetDialogs(*doc);
  LightDocs().Remove(doc);
}

// Newest is asked again on each round because DestroyDoc has just removed the last answer; the
// loop ends when the list is empty. The active pointer is cleared afterwards, since no document is
// left for it to name.
void DestroyAll() {
  while (CLightDoc* doc = LightDocs().Newest()) DestroyDoc(doc);
  LightModule().activeDocument = nullptr;
}

// The block of a clipboard format in the data object, or on the clipboard
// when there is none; null when it holds none.
HGLOBAL ClipData(COleDataObject* data, int format) {
  // Declared outside the if, so that data still points to a living object when the block is read
  // below.
  COleDataObject clipboard;
  if (data == nullptr) {
    clipboard.AttachClipboard();
    data = &clipboard;
  }
  return data->GetGlobalData(static_cast<CLIPFORMAT>(format));
}

// Null when the material refuses the block, which lets PasteOnPanel go on to a texture. An
// accepted material is marked alive before it is handed over.
std::unique_ptr<CMaterial> ClipMaterial(HGLOBAL block) {
  auto material = std::make_unique<CMaterial>();
  if (material->SetGlobalData(block) == 0) return nullptr;
  material->SetAlive(true);
  return material;
}

// Gives a texture for whatever block it gets; unlike ClipMaterial it has no null answer, so
// callers test the block beforehand.
std::unique_ptr<CTexture> ClipTexture(HGLOBAL block) {
  auto texture = std::make_unique<CTexture>();
  texture->SetGlobalData(block);
  texture->SetAlive(true);
  return texture;
}

// A material or texture of the clipboard onto a panel: the material first,
// the texture when the material did nothing.
int PasteOnPanel(CLightDoc& doc, COleDataObject* data, CLgtPanel* panel, int mode) {
  const CLightModule& module = LightModule();
  if (const HGLOBAL block = ClipData(data, module.materialFormat); block != nullptr) {
    // The test looks at the presence of a block and decodes nothing, so it can answer 1 where the
    // real paste then finds nothing to do.
    if (mode == kPasteTestOnly) return 1;
    if (PasteMaterial(doc, panel, ClipMaterial(block)) != 0) return 1;
  }
  if (const HGLOBAL block = ClipData(data, module.textureFormat); block != nullptr) {
    if (mode == kPasteTestOnly) return 1;
    return PasteTexture(doc, panel, ClipTexture(block));
  }
  return 0;
}

}  // namespace

void COrvLightApp::Init(int materialFormat, int textureFormat, int cameraFormat) {
  Exports().RunVoid([&] {
    // Documents left from an earlier start would otherwise be lost without
    // being freed: they end as Exit ends them.
    DestroyAll();
    // The record and the formats are replaced once the old documents are gone. Copy and Paste work
    // with these format numbers from here on.
    CLightModule& module = LightModule();
    module.pendingRecord.reset();
    module.materialFormat = materialFormat;
    module.textureFormat = textureFormat;
    module.cameraFormat = cameraFormat;
  });
}

void COrvLightApp::Exit() {
  Exports().RunVoid([] { DestroyAll(); });
}

// Keeps a copy, so the host may drop its own state afterwards. Place, time zone and mesh angle are
// also copied to the engine settings, which do not follow later changes to the state: the host has
// to call again. Null leaves both as they were.
void COrvLightApp::SetOrvState(const COrvState* state) {
  if (state == nullptr) return;
  CLightModule& module = LightModule();
  module.orvState = *state;
  CLightEngineSettings& settings = LightEngineSettings();
  settings.latitude = state->m_latitude;
  settings.longitude = state->m_longitude;
  settings.timeZone = state->m_timeZone;
  settings.meshAngle = state->m_meshAngle;
}

// The pointer returned is the handle the host passes to the other calls. The list owns the
// document, so the host ends it with Delete and must not free it.
void* COrvLightApp::New() {
  return Exports().Run<void*>(nullptr, [] {
    // The document that was active keeps its pending record.
    return LightDocs().Add(std::make_unique<CLightDoc>(LightModule().documentSerial++));
  });
}

// A busy document stays open and nothing is reported; the host can ask CheckHOrvMng afterwards
// whether the handle is still known.
void COrvLightApp::Delete(void* doc) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = IdleDoc(doc)) DestroyDoc(found);
  });
}

// A busy document can be made current as well. The state returned is part of the document, so the
// pointer ends with it.
CLightState* COrvLightApp::Activate(void* doc) {
  return Exports().Run<CLightState*>(nullptr, [&]() -> CLightState* {
    CLightDoc* found = Doc(doc);
    if (found == nullptr) return nullptr;
    LightDocs().MakeCurrent(found);
    return &found->state;
  });
}

CLightState* COrvLightApp::GetState(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->state : nullptr;
}

// Tells whether the handle belongs to an open document; a busy one counts as open.
int COrvLightApp::CheckHOrvMng(void* doc) { return Doc(doc) != nullptr ? 1 : 0; }
int COrvLightApp::OpenColorAdjust(void* doc) { return CheckHOrvMng(doc); }
int COrvLightApp::Update(void* doc, CTexture*) { return CheckHOrvMng(doc); }
int COrvLightApp::GetPoint(void*, CPC*) { return 0; }
CPartsAry* COrvLightApp::GetPartsAry(void*) { return nullptr; }
int COrvLightApp::Delete(void*, CElement*, int) { return 0; }

int COrvLightApp::Setup(void* doc, CBox3D& box, CLightSetup& setup) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    found->Setup(box, setup);
    CLightEngineSettings& settings = LightEngineSettings();
    // Read after the document's own Setup, so that the shared settings get the patch size as it
    // stands once that call is done.
    settings.patchSize = found->state.patchSize;
    // The spacing comes from the longest side of the box and the chosen quality. These settings
    // are not kept per document: the latest Setup replaces the values of the one before.
    settings.uniformSpacing = GetPatchSize(static_cast<float>(box.GetMaxSize()), setup.quality);
    return 1;
  });
}
void COrvLightApp::CopyMaterialAry(void* doc, CMaterialAry& materials) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = IdleDoc(doc)) CopyMaterials(*found, materials);
  });
}

void COrvLightApp::CopyTextureAry(void* doc, CTextureAry& textures) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = IdleDoc(doc)) CopyTextures(*found, textures);
  });
}
CTreeElm* COrvLightApp::AddRoom(void* doc, CTreeElm* room, int outer) {
  return Exports().Run<CTreeElm*>(nullptr, [&]() -> CTreeElm* {
    CLightDoc* found = IdleDoc(doc);
    // The leading :: is needed here and in the calls below: a plain AddRoom would find this member
    // instead of the free function.
    return found != nullptr ? ::AddRoom(*found, room, outer) : nullptr;
  });
}

CTreeElm* COrvLightApp::AddPanel(CTreeElm* previous, CTreeElm* lightRoom, CTreeElm* panel, CLoop3DAry& loops,
                                 int material, int texture, CMatrix3D* frame) {
  return Exports().Run<CTreeElm*>(nullptr, [&]() -> CTreeElm* {
    CLgtRoom* room = IdleRoom(lightRoom);
    if (room == nullptr) return nullptr;
    // A null previous starts a new panel, and so gives a null cast that is no error. The next test
    // therefore looks at previous itself, and refuses an element that is no light panel or belongs
    // to another room rather than starting a panel the host did not ask for.
    auto* extended = dynamic_cast<CLgtPanel*>(previous);
    if (previous != nullptr && (extended == nullptr || extended->room != room)) return nullptr;
    // A missing frame is replaced by a default-constructed matrix, so the free function can take a
    // reference.
    return ::AddPanel(extended, *room, panel, loops, material, texture, frame != nullptr ? *frame : CMatrix3D());
  });
}

// A panel that IdlePanel refuses or a missing loop is skipped without a word, as the call has no
// answer to give. The same holds for AddSunPanel.
void COrvLightApp::AddSkyPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame) {
  Exports().RunVoid([&] {
    CLgtPanel* panel = IdlePanel(lightPanel);
    if (panel != nullptr && loop != nullptr) ::AddSkyPanel(*panel, *loop, frame != nullptr ? *frame : CMatrix3D());
  });
}

void COrvLightApp::AddSunPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame) {
  Exports().RunVoid([&] {
    CLgtPanel* panel = IdlePanel(lightPanel);
    if (panel != nullptr && loop != nullptr) ::AddSunPanel(*panel, *loop, frame != nullptr ? *frame : CMatrix3D());
  });
}

// Null means that nothing was attached: the panel is unusable, its document is busy, or there is
// no attach.
CTreeElm* COrvLightApp::AddAttach(CTreeElm* lightPanel, CAttach* attach, int daylight) {
  return Exports().Run<CTreeElm*>(nullptr, [&]() -> CTreeElm* {
    CLgtPanel* panel = IdlePanel(lightPanel);
    return panel != nullptr && attach != nullptr ? ::AddAttach(*panel, *attach, daylight) : nullptr;
  });
}

int COrvLightApp::AddEmbedMesh(CTreeElm* lightPanel, CAttach* attach, CContainer* panel) {
  return Exports().Run(0, [&] {
    CLgtPanel* found = IdlePanel(lightPanel);
    return found != nullptr && attach != nullptr ? ::AddEmbedMesh(*found, *attach, panel) : 0;
  });
}

void COrvLightApp::AddMolding(CTreeElm* lightRoom, CPolygon* skirting, CPolygon* cornice, int skirtingMaterial,
                              int corniceMaterial) {
  Exports().RunVoid([&] {
    if (CLgtRoom* room = IdleRoom(lightRoom)) ::AddMolding(*room, skirting, cornice, skirtingMaterial, corniceMaterial);
  });
}

int COrvLightApp::AddStruct(void* doc, std::vector<CTreeElm*>& elements, CPolygonAry& polygons) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? ::AddStruct(*found, elements, polygons) : 0;
  });
}

void COrvLightApp::CopyView(void* doc, CViewStateAry& views, CCameraAry& cameras) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = IdleDoc(doc)) CopyViews(*found, views, cameras);
  });
}
// The dialogs must drop what they keep of the calculation before it is prepared anew. A calcState
// that is not null has to point to a CLightCalcState, since the cast from void* cannot check it.
int COrvLightApp::Prepare(void* doc, void* calcState) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    ForgetDialogs(*found);
    return found->Prepare(static_cast<const CLightCalcState*>(calcState));
  });
}

// IdleDoc also stops a second Calc from starting on a document whose calculation is still running,
// for instance from a message handled meanwhile; that call answers 0.
int COrvLightApp::Calc(void* doc, int start, int mode) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? found->Calc(start, mode) : 0;
  });
}
// Takes a busy document too, so the host can ask for the state of a calculation while it runs.
void COrvLightApp::SetupLightCalcState(void* doc) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = Doc(doc)) found->SetupLightCalcState();
  });
}

// The document keeps ownership of the state. Null means either an unknown handle or a document
// that has no calculation state yet.
void* COrvLightApp::GetLightCalcState(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? found->calcState.get() : nullptr;
}
// Drawing does not ask whether the document is idle, so the view can be repainted during a
// calculation.
void COrvLightApp::Draw(void* doc, CRC* rc) {
  Exports().RunVoid([&] {
    CLightDoc* found = Doc(doc);
    if (found != nullptr && rc != nullptr) found->Draw(rc);
  });
}

int COrvLightApp::Select(void* doc, CPC* pc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = Doc(doc);
    return found != nullptr && pc != nullptr ? found->Select(pc) : 0;
  });
}

int COrvLightApp::UnSelect(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = Doc(doc);
    if (found == nullptr) return 0;
    found->ClearSelection();
    // The text is built after the selection is cleared, so that it no longer speaks of the
    // elements that were selected.
    found->BuildStatusText();
    return 1;
  });
}

int COrvLightApp::UpdateActive(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = Doc(doc);
    if (found == nullptr) return 0;
    found->BuildStatusText();
    return 1;
  });
}

// An unknown handle gives a default-constructed box, so the host has to be ready for one that
// encloses nothing.
CBox3D COrvLightApp::GetActiveBB(void* doc) {
  return Exports().Run(CBox3D(), [&] {
    CLightDoc* found = Doc(doc);
    return found != nullptr ? found->GetActiveBox() : CBox3D();
  });
}
namespace {

// Runs a display change on the document's calculation; 1 when it ran.
template <typename Change>
int ChangeDisplay(void* doc, Change change, bool marksModified = true) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    // Without a calculation there is no light whose display could change. Nothing has been touched
    // at this point, neither the calculation nor the modified mark.
    if (found == nullptr || found->clc == nullptr) return 0;
    // The change gets the state along with the calculation, because SetDisplay and SetColor read
    // there which quantity or colour they are to step.
    change(*found->clc, found->state);
    if (marksModified) found->state.modified = 1;
    return 1;
  });
}

}  // namespace

int COrvLightApp::AdjustDisplay(void* doc) {
  return ChangeDisplay(doc, [](CLgtClc& clc, CLightState&) { clc.AdjustDisplay(); });
}
int COrvLightApp::SetDisplay(void* doc, int which, int down) {
  // Scaling the exposure or gamma with the keys only changes the view of the light.
  return ChangeDisplay(
      doc, [&](CLgtClc& clc, CLightState&) { clc.ScaleDisplay(which, down); }, false);
}
// Steps whatever state.displayType names at the time of the call, so the host has to set that type
// first.
int COrvLightApp::SetDisplay(void* doc, int a) {
  return ChangeDisplay(doc, [&](CLgtClc& clc, CLightState& state) { clc.StepDisplay(state.displayType, a); });
}
int COrvLightApp::SetColor(void* doc, int channel, int up) {
  return ChangeDisplay(doc, [&](CLgtClc& clc, CLightState& state) { clc.StepColor(state.colorType, channel, up); });
}
// The number passed is ignored: the call toggles the ambient light, and GetAmbient tells which way
// it now stands.
int COrvLightApp::SetAmbient(void* doc, int) {
  return ChangeDisplay(doc, [](CLgtClc& clc, CLightState&) { clc.ToggleAmbient(); });
}
// 0 stands for ambient light switched off as well as for a document without a calculation.
int COrvLightApp::GetAmbient(void* doc) {
  const CLightDoc* found = Doc(doc);
  return found != nullptr && found->clc != nullptr ? found->clc->ambientOn : 0;
}
// Works on a busy document too, unlike the changes that go through ChangeDisplay.
void COrvLightApp::SetDisplayEx(void* doc, CTreeElm* element, std::vector<CTreeElm*>* changed) {
  Exports().RunVoid([&] {
    if (CLightDoc* found = Doc(doc)) ::SetDisplayEx(*found, element, changed);
  });
}

void COrvLightApp::SetDisplay(CTreeElm* element, std::vector<CTreeElm*>* changed, char show) {
  Exports().RunVoid([&] {
    if (element != nullptr) element->SetDisplay(changed, show);
  });
}

// Hands out the document's own list, not a copy: it changes as rooms are added, and the host must
// neither free it nor keep it beyond the document.
std::vector<CTreeElm*>* COrvLightApp::GetRoomAry(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->rooms.Items() : nullptr;
}

// The answer is the room's outerRoom value, so -1 marks an element that is no light room. In that
// case panels is left as the host passed it, and must not be read.
int COrvLightApp::GetRoomPanelAry(CTreeElm* room, std::vector<CTreeElm*>*& panels) {
  auto* found = dynamic_cast<CLgtRoom*>(room);
  if (found == nullptr) return -1;
  panels = &found->panels.Items();
  return found->outerRoom;
}

int COrvLightApp::GetPanelShapeAry(CTreeElm* panel, std::vector<CTreeElm*>*& shapes) {
  if (panel == nullptr) return 0;
  // Only a light panel has a list of parts: anything else answers as null does.
  auto* found = dynamic_cast<CLgtPanel*>(panel);
  if (found == nullptr) return 0;
  // Points the host at the panel's own list; on the answers of 0 above, shapes keeps its former
  // value.
  shapes = &found->parts.Items();
  return 1;
}

HTREEITEM COrvLightApp::GetParentItem(CTreeElm* element) {
  if (element == nullptr) return nullptr;
  // The type picks the class to look for: panels hang below their room, parts and holes below the
  // element in their parent field. Types not listed, and elements without a parent, have no parent
  // item.
  switch (element->m_type) {
    case kTypeWalPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl: {
      const auto* panel = dynamic_cast<const CLgtPanel*>(element);
      return panel != nullptr && panel->room != nullptr ? panel->room->GetTreeInfo()->GetItem() : nullptr;
    }
    case kTypePrt:
    case kTypeRctHol:
    case kTypeCirHol:
    case kTypePlyHol: {
      // The type number alone does not prove the class, as elements outside the light scene may
      // bear it too, so the cast is checked.
      const auto* part = dynamic_cast<const CLgtAtc*>(element);
      return part != nullptr && part->parent != nullptr ? part->parent->GetTreeInfo()->GetItem() : nullptr;
    }
    default:
      return nullptr;
  }
}

HTREEITEM COrvLightApp::GetMaterialItem(CTreeElm* element) {
  const auto* panel = dynamic_cast<const CLgtPanel*>(element);
  if (panel == nullptr || panel->m_category != kCategoryRomPnl) return nullptr;
  // The texture goes before the material: a panel that has both leads to the texture's item.
  if (panel->texture != nullptr) return panel->texture->GetTreeInfo()->GetItem();
  return panel->material != nullptr ? panel->material->GetTreeInfo()->GetItem() : nullptr;
}

// A drag arrives as several calls, one for each event. What has to last from one to the next is
// held in the module's pending record, which AttachTxt uses as well, so there is room for one drag
// at a time. The element passed is ignored.
int COrvLightApp::AttachMtl(void* doc, CMaterial* material, CElement*, int event) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? DragMaterial(*found, LightModule().pendingRecord, material, event) : 0;
  });
}

int COrvLightApp::AttachTxt(void* doc, CTexture* texture, CElement*, int event) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? DragTexture(*found, LightModule().pendingRecord, texture, event) : 0;
  });
}

// The document has to be open but may be busy, since copying changes nothing in it. The answer is
// 1 once the data has been given to the clipboard, and 0 for an element of another type or one
// that yields no data.
int COrvLightApp::Copy(void* doc, CElement* element) {
  return Exports().Run(0, [&] {
    if (Doc(doc) == nullptr || element == nullptr) return 0;
    const CLightModule& module = LightModule();
    int format = 0;
    HGLOBAL data;
    // Each case pairs the format with the data of the same type; Paste later picks its reader by
    // that format, so the two must stay together.
    switch (element->m_type) {
      case kTypeMtl:
        format = module.materialFormat;
        data = static_cast<CMaterial*>(element)->GetGlobalData();
        break;
      case kTypeTxt:
        format = module.textureFormat;
        data = static_cast<CTexture*>(element)->GetGlobalData();
        break;
      case kTypeCam:
        format = module.cameraFormat;
        data = static_cast<CCameraElm*>(element)->GetGlobalData();
        break;
      default:
        return 0;
    }
    if (data == nullptr) return 0;
    COleDataSource source;
    // The block moves into the source, so data must not be used after this line.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(format), std::move(data));
    source.SetClipboard();
    return 1;
  });
}

int COrvLightApp::Paste(void* doc, COleDataObject* data, CElement* element, CPC*, int mode) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    // Without a target the first selected element takes the paste; with nothing selected there is
    // nowhere to paste.
    if (element == nullptr) {
      if (found->state.selection.empty()) return 0;
      element = found->state.selection.front();
    }
    // Catches a null entry at the head of the selection, before the type is read.
    if (element == nullptr) return 0;
    const CLightModule& module = LightModule();
    // Only the room's surfaces take a pasted material or texture: the sky and
    // sun openings keep the light the calculation gives them.
    if (auto* panel = dynamic_cast<CLgtPanel*>(element))
      return panel->m_type >= kTypeTrmPnl && panel->m_type <= kTypeCelPnl ? PasteOnPanel(*found, data, panel, mode) : 0;
    // Panels have been answered above, whether or not they take the paste. That test is a range,
    // so it relies on the numeric order of the types from kTypeTrmPnl to kTypeCelPnl: a type
    // inserted between them would take pastes as well.
    if (element->m_type == kTypeMtl) {
      const HGLOBAL block = ClipData(data, module.materialFormat);
      // One line answers two cases: a test gives 1 or 0 by whether the block is there, and a real
      // paste without a block gives 0. What goes on from here is a real paste with data.
      if (mode == kPasteTestOnly || block == nullptr) return block != nullptr ? 1 : 0;
      return ChangeMaterial(*found, static_cast<CMaterial*>(element), ClipMaterial(block));
    }
    if (element->m_type == kTypeTxt) {
      const HGLOBAL block = ClipData(data, module.textureFormat);
      if (mode == kPasteTestOnly || block == nullptr) return block != nullptr ? 1 : 0;
      return ChangeTexture(*found, static_cast<CTexture*>(element), ClipTexture(block));
    }
    if (element->m_type != kTypeCam) return 0;
    const HGLOBAL camera = ClipData(data, module.cameraFormat);
    // Without camera data nothing is pasted, and the answer says so.
    if (mode == kPasteTestOnly || camera == nullptr) return camera != nullptr ? 1 : 0;
    // The camera takes the data in place, whereas materials and textures go through a Change
    // function with a new object.
    static_cast<CCameraElm*>(element)->SetGlobalData(camera);
    return 1;
  });
}

// When both elements are materials or both are textures, source is taken over and the host must
// not use or free it afterwards. In the other cases, an unknown or busy document among them, it
// stays with the host.
int COrvLightApp::Paste(void* doc, CElement* element, CElement* source) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr || element == nullptr || source == nullptr) return 0;
    if (element->m_type == kTypeMtl && source->m_type == kTypeMtl)
      return ChangeMaterial(*found, static_cast<CMaterial*>(element),
                            std::unique_ptr<CMaterial>(static_cast<CMaterial*>(source)));
    if (element->m_type == kTypeTxt && source->m_type == kTypeTxt) {
      // Owns the source from here on and destroys it when this block ends, whatever ChangeTexture
      // answers.
      std::unique_ptr<CTexture> given(static_cast<CTexture*>(source));
      // The values go with their brightness curve and the picture it made.
      auto values = std::make_unique<CTexture>(*given);
      values->m_gamma = given->m_gamma;
      // The picture is released from the source first, or it would be destroyed along with it.
      values->SetPicture(given->ReleasePicture());
      return ChangeTexture(*found, static_cast<CTexture*>(element), std::move(values));
    }
    return 0;
  });
}

int COrvLightApp::Update(void* doc, CMaterial* material) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr || material == nullptr) return 0;
    // A document without a calculation has nothing to bring up to date, and the call still answers
    // 1.
    if (found->clc != nullptr) found->clc->Update(*material);
    return 1;
  });
}

// Refused on a busy document, because taking a step back would change the scene under the running
// calculation.
int COrvLightApp::Undo(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? UndoLast(*found) : 0;
  });
}

int COrvLightApp::Redo(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? RedoNext(*found) : 0;
  });
}

// The list belongs to the document and is given out even while that is busy, so the host should
// not change it during a calculation. The same goes for the textures and cameras below.
CMaterialAry* COrvLightApp::GetMaterialAry(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->materials : nullptr;
}

CTextureAry* COrvLightApp::GetTextureAry(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->textures : nullptr;
}

CCameraAry* COrvLightApp::GetCameraAry(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->cameras : nullptr;
}

// The camera is copied, so the host keeps its own. If the document already holds the same view,
// that camera is used again instead of adding a double.
void COrvLightApp::AddCamera(void* doc, CCamera* camera) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr || camera == nullptr) return;
    CCameraElm* added = nullptr;
    for (int i = 0; i < found->cameras.GetSize() && added == nullptr; ++i) {
      if (found->cameras[i]->IsSame(*camera)) added = found->cameras[i];
    }
    if (added == nullptr) added = found->cameras.Add(std::make_unique<CCameraElm>(*camera));
    // A camera found again gets a new name too: one called 視点-2 becomes 視点-3 when the counter
    // stands at 3 and no other camera has that name.
    added->GetTreeInfo()->SetName(NextCameraName(*found, *added));
    // Replaces the list rather than adding to it, so the host should read it before it adds the
    // next camera.
    found->state.treeAdded = {added};
    found->state.treeChanged = 1;
  });
}

void COrvLightApp::DeleteCamera(void* doc, CCameraElm* camera) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    if (found != nullptr && camera != nullptr) found->cameras.Delete(*camera);
  });
}

// This form can restore a view but not store one: with restore at 0 it does nothing.
void COrvLightApp::UpdateView(void* doc, int restore, CRC* rc) {
  Exports().RunVoid([&] {
    CLightDoc* found = Doc(doc);
    if (found != nullptr && restore != 0 && rc != nullptr) found->viewStates.Apply(rc);
  });
}

void COrvLightApp::UpdateView(void* doc, int restore, std::vector<CRC*>* contexts) {
  Exports().RunVoid([&] {
    // Restoring reads the stored views and may happen at any time, but storing writes to the
    // document, so that way needs it idle.
    CLightDoc* found = restore != 0 ? Doc(doc) : IdleDoc(doc);
    if (found == nullptr || contexts == nullptr) return;
    if (restore != 0) {
      found->viewStates.ApplyAll(*contexts);
    } else {
      found->viewStates.Update(*contexts);
    }
  });
}

// Needs no document, as it works on the host's setup alone. 0 is the answer when there are no
// dialogs as well.
int COrvLightApp::OpenLgtWiz(CLightSetup* setup) {
  return Exports().Run(0, [&] {
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    return setup != nullptr && dialogs != nullptr ? dialogs->RunCalcWizard(*setup) : 0;
  });
}

void COrvLightApp::OpenLgtPrp(void* doc) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    if (found == nullptr || found->clc == nullptr || dialogs == nullptr) return;
    // The document counts as modified when the sheet answers other than 0, so leaving it without a
    // change must give 0.
    if (dialogs->RunSettingsSheet(*found) != 0) found->state.modified = 1;
  });
}

int COrvLightApp::OpenDisplay(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    // The order of the tests matters: the dialog runs last, once the document, its calculation and
    // the dialogs are known to be there. An answer of 0 from it ends the call with nothing
    // changed.
    if (found == nullptr || found->clc == nullptr || dialogs == nullptr || dialogs->RunDisplay(*found) == 0) return 0;
    found->clc->InitAmbient(0);
    found->state.modified = 1;
    return 1;
  });
}

// The panel is opened without marking the document as modified here. The second argument is
// ignored.
int COrvLightApp::OpenControll(void* doc, int) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    if (found == nullptr || found->clc == nullptr || dialogs == nullptr) return 0;
    return dialogs->OpenDimmingPanel(*found);
  });
}

void COrvLightApp::OpenShapePrp(void* doc, CElement* element) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    if (found == nullptr || element == nullptr || dialogs == nullptr) return;
    if (dialogs->RunShapeSettings(*found, *element) != 0) found->state.modified = 1;
  });
}

// The answer tells that the document could be used, not that settings were changed: it is 1 even
// without dialogs or when the dialog answers 0.
int COrvLightApp::OpenCnvPrp(void* doc) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    lgt::ILightDialogs* dialogs = lgt::GetLightDialogs();
    if (found == nullptr) return 0;
    if (dialogs != nullptr && dialogs->RunViewerSettings(*found) != 0) found->state.modified = 1;
    return 1;
  });
}

// One call serves both ways, and the archive decides which. An unknown or busy document reads and
// writes nothing.
void COrvLightApp::Serialize(void* doc, CArchive& ar) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr) return;
    if (ar.IsStoring()) {
      StoreKvr(*found, ar);
      return;
    }
    // A damaged file leaves the document empty and its error, in the words
    // shown to the user, with the host.
    const orv::BusyGuard busy(found->busy);
    // The dialogs let go before the load replaces the calculation they refer to. The busy mark is
    // already set, so calls that come in meanwhile find no idle document.
    ForgetDialogs(*found);
    // Caught here rather than left to the guard, so that the text kept is the one
    // ReadFailureReason makes for the user. Exceptions not derived from std::exception pass on to
    // the guard.
    try {
      LoadKvr(*found, ar);
    } catch (const std::exception& e) {
      Exports().Keep(ReadFailureReason(e).c_str());
    }
  });
}
int COrvLightApp::WriteViewer(void* doc, std::string path, CRC* rc, std::vector<CBMP*>* icons, void* settings) {
  return Exports().Run(0, [&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr) {
      // The icons come with the call, so they are handed to a frame even when the export is
      // refused; it ends with this block.
      CKvvFileFrame freed(icons);
      return 0;
    }
    // The document's own viewer settings stand in when the host passes none. This is a reference,
    // so the host's settings must live until the export is done.
    const CKvvState& used = settings != nullptr ? *static_cast<const CKvvState*>(settings) : found->kvvState;
    // Handlers that run while the export pumps must leave the scene alone.
    const orv::BusyGuard busy(found->busy);
    return WriteLightViewer(*found, path, rc, icons, used, ViewerLight(*found, used), lgt::AskLargeTexture);
  });
}
// Writes a single part and needs no document. There are thus no stored settings to fall back on,
// and null settings are refused. The progress variable is passed on by reference and has to
// outlive the call.
int COrvLightApp::WriteViewer(CParts* part, std::string path, CRC* rc, std::vector<CBMP*>* icons, void* settings,
                              float& progress) {
  return Exports().Run(0, [&] {
    if (settings == nullptr) {
      CKvvFileFrame freed(icons);
      return 0;
    }
    return WriteObjViewer(part, path, rc, icons, *static_cast<const CKvvState*>(settings), progress,
                          lgt::AskLargeTexture);
  });
}
// Exports from a document it treats as const; an unknown or busy one gives 0 and no file is begun.
int COrvLightApp::WriteGlimra(void* doc, std::string path, int mode) {
  return Exports().Run(0, [&] {
    const CLightDoc* found = IdleDoc(doc);
    return found != nullptr ? ::WriteGlimra(*found, path, mode, GlimraSceneLight(*found)) : 0;
  });
}
void* COrvLightApp::GetKVVState(void* doc) {
  CLightDoc* found = Doc(doc);
  return found != nullptr ? &found->kvvState : nullptr;
}

// On success the call takes over both the vector and its bitmaps, so the vector must come from new
// and the host must not touch either again. If the call is refused, both stay with the host.
void COrvLightApp::SetIconAry(void* doc, std::vector<CBMP*>* icons) {
  Exports().RunVoid([&] {
    CLightDoc* found = IdleDoc(doc);
    if (found == nullptr || icons == nullptr) return;
    auto owned = std::make_unique<std::vector<std::unique_ptr<CBMP>>>();
    // Each raw pointer gets its owner before the vector is deleted; deleting a vector of plain
    // pointers does not free what they point to.
    for (CBMP* icon : *icons) owned->emplace_back(icon);
    delete icons;
    found->iconAry = std::move(owned);
  });
}

// Works on the lamp directly, without a document, so no busy check stands in the way. The reason
// for a failure is kept apart from the answer, and the host gets it from TakeLastError.
int COrvLightApp::LoadLampWeb(std::string& path, CLamp* lamp) {
  return Exports().Run(0, [&] {
    std::string why;
    const int read = lgt::ReadLampWeb(path, lamp, &why);
    // Why the file was refused, for the host to tell the user.
    if (read == 0 && !why.empty()) lgt::Exports().Keep(why.c_str());
    return read;
  });
}

// The guard is one for the whole engine, so the error may stem from any document's call; the host
// should ask right after the call that failed.
std::string COrvLightApp::TakeLastError() { return lgt::Exports().Take(); }
