/*
 * Builds and queries a room from loops of wall and column faces that it only points at, and from
 * two plates that own their floor and ceiling surfaces. Most operations walk these panels through
 * ForEachFace or ForEachPanel, in the fixed order faces, ceiling, floor. Walks that act on the
 * panels first check that the room is alive, while the comparisons made between an old room and
 * its successors leave that check out. Taking over faces is a separate step: AttachRoom points
 * them back at the room, and the lost-finish and stranded-placement queries read that pointer.
 */
#include "model/elements/structure/rooms/Room.h"

#include <GL/gl.h>

#include <cmath>
#include <unordered_set>
#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/Slp.h"

namespace {

constexpr char kOuterName[] = "外壁";
// Pick filter bits of the document: faces, floor surfaces, ceiling surfaces, both surfaces.
constexpr int32_t kPickFaces = 0x1;
constexpr int32_t kPickFloors = 0x8;
constexpr int32_t kPickCeilings = 0x10;
constexpr int32_t kPickSurfaces = 0x1000;
constexpr double kSquareMetresPerSquareMillimetre = 1e-6;
constexpr double kAreaStep = 0.001;

// Calls f on every face of every loop.
template <typename F>
void ForEachFace(const CRoom& room, F f) {
  // Null face slots are skipped, and a face standing in two loops is visited twice. Loops go by
  // index, so the boundary's faces come before those of the islands.
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop* loop = room.GetLoop(l);
    for (int i = 0; i < loop->GetCount(); ++i) {
      if (CLinPnl* face = loop->GetPnl(i)) f(face);
    }
  }
}

// Calls f on every face, then every ceiling surface, then every floor surface.
template <typename F>
void ForEachPanel(const CRoom& room, F f) {
  ForEachFace(room, [&](CLinPnl* face) { f(static_cast<CContainer*>(face)); });
  // The surface lists are iterated directly, so f must not add or remove surfaces of this room.
  for (CContainer* surface : room.m_ceiling.m_surfaces) f(surface);
  for (CContainer* surface : room.m_floor.m_surfaces) f(surface);
}

}  // namespace

// CRoom builds its plates before its own constructor body runs, so the room pointer is only stored
// here and not used.
CRomPlt::CRomPlt(CRoom* room, uint8_t kind) : m_pRoom(room) {
  m_category = kCategoryPlt;
  m_type = kTypeRomPlt;
  m_subKind = kind;
  SetAlive(true);
}

CRomPlt::~CRomPlt() { DeleteSurfaces(); }

CSlp* CRomPlt::GetSlope(int ownOnly) const {
  // With ownOnly a null result means that the plate follows the common section. Without it, null
  // is still possible when the plate has no room or the room has no document, so callers test for
  // it.
  if (m_pSlp != nullptr || ownOnly) return m_pSlp.get();
  const CModelContext* doc = m_pRoom != nullptr ? m_pRoom->m_pDoc : nullptr;
  if (doc == nullptr) return nullptr;
  if (!IsFloor()) return doc->GetCeilingSection();
  return m_pRoom->IsOuter() ? doc->GetGroundSection() : doc->GetFloorSection();
}

void CRomPlt::DeleteSurfaces() {
  // The member list is emptied before the first delete, so whatever a surface's destructor does to
  // it cannot upset this loop.
  for (CContainer* surface : std::exchange(m_surfaces, {})) delete surface;
}

void CRomPlt::AddSurfaces(CCutGrpAry& cut, std::vector<CTreeElm*>* made) {
  for (CLoop3DAry& group : cut.m_groups) {
    // An outline of fewer than three points encloses nothing, so the group is dropped together
    // with its holes.
    if (group.IsEmpty() || group[0]->GetSize() < 3) continue;
    std::vector<std::unique_ptr<CLoop3D>> loops;
    // The loops are copied, so the surface keeps its geometry after the cut is gone.
    for (int i = 0; i < group.GetSize(); ++i) loops.push_back(std::make_unique<CLoop3D>(*group[i]));
    auto surface = std::make_unique<CRomPnl>(this, m_subKind);
    surface->SetLoops(std::move(loops));
    surface->m_state = CPanelBase::kStateNew;
    m_surfaces.push_back(surface.get());
    if (made != nullptr) made->push_back(surface.get());
    surface.release();
  }
}

void CRomPlt::Draw(CRC* rc) {
  if (m_pRoom == nullptr || !m_pRoom->IsAlive()) return;
  // The loop count is tested here because GetLoop does no range check and loop 0 is read below.
  // Islands are not outlined.
  if ((rc->highlightMode & kHighlightAny) == 0 || m_pRoom->GetLoopCount() == 0) return;
  glColor3f(rc->highlightColor.r, rc->highlightColor.g, rc->highlightColor.b);
  glLineWidth((rc->highlightMode & kHighlightSelected) ? 3.0f : 2.0f);
  const CRomLop& boundary = *m_pRoom->GetLoop(0);
  for (int i = 0; i < boundary.GetCount(); ++i) {
    glBegin(GL_LINE_STRIP);
    for (const CVector3D& p : CRomLop::GetFaceLine(boundary.GetPnl(i), IsFloor())) glVertex3dv(&p.x);
    glEnd();
  }
  // Line width is lasting GL state; without this reset, later lines would come out 2 or 3 wide.
  glLineWidth(1.0f);
  // In a highlight the lines push the section's placement themselves.
  if (CSlp* section = GetSlope(0)) section->DrawEditLines(rc);
}

CRoom::CRoom() : m_floor(this, CRomPlt::kFloor), m_ceiling(this, CRomPlt::kCeiling) {
  m_category = kCategoryRom;
  m_type = kTypeRomIn;
  SetAlive(true);
  GetTreeInfo()->SetName(kDefaultName);
  // The owner is set once. The assignment of the document's defaults below keeps it, because
  // CRoomDef's assignment leaves the owner out.
  m_def.m_pOwner = this;
  if (CModelContext* doc = CurrentModelContext()) {
    doc->AddElement(this);
    m_def = doc->GetRoomDefaults();
    // The room takes the counter's value before it is raised: at 5 the room becomes number 5 and
    // the next one 6.
    m_number = doc->GetNameCounter(CModelContext::kCountRoom)++;
    m_pDoc = doc;
  }
}

CRoom::~CRoom() {
  // The document is called here, so m_pDoc must be null or still valid when the room is destroyed.
  if (m_pDoc != nullptr) m_pDoc->RemoveElement(this);
}

void CRoom::SetOuter(int flag) {
  if (flag) {
    m_outer = 1;
    m_def.m_kind = CRoomDef::kKindOuter;
    GetTreeInfo()->SetName(kOuterName);
  }
  // Clearing destroys the loops, so pointers from GetLoop or AddLoop end here. With flag 0 this is
  // the main effect: m_outer, the kind and the name stay as they are.
  m_loops.clear();
  m_loopsOuter = flag ? 1 : 0;
}

void CRoom::SetDef(const CRoomDef& def) { m_def = def; }

int CRoom::CountSharedFaces(const CRoom& other) const {
  std::unordered_set<const CLinPnl*> mine;
  ForEachFace(*this, [&](const CLinPnl* face) { mine.insert(face); });
  int shared = 0;
  // Repeats count on the other room's side only: with faces A, B here and B, B there the result is
  // 2, the other way round 1.
  ForEachFace(other, [&](const CLinPnl* face) { shared += static_cast<int>(mine.count(face)); });
  return shared;
}

double CRoom::MeasureSharedFaces(const CRoom& other) const {
  std::unordered_set<const CLinPnl*> mine;
  ForEachFace(*this, [&](const CLinPnl* face) { mine.insert(face); });
  double shared = 0.0;
  ForEachFace(other, [&](const CLinPnl* face) {
    // The length is read from the face itself, so unlike CountSharedFaces this needs the shared
    // faces to exist still.
    if (mine.count(face) != 0) shared += face->m_segment.GetLength();
  });
  return shared;
}

namespace {

// The answer follows the face's back pointer, not the loops. Once a new room has run AttachRoom on
// a face, the face counts as held even though the old room's loops still list it.
bool HeldByLiveRoom(const CLinPnl& face) {
  return face.IsAlive() && face.m_pRoom != nullptr && face.m_pRoom->IsAlive();
}

}  // namespace

std::vector<const CLinPnl*> CRoom::FacesWithLostFinish() const {
  std::vector<const CLinPnl*> lost;
  ForEachFace(*this, [&](const CLinPnl* face) {
    if (!HeldByLiveRoom(*face) && face->WearsDesignedFinish()) lost.push_back(face);
  });
  return lost;
}

bool CRoom::LostDesignedFaceFinish() const { return !FacesWithLostFinish().empty(); }

std::vector<const CAttach*> CRoom::StrandedPlacements() const {
  std::vector<const CAttach*> stranded;
  ForEachFace(*this, [&](const CLinPnl* face) {
    if (HeldByLiveRoom(*face)) return;
    for (const CAttach* attach : face->GetAttaches()) {
      // The carrier test keeps out an attachment that this face lists but another one carries. The
      // qualified call asks CElement's own liveness, bypassing any override in CAttach.
      if (attach->GetCarrier() == face && attach->CElement::IsAlive()) stranded.push_back(attach);
    }
  });
  return stranded;
}

void CRoom::InheritFrom(const CRoom& before) {
  GetTreeInfo()->SetName(before.GetTreeInfo()->GetName());
  GetTreeInfo()->SetDisplay(before.GetTreeInfo()->GetDisplay());
  SetDef(before.m_def);
  InheritSections(before);
}

void CRoom::InheritSections(const CRoom& from) {
  for (auto [plate, source] : {std::pair{&m_floor, &from.m_floor}, std::pair{&m_ceiling, &from.m_ceiling}}) {
    // Only a section of the plate's own is cloned, so a plate on the common section goes on
    // following the document. The clone lets either room's section change without touching the
    // other's.
    if (const CSlp* own = source->GetSlope(1)) plate->m_pSlp = own->Clone();
  }
  // Marked dirty so that the next unforced UpdateMolding rebuilds the mouldings with the sections
  // just taken.
  m_dirty = 1;
}

CRomLop* CRoom::AddLoop(std::unique_ptr<CRomLop> loop) {
  // The first loop added becomes the boundary that GetArea and the plate outline use. The returned
  // pointer outlasts later additions, since the vector holds pointers and not the loops
  // themselves.
  m_loops.push_back(std::move(loop));
  return m_loops.back().get();
}

// A clockwise loop has a negative signed area, hence the absolute value. Islands are not
// subtracted.
double CRoom::GetArea() const { return m_loops.empty() ? 0.0 : std::fabs(m_loops[0]->GetArea()); }

double CRoom::GetFloorArea() const {
  const double area = GetArea() * kSquareMetresPerSquareMillimetre;
  // For example, 12,345,678 mm² is 12.345678 m², or 12345.678 steps, which rounds to 12346 steps
  // and gives 12.346.
  return std::round(area / kAreaStep) * kAreaStep;
}

std::vector<CLoop2D> CRoom::GetPlanLoops() const {
  std::vector<CLoop2D> loops;
  for (const auto& loop : m_loops) loops.push_back(loop->GetLoop2D());
  return loops;
}

void CRoom::ExtendBox(CBox3D& box) const {
  if (!IsAlive()) return;
  ForEachPanel(*this, [&](CContainer* panel) {
    // A panel without an outline adds nothing, so the box can stay as it was passed in.
    if (const CLoop3D* outline = panel->GetOutline()) outline->ExtendBox(box);
  });
}

CBox3D CRoom::GetBox() const {
  CBox3D box;
  ExtendBox(box);
  return box;
}

void CRoom::UpdateAll(int flag) {
  if (!IsAlive()) return;
  ForEachPanel(*this, [&](CContainer* panel) { panel->Update(flag); });
  // Faces whose mesh was rebuilt marked the room dirty.
  UpdateMolding(0, 1);
}

void CRoom::SetPanelFlag(int flag) {
  if (!IsAlive()) return;
  ForEachPanel(*this, [&](CContainer* panel) { panel->SetDirty(static_cast<char>(flag)); });
}

int CRoom::Update(int /*code*/) { return IsAlive() ? UpdateMolding(0, 1) : 0; }

void CRoom::GetPanelAry(std::vector<CContainer*>& panels) const {
  if (!IsAlive()) return;
  ForEachPanel(*this, [&](CContainer* panel) {
    if (panel->IsAlive()) panels.push_back(panel);
  });
}

void CRoom::GetPanelAry(std::vector<CElement*>& list, int platesFirst) const {
  if (!IsAlive()) return;
  if (platesFirst != 0 && !IsOuter()) {
    // The list holds mutable elements although the method is const, hence the casts. The plates
    // are pushed without a liveness test, unlike the panels after them.
    list.push_back(const_cast<CRomPlt*>(&m_ceiling));
    list.push_back(const_cast<CRomPlt*>(&m_floor));
  }
  std::vector<CContainer*> panels;
  GetPanelAry(panels);
  list.insert(list.end(), panels.begin(), panels.end());
}

void CRoom::CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const {
  if (!IsAlive()) return;
  // A part through a wall is listed on the wall's far face too, for the hole
  // it cuts there; it is placed where it is carried.
  ForEachPanel(*this, [&](CContainer* panel) {
    for (CAttach* attach : panel->GetAttaches()) {
      if (attach->IsAlive() && attach->GetCarrier() == panel &&
          attach->m_pElm == static_cast<const CAttachElm*>(part)) {
        attachments.push_back(attach);
      }
    }
  });
}

int CRoom::UpdateAttachments() {
  if (!IsAlive()) return 0;
  // Only faces are asked; attachments on floor and ceiling surfaces are moved by
  // ReplaceAttachments.
  ForEachFace(*this, [](CLinPnl* face) { face->UpdateAttachPositions(); });
  return 1;
}

int CRoom::ReplaceAttachments(const std::vector<CTreeElm*>& added, std::vector<CAttach*>* refused) {
  for (const CRomPlt* plate : {&m_floor, &m_ceiling}) {
    for (CContainer* surface : plate->m_surfaces) {
      // The cast relies on the lists holding panels, as AddSurfaces does by storing CRomPnl
      // objects.
      if (surface->IsAlive()) static_cast<CPanelBase*>(surface)->HandOverPlacements(added, refused);
    }
  }
  return 1;
}

void CRoom::AttachRoom() {
  // Undo and redo give a face back to the room it was in, with the wall
  // default it had there.
  CMaterial* outer = DefaultMaterialOf(m_pDoc, CModelContext::kMtlOuterWall);
  CMaterial* inner = DefaultMaterialOf(m_pDoc, CModelContext::kMtlInnerWall);
  for (const auto& loop : m_loops) {
    for (int i = 0; i < loop->GetCount(); ++i) {
      if (CLinPnl* face = loop->GetPnl(i)) {
        face->m_pRoom = this;
        face->m_visited = 1;
        // Only a face whose m_hadOuterDefault is set has its default chosen anew, by whether this
        // room is the outer one.
        if (face->m_hadOuterDefault != 0) face->TakeRoomDefault(IsOuter(), outer, inner);
      }
    }
    // Points come first, because the face directions are worked out from them.
    loop->UpdatePoints();
    loop->SetFaceDirections();
  }
}

void CRoom::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  // Without a tree item nothing is passed on to the panels either.
  if (!IsAlive() || GetTreeInfo()->GetItem() == nullptr) return;
  CTreeElm::SetDisplay(changed, state);
  ForEachPanel(*this, [&](CContainer* panel) { panel->SetDisplay(changed, state); });
}

void CRoom::ClearPlaneMarks() {
  if (!IsAlive()) return;
  ForEachPanel(*this, [](CContainer* panel) {
    const CPln* plane = panel->GetPlane(1);
    // Panels without a plane, or whose plane has no measuring axis, have no mark to clear.
    if (plane == nullptr || plane->m_pMsrAxis == nullptr) return;
    plane->m_pMsrAxis->m_hasMeasure = 0;
    plane->m_pMsrAxis->m_dimension.SetAlive(false);
  });
}

void CRoom::ClearHighlight() { ClearPlaneMarks(); }

void CRoom::Draw(CRC* rc) {
  for (Part part : kParts) DrawPart(rc, part);
}

void CRoom::DrawPart(CRC* rc, Part part) {
  if (!IsAlive()) return;
  const auto drawMolding = [&](CPolygon* molding) {
    if (molding == nullptr) return;
    // The moulding is a plain polygon, so the room's display byte is put into the context for it
    // before drawing.
    rc->displayState = GetTreeInfo()->GetDisplay();
    molding->Draw(rc, nullptr);
  };
  switch (part) {
    case Part::kFaces:
      // GL keeps the current colour, so setting it once serves the whole run of faces.
      if ((rc->drawMode & kDrawFilled) == 0) glColor3f(1.0f, 1.0f, 1.0f);
      ForEachFace(*this, [&](CLinPnl* face) { static_cast<CContainer*>(face)->Draw(rc); });
      break;
    case Part::kCeiling:
      for (CContainer* surface : m_ceiling.m_surfaces) surface->Draw(rc);
      break;
    case Part::kFloor:
      for (CContainer* surface : m_floor.m_surfaces) surface->Draw(rc);
      break;
    case Part::kCornice:
      drawMolding(m_ceiling.m_pMolding.get());
      break;
    case Part::kSkirting:
      drawMolding(m_floor.m_pMolding.get());
      break;
  }
}

int CRoom::HitTest(CPC* pc) {
  if (!IsAlive() || m_pDoc == nullptr) return 0;
  const int32_t filter = m_pDoc->GetPickFilter();
  int hit = 0;
  const auto test = [&](CContainer* panel) {
    // The cast picks the display object's HitTest; HitTestAttachments casts to CAttachHolder for
    // the other one. A hit does not end the walk, so pc meets each panel the filter lets through.
    if (static_cast<CDspObj*>(panel)->HitTest(pc, nullptr) != nullptr) hit = 1;
  };
  if (filter & kPickFaces) ForEachFace(*this, [&](CLinPnl* face) { test(face); });
  // Either bit is enough: 0x10 tests ceilings alone, 0x1000 both ceilings and floors, and 0x9
  // faces and floors.
  if (filter & (kPickCeilings | kPickSurfaces)) {
    for (CContainer* surface : m_ceiling.m_surfaces) test(surface);
  }
  if (filter & (kPickFloors | kPickSurfaces)) {
    for (CContainer* surface : m_floor.m_surfaces) test(surface);
  }
  return hit;
}

CAttach* CRoom::HitTestAttachments(CPC* pc) {
  if (!IsAlive()) return nullptr;
  CAttach* hit = nullptr;
  ForEachPanel(*this, [&](CContainer* panel) {
    // A later hit replaces an earlier one, so one on a floor surface wins over one on a face.
    if (CAttach* attach = static_cast<CAttachHolder*>(panel)->HitTest(pc)) hit = attach;
  });
  return hit;
}
