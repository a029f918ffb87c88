/*
 * Implements the calls a host makes on documents it knows only by opaque handles. A call first
 * looks its handle up in the module's list, and the lookup it picks sets what a busy document
 * still allows: IdleDoc refuses while anything long runs, ReadableDoc only while loading, Doc not
 * at all. Bodies that can fail run through the shared guard, whose fallback argument equals what
 * the body itself returns for a refused handle. The list, the active document and the pending undo
 * record live in the module, so creating, switching and destroying go through Handles to keep them
 * in step.
 */
#include "model/app/ModelApp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LightCalcState.h"
#include "model/app/ExportGuard.h"
#include "model/document/doc/DrawLayer.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/doc/Snap.h"
#include "model/document/undo/PendingRec.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/io/ModelFile.h"
#include "model/tools/common/ToolSupport.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "platform/os/DocHandles.h"

namespace {

using mdl::Exports;
using mdl::IdleActive;
using mdl::IdleDoc;

// The handle size of the state record becomes the drawing scale of handles
// and arrow marks by this factor.
constexpr double kHandleScalePerSize = 0.0001;

// Must contain %d, which FormatCounter replaces with the document's camera counter: counter 3
// gives 視点-3.
constexpr char kNameCamera[] = "視点-%d";

// What a refused save leaves for the host.
constexpr char kBusyText[] = "the document is busy loading or converting";

// The wizard is built on the first call, so it can be set before anything else here has run. It
// stays empty until SetPlaneWizard fills it, and New tests for that.
COrvModelApp::PlaneWizard& PlaneWizardSlot() {
  static COrvModelApp::PlaneWizard wizard;
  return wizard;
}

// The document of a handle, or null.
CModelDoc* Doc(const void* handle) { return COrvModelApp::FindDocHandle(handle); }

// The document of a handle unless it is half read.
CModelDoc* ReadableDoc(const void* handle) {
  CModelDoc* doc = Doc(handle);
  return doc != nullptr && doc->m_busy != CModelDoc::kBusyLoading ? doc : nullptr;
}

// The engine's open documents as its handles find them.
orv::DocHandles<CModelDoc, CUndoRec> Handles() {
  // The pointer to member names the place where a document that isn't active keeps its own pending
  // record, which is where CancelPendingOf looks for it.
  CModelModule& module = ModelModule();
  return {module.docs, module.active, module.pending, &CModelDoc::m_savedPending};
}

// Cancels and frees the pending record that belongs to the document.
void CancelPendingOf(CModelDoc* doc) {
  // The active document's pending record is cancelled through CancelPendingRec; any other document
  // holds its record in m_savedPending, so it has to be undone by hand.
  if (ModelModule().active == doc) {
    CancelPendingRec(doc);
  } else if (doc->m_savedPending != nullptr) {
    // Moved out before Undo runs, so the document no longer refers to the record; the local
    // pointer frees it at the end of the block.
    std::unique_ptr<CUndoRec> pending = std::move(doc->m_savedPending);
    pending->Undo(doc);
  }
}

// Takes the document off the list and destroys it, with its pending record.
void DestroyDoc(CModelDoc* doc) {
  // Must come before Remove: undoing the pending record works on the document, which has to exist
  // still.
  CancelPendingOf(doc);
  Handles().Remove(doc);
}

// Asks for the newest document again on each pass, because DestroyDoc takes the last answer off
// the list. The loop ends when Newest returns null.
void DestroyAll() {
  while (CModelDoc* doc = Handles().Newest()) DestroyDoc(doc);
  // With the list empty, no document can be the active one.
  ModelModule().active = nullptr;
}

// An extent of the work plane that typed points lie on (the selection's
// plane, else the main plane), in whole millimetres inside it: which 0 the
// lowest x, 1 the highest x, 2 the lowest y, 3 the highest y; -1 otherwise.
long PlaneExtent(const CModelDoc& doc, long which) {
  const CPln* plane = doc.m_state.GetSelectionPlane();
  if (plane == nullptr) plane = &doc.m_basPln;
  switch (which) {
    // The bounds are rounded inwards, so a typed value equal to a limit still lies on the plane:
    // m_xmin -1200.5 gives -1200, and m_xmax 3400.7 gives 3400.
    case 0:
      return static_cast<long>(std::ceil(plane->m_xmin));
    case 1:
      return static_cast<long>(std::floor(plane->m_xmax));
    case 2:
      return static_cast<long>(std::ceil(plane->m_ymin));
    case 3:
      return static_cast<long>(std::floor(plane->m_ymax));
    default:
      return -1;
  }
}

// Only the first %d is replaced. The format has to contain one: otherwise find returns npos and
// replace throws std::out_of_range.
std::string FormatCounter(const char* format, int value) {
  std::string text = format;
  text.replace(text.find("%d"), 2, std::to_string(value));
  return text;
}

}  // namespace

// Returns the wizard set before, so that a caller can put it back later. Passing an empty one
// removes the wizard.
COrvModelApp::PlaneWizard COrvModelApp::SetPlaneWizard(PlaneWizard wizard) {
  return std::exchange(PlaneWizardSlot(), std::move(wizard));
}

CModelDoc* COrvModelApp::FindDocHandle(const void* doc, int* index) { return Handles().Find(doc, index); }

// Returns the document that was active before, so that a caller can switch back, or doc itself if
// it is active already. Null means either that doc isn't in the list or that none was active. Only
// the active pointer changes here and pending records stay where they are, unlike in Activate,
// which goes through MakeCurrent.
CModelDoc* COrvModelApp::ActivateDoc(CModelDoc* doc) {
  CModelModule& module = ModelModule();
  if (doc != nullptr && module.active == doc) return doc;
  if (FindDocHandle(doc) == nullptr) return nullptr;
  return std::exchange(module.active, doc);
}

void COrvModelApp::Init(int partsFormat, int materialFormat, int textureFormat, int cameraFormat) {
  Exports().RunVoid([&] {
    CModelModule& module = ModelModule();
    // The order is fixed: Copy reads index 0 for parts, 1 for materials, 2 for textures and 3 for
    // cameras.
    module.clipFormats = {partsFormat, materialFormat, textureFormat, cameraFormat};
    // Documents left from an earlier start would otherwise be lost without
    // being freed: they end as Exit ends them.
    DestroyAll();
    module.setAsideRooms.clear();
    module.materialFailureShown = false;
  });
}

void COrvModelApp::Exit() {
  Exports().RunVoid([] {
    DestroyAll();
    ModelModule().setAsideRooms.clear();
  });
}

// Takes a copy of the record, so a later change to the host's own record has no effect here until
// this is called again. Null leaves the present settings as they are.
void COrvModelApp::SetOrvState(const COrvState* state) {
  if (state == nullptr) return;
  CModelModule& module = ModelModule();
  module.orvState = *state;
  module.latitude = state->m_latitude;
  module.longitude = state->m_longitude;
  module.timeZone = state->m_timeZone;
  module.autoPattern = state->m_autoUpdatePattern;
}

// Adds the document to the list first and then lets the wizard fill it. Without withDefaults the
// wizard isn't asked and imageFolder isn't touched.
void* COrvModelApp::New(int withDefaults, std::string& folder, std::string& imageFolder) {
  return Exports().Run<void*>(nullptr, [&]() -> void* {
    // The previously active document keeps its pending record.
    CModelDoc* doc = Handles().Add(std::make_unique<CModelDoc>(withDefaults, folder));
    if (!withDefaults) return doc;
    const PlaneWizard& wizard = PlaneWizardSlot();
    // A missing wizard, or one that returns false, doesn't undo the creation: the document stays
    // in the list and its handle is still returned, with the null m_pDoc in its state as the sign.
    if (!wizard || !wizard(*doc, imageFolder)) doc->m_state.m_pDoc = nullptr;
    return doc;
  });
}

// Pointers handed out by GetState, GetGUI, GetPartsAry and the like point into the document
// itself, so they end with it. A busy document is left alone, and the host has to ask again once
// the long operation is over.
void COrvModelApp::Delete(void* doc) {
  Exports().RunVoid([&] {
    if (CModelDoc* found = IdleDoc(doc)) DestroyDoc(found);
  });
}

// On null, for an unknown or busy document, the active document stays as it was.
CModelState* COrvModelApp::Activate(void* doc) {
  return Exports().Run<CModelState*>(nullptr, [&]() -> CModelState* {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return nullptr;
    Handles().MakeCurrent(found);
    return &found->m_state;
  });
}

// Answers for a busy document too, since it only hands out the address of a member. The pointer
// holds as long as the document does.
CModelState* COrvModelApp::GetState(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_state : nullptr;
}

CModelGUI* COrvModelApp::GetGUI(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_gui : nullptr;
}

void COrvModelApp::Draw(void* doc, CRC* rc) {
  Exports().RunVoid([&] {
    CModelDoc* found = ReadableDoc(doc);
    if (found == nullptr || rc == nullptr) return;
    // The fraction is set without naming a document or context, so each of the three draw calls
    // sets it again before drawing; otherwise a document could be drawn with the handle size of
    // another. A size of 50 gives 0.005.
    SetHandleFraction(found->m_state.m_handleSize * kHandleScalePerSize);
    found->Draw(rc);
  });
}

void COrvModelApp::DrawRegion(void* doc, CRC* rc, const CDrawRegion& region) {
  Exports().RunVoid([&] {
    CModelDoc* found = ReadableDoc(doc);
    if (found == nullptr || rc == nullptr) return;
    SetHandleFraction(found->m_state.m_handleSize * kHandleScalePerSize);
    found->Draw(rc, &region);
  });
}

void COrvModelApp::DrawPictureLayer(void* doc, CRC* rc, DrawLayer layer, const CAxs* line) {
  Exports().RunVoid([&] {
    CModelDoc* found = ReadableDoc(doc);
    if (found == nullptr || rc == nullptr) return;
    SetHandleFraction(found->m_state.m_handleSize * kHandleScalePerSize);
    found->DrawLayerOf(rc, layer, line);
  });
}

CDrawChangeList COrvModelApp::TakeDrawChanges(void* doc) {
  return Exports().Run(CDrawChangeList{}, [&] {
    // While the document loads, the host gets an empty list and m_drawChanges isn't touched, so
    // what it has gathered is left for a later call.
    CModelDoc* found = ReadableDoc(doc);
    return found != nullptr ? found->m_drawChanges.Take(*found) : CDrawChangeList{};
  });
}

int COrvModelApp::Undo(void* doc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    return found != nullptr ? found->Undo() : 0;
  });
}

int COrvModelApp::Redo(void* doc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    return found != nullptr ? found->Redo() : 0;
  });
}

int COrvModelApp::UnSelect(void* doc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    found->m_state.ClearSelection();
    // Comes after the selection has changed, here and in SlopeSelect and MsrAxisSelect, so that
    // the update sees the new selection.
    found->UpdateActive(0);
    return 1;
  });
}

int COrvModelApp::MarkChanged(void* doc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    found->NoteUnrecordedChange();
    return 1;
  });
}

int COrvModelApp::UpdateActive(void* doc, int withPoints) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    found->UpdateActive(withPoints);
    return 1;
  });
}

int COrvModelApp::GetPoint(void* doc, CPC* pc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr || pc == nullptr) return 0;
    const COptVector3D point = GetSnapPoint(found, pc, 0);
    // Stored even when no point was found, so that a miss replaces the previous cursor instead of
    // leaving a stale one. The result tells the host which case it was.
    found->m_state.m_cursor = point;
    return point.IsSet() ? 1 : 0;
  });
}

// Works on the active document whatever handle is passed.
int COrvModelApp::SlopeSelect(void* /*doc*/, int which) {
  return Exports().Run(0, [&] {
    CModelDoc* active = IdleActive();
    if (active == nullptr) return 0;
    // Here 0 is the floor, 1 the ceiling and 2 the ground. Any other number, or a section the
    // document doesn't have, returns 0 before the selection is cleared, so the old selection
    // survives.
    CSlp* section = nullptr;
    if (which == 0) section = active->m_floorSlp.get();
    if (which == 1) section = active->m_ceilingSlp.get();
    if (which == 2) section = active->m_groundSlp.get();
    if (section == nullptr) return 0;
    CModelState& state = active->m_state;
    state.ClearSelection();
    state.m_selection.push_back(section);
    // The type has to match the element just pushed: GetLongValue casts the front of the selection
    // by m_selType alone.
    state.m_selType = section->m_type;
    active->UpdateActive(0);
    return 1;
  });
}

// With a context, selects a measure axis through the active document; with a null pc, ends the
// measuring and clears the selection. The handle passed isn't used.
int COrvModelApp::MsrAxisSelect(void* /*doc*/, CPC* pc) {
  return Exports().Run(0, [&] {
    CModelDoc* active = IdleActive();
    if (active == nullptr) return 0;
    if (pc != nullptr) return active->SelectMeasureAxis(pc);
    CModelState& state = active->m_state;
    // Fetched before ClearSelection, because the plane is found from the selection. The result is
    // 1 whenever there was such a plane, even if it had no measure axis.
    CPln* plane = state.GetSelectionPlane();
    // The axis is only marked as not alive; the plane keeps its pointer to it.
    if (plane != nullptr && plane->m_pMsrAxis != nullptr) plane->m_pMsrAxis->SetAlive(false);
    state.ClearSelection();
    active->UpdateActive(0);
    return plane != nullptr ? 1 : 0;
  });
}

int COrvModelApp::Delete(void* /*doc*/, CElement* /*element*/, int /*flag*/) { return 0; }

// The apply flag picks the direction: non-zero puts the saved view state into the context, zero
// saves the context's view in the document. This works on a busy document as well.
void COrvModelApp::UpdateView(void* doc, int apply, CRC* rc) {
  Exports().RunVoid([&] {
    CModelDoc* found = Doc(doc);
    if (found == nullptr || rc == nullptr) return;
    if (apply) {
      found->m_viewStates.Apply(rc);
    } else {
      found->m_viewStates.StoreOne(rc);
    }
  });
}

void COrvModelApp::UpdateView(void* doc, int apply, std::vector<CRC*>* contexts) {
  Exports().RunVoid([&] {
    CModelDoc* found = Doc(doc);
    if (found == nullptr || contexts == nullptr) return;
    if (apply) {
      found->m_viewStates.ApplyAll(*contexts);
    } else {
      // The views shown now replace their own saved states; a view that the
      // window's layout hides keeps the one it had, so that it shows the same
      // view again once the layout shows it.
      for (CRC* rc : *contexts) found->m_viewStates.StoreOne(rc);
    }
  });
}

void COrvModelApp::AddCamera(void* doc, CCamera* camera) {
  Exports().RunVoid([&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr || camera == nullptr) return;
    // The document gets an element of its own built from the camera, and the host keeps the one it
    // passed.
    auto copy = std::make_unique<CCameraElm>(*camera);
    int& counter = found->m_counters[CModelDoc::kCountCamera];
    copy->GetTreeInfo()->SetName(FormatCounter(kNameCamera, counter));
    // The counter holds the number for the next camera: a value of 3 names this one and leaves 4.
    // DeleteCamera doesn't lower it, so deleting a camera doesn't free its number.
    ++counter;
    // The list takes over the element and copy is empty afterwards, so the queue below needs the
    // pointer that Add returns.
    CCameraElm* added = found->m_cameras.Add(std::move(copy));
    // The flag first: the host has taken the last batch and closed it, and a
    // camera queued into no batch would never reach the tree.
    found->m_state.m_treeUpdate = 1;
    found->m_state.QueueAdd(added, 0);
  });
}

void COrvModelApp::DeleteCamera(void* doc, CCameraElm* camera) {
  Exports().RunVoid([&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr || camera == nullptr) return;
    found->m_cameras.Delete(*camera);
  });
}

CBox3D COrvModelApp::GetActiveBB(void* doc) {
  return Exports().Run(CBox3D(), [&] {
    CModelDoc* found = ReadableDoc(doc);
    return found != nullptr ? found->m_state.GetActiveBox() : CBox3D();
  });
}

int COrvModelApp::InitIWP(void* doc, CRC* rc, int keepContext, int fit) {
  return Exports().Run(0, [&] {
    CModelDoc* found = ReadableDoc(doc);
    if (found == nullptr || rc == nullptr) return 0;
    return found->m_basPln.FitView(rc, keepContext, fit);
  });
}

// The key picks the question and which refines it: "MdlBem" gives the kind of the selected beam
// and ignores which, "MdlPln" gives an extent of the work plane, and "MdlSct" asks about the
// selected section. An unknown key, or a selection that doesn't fit the key, gives -1.
long COrvModelApp::GetLongValue(void* doc, const char* key, long which) {
  return Exports().Run(-1L, [&]() -> long {
    CModelDoc* found = Doc(doc);
    if (found == nullptr || key == nullptr) return -1;
    const CModelState& state = found->m_state;
    if (std::strcmp(key, "MdlBem") == 0) {
      const auto* beam = static_cast<const CBeam*>(state.GetSelected(kTypeBem));
      return beam != nullptr ? beam->m_kind : -1;
    }
    if (std::strcmp(key, "MdlPln") == 0) return PlaneExtent(*found, which);
    if (std::strcmp(key, "MdlSct") != 0) return -1;
    const CSlp* section = nullptr;
    // The cast below relies on this range: each type number from kTypeEvnSlp to kTypeUneSlp has to
    // belong to a CSlp. A new type placed between them that isn't one would be cast wrongly.
    if (state.m_selType >= kTypeEvnSlp && state.m_selType <= kTypeUneSlp && !state.m_selection.empty()) {
      section = static_cast<const CSlp*>(state.m_selection.front());
    } else if (state.m_selType == kTypeRomPlt && !state.m_selection.empty()) {
      // A selected room plate answers through its slope 0, which may be null and is then caught by
      // the check below.
      section = static_cast<const CRomPlt*>(state.m_selection.front())->GetSlope(0);
    }
    if (section == nullptr) return -1;
    switch (which) {
      case 0:
        return section->GetKind();
      case 1:
        // Compared by address, so it tells whether the section is one of the document's own three.
        // The numbers are one higher than those SlopeSelect takes: the floor is 1 here and 0
        // there. 0 stands for any other section.
        if (section == found->m_floorSlp.get()) return 1;
        if (section == found->m_ceilingSlp.get()) return 2;
        if (section == found->m_groundSlp.get()) return 3;
        return 0;
      case 2:
        return state.m_sectionMode;
      default:
        return -1;
    }
  });
}

// Returns the tree item that stands for an element, or null if it has none. A wall or room plane
// has no item of its own in this answer: its surface is used, or the surface's owner if owner is
// non-zero.
HTREEITEM COrvModelApp::GetEnableItem(CElement* element, int owner) {
  if (element == nullptr) return nullptr;
  if (element->m_category == kCategoryAxs) return nullptr;
  if (element->m_type == kTypeWalPln || element->m_type == kTypeRomPln) {
    CContainer* surface = static_cast<CSurfacePln*>(element)->GetSurface();
    if (surface == nullptr) return nullptr;
    if (owner) {
      // Owner 1 is preferred to owner 2; a surface with neither falls through to its own item.
      if (CTreeElm* holder = surface->GetOwner(1)) return holder->GetTreeInfo()->GetItem();
      if (CTreeElm* holder = surface->GetOwner(2)) return holder->GetTreeInfo()->GetItem();
    }
    return surface->GetTreeInfo()->GetItem();
  }
  const CTreeInfo* info = element->GetTreeInfo();
  return info != nullptr ? info->GetItem() : nullptr;
}

// The result is the room's m_outer, or -1 if the element is null or not a room. A caller that
// wants only this value can pass null for panels.
int COrvModelApp::GetRoomPanelAry(CElement* room, std::vector<CElement*>* panels) {
  if (room == nullptr || room->m_category != kCategoryRom) return -1;
  const auto* found = static_cast<const CRoom*>(room);
  if (panels != nullptr) found->GetPanelAry(*panels, 1);
  return found->m_outer;
}

// Returns the beam's carrier and, if asked, fills in its faces. Null can mean that the element
// isn't a beam or that the beam has no carrier.
CContainer* COrvModelApp::GetBeamPanelAry(CAttachElm* beam, std::vector<CContainer*>* panels) {
  if (beam == nullptr || beam->m_type != kTypeBem) return nullptr;
  const auto* found = static_cast<const CBeam*>(beam);
  if (panels != nullptr) found->GetFaces(*panels);
  return found->m_pCarrier;
}

int COrvModelApp::GetModelAry(void* doc, std::vector<CTreeElm*>*& rooms, std::vector<CTreeElm*>*& walls,
                              std::vector<CTreeElm*>*& columns, std::vector<CTreeElm*>*& beams) {
  return Exports().Run(0, [&] {
    CModelDoc* found = ReadableDoc(doc);
    if (found == nullptr) return 0;
    // The host gets pointers to the document's own lists, not copies, so they have to be refreshed
    // before they are handed out, and a later call can change what an earlier one returned.
    found->RefreshTreeLists();
    // The four references are set only on success; with a result of 0 they still hold what the
    // caller put there.
    rooms = &found->m_treeRooms;
    walls = &found->m_treeWalls;
    columns = &found->m_treeColumns;
    beams = &found->m_treeBeams;
    return 1;
  });
}

int COrvModelApp::GetDefaultSlope(void* doc, std::vector<CElement*>* sections) {
  CModelDoc* found = Doc(doc);
  if (found == nullptr) return 0;
  if (sections != nullptr) {
    // Appended in the order ceiling, floor, ground, which differs from the numbering of
    // SlopeSelect. The vector isn't cleared first, and a section the document lacks goes in as
    // null, so that positions stay fixed.
    sections->push_back(found->m_ceilingSlp.get());
    sections->push_back(found->m_floorSlp.get());
    sections->push_back(found->m_groundSlp.get());
  }
  return 1;
}

// Like the three calls after it, hands out the document's own array, which the host must not free.
CPartsAry* COrvModelApp::GetPartsAry(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_parts : nullptr;
}

CMaterialAry* COrvModelApp::GetMaterialAry(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_materials : nullptr;
}

CTextureAry* COrvModelApp::GetTextureAry(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_textures : nullptr;
}

CCameraAry* COrvModelApp::GetCameraAry(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? &found->m_cameras : nullptr;
}

// The document takes over the bitmaps. For an unknown or busy document nothing is taken, and the
// bitmaps and the list stay the host's.
void COrvModelApp::SetIconAry(void* doc, std::vector<CBMP*>* icons) {
  CModelDoc* found = IdleDoc(doc);
  if (found == nullptr || icons == nullptr) return;
  auto owned = std::make_unique<std::vector<std::unique_ptr<CBMP>>>();
  for (CBMP* icon : *icons) owned->emplace_back(icon);
  // Emptied so that the host no longer holds pointers to bitmaps it doesn't own.
  icons->clear();
  found->m_icons = std::move(owned);
}

void* COrvModelApp::GetLightCalcState(void* doc) {
  CModelDoc* found = Doc(doc);
  return found != nullptr ? found->m_lightCalcState.get() : nullptr;
}

// The 1 says only that the document was found, not that the part has attachments; the host has to
// look at the vector for that.
int COrvModelApp::SearchAttach(void* doc, CParts* part, std::vector<CAttach*>* attachments) {
  return Exports().Run(0, [&] {
    CModelDoc* found = Doc(doc);
    if (found == nullptr) return 0;
    if (attachments != nullptr) found->CollectAttachmentsOfPart(part, *attachments);
    return 1;
  });
}

void COrvModelApp::SetDisplay(CElement* element, std::vector<CTreeElm*>* changed, char state) {
  Exports().RunVoid([&] {
    if (element == nullptr) return;
    if (element->m_type == kTypeWalPln || element->m_type == kTypeRomPln) {
      // Swapped before the test below, so that the surface, not its plane, has to be in the model.
      element = static_cast<CSurfacePln*>(element)->GetSurface();
    }
    if (!IsInModel(element)) return;
    // Not each element is a tree element; one that isn't is left as it is.
    if (auto* treeElement = dynamic_cast<CTreeElm*>(element)) treeElement->SetDisplay(changed, state);
  });
}

// Shows one element alone by hiding the others, or shows everything again if element is null. What
// was switched is collected in changed, which is emptied first, so the host can bring its tree
// into line.
void COrvModelApp::SetDisplayEx(void* doc, CElement* element, std::vector<CTreeElm*>* changed) {
  Exports().RunVoid([&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr || changed == nullptr) return;
    changed->clear();
    // A surface plane stands for its surface.
    if (element != nullptr && (element->m_type == kTypeWalPln || element->m_type == kTypeRomPln)) {
      element = static_cast<CSurfacePln*>(element)->GetSurface();
    }
    const uint8_t state = element != nullptr ? kDisplayHidden : kDisplayShown;
    const auto set = [element, state, changed](CTreeElm* shown) {
      // The chosen element is passed over and keeps the display state it has; elements that are no
      // longer alive are neither changed nor reported.
      if (shown == element || !shown->IsAlive()) return;
      shown->GetTreeInfo()->SetDisplay(state);
      changed->push_back(shown);
    };
    for (CRoom* room : found->m_rooms) {
      if (!room->IsAlive()) continue;
      set(room);
      std::vector<CContainer*> panels;
      room->GetPanelAry(panels);
      for (CContainer* panel : panels) {
        // Panels go through SetDisplayTree, which is given the element too, because the chosen one
        // may lie below a panel. The chosen panel itself is left out with all it carries.
        if (panel != element && panel->IsAlive()) panel->SetDisplayTree(element, changed);
      }
    }
    for (CWall* wall : found->m_walls) set(wall);
    for (CColumn* column : found->m_columns) set(column);
  });
}

// Only panels have a parent item here: wall and column panels find it through their owner, floor
// and ceiling panels through PanelHolder. Other elements give null.
HTREEITEM COrvModelApp::GetParentItem(CElement* element) {
  auto* panel = dynamic_cast<CContainer*>(element);
  if (panel == nullptr) return nullptr;
  CTreeElm* parent = nullptr;
  switch (panel->m_type) {
    case kTypeWalPnl:
    case kTypeClmPnl:
      parent = panel->GetOwner(kTypeWal);
      // Both panel types try the wall first and the column only if there is no wall.
      if (parent == nullptr) parent = panel->GetOwner(kTypeClm);
      break;
    case kTypeFlrPnl:
    case kTypeCelPnl:
      parent = PanelHolder(*panel);
      break;
    default:
      break;
  }
  return parent != nullptr ? parent->GetTreeInfo()->GetItem() : nullptr;
}

// Follows the chain from the attachment to its carrier and on to the carrier's holder, and gives 1
// only if each link is alive. An attachment that is alive itself still gives 0 if the wall holding
// its panel isn't.
int COrvModelApp::CheckAttach(void* doc, CAttach* attach) {
  return Exports().Run(0, [&] {
    if (Doc(doc) == nullptr || attach == nullptr || !attach->IsAlive()) return 0;
    auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
    if (carrier == nullptr || !carrier->IsAlive()) return 0;
    const CTreeElm* holder = PanelHolder(*carrier);
    return holder != nullptr && holder->IsAlive() ? 1 : 0;
  });
}

int COrvModelApp::Copy(void* doc, CElement* element) {
  return Exports().Run(0, [&] {
    if (Doc(doc) == nullptr || !IsInModel(element)) return 0;
    const auto& formats = ModelModule().clipFormats;
    CLIPFORMAT format = 0;
    HGLOBAL data;
    switch (element->m_type) {
      case kTypePnlAtc:
      case kTypePrt: {
        // Copying an attachment copies the part it holds, under the parts format; an attachment
        // that holds something other than a part is refused.
        CElement* part = element->m_type == kTypePrt ? element : static_cast<CAttach*>(element)->m_pElm;
        auto* parts = dynamic_cast<CParts*>(part);
        if (parts == nullptr) return 0;
        format = static_cast<CLIPFORMAT>(formats[0]);
        data = GetPartsGlobalData(*parts);
        break;
      }
      case kTypeMtl:
        format = static_cast<CLIPFORMAT>(formats[1]);
        data = static_cast<CMaterial*>(element)->GetGlobalData();
        break;
      case kTypeTxt:
        format = static_cast<CLIPFORMAT>(formats[2]);
        data = static_cast<CTexture*>(element)->GetGlobalData();
        break;
      case kTypeCam:
        format = static_cast<CLIPFORMAT>(formats[3]);
        data = static_cast<CCameraElm*>(element)->GetGlobalData();
        break;
      default:
        return 0;
    }
    // Checked before the clipboard is touched, so a failed copy leaves its former contents in
    // place.
    if (data == nullptr) return 0;
    COleDataSource source;
    source.CacheGlobalData(format, std::move(data));
    source.SetClipboard();
    return 1;
  });
}

// Returns nothing, so the host learns of a refused or failed run only through TakeLastError.
// Afterwards a loading call may have ended the document, and its handle must not be taken as still
// open.
void COrvModelApp::Serialize(void* doc, CArchive& ar) {
  CModelDoc* found = Doc(doc);
  if (found == nullptr) return;
  if (found->m_busy != 0) {
    // Handlers of the host can run inside a load or conversion and ask for a save; the kept text
    // keeps such a refusal from looking like a finished save.
    mdl::Exports().Keep(kBusyText);
    return;
  }
  if (!ar.IsLoading()) {
    // A failed write leaves the document open, since writing it out is no reason to lose it.
    Exports().RunVoid([&] { CModelFile(*found).Write(ar, nullptr, nullptr); });
    return;
  }
  try {
    // Not run through the guard, because a failure here needs more than a kept text: the half-read
    // document has to go as well.
    CModelFile(*found).Read(ar);
  } catch (const std::exception& e) {
    mdl::Exports().Keep(ReadFailureReason(e).c_str());
    // Takes the document off the list and frees it, so found is dangling from here on.
    DestroyDoc(found);
  }
}

// Gives 1 only when the write ran to its end. A busy document leaves a text for the host, while an
// unknown handle gives 0 without one.
int COrvModelApp::WriteStage(void* doc, CArchive& ar, void* calcState, CBMP* thumbnail) {
  CModelDoc* found = Doc(doc);
  if (found == nullptr) return 0;
  if (found->m_busy != 0) {
    mdl::Exports().Keep(kBusyText);
    return 0;
  }
  return Exports().Run(0, [&] {
    // The cast isn't checked, so calcState has to point to a CLightCalcState or be null, as
    // Serialize passes it.
    CModelFile(*found).Write(ar, static_cast<const CLightCalcState*>(calcState), thumbnail);
    return 1;
  });
}

int COrvModelApp::ModelToLight(void* doc, void* light) {
  return Exports().Run(0, [&] {
    // A call made from a handler while the document is already loading or converting gets 0 and
    // starts nothing.
    CModelDoc* found = IdleDoc(doc);
    return found != nullptr ? found->ModelToLight(light) : 0;
  });
}

// Results such as 0, null or -1 don't tell a refused handle from a body that failed; the text
// taken here can.
std::string COrvModelApp::TakeLastError() { return mdl::Exports().Take(); }
