/*
 * Opens the settings that belong to an element and turns the outcome into commands on the
 * document. OpenPrp picks the element and OpenElementPrp branches on its type. Shapes and groups
 * share one path: SettingsOf fills the dialog's state, the dialog edits it, and AttrAfter or
 * AttrAfterOne makes each shape's new record for a CPgnAttrCmd. Materials, textures and lamps take
 * ready settings from the caller with no dialog opened here. The attach wizard stands apart, as it
 * changes the part directly and clears the undo list.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditDialogs.h"
#include "edit/app/ExportGuard.h"
#include "edit/cmd/PgnAttrCmd.h"
#include "edit/cmd/SettingsCmd.h"
#include "edit/doc/EditMng.h"
#include "platform/io/FormatText.h"

namespace {

using edt::CShapeSettings;

// The flag bits the shape settings dialog shows; bit 6 is the light
// engine's own.
constexpr int kShownBits[] = {0, 1, 2, 3, 4, 5, 7};
// Each of these two bits has a level beside it in the record: bit 3 (mask 8) goes with
// attr.second, bit 4 (mask 16) with attr.level.
constexpr int kLampBit = 3;
constexpr int kMeshBit = 4;
constexpr char kProjectionSheetTitle[] = "投影の設定 ( %s )";

uint8_t BitOf(const CPgnAttr& attr, int bit) { return static_cast<uint8_t>((attr.flags >> bit) & 1); }

// The dialog's starting state over the shapes: a check box of a bit the
// shapes disagree on is mixed, and so is the luminaire or mesh bit of shapes
// that have it with different levels.
CShapeSettings SettingsOf(const std::vector<CPolygon*>& pgns) {
  // The list must not be empty, since the first shape seeds the check boxes; OpenShapeSettings
  // tests that before the call.
  CShapeSettings s;
  const CPgnAttr& first = pgns.front()->m_attr;
  for (const int bit : kShownBits) s.checks[static_cast<size_t>(bit)] = BitOf(first, bit);
  const CPolygon* lampSet = nullptr;
  const CPolygon* meshSet = nullptr;
  for (const CPolygon* pgn : pgns) {
    const CPgnAttr& attr = pgn->m_attr;
    for (const int bit : kShownBits) {
      if (BitOf(attr, bit) != s.checks[static_cast<size_t>(bit)])
        s.checks[static_cast<size_t>(bit)] = CShapeSettings::kMixed;
    }
    if (BitOf(attr, kLampBit) != 0) {
      // The first shape with the bit is the reference for the others. With levels 2, 2 and -1 the
      // third differs, so the box turns mixed while the slider still shows 2.
      if (lampSet == nullptr) {
        lampSet = pgn;
      } else if (lampSet->m_attr.second != attr.second) {
        s.checks[kLampBit] = CShapeSettings::kMixed;
      }
    }
    if (BitOf(attr, kMeshBit) != 0) {
      if (meshSet == nullptr) {
        meshSet = pgn;
      } else if (meshSet->m_attr.level != attr.level) {
        s.checks[kMeshBit] = CShapeSettings::kMixed;
      }
    }
    const CElement* owner = pgn->m_pOwner;
    // Shapes whose owner is hidden in the tree are left out of the face count. A shape with no
    // owner, or whose owner has no tree info, counts as visible.
    const bool hidden = owner != nullptr && owner->GetTreeInfo() != nullptr && owner->GetTreeInfo()->IsHidden();
    if (!hidden) s.polygonCount += pgn->m_nFace;
  }
  // The byte holds a signed level: 0xFE must read as -2, not 254, before the offset moves it to
  // the slider's range. With no shape having the bit, the slider keeps its default.
  if (lampSet != nullptr) s.lampSlider = static_cast<int8_t>(lampSet->m_attr.second) + CShapeSettings::kLevelOffset;
  if (meshSet != nullptr) s.meshSlider = meshSet->m_attr.level + CShapeSettings::kLevelOffset;
  return s;
}

// The dialog's starting state for one shape: its bits, and its own light
// and mesh levels whether or not their bits are set.
CShapeSettings SettingsOf(const CPolygon& pgn) {
  CShapeSettings s;
  for (const int bit : kShownBits) s.checks[static_cast<size_t>(bit)] = BitOf(pgn.m_attr, bit);
  s.lampSlider = static_cast<int8_t>(pgn.m_attr.second) + CShapeSettings::kLevelOffset;
  s.meshSlider = pgn.m_attr.level + CShapeSettings::kLevelOffset;
  s.polygonCount = pgn.m_nFace;
  return s;
}

// One shape's record after the dialog: every bit the dialog shows takes its
// check box and both levels their sliders. The bits it does not show and
// the identification byte stay the shape's own.
CPgnAttr AttrAfterOne(const CPgnAttr& old, const CShapeSettings& s) {
  CPgnAttr attr = old;
  for (const int bit : kShownBits) {
    const auto mask = static_cast<uint8_t>(1u << bit);
    const bool on = s.checks[static_cast<size_t>(bit)] == 1;
    attr.flags = on ? static_cast<uint8_t>(attr.flags | mask) : static_cast<uint8_t>(attr.flags & ~mask);
  }
  // Reverses the offset SettingsOf added: a slider at kLevelOffset - 2 gives -2, stored as 0xFE.
  // An unmoved slider thus gives back the same byte, which the caller's comparison for changes
  // relies on.
  attr.second = static_cast<uint8_t>(static_cast<int8_t>(s.lampSlider - CShapeSettings::kLevelOffset));
  attr.SetLevel(s.meshSlider - CShapeSettings::kLevelOffset);
  return attr;
}

// A group's shape's record after the dialog: bits that are not mixed take
// the check box, levels only a moved slider.
CPgnAttr AttrAfter(const CPgnAttr& old, const CShapeSettings& s) {
  CPgnAttr attr = old;
  for (const int bit : kShownBits) {
    const uint8_t check = s.checks[static_cast<size_t>(bit)];
    // A box left mixed keeps each shape's own bit, so shapes that disagreed still do afterwards.
    if (check == CShapeSettings::kMixed) continue;
    const auto mask = static_cast<uint8_t>(1u << bit);
    attr.flags = check != 0 ? static_cast<uint8_t>(attr.flags | mask) : static_cast<uint8_t>(attr.flags & ~mask);
  }
  if (s.lampMoved) attr.second = static_cast<uint8_t>(s.lampSlider - CShapeSettings::kLevelOffset);
  if (s.meshMoved) attr.SetLevel(s.meshSlider - CShapeSettings::kLevelOffset);
  return attr;
}

// Runs the dialog over a group's shapes or over one shape, and returns 0 without a command if
// there are no shapes, no dialogs, a cancelled dialog or no change.
int OpenShapeSettings(CEditMng* doc, const std::vector<CPolygon*>& pgns, bool group) {
  edt::IEditDialogs* dialogs = edt::GetEditDialogs();
  if (pgns.empty() || dialogs == nullptr) return 0;
  CShapeSettings settings = group ? SettingsOf(pgns) : SettingsOf(*pgns.front());
  if (dialogs->RunShapeSettings(settings) == 0) return 0;
  if (group && !settings.changed) return 0;
  std::vector<CPgnAttr> attrs;
  for (const CPolygon* pgn : pgns) {
    // The records are parallel to pgns, one for each shape in the same order, so the command can
    // pair them.
    attrs.push_back(group ? AttrAfter(pgn->m_attr, settings) : AttrAfterOne(pgn->m_attr, settings));
  }
  // A single shape is judged by its record, not by the dialog's changed flag: a box switched on
  // and off again makes no command.
  if (!group && attrs.front().IsEqual(pgns.front()->m_attr) != 0) return 0;
  return (new CPgnAttrCmd(pgns, std::move(attrs)))->Do(doc);
}

// The meaning of other depends on the element's type: for a polygon it is a marker when equal to
// element, and for a material, texture or lamp it holds the new settings, which must be of the
// same type as element.
int OpenElementPrp(CEditMng* doc, CElement* element, CElement* other) {
  edt::IEditDialogs* dialogs = edt::GetEditDialogs();
  switch (element->m_type) {
    case kTypePnlAtc:
    case kTypePrtAtc: {
      auto* attach = static_cast<CAttach*>(element);
      auto* part = dynamic_cast<CParts*>(attach->m_pElm);
      if (part == nullptr) return 0;
      // Nothing is opened for an attached part. The request is left in the state and the call
      // returns 0.
      doc->m_state.m_requestAttach = attach;
      doc->m_state.m_requestPart = part;
      return 0;
    }
    case kTypeGrp: {
      std::vector<CPolygon*> pgns;
      static_cast<CShapeGrp*>(element)->CollectPolygons(pgns);
      return OpenShapeSettings(doc, pgns, true);
    }
    case kTypePgn: {
      auto* shape = static_cast<CPolygon*>(element);
      if (other == element) return dialogs != nullptr ? dialogs->RunMultiTexture(doc, shape) : 0;
      return OpenShapeSettings(doc, {shape}, false);
    }
    case kTypeMtl:
      // The unique_ptr takes over other, so the caller must pass a heap object and give it up. The
      // same holds for textures and lamps below.
      return edt::ChangeMtl(doc, static_cast<CMaterial*>(element),
                            std::unique_ptr<CMaterial>(static_cast<CMaterial*>(other)));
    case kTypeTxt:
      return edt::ChangeTxt(doc, static_cast<CTexture*>(element),
                            std::unique_ptr<CTexture>(static_cast<CTexture*>(other)));
    case kTypeLmp:
      return edt::ChangeLmp(doc, static_cast<CLamp*>(element), std::unique_ptr<CLamp>(static_cast<CLamp*>(other)));
    case kTypePrj: {
      if (dialogs == nullptr) return 0;
      const CTreeInfo* info = element->GetTreeInfo();
      const std::string title = FormatText(kProjectionSheetTitle, info != nullptr ? info->GetName().c_str() : "");
      return dialogs->RunProjectionSheet(doc, static_cast<CProjection*>(element), title);
    }
    default:
      return 0;
  }
}

}  // namespace

int COrvEditApp::OpenPrp(void* doc, CElement* element, CElement* other) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    if (element == nullptr) element = found->m_state.m_selList.empty() ? nullptr : found->m_state.m_selList.front();
    if (element == nullptr) return 0;
    return OpenElementPrp(found, element, other);
  });
}

void COrvEditApp::OpenAtcWiz(void* doc) {
  edt::Exports().RunVoid([&] {
    CEditMng* found = FindDoc(doc);
    edt::IEditDialogs* dialogs = edt::GetEditDialogs();
    if (found == nullptr || found->GetParts() == nullptr || dialogs == nullptr) return;
    // Any result but kWizardFinish leaves the surfaces, the modified mark and the undo list alone.
    if (dialogs->RunAttachWizard(found->GetParts()) != edt::kWizardFinish) return;
    // The wizard's settings are not undoable: the list goes with them.
    found->BuildSurfaces();
    // Offsets and geometry are brought up to date on the rebuilt surfaces before these are written
    // to the part.
    found->ApplySurfaceOffsets();
    found->UpdateSurfaceGeometry();
    found->WriteSurfacesToPart();
    found->m_state.m_modified = 1;
    found->ClearUndo();
  });
}
