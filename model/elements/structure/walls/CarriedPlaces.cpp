#include "model/elements/structure/walls/CarriedPlaces.h"

#include "core/scene/attach/Attach.h"
#include "model/elements/structure/walls/Wall.h"

void CCarriedPlaces::Keep(const CWall& wall) {
  std::vector<CAttach*> carried;
  wall.CollectCarried(carried);
  for (CAttach* attach : carried) m_places.push_back({attach, attach->GetPosition(), attach->m_offset});
}

void CCarriedPlaces::PutBack() const {
  for (const Place& place : m_places) {
    place.attach->SetPosition(place.position);
    place.attach->m_offset = place.offset;
  }
}
