/*
 * Keeps a wall's two face lines in step with its centre line and thickness, and takes the wall
 * through naming, outlines, attachments and the archive. The line constructor, SetThickness and
 * Read all go through SetLine, which lays the faces out untrimmed and marks the wall dirty, so
 * trimming has to follow it. The walks over the faces cover the two end faces and the panels held
 * by the right and left plates.
 */
#include "model/elements/structure/walls/Wall.h"

#include <cstdio>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "model/context/ModelContext.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveRecord.h"

namespace {

constexpr char kWallName[] = "壁";
constexpr char kWallNameFormat[] = "壁-%d";
// Files of this format version and later store the name and display byte.
constexpr int kNameVersion = 2;

}  // namespace

CWall::CWall()
    : m_startFace(this, 1),
      m_endFace(this, 0),
      m_right(this, kRightSide),
      m_left(this, kLeftSide),
      m_startJoin(CWallJoin::EndJoin(1)),
      m_endJoin(CWallJoin::EndJoin(0)) {
  m_category = kCategoryStr;
  m_type = kTypeWal;
  SetAlive(true);
  GetTreeInfo()->SetName(kWallName);
  m_def.m_pOwner = this;
  // The two sides hold each other's addresses inside this object, so a member-by-member copy would
  // point back into the wall it came from.
  m_right.m_pOpposite = &m_left;
  m_left.m_pOpposite = &m_right;
}

CWall::CWall(const CLine2D& line) : CWall() {
  if (CModelContext* doc = CurrentModelContext()) {
    doc->AddElement(this);
    m_def = doc->GetWallDefaults();
    // Copying the defaults has overwritten the owner with theirs, so it is set again.
    m_def.m_pOwner = this;
    m_pDoc = doc;
  }
  SetLine(line);
  const CVector2D mid = line.GetPoint(0.5);
  const CVector2D c = GetRightOffset();
  m_right.m_ref = mid + c;
  m_left.m_ref = mid - c;
}

// The pointers lead into the walls themselves, so they hold only while those walls exist.
std::vector<const CLine2D*> CWall::LiveLines(const std::vector<CWall*>& walls) {
  std::vector<const CLine2D*> lines;
  for (const CWall* wall : walls) {
    if (wall->IsAlive()) lines.push_back(&wall->m_line);
  }
  return lines;
}

CWall::~CWall() {
  if (m_pDoc != nullptr) m_pDoc->RemoveElement(this);
}

CVector2D CWall::GetRightOffset() const {
  CVector2D c = m_line.GetDirection(m_def.m_thickness / 2.0);
  c.RotateQuarter(-1);
  return c;
}

// The left face runs from end to start. A wall from (0, 0) to (1000, 0) of thickness 150 has its
// right face from (0, -75) to (1000, -75) and its left from (1000, 75) to (0, 75).
CLine2D CWall::GetUntrimmedFace(int side) const {
  const CVector2D c = GetRightOffset();
  return side == kRightSide ? CLine2D(m_line.start + c, m_line.end + c) : CLine2D(m_line.end - c, m_line.start - c);
}

void CWall::SetLine(const CLine2D& line) {
  m_line = line;
  m_right.m_line = GetUntrimmedFace(kRightSide);
  m_left.m_line = GetUntrimmedFace(kLeftSide);
  m_dirty = 1;
}

void CWall::SetThickness(const CWallDef& def) {
  m_def.m_thickness = def.m_thickness;
  // Laying the same line again moves the faces out to the new thickness.
  SetLine(m_line);
}

void CWall::AssignName() {
  if (m_pDoc == nullptr) return;
  int32_t& counter = m_pDoc->GetNameCounter(CModelContext::kCountWall);
  // The number counts from 0 and the name from 1: a counter at 4 gives number 4 and the name
  // "壁-5", and moves on to 5.
  m_number = counter++;
  char name[32];
  std::snprintf(name, sizeof(name), kWallNameFormat, m_number + 1);
  GetTreeInfo()->SetName(name);
}

double CWall::GetAngle() const {
  double angle = 0.0;
  m_line.GetVector().GetAngle(angle);
  return angle;
}

CBox3D CWall::GetFaceBox() const {
  CBox3D box = m_right.GetBox();
  box.Extend(m_left.GetBox());
  return box;
}

int CWall::TraceFaces(const std::function<int(CLinPnl*)>& trace) {
  if (!IsAlive()) return 1;
  // The end faces are passed on even when dead, so trace has to deal with that itself.
  if (!trace(&m_startFace) || !trace(&m_endFace)) return 0;
  for (CWalPlt* plate : {&m_right, &m_left}) {
    // The trace may not add panels, but it must not see a stale end either.
    for (const auto& panel : plate->GetPanels()) {
      if (!trace(panel.get())) return 0;
    }
  }
  return 1;
}

// Has to run before Update, which takes the cap from these outlines.
int CWall::BuildOutlines() {
  if (!IsAlive()) return 0;
  for (CTrmPnl* face : {&m_startFace, &m_endFace}) {
    if (face->IsAlive()) face->BuildOutline();
  }
  for (CWalPlt* plate : {&m_right, &m_left}) {
    for (const auto& panel : plate->GetPanels()) {
      if (!panel->IsAlive()) continue;
      panel->BuildOutline();
      // The cap follows the panels' ceiling lines.
      if (panel->m_dirty) m_dirty = 1;
    }
  }
  return 1;
}

void CWall::UpdateAttachPositions() {
  for (CWalPlt* plate : {&m_right, &m_left}) {
    for (const auto& panel : plate->GetPanels()) panel->UpdateAttachPositions();
  }
  // A free end's face carries what is on it with the wall as well.
  for (CTrmPnl* face : {&m_startFace, &m_endFace}) face->UpdateAttachPositions();
}

void CWall::CollectCarried(std::vector<CAttach*>& carried) const {
  const auto collect = [&carried](const CLinPnl& face) {
    if (!face.IsAlive()) return;
    for (CAttach* attach : face.GetAttaches()) {
      // An attachment counts for the face it names as its carrier, not for others that may list
      // it.
      if (attach->GetCarrier() == &face && attach->IsAlive()) carried.push_back(attach);
    }
  };
  for (const CWalPlt* plate : {&m_right, &m_left}) {
    for (const auto& panel : plate->GetPanels()) collect(*panel);
  }
  for (const CTrmPnl* face : {&m_startFace, &m_endFace}) collect(*face);
}

void CWall::Write(CArchive& ar) const {
  const CTreeInfo* info = GetTreeInfo();
  ar << info->GetName() << info->GetDisplay();
  ar << m_def.m_thickness;
  ar << m_line.start.x << m_line.start.y << m_line.end.x << m_line.end.y;
}

void CWall::Read(CArchive& ar, CModelContext* doc) {
  // The present name and display byte are the fallback for files too old to store them.
  std::string name = GetTreeInfo()->GetName();
  uint8_t display = GetTreeInfo()->GetDisplay();
  const CArcVersion* version = ar.m_pDocument;
  // An archive without a version is read as the current format, matching what Write puts out.
  if (version == nullptr || version->HasVersion(kNameVersion)) ar >> name >> display;
  ArchiveRecordScope::NameCurrent(name);
  double thickness = 0.0;
  CLine2D line;
  ar >> thickness >> line.start.x >> line.start.y >> line.end.x >> line.end.y;
  GetTreeInfo()->SetName(std::move(name));
  GetTreeInfo()->SetDisplay(display);
  m_def.m_thickness = thickness;
  m_def.m_pOwner = this;
  m_pDoc = doc;
  // Read walls use up numbers too: three of them move a counter from 0 to 3, and the next
  // AssignName gives "壁-4".
  if (doc != nullptr) m_number = doc->GetNameCounter(CModelContext::kCountWall)++;
  // Comes after the thickness is set, since the faces are offset by half of it.
  SetLine(line);
}
