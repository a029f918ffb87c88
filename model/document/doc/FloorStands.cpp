#include "model/document/doc/FloorStands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/AtcLink.h"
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

// The floor a part on a face stands on: the highest floor under it among the
// rooms of the faces it is set on or cuts through (a door between rooms at
// different levels sits on the higher one, and fits both faces there).
// Each far face is met where the part stands, seen across the wall.
std::optional<double> StandingFloor(const CLinPnl& face, const CAttach& attach) {
  std::optional<double> floor;
  const auto take = [&floor](const CLinPnl& panel, const CVector3D& place) {
    const auto* room = dynamic_cast<const CRoom*>(panel.m_pRoom.Get());
    if (room == nullptr || !room->IsAlive() || room->IsOuter()) return;
    if (const std::optional<double> under = FloorUnder(*room, place)) floor = std::max(floor.value_or(*under), *under);
  };
  take(face, attach.m_position);
  for (const auto& link : attach.GetLinks()) {
    const auto* far = dynamic_cast<const CLinPnl*>(link->GetTarget());
    if (far == nullptr || far == &face || !far->IsAlive()) continue;
    const CVector2D start = far->GetStart();
    const CVector2D along = far->GetEnd() - start;
    const double length = along.LengthSq();
    if (length <= 0.0) continue;
    const double t =
        std::clamp((CVector2D(attach.m_position.x, attach.m_position.y) - start).Dot(along) / length, 0.0, 1.0);
    const CVector2D across = start + along * t;
    take(*far, CVector3D(across.x, across.y, attach.m_position.z));
  }
  return floor;
}

}  // namespace

CFloorStands::CFloorStands(const CModelDoc& doc, const std::vector<CAttach*>& dropped) {
  // The outer room's faces too: a window or door set on an outer wall from
  // outside stands on the floor of the room it opens into, which it meets
  // through the wall; a part on the outside alone meets no floor.
  for (const CRoom* room : doc.m_rooms) {
    if (!room->IsAlive()) continue;
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      const CRomLop& loop = *room->GetLoop(l);
      for (int i = 0; i < loop.GetCount(); ++i) {
        CLinPnl* face = loop.GetPnl(i);
        if (face == nullptr || !face->IsAlive()) continue;
        for (CAttach* attach : face->GetAttaches()) {
          if (attach->GetCarrier() != face) continue;
          // A dropped beam left whole, and the undo bringing it back has not
          // yet revived it.
          const bool wasDropped = attach->m_pElm != nullptr && (attach->m_pElm->IsAlive() || !attach->IsNotBeam()) &&
                                  std::find(dropped.begin(), dropped.end(), attach) != dropped.end();
          if (!attach->IsAlive() && !wasDropped) continue;
          // Beams hang from above: they follow no floor, but a ceiling
          // lowered under one leaves it no room, as a part that meets no
          // floor may find too.
          const std::optional<double> floor = attach->IsNotBeam() ? StandingFloor(*face, *attach)
                                                                  : std::optional<double>();
          m_stands.push_back({face, attach, floor, wasDropped});
        }
      }
    }
  }
}

std::vector<CAttach*> CFloorStands::Follow() const {
  std::vector<CAttach*> unfit;
  for (const Stand& stand : m_stands) {
    if (!stand.face->IsAlive() || stand.attach->GetCarrier() != stand.face) continue;
    const std::optional<double> floor = StandingFloor(*stand.face, *stand.attach);
    const double rise = floor && stand.floor && std::fabs(*floor - *stand.floor) >= kTolerance ? *floor - *stand.floor
                                                                                               : 0.0;
    // Checked again even where the floor stayed: a ceiling lowered over a
    // window leaves it no room on its face, as reading the file would find.
    stand.face->LiftAttachment(stand.attach, rise);
    if (stand.dropped && !stand.attach->CElement::IsAlive()) {
      // It stood so before the edit (a part its face no longer held since a
      // column was made thinner): undo puts it back as it was.
      stand.attach->SetAlive(true);
      stand.attach->m_pElm->SetAttach(stand.attach);
    }
    if (!stand.attach->IsAlive()) unfit.push_back(stand.attach);
  }
  return unfit;
}

std::vector<CAttach*> DroppedPlacements(const std::vector<CTreeElm*>& removed) {
  std::vector<CAttach*> dropped;
  for (CTreeElm* element : removed) {
    if (element != nullptr && element->m_type == kTypePnlAtc) dropped.push_back(static_cast<CAttach*>(element));
  }
  return dropped;
}
