/*
 * Finds the section opposite a given one by searching the document's live rooms first and falling
 * back on its common sections.
 */
#include "model/elements/structure/rooms/SectionCounterpart.h"

#include "model/context/ModelContext.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/Room.h"

CSlp* GetCounterpart(const CSlp& section, const CModelContext* doc) {
  if (doc == nullptr) return nullptr;
  const int kind = section.GetWhich();
  if (kind == CModelContext::kSlpGround) return doc->GetCeilingSection();
  for (const CRoom* room : doc->GetRooms()) {
    if (!room->IsAlive()) continue;
    // The match needs the plate's own section, but the answer is whichever section the opposite
    // plate is cut from.
    if (room->m_floor.GetSlope(1) == &section) return room->m_ceiling.GetSlope(0);
    if (room->m_ceiling.GetSlope(1) == &section) return room->m_floor.GetSlope(0);
  }
  return kind == CModelContext::kSlpFloor ? doc->GetCeilingSection() : doc->GetFloorSection();
}
