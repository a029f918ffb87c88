/*
 * Notes position and offset of the attachments on wall and column faces, and writes both back on
 * request.
 */
#include "model/elements/structure/walls/CarriedPlaces.h"

#include "core/scene/attach/Attach.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

void CCarriedPlaces::KeepLive(const std::vector<CWall*>& walls, const std::vector<CColumn*>& columns) {
  for (const CWall* wall : walls) {
    if (wall->IsAlive()) Keep(*wall);
  }
  for (const CColumn* column : columns) {
    if (column->IsAlive()) Keep(*column);
  }
}

void CCarriedPlaces::KeepAll(const std::vector<CAttach*>& carried) {
  for (CAttach* attach : carried) m_places.push_back({attach, attach->GetPosition(), attach->m_offset});
}

// The attachments are held by plain pointer and must still exist here. If one was kept twice, the
// place kept last wins.
void CCarriedPlaces::PutBack() const {
  for (const Place& place : m_places) {
    place.attach->SetPosition(place.position);
    place.attach->m_offset = place.offset;
  }
}
