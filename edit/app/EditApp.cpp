/*
 * Carries the host's calls into the engine: a handle is looked up among the open documents, and
 * the work goes to the document or element found. Larger operations run inside Exports(), whose
 * Run takes the answer for a failure as its first argument; short lookups and settings run outside
 * it. Init has to come first, as it stores the clipboard formats Copy indexes and empties the
 * document list, which Exit empties again.
 */
#include "edit/app/EditApp.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditDialogs.h"
#include "edit/app/EditModule.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditCmd.h"
#include "edit/doc/EditDocs.h"
#include "edit/doc/EditMng.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/pick/SelectPick.h"
#include "edit/state/HostSettings.h"
#include "edit/undo/PendingCmd.h"
#include "platform/io/Path.h"
#include "platform/os/Clipboard.h"

namespace {

using edt::Exports;

constexpr char kTypeList[] = "List";
constexpr char kTypeGlimra[] = "Glimra";
constexpr char kTypeSga[] = "SGA";
constexpr char kTypeDxf[] = "DXF";

void DestroyDoc(CEditMng* doc) {
  // The pending command is dropped first, while the document it was built for still exists.
  edt::CancelPending(doc);
  EditDocs().Remove(doc);
}

// The loop ends only because DestroyDoc takes each document off the list; a Remove that left one
// listed would make it run forever.
void DestroyAll() {
  while (CEditMng* doc = EditDocs().Newest()) DestroyDoc(doc);
  // Whatever Remove left there, no pointer to a destroyed document stays current.
  EditRegistry().current = nullptr;
}

// The drawing import takes the polygon conversion settings of the record.
DxfSettings DrawingSettingsOf(const COrvState& state) {
  DxfSettings settings;
  settings.reverse = state.m_pgnReverse;
  settings.connect = state.m_pgnConnect;
  settings.adjust = state.m_pgnOrient;
  settings.smoothing = state.m_pgnSmooth;
  settings.gather = state.m_pgnCollect;
  settings.smoothAngle = state.m_smoothAngle;
  settings.gatherDistance = state.m_collectSize;
  settings.connectRange = state.m_connectRange;
  settings.scale = static_cast<float>(state.m_unit);
  settings.circleDivisions = state.m_circleDivisions;
  return settings;
}

// With the pattern auto-update switch on, an opened part's shapes all get
// texture coordinates that follow them.
std::unique_ptr<CParts> WithAutoTexCoord(std::unique_ptr<CParts> part) {
  // A null part, as from a file that could not be read, passes through unchanged.
  if (part != nullptr && EditHostSettings().autoTexUpdate != 0) part->EnableAutoTexCoord();
  return part;
}

// Takes over `data`: the handle is moved into the source, so a caller must be done with it.
void PutOnClipboard(int format, HGLOBAL data) {
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(format), std::move(data));
  source.SetClipboard();
}

}  // namespace

CEditMng* COrvEditApp::FindDoc(const void* doc) { return EditDocs().Find(doc); }

void COrvEditApp::Init(int partFormat, int materialFormat, int textureFormat, int lampFormat, int projectionFormat,
                       const std::string& dataFolder) {
  Exports().RunVoid([&] {
    CEditModule& module = EditModule();
    // The order has to match EditClipFormat, which Copy uses as the index: kClipLamp is 3 and so
    // finds lampFormat.
    module.clipFormats = {partFormat, materialFormat, textureFormat, lampFormat, projectionFormat};
    module.dataFolder = dataFolder;
    // Documents left from an earlier start would otherwise be lost without
    // being freed: they end as Exit ends them.
    DestroyAll();
    // Numbering restarts only once the list is empty; otherwise a new document could share its id
    // with an older one, which GetEditMng would find first.
    EditRegistry().nextId = 0;
    if (edt::IEditDialogs* dialogs = edt::GetEditDialogs()) dialogs->ModuleStarted();
  });
}

void COrvEditApp::Exit() {
  Exports().RunVoid([] {
    DestroyAll();
    // The dialogs are told last, when no document is left.
    if (edt::IEditDialogs* dialogs = edt::GetEditDialogs()) dialogs->ModuleEnded();
  });
}

void COrvEditApp::SetOrvState(const COrvState* state) {
  if (state == nullptr) return;
  CEditHostSettings& settings = EditHostSettings();
  // The record is copied, so a later change in the host's own record has no effect until the next
  // call.
  settings.orvState = *state;
  // WithAutoTexCoord reads this when a part is opened; setting it here touches no part already
  // open.
  settings.autoTexUpdate = state->m_autoUpdatePattern;
  settings.latitude = state->m_latitude;
  settings.longitude = state->m_longitude;
  settings.timeZone = state->m_timeZone;
  DxfSet() = DrawingSettingsOf(*state);
}

void* COrvEditApp::New(const std::string& type, const std::string& path, int figure) {
  return Exports().Run<void*>(nullptr, [&]() -> void* {
    // Only the low eight bits survive: 256 would arrive as 0.
    const auto byte = static_cast<uint8_t>(figure);
    if (type == kTypeList) return CEditMng::Create(WithAutoTexCoord(LoadParts(path)), nullptr, byte);
    // The path is not used for these types; the host passes it to the matching Load call, which
    // fills the empty document.
    if (type == kTypeGlimra || type == kTypeSga || type == kTypeDxf) return CEditMng::Create(nullptr, nullptr, byte);
    return nullptr;
  });
}

void* COrvEditApp::New(std::unique_ptr<CParts> part) {
  return Exports().Run<void*>(nullptr, [&]() -> void* {
    return CEditMng::Create(WithAutoTexCoord(std::move(part)), nullptr, CEditMng::kFigureKeep);
  });
}

int COrvEditApp::Open(void* owner, CAttach* attach, CParts* part) {
  return Exports().Run(-1, [&] {
    if (part == nullptr) return -1;
    CEditMng* doc = CEditMng::Create(nullptr, part, CEditMng::kFigureUnshare);
    CEditState& state = doc->m_state;
    // Notes where the copy came from, for writing the edit back. The owner, attachment and source
    // are stored as given; the new document does not own them.
    state.m_modelEdit = 1;
    state.m_ownerDoc = owner;
    state.m_ownerAttach = attach;
    state.m_sourcePart = part;
    // The answer is an id, not a handle; GetEditMng turns it into one.
    return static_cast<int>(doc->m_id);
  });
}

void COrvEditApp::Delete(void* doc) {
  Exports().RunVoid([&] {
    // A document an import is filling stays until the import ends.
    CEditMng* found = FindDoc(doc);
    // ImportFrame sets and clears m_importing. A refused call is not remembered, so the host has
    // to ask again after the import.
    if (found != nullptr && found->m_importing == 0) DestroyDoc(found);
  });
}

int COrvEditApp::Delete(void*, CElement*, int) { return 0; }

HTREEITEM COrvEditApp::GetParent(CTreeElm*) { return nullptr; }

CEditState* COrvEditApp::Activate(void* doc) {
  CEditMng* found = FindDoc(doc);
  if (found == nullptr) return nullptr;
  // This is the difference from GetState: the former document's pending command is parked and this
  // one's taken up.
  EditRegistry().MakeCurrent(found);
  return &found->m_state;
}

void* COrvEditApp::GetEditMng(int id, std::string& name) {
  for (const std::unique_ptr<CEditMng>& held : EditRegistry().docs) {
    if (held->m_id != id) continue;
    // A document without a part, such as one waiting for its import, answers null although its id
    // matches. `name` is written only on success.
    if (held->GetParts() == nullptr) return nullptr;
    name = held->GetParts()->GetTreeInfo()->GetName();
    return held.get();
  }
  return nullptr;
}

CEditState* COrvEditApp::GetState(void* doc) {
  CEditMng* found = FindDoc(doc);
  // The pointer leads into the document itself and must not be kept beyond its Delete.
  return found != nullptr ? &found->m_state : nullptr;
}

CEditGUI* COrvEditApp::GetGUI(void* doc) {
  CEditMng* found = FindDoc(doc);
  return found != nullptr ? &found->m_gui : nullptr;
}

CParts* COrvEditApp::GetParts(void* doc) {
  CEditMng* found = FindDoc(doc);
  return found != nullptr ? found->GetParts() : nullptr;
}

void COrvEditApp::SetFigure(void* doc, int figure) {
  if (CEditMng* found = FindDoc(doc)) found->m_figure = static_cast<uint8_t>(figure);
}

CBox3D COrvEditApp::GetActiveBB(void* doc) {
  return Exports().Run(CBox3D(), [&] {
    CEditMng* found = FindDoc(doc);
    return found != nullptr ? found->GetSelectionBox() : CBox3D();
  });
}

void COrvEditApp::SetDisplay(CTreeElm* element, std::vector<CTreeElm*>* changed, char mode) {
  Exports().RunVoid([&] {
    // No handle is looked up here: the element is used as given and has to be alive.
    if (element != nullptr) element->SetDisplay(changed, mode);
  });
}

int COrvEditApp::CheckAttach(void* doc, CAttach* attach) {
  CEditMng* found = FindDoc(doc);
  if (found == nullptr || found->GetParts() == nullptr || attach == nullptr) return 0;
  const std::vector<CAttach*>& attaches = found->GetParts()->GetAttaches();
  // Compares addresses only, before anything is read through `attach`, so a pointer to an
  // attachment already gone gives 0 instead of being followed.
  const bool listed = std::find(attaches.begin(), attaches.end(), attach) != attaches.end();
  // The qualified name picks CElement's own test, whatever CAttach may define under that name.
  return listed && attach->CElement::IsAlive() ? 1 : 0;
}

int COrvEditApp::Undo(void* doc) {
  return Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    return found != nullptr ? found->Undo() : 0;
  });
}

int COrvEditApp::Redo(void* doc) {
  return Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    return found != nullptr ? found->Redo() : 0;
  });
}

int COrvEditApp::Select(void* doc, CPC* pc) {
  // The lookup result goes on unchecked, so SelectPick has to cope with a null document.
  return Exports().Run(0, [&] { return edt::SelectPick(FindDoc(doc), pc); });
}

void COrvEditApp::Draw(void* doc, CRC* rc) {
  Exports().RunVoid([&] {
    if (CEditMng* found = FindDoc(doc)) found->Draw(rc);
  });
}

int COrvEditApp::UnSelect(void* doc) {
  return Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    found->m_state.ClearSelection();
    // Comes after the clearing, so that the status is worked out from the empty selection.
    found->UpdateStatus();
    return 1;
  });
}

int COrvEditApp::UpdateActive(void* doc) {
  return Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    found->UpdateStatus();
    return 1;
  });
}

int COrvEditApp::Copy(void* doc, CElement* element) {
  return Exports().Run(0, [&] {
    // The document serves only to check the handle; what is copied comes from the element alone.
    if (FindDoc(doc) == nullptr || element == nullptr) return 0;
    const auto& formats = EditModule().clipFormats;
    // From here on `element` is the thing placed, so an attachment holding a lamp goes on to the
    // kTypeLmp case and ends under kClipLamp.
    if (element->m_type == kTypePnlAtc || element->m_type == kTypePrtAtc) {
      // An attachment stands for what it places; one of another element puts nothing there.
      element = static_cast<CAttach*>(element)->m_pElm;
      // Answers 1 with the clipboard untouched, unlike the 0 of the default case.
      if (element == nullptr || (element->m_type != kTypePrt && element->m_type != kTypeLmp)) return 1;
    }
    switch (element->m_type) {
      case kTypePrt: {
        // The clipboard record goes without the thumbnail; the part keeps its own.
        auto* part = static_cast<CParts*>(element);
        // A full copy is set aside before the record is built and handed back afterwards; without
        // the pair around GetPartsGlobalData the document's part would lose its picture. A part
        // without one gets null back.
        std::unique_ptr<CBMP> thumbnail =
            part->GetThumbnail() != nullptr ? std::make_unique<CBMP>(*part->GetThumbnail()) : nullptr;
        HGLOBAL data = GetPartsGlobalData(*part);
        part->SetThumbnail(std::move(thumbnail));
        PutOnClipboard(formats[kClipPart], std::move(data));
        return 1;
      }
      case kTypeMtl:
        PutOnClipboard(formats[kClipMaterial], static_cast<CMaterial*>(element)->GetGlobalData());
        return 1;
      case kTypeTxt:
        PutOnClipboard(formats[kClipTexture], static_cast<CTexture*>(element)->GetGlobalData());
        return 1;
      case kTypeLmp: {
        // The clipboard record goes without the thumbnail; the document's lamp keeps its own.
        CLamp copy(*static_cast<CLamp*>(element));
        PutOnClipboard(formats[kClipLamp], copy.GetGlobalData());
        return 1;
      }
      case kTypePrj: {
        HGLOBAL data = static_cast<CProjection*>(element)->GetGlobalData();
        // A projection may yield no data; the clipboard then keeps what it held.
        if (data == nullptr) return 0;
        PutOnClipboard(formats[kClipProjection], std::move(data));
        return 1;
      }
      default:
        return 0;
    }
  });
}

std::string COrvEditApp::TakeLastError() { return edt::Exports().Take(); }
