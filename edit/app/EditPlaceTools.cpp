/*
 * Carries out the host's placing, look, texture-layer and paste calls on an open document. An
 * Attach call is one phase of a gesture: Begin clears what is pending, Drag replaces the pending
 * command with one for the current hover, Commit hands it to CommitPending and End cancels what is
 * left. For lamps and parts a verdict kept in EditModule between the calls decides the commit, and
 * AttachMT keeps its collected shapes there too. Paste has no phases: it reads one data object and
 * acts by the target's type.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditModule.h"
#include "edit/app/ExportGuard.h"
#include "edit/cmd/PlaceCmd.h"
#include "edit/cmd/SettingsCmd.h"
#include "edit/cmd/ShapeLookCmd.h"
#include "edit/doc/EditMng.h"
#include "edit/face/FaceList.h"
#include "edit/prj/MtAddCmd.h"
#include "edit/tool/ToolEvent.h"
#include "edit/undo/PendingCmd.h"
#include "platform/os/Clipboard.h"

namespace {

using edt::kEventBegin;
using edt::kEventCommit;
using edt::kEventDrag;
using edt::kEventEnd;

// Hover kinds the placing tools take: an attach surface and a face.
constexpr int kHoverSurface = 1;
constexpr int kHoverFace = 9;
// Placement verdicts.
constexpr int32_t kVerdictNone = 0;
constexpr int32_t kVerdictFits = 1;
constexpr int32_t kVerdictRefused = 2;
// The Paste mode that only asks whether something could be pasted.
constexpr int kPasteTest = 5;
// The pick context's modifier bit: the texture-layer drop collects shapes.
constexpr uint8_t kPickCollect = 0x04;

// The hovered face of the part's shapes, or null.
CPolygon* HoveredFace(CEditMng* doc, int32_t* face) {
  CEditState& state = doc->m_state;
  // The cast below takes the first hovered element as a polygon on the strength of this kind test.
  // On null, *face is not written.
  if (state.m_hoverKind != kHoverFace || state.m_hoverList.empty()) return nullptr;
  *face = state.m_hoverSub;
  return static_cast<CPolygon*>(state.m_hoverList.front());
}

// Gives the centre and normal of one face. On false neither output is written, so callers must
// test the result before using them.
bool FaceFrame(CPolygon* shape, int32_t face, CVector3D* centre, CVector3D* normal) {
  // Faces count from 0: with m_nFace 6, faces 0 to 5 pass, while -1 and 6 are refused before a
  // quad is read.
  if (shape == nullptr || face < 0 || face >= shape->m_nFace) return false;
  const CQuad3D quad = CFaceList({shape}, {face}).GetQuad(0);
  *centre = quad.GetCenter();
  *normal = quad.normal;
  return true;
}

// A command can come back for a lamp that does not fit; the answer is in placeVerdict, which Place
// reads at the commit. A null return leaves the verdict as it was.
std::unique_ptr<CEditCmd> MakeLampPlacement(CEditMng* doc, CLamp* lamp) {
  int32_t face = 0;
  CVector3D centre;
  CVector3D normal;
  if (!FaceFrame(HoveredFace(doc, &face), face, &centre, &normal)) return nullptr;
  bool fits = false;
  std::unique_ptr<CPlaceCmd> cmd = CPlaceCmd::Make(doc, lamp, centre, normal, &fits);
  EditModule().placeVerdict = fits ? kVerdictFits : kVerdictRefused;
  doc->m_state.SetInfo(edt::PlacedText(*cmd->GetAttach(), true));
  return cmd;
}

// Tries the part at the state's drop point and normal. A refused part still yields a command along
// with its verdict; null comes back when no spot is hovered.
std::unique_ptr<CEditCmd> MakePartPlacement(CEditMng* doc, CParts* part) {
  CEditState& state = doc->m_state;
  const bool hovered = (state.m_hoverKind == kHoverSurface || state.m_hoverKind == kHoverFace) &&
                       state.m_dropPoint.IsSet();
  if (!hovered) {
    state.SetInfo(std::string(edt::kInfoPlacePart) + edt::kInfoPlacePartRefused);
    return nullptr;
  }
  bool fits = false;
  std::unique_ptr<CPlaceCmd> cmd = CPlaceCmd::Make(doc, part, state.m_dropPoint.point, state.m_dropNormal, &fits);
  EditModule().placeVerdict = fits ? kVerdictFits : kVerdictRefused;
  state.SetInfo(fits ? edt::PlacedText(*cmd->GetAttach(), false)
                     : std::string(edt::kInfoPlacePart) + edt::kInfoPlacePartRefused);
  return cmd;
}

// The placing tools' events around the placement that `make` builds for
// the hover.
template <typename Make>
int Place(CEditMng* doc, CAttachElm* element, int phase, const char* header, Make make) {
  CEditState& state = doc->m_state;
  switch (phase) {
    case kEventBegin:
      state.SetInfo(header);
      edt::CancelPending(doc);
      EditModule().placeVerdict = kVerdictNone;
      return 1;
    case kEventDrag: {
      // The last drag's command goes before make builds the next, so nothing is pending if make
      // gives null.
      edt::CancelPending(doc);
      std::unique_ptr<CEditCmd> made = make();
      if (made == nullptr) return 0;
      edt::PendingOf(doc) = std::move(made);
      return 1;
    }
    case kEventCommit: {
      // The element must end alive only when a fitting command is pending. Clearing it first lets
      // the early return below leave it not alive.
      element->SetAlive(false);
      const bool fits = EditModule().placeVerdict == kVerdictFits;
      // A drag that finds no spot sets no verdict, so an older kVerdictFits may still stand here.
      // The missing command is what stops the commit.
      if (edt::PendingOf(doc) == nullptr) return 0;
      if (fits) element->SetAlive(true);
      edt::CommitPending(doc, [fits](const CEditCmd&) { return fits; });
      return 1;
    }
    case kEventEnd:
      state.SetInfo("");
      element->SetAlive(false);
      return edt::CancelPending(doc);
    default:
      return 0;
  }
}

// The look tools' events around the command `make` builds for the hovered
// face's shape.
template <typename Make>
int SetLook(CEditMng* doc, int phase, const char* header, Make make) {
  switch (phase) {
    case kEventBegin:
      doc->m_state.SetInfo(header);
      edt::CancelPending(doc);
      EditModule().placeVerdict = kVerdictNone;
      return 1;
    case kEventDrag: {
      edt::CancelPending(doc);
      int32_t face = 0;
      CPolygon* shape = HoveredFace(doc, &face);
      if (shape == nullptr) return 0;
      std::unique_ptr<CEditCmd> made = make(shape);
      if (made == nullptr) return 0;
      edt::PendingOf(doc) = std::move(made);
      return 1;
    }
    case kEventCommit:
      // Looks have no verdict, so the predicate accepts whatever command is pending.
      return edt::CommitPending(doc, [](const CEditCmd&) { return true; });
    case kEventEnd:
      doc->m_state.SetInfo("");
      return edt::CancelPending(doc);
    default:
      return 0;
  }
}

// The kind is an EditClipFormat and indexes clipFormats, which holds the registered format
// numbers. Null means the data does not offer that format.
HGLOBAL ClipData(const COleDataObject& data, int kind) {
  return data.GetGlobalData(static_cast<CLIPFORMAT>(EditModule().clipFormats[static_cast<size_t>(kind)]));
}

// Pastes onto a face of a shape: a part at the picked point, a material or
// texture on the shape, or a lamp at the face's centre, the first that the
// clipboard holds and that can be done.
int PasteOnShape(CEditMng* doc, const COleDataObject& data, CPolygon* shape, int32_t face, CPC* pc, int mode) {
  if (HGLOBAL clip = ClipData(data, kClipPart)) {
    // The test answers by format alone and reads no data, so a real paste can still fail after a 1
    // here.
    if (mode == kPasteTest) return 1;
    auto part = std::make_unique<CParts>();
    // A part needs a pick that hit something. With pc null or no hit, the refusal text is set and
    // the formats below are still tried.
    if (SetPartsGlobalData(*part, clip) != 0 && pc != nullptr && pc->hit != 0) {
      bool fits = false;
      std::unique_ptr<CPlaceCmd> cmd = CPlaceCmd::Make(doc, part.get(), pc->hitPoint, pc->hitNormal, &fits);
      if (fits) {
        doc->m_state.SetInfo(edt::PlacedText(*cmd->GetAttach(), false));
        // release takes the command from the unique_ptr, which would otherwise delete it at the
        // return.
        cmd.release()->Do(doc);
        return 1;
      }
      // A refused command is undone while the unique_ptr still owns it, then deleted as the block
      // ends.
      cmd->Undo(doc);
    }
    doc->m_state.SetInfo(std::string(edt::kInfoPlacePart) + edt::kInfoPlacePartRefused);
  }
  if (HGLOBAL clip = ClipData(data, kClipMaterial)) {
    if (mode == kPasteTest) return 1;
    CMaterial material;
    // Data that cannot be read, or a null command, falls through to the texture and then the lamp.
    if (material.SetGlobalData(clip) != 0) {
      if (std::unique_ptr<CShapeLookCmd> cmd = CShapeLookCmd::MakeMaterial(doc, shape, &material)) {
        cmd.release()->Do(doc);
        return 1;
      }
    }
  }
  if (HGLOBAL clip = ClipData(data, kClipTexture)) {
    if (mode == kPasteTest) return 1;
    CTexture texture;
    if (texture.SetGlobalData(clip) != 0) {
      if (std::unique_ptr<CShapeLookCmd> cmd = CShapeLookCmd::MakeTexture(doc, shape, &texture)) {
        cmd.release()->Do(doc);
        return 1;
      }
    }
  }
  if (HGLOBAL clip = ClipData(data, kClipLamp)) {
    if (mode == kPasteTest) return 1;
    CLamp lamp;
    CVector3D centre;
    CVector3D normal;
    // A lamp needs a valid face but no pick. A face out of range ends in the refusal text, just as
    // a lamp that does not fit.
    if (lamp.SetGlobalData(clip) != 0 && FaceFrame(shape, face, &centre, &normal)) {
      bool fits = false;
      std::unique_ptr<CPlaceCmd> cmd = CPlaceCmd::Make(doc, &lamp, centre, normal, &fits);
      if (fits) {
        doc->m_state.SetInfo(edt::PlacedText(*cmd->GetAttach(), true));
        cmd.release()->Do(doc);
        return 1;
      }
      cmd->Undo(doc);
    }
    doc->m_state.SetInfo(std::string(edt::kInfoPlaceLamp) + edt::kInfoPlaceLampRefused);
  }
  return 0;
}

// Pastes settings over an existing material, texture or lamp instead of placing a new element. The
// settings are built on the heap because change receives them by unique_ptr, and its result
// becomes the paste's.
template <typename Element, typename Change>
int PasteSettings(CEditMng* doc, const COleDataObject& data, int kind, Element* target, int mode, Change change) {
  HGLOBAL clip = ClipData(data, kind);
  if (clip == nullptr) return 0;
  if (mode == kPasteTest) return 1;
  auto pasted = std::make_unique<Element>();
  if (pasted->SetGlobalData(clip) == 0) return 0;
  return change(doc, target, std::move(pasted));
}

}  // namespace

int COrvEditApp::AttachLamp(void* doc, CLamp* lamp, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr || lamp == nullptr) return 0;
    return Place(found, lamp, phase, edt::kInfoPlaceLamp, [&] { return MakeLampPlacement(found, lamp); });
  });
}

int COrvEditApp::Attach(void* doc, CParts* part, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr || part == nullptr) return 0;
    return Place(found, part, phase, edt::kInfoPlacePart, [&] { return MakePartPlacement(found, part); });
  });
}

int COrvEditApp::AttachMtl(void* doc, CMaterial* material, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr || material == nullptr) return 0;
    return SetLook(found, phase, "【質感の設定】 ",
                   [&](CPolygon* shape) { return CShapeLookCmd::MakeMaterial(found, shape, material); });
  });
}

int COrvEditApp::AttachTxt(void* doc, CTexture* texture, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr || texture == nullptr) return 0;
    return SetLook(found, phase, "【模様の設定】 ",
                   [&](CPolygon* shape) { return CShapeLookCmd::MakeTexture(found, shape, texture); });
  });
}

int COrvEditApp::AttachMT(void* doc, CTexture* texture, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr || texture == nullptr || pc == nullptr) return 0;
    std::vector<CPolygon*>& collected = EditModule().layerShapes;
    switch (phase) {
      case kEventBegin:
        collected.clear();
        edt::CancelPending(found);
        EditModule().placeVerdict = kVerdictNone;
        return 1;
      case kEventDrag: {
        edt::CancelPending(found);
        int32_t face = 0;
        CPolygon* shape = HoveredFace(found, &face);
        // Over no face the selection, and the status text it gives, stay.
        if (shape == nullptr) return 0;
        found->m_state.ClearSelection();
        // A shape the part does not own gets no command, though by now the selection is cleared
        // and the last command cancelled.
        if (shape->GetOwner() != found->GetParts()) return 0;
        const bool collect = (pc->pickMode & kPickCollect) != 0;
        const bool listed = std::find(collected.begin(), collected.end(), shape) != collected.end();
        if (collect && !listed) collected.push_back(shape);
        // The command gets a copy, so a shape hovered without the collect bit joins for this drag
        // alone. With A and B collected, hovering C gives A, B, C; moving on to A gives A, B
        // again.
        std::vector<CPolygon*> shapes = collected;
        if (!collect && !listed) shapes.push_back(shape);
        edt::PendingOf(found) =
            std::make_unique<CMtAddCmd>(found, texture, *shape, std::move(shapes), pc->hitPoint, pc->hitNormal);
        return 1;
      }
      case kEventCommit:
        // The list can be emptied before the commit because the pending command was given its own
        // copy of the shapes.
        collected.clear();
        return edt::CommitPending(found, [](const CEditCmd&) { return true; });
      case kEventEnd:
        collected.clear();
        return edt::CancelPending(found);
      default:
        return 0;
    }
  });
}

int COrvEditApp::Paste(void* doc, COleDataObject* data, CElement* target, CPC* pc, int mode) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr) return 0;
    CEditState& state = found->m_state;
    // The highlighted face serves a target given by the caller. For a target taken from the
    // selection, the first selected face replaces it if there is one.
    int32_t face = state.m_hiPoly;
    if (target == nullptr) {
      if (state.m_selList.empty()) return 0;
      target = state.m_selList.front();
      if (!state.m_selPolys.empty()) face = state.m_selPolys.front();
    }
    if (target == nullptr) return 0;
    COleDataObject clipboard;
    // The clipboard object lives in the lambda's scope because source may refer to it until the
    // paste is done. Data passed by the caller takes precedence.
    clipboard.AttachClipboard();
    const COleDataObject& source = data != nullptr ? *data : clipboard;
    switch (target->m_type) {
      case kTypePgn:
        return PasteOnShape(found, source, static_cast<CPolygon*>(target), face, pc, mode);
      case kTypeMtl:
        return PasteSettings(found, source, kClipMaterial, static_cast<CMaterial*>(target), mode, edt::ChangeMtl);
      case kTypeTxt:
        return PasteSettings(found, source, kClipTexture, static_cast<CTexture*>(target), mode, edt::ChangeTxt);
      case kTypeLmp:
        return PasteSettings(found, source, kClipLamp, static_cast<CLamp*>(target), mode, edt::ChangeLmp);
      default:
        return 0;
    }
  });
}
