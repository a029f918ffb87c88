/*
 * Builds rooms with their floor and ceiling plates, registers each room with the current document,
 * and picks the cross-section a plate follows. The constructor joins the document's room list and
 * the destructor leaves it, both through m_pDoc, which the plates also use to reach the common
 * sections.
 */
#include "model/rooms/Room.h"

#include "core/scene/element/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "model/app/ModelModule.h"
#include "model/doc/ModelDoc.h"
#include "model/sections/Slp.h"

namespace {

constexpr char kRoomName[] = "部屋";

}  // namespace

CRomPlt::CRomPlt(CRoom* room, uint8_t kind) : m_pRoom(room) {
  m_category = kCategoryPlt;
  m_type = kTypeRomPlt;
  m_subKind = kind;
  SetAlive(true);
}

CRomPlt::~CRomPlt() {
  // The surfaces are raw owning pointers, so they need this loop; the section and moulding free
  // themselves.
  for (CContainer* surface : m_surfaces) delete surface;
}

// With ownOnly set, null means the plate has no section of its own; otherwise it means there is no
// room, document or common section to fall back on.
CSlp* CRomPlt::GetSlope(int ownOnly) const {
  if (m_pSlp != nullptr || ownOnly) return m_pSlp.get();
  const CModelDoc* doc = m_pRoom != nullptr ? m_pRoom->m_pDoc : nullptr;
  if (doc == nullptr) return nullptr;
  if (!IsFloor()) return doc->m_ceilingSlp.get();
  return m_pRoom->IsOuter() ? doc->m_groundSlp.get() : doc->m_floorSlp.get();
}

CRoom::CRoom() : m_floor(this, CRomPlt::kFloor), m_ceiling(this, CRomPlt::kCeiling) {
  m_category = kCategoryRom;
  m_type = kTypeRomIn;
  SetAlive(true);
  GetTreeInfo()->SetName(kRoomName);
  m_def.m_pOwner = this;
  if (CModelDoc* doc = CurrentModelDoc()) {
    doc->m_rooms.push_back(this);
    m_def = doc->m_roomDef;
    // The room takes the counter's value before the increment: at 3, this room gets 3 and the next
    // 4.
    m_number = doc->m_counters[CModelDoc::kCountRoom]++;
    m_pDoc = doc;
  }
}

CRoom::~CRoom() {
  if (m_pDoc != nullptr) m_pDoc->RemoveRoom(this);
}

double CRoom::GetArea() const { return 0.0; }

CBox3D CRoom::GetBox() const { return {}; }

int CRoom::Update(int /*code*/) { return 0; }

void CRoom::UpdateAll(int /*flag*/) {}

void CRoom::GetPanelAry(std::vector<CContainer*>& /*panels*/, int /*flag*/) const {}

void CRoom::CollectAttachments(const CParts* /*part*/, std::vector<CAttach*>& /*attachments*/) const {}

void CRoom::ClearHighlight() {}

void CRoom::Draw(CRC* /*rc*/) {}

int CRoom::HitTest(CPC* /*pc*/) { return 0; }
