/*
 * Opens the property dialog that fits an element. OpenPrp settles which document and element are
 * meant, falling back on the selection, and refuses an element that is not in the model;
 * OpenElementPrp then chooses by m_type. Panels and planes lead to the surface dialog and a
 * CRomPlt to its room, while a CAttach is only noted in the document's state.
 */
#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/dialogs/settings/beams/BeamDlg.h"
#include "model/dialogs/settings/columns/ColumnDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/settings/surfaces/SrfPrpDlg.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/props/MtlPrpRec.h"
#include "model/props/TxtPrpRec.h"
#include "model/tools/common/ToolSupport.h"

using namespace mdl;

namespace {

// The edited copy that the host hands over with a material or a texture.
template <class T>
std::unique_ptr<T> TakeEdited(CElement* other) {
  // Casting null yields null, so a call without an edited copy gives an empty owner. Once the cast
  // succeeds, the returned pointer owns the copy, and the dialog function that receives it decides
  // how long it lives.
  auto* edited = dynamic_cast<T*>(other);
  return std::unique_ptr<T>(edited);
}

int OpenElementPrp(CModelDoc& doc, CElement* element, CElement* other) {
  // The static casts below check nothing at run time and rest on m_type alone, so a new case must
  // name the class that really carries that type.
  switch (element->m_type) {
    case kTypeWal:
      return OpenWallSettings(doc, static_cast<CWall&>(*element));
    case kTypeClm:
      return OpenColumnSettings(doc, static_cast<CColumn&>(*element));
    case kTypeBem:
      return OpenBeamSettings(doc, static_cast<CBeam&>(*element));
    case kTypeRomIn:
      return OpenRoomSettings(doc, static_cast<CRoom&>(*element));
    case kTypeRomPlt: {
      // The outer room builds no surfaces or mouldings from settings, so it
      // has no dialog, as its own type shows.
      CRoom* room = static_cast<CRomPlt*>(element)->m_pRoom;
      return room != nullptr && !room->IsOuter() ? OpenRoomSettings(doc, *room) : 0;
    }
    case kTypeWalPnl:
    case kTypeClmPnl:
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      return OpenSurfacePrp(doc, dynamic_cast<CContainer*>(element));
    case kTypeWalPln:
    case kTypeRomPln: {
      // A plane is not edited itself: its surface is fetched and goes to the same dialog as the
      // panels above.
      auto* plane = dynamic_cast<CPln*>(element);
      return plane != nullptr ? OpenSurfacePrp(doc, plane->GetSurface()) : 0;
    }
    case kTypePnlAtc: {
      // The host's parts editor takes the placement and its part.
      auto* attach = static_cast<CAttach*>(element);
      // Both fields are written together, so no part from an earlier placement remains beside the
      // new one. The part becomes null when the placed element is not a CParts.
      doc.m_state.m_pEditAttach = attach;
      doc.m_state.m_pEditParts = dynamic_cast<CParts*>(attach->m_pElm);
      return 0;
    }
    case kTypeMtl:
      return OpenMaterialPrp(&doc, static_cast<CMaterial*>(element), TakeEdited<CMaterial>(other));
    case kTypeTxt:
      return OpenTexturePrp(&doc, static_cast<CTexture*>(element), TakeEdited<CTexture>(other));
    default:
      return 0;
  }
}

}  // namespace

int COrvModelApp::OpenPrp(void* doc, CElement* element, CElement* other) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    if (element == nullptr) {
      const std::vector<CElement*>& selection = found->m_state.m_selection;
      // The front entry may only be read from a selection that is not empty, so that test comes
      // first; the entry itself may still be null.
      if (selection.empty() || selection.front() == nullptr) return 0;
      element = selection.front();
    }
    // The element may come from the caller or from the selection, and either must pass this test
    // before OpenElementPrp reads its type and casts it.
    if (!IsInModel(element)) {
      // The host's edited copy is the engine's to free, taken or not.
      std::unique_ptr<CElement> refused(other);
      return 0;
    }
    return OpenElementPrp(*found, element, other);
  });
}
