/*
 * Forwards display changes, drawing, picking and counting from a room to its panels, and all but
 * picking to its two mouldings. The mouldings are bare meshes without a tree element, so the room
 * sets their display state directly.
 */
#include "light/scene/LgtRoom.h"

#include "light/scene/LgtDisplay.h"

CLgtRoom::CLgtRoom(CLgtScene* owner, int outer) : outerRoom(outer != 0 ? 1 : 0), scene(owner) {
  m_category = kCategoryRom;
  m_type = outerRoom != 0 ? kTypeRomOut : kTypeRomIn;
  SetAlive(true);
  if (outerRoom != 0) GetTreeInfo()->SetHidden();
}

CLgtRoom::~CLgtRoom() = default;

void CLgtRoom::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  if (!TakeDisplay(*this, changed, state)) return;
  for (size_t i = 0; i < panels.size(); ++i) {
    // Type 0 is the sun opening; skipping it keeps that panel hidden when the room is shown.
    if (panels[i]->m_type != 0) panels[i]->SetDisplay(changed, state);
  }
  for (CLgtMsh* molding : {molding1.get(), molding2.get()}) {
    if (molding != nullptr) molding->dspState = static_cast<uint8_t>(state);
  }
}

void CLgtRoom::Draw(CRC* rc) {
  for (size_t i = 0; i < panels.size(); ++i) panels[i]->Draw(rc);
  for (CLgtMsh* molding : {molding1.get(), molding2.get()}) {
    if (molding != nullptr) molding->Draw(rc);
  }
}

bool CLgtRoom::HitTest(CPC* pc) {
  bool hit = false;
  // The panel is tested before the earlier result is consulted, so no panel is skipped after a
  // hit.
  for (size_t i = 0; i < panels.size(); ++i) hit = panels[i]->HitTest(pc) || hit;
  return hit;
}

int32_t CLgtRoom::PolygonCount() const {
  int32_t count = 0;
  for (size_t i = 0; i < panels.size(); ++i) count += panels[i]->PolygonCount();
  if (!IsHidden()) {
    for (const CLgtMsh* molding : {molding1.get(), molding2.get()}) {
      if (molding != nullptr) count += molding->GetPgnNum();
    }
  }
  return count;
}
