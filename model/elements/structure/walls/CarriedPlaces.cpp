#include "model/elements/structure/walls/CarriedPlaces.h"

#include "core/scene/attach/Attach.h"

void CCarriedPlaces::KeepAll(const std::vector<CAttach*>& carried) {
  for (CAttach* attach : carried) m_places.push_back({attach, attach->GetPosition(), attach->m_offset});
}

void CCarriedPlaces::PutBack() const {
  for (const Place& place : m_places) {
    place.attach->SetPosition(place.position);
    place.attach->m_offset = place.offset;
  }
}
