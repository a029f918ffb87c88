/*
 * Creates walls, either empty or entered in the current document's list with its defaults, and
 * takes them off that list again on destruction.
 */
#include "model/walls/Wall.h"


#include "model/app/ModelModule.h"
#include "model/doc/ModelDoc.h"

namespace {

constexpr char kWallName[] = "壁";

}  // namespace

CWall::CWall() {
  m_category = kCategoryStr;
  m_type = kTypeWal;
  SetAlive(true);
  GetTreeInfo()->SetName(kWallName);
  m_def.m_pOwner = this;
}

CWall::CWall(const CLine2D& line) : CWall() {
  if (CModelDoc* doc = CurrentModelDoc()) {
    doc->m_walls.push_back(this);
    m_def = doc->m_wallDef;
    // Set again because assigning the defaults can replace the owner set by the delegated
    // constructor.
    m_def.m_pOwner = this;
    m_pDoc = doc;
  }
  SetLine(line);
}

CWall::~CWall() {
  if (m_pDoc != nullptr) m_pDoc->RemoveWall(this);
}

void CWall::SetLine(const CLine2D& line) { m_line = line; }

double CWall::GetAngle() const {
  double angle = 0.0;
  m_line.GetVector().GetAngle(angle);
  return angle;
}

CBox3D CWall::GetFaceBox() const { return {}; }
