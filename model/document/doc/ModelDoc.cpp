/*
 * Makes and tears down a model document and answers queries over its element lists. The
 * constructor ties the three planes to the document, builds the common sections on the base plane
 * and, with defaults, adds the grid and the material slots. The destructor works in a fixed order:
 * undo records, columns, walls, beams, rooms, then the common sections. The lists hold raw
 * pointers that the document owns, and dead elements can still be on them, so several queries test
 * IsAlive first.
 */
#include "model/document/doc/ModelDoc.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Container.h"
#include "core/scene/surface/Bmp.h"
#include "light/doc/LightCalcState.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/WallIndex.h"
#include "platform/ui/MessageBox.h"

// The position in this table is the slot number: LoadDefaultMaterials puts file i into
// m_defMtl[i], which GetDefaultMaterial reads by its enum. Reordering the names would hand
// elements the wrong materials.
const std::array<const char*, CModelDoc::kDefaultMaterialCount> CModelDoc::kDefaultMaterialFiles = {
    "DEFAULT\\内壁.kvc", "DEFAULT\\柱.kvc",   "DEFAULT\\梁.kvc",     "DEFAULT\\外壁.kvc", "DEFAULT\\床.kvc",
    "DEFAULT\\天井.kvc", "DEFAULT\\幅木.kvc", "DEFAULT\\廻り縁.kvc", "DEFAULT\\断面.kvc", "DEFAULT\\作図.kvc",
};

namespace {

// "%s は読み込めませんでした。" after the file's path.
constexpr char kReadFailedAfterPath[] = " は読み込めませんでした。";

// Takes the element off the list, keeping the order of the rest.
template <typename Element>
int RemoveFrom(std::vector<Element*>& list, const Element* element) {
  const auto at = std::find(list.begin(), list.end(), element);
  if (element == nullptr || at == list.end()) return 0;
  list.erase(at);
  return 1;
}

// The file name without folders and extension: the name of a stand-in material.
std::string MaterialNameOf(const std::string& file) {
  // Either kind of slash ends a folder, and the last dot starts the extension: "DEFAULT\\柱.kvc"
  // becomes "柱". A name without a slash or a dot keeps that part whole.
  const size_t slash = file.find_last_of("\\/");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// One line per file that could not be read.
std::string ReadFailedText(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    if (!text.empty()) text.push_back('\n');
    text.append(path);
    text.append(kReadFailedAfterPath);
  }
  return text;
}

}  // namespace

CModelDoc::CModelDoc(int withDefaults, const std::string& folder) : m_state(this) {
  CModelModule& module = ModelModule();
  m_serial = module.nextSerial++;
  m_basPln.m_pDoc = this;
  m_walPln.m_pDoc = this;
  m_romPln.m_pDoc = this;
  if (withDefaults) AddReferenceGrid();
  m_groundSlp = std::make_unique<CEvnSlp>(&m_basPln, kGroundHeight, kSlpGround);
  m_floorSlp = std::make_unique<CEvnSlp>(&m_basPln, kFloorHeight, kSlpFloor);
  m_ceilingSlp = std::make_unique<CEvnSlp>(&m_basPln, kCeilingHeight, kSlpCeiling);
  if (withDefaults) LoadDefaultMaterials(folder);
}

CModelDoc::~CModelDoc() {
  m_thumbnail.reset();
  // Records first: they free the dead elements they added, which leave the
  // lists below as they go. The sections they hold out of place outlive
  // them all, as older records reach into those sections.
  std::vector<std::unique_ptr<CSlp>> heldSections;
  for (const auto& rec : m_undo) rec->HandOverSections(heldSections);
  if (m_savedPending != nullptr) m_savedPending->HandOverSections(heldSections);
  while (!m_undo.empty()) m_undo.pop_back();
  m_savedPending.reset();
  heldSections.clear();
  // An element takes itself off its list when it is destroyed. The list is therefore moved out
  // first, so that the loop runs over a copy that no destructor changes, while the member is
  // already empty.
  for (CColumn* column : std::exchange(m_columns, {})) delete column;
  for (CWall* wall : std::exchange(m_walls, {})) delete wall;
  // Panels of a load that failed before its rooms were bound still carry
  // beams.
  for (CRoom* room : m_rooms) room->DropStored();
  auto beams = std::exchange(m_beams, {});
  for (auto it = beams.rbegin(); it != beams.rend(); ++it) delete *it;
  auto rooms = std::exchange(m_rooms, {});
  for (auto it = rooms.rbegin(); it != rooms.rend(); ++it) delete *it;
  m_groundSlp.reset();
  m_floorSlp.reset();
  m_ceilingSlp.reset();
  m_icons.reset();
}

void CModelDoc::AddReferenceGrid() {
  const COrvState& settings = ModelModule().orvState;
  const double half = settings.m_drawRange * 0.5;
  m_basPln.SetExtents(-half, half, -half, half);
  const double spacing = settings.m_axisSpacing;
  // Written as a negated comparison so that a NaN spacing ends here along with zero and negative
  // ones, before the division. The plane then has its extents but no axes.
  if (!(spacing > kTolerance)) return;
  // The cast cuts off the fraction, so the axes lie evenly about zero and inside the range. A
  // range of 10000 with a spacing of 1500 gives half = 5000 and n = 3: seven axes each way, from
  // -4500 to 4500.
  const int n = static_cast<int>(half / spacing);
  for (int i = -n; i <= n; ++i) m_basPln.AddAxisX(i * spacing);
  for (int i = -n; i <= n; ++i) m_basPln.AddAxisY(i * spacing);
}

void CModelDoc::LoadDefaultMaterials(const std::string& folder) {
  std::vector<std::string> failed;
  for (int i = 0; i < kDefaultMaterialCount; ++i) {
    const std::string path = folder + "\\" + kDefaultMaterialFiles[static_cast<size_t>(i)];
    auto material = std::make_unique<CMaterial>();
    bool loaded = false;
    // A reader that throws counts the same as one that returns 0, so one bad file does not stop
    // the document from being made.
    try {
      loaded = material->Load(path, 0) != 0;
    } catch (const std::exception&) {
      loaded = false;
    }
    if (!loaded) {
      // A missing or damaged file gets a plain material under its own name,
      // so every slot holds the material it stands for.
      material = std::make_unique<CMaterial>();
      material->SetName(MaterialNameOf(kDefaultMaterialFiles[static_cast<size_t>(i)]));
      failed.push_back(path);
    }
    material->m_pDoc = this;
    m_defMtl[static_cast<size_t>(i)] = m_materials.Add(material);
  }
  CModelModule& module = ModelModule();
  // The flag belongs to the module, so once one document has shown the warning, later ones stay
  // silent. All failures of one document share a single box, a line for each file.
  if (failed.empty() || module.materialFailureShown) return;
  module.materialFailureShown = true;
  orv::MessageBox(ReadFailedText(failed), {}, orv::MB_OK | orv::MB_ICONWARNING);
}

int CModelDoc::RemoveWall(const CWall* wall) { return RemoveFrom(m_walls, wall); }
int CModelDoc::RemoveColumn(const CColumn* column) { return RemoveFrom(m_columns, column); }
int CModelDoc::RemoveBeam(const CBeam* beam) { return RemoveFrom(m_beams, beam); }
int CModelDoc::RemoveRoom(const CRoom* room) { return RemoveFrom(m_rooms, room); }

CWall* CModelDoc::FindWallAtPoint(const CVector2D& point) const {
  for (CWall* wall : m_walls) {
    if (wall->IsAlive() && wall->m_line.IsNear(point)) return wall;
  }
  return nullptr;
}

CBox3D CModelDoc::GetRoomsBox() const {
  CBox3D box;
  // Dead rooms are not skipped here, unlike in CollectPanels. Without rooms the box stays as it
  // was constructed.
  for (const CRoom* room : m_rooms) box.Extend(room->GetBox());
  return box;
}

int CModelDoc::UpdateRooms(int code) {
  int changed = 0;
  // The |= calls Update on every room even after one has reported a change; a short-circuiting ||
  // would leave the later rooms without their update.
  for (CRoom* room : m_rooms) changed |= room->Update(code);
  return changed;
}

void CModelDoc::CollectPanels(std::vector<CContainer*>& panels, int kind) const {
  std::vector<CContainer*> all;
  for (const CRoom* room : m_rooms) {
    if (room->IsAlive()) room->GetPanelAry(all);
  }
  for (const CBeam* beam : m_beams) {
    if (beam->IsAlive()) beam->GetFaces(all);
  }
  for (CContainer* panel : all) {
    // Matches are appended, so whatever the caller's list already held stays in front of them.
    if (kind == 0 || panel->m_type == kind) panels.push_back(panel);
  }
}

void CModelDoc::CollectAttachmentsOfPart(const CParts* part, std::vector<CAttach*>& attachments) const {
  // Rooms come before beams, and each list is walked from its newest entry back. Dead elements are
  // asked too.
  for (auto it = m_rooms.rbegin(); it != m_rooms.rend(); ++it) (*it)->CollectAttachments(part, attachments);
  for (auto it = m_beams.rbegin(); it != m_beams.rend(); ++it) (*it)->CollectAttachments(part, attachments);
}

void CModelDoc::ClearHighlights() {
  for (auto it = m_rooms.rbegin(); it != m_rooms.rend(); ++it) (*it)->ClearHighlight();
  for (auto it = m_beams.rbegin(); it != m_beams.rend(); ++it) (*it)->ClearHighlight();
  if (CAxsMsr* msr = m_basPln.m_pMsrAxis) {
    msr->m_hasMeasure = 0;
    msr->m_dimension.SetAlive(false);
  }
}

std::vector<CSlp*> CModelDoc::GetSections() const {
  // The common sections come first, as ground, floor and ceiling. A live room adds only the
  // sections it has, so one room with a floor section and no ceiling section makes four entries.
  std::vector<CSlp*> sections = {m_groundSlp.get(), m_floorSlp.get(), m_ceilingSlp.get()};
  for (const CRoom* room : m_rooms) {
    if (!room->IsAlive()) continue;
    if (CSlp* floor = room->m_floor.GetSlope(1)) sections.push_back(floor);
    if (CSlp* ceiling = room->m_ceiling.GetSlope(1)) sections.push_back(ceiling);
  }
  std::erase(sections, nullptr);
  return sections;
}

void CModelDoc::PublishProgress(float fraction) {
  // Both values are set before the messages are pumped, so that whatever the host runs meanwhile
  // reads the new fraction.
  m_state.m_progress = fraction;
  m_state.m_ratio = 1;
  PumpModelMessages();
}

void CModelDoc::RefreshTreeLists() {
  // These are copies of the pointers, not views of the lists. An element added later is missing
  // and a deleted one leaves a dangling entry until the next refresh.
  m_treeRooms.assign(m_rooms.begin(), m_rooms.end());
  m_treeWalls.assign(m_walls.begin(), m_walls.end());
  m_treeColumns.assign(m_columns.begin(), m_columns.end());
  m_treeBeams.assign(m_beams.begin(), m_beams.end());
}
