#include "model/document/doc/FloorStands.h"

#include <cmath>
#include <optional>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelHandOver.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// The height of the room's floor under the plan point of the place; none
// where no live floor surface of the room covers it.
std::optional<double> FloorUnder(const CRoom& room, const CVector3D& place) {
  for (CContainer* surface : room.m_floor.m_surfaces) {
    const auto* panel = dynamic_cast<const CPanelBase*>(surface);
    if (panel == nullptr || !panel->IsAlive() || panel->m_pOutline == nullptr) continue;
    if (CoversPlace(*panel, place)) return panel->m_pOutline->GetZ(place);
  }
  return std::nullopt;
}

}  // namespace

CFloorStands::CFloorStands(const CModelDoc& doc) {
  for (const CRoom* room : doc.m_rooms) {
    if (!room->IsAlive() || room->IsOuter()) continue;
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      const CRomLop& loop = *room->GetLoop(l);
      for (int i = 0; i < loop.GetCount(); ++i) {
        CLinPnl* face = loop.GetPnl(i);
        if (face == nullptr || !face->IsAlive()) continue;
        for (CAttach* attach : face->GetAttaches()) {
          // Beams hang from above and leave with their own faces.
          if (attach->GetCarrier() != face || !attach->IsAlive() || !attach->IsNotBeam()) continue;
          if (const std::optional<double> floor = FloorUnder(*room, attach->m_position)) {
            m_stands.push_back({room, face, attach, *floor});
          }
        }
      }
    }
  }
}

int CFloorStands::Follow() const {
  int moved = 0;
  for (const Stand& stand : m_stands) {
    if (!stand.room->IsAlive() || !stand.face->IsAlive() || stand.attach->GetCarrier() != stand.face) continue;
    const std::optional<double> floor = FloorUnder(*stand.room, stand.attach->m_position);
    if (!floor || std::fabs(*floor - stand.floor) < kTolerance) continue;
    stand.face->LiftAttachment(stand.attach, *floor - stand.floor);
    ++moved;
  }
  return moved;
}
