/*
 * Turns the box of the edited part into three arrows that can be drawn and picked. Update has to
 * run again when the box changes, since each arrow keeps its own line, head size and middle, and
 * drawing and picking use these without asking the part. A pick leaves the arrow, its type and the
 * half hit in the pick context.
 */
#include "edit/marker/SizBox.h"

#include <cmath>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/draw/EditGL.h"
#include "edit/marker/MarkerPass.h"

namespace {

// Arrow heads are this share of the part's largest extent.
constexpr double kHeadShare = 0.08;
// A line shorter than this many heads gets its heads outside, pointing in.
constexpr double kHeadsPerLine = 4.0;
// A head is a third of its length wide on either side.
constexpr double kHeadHalfWidth = 1.0 / 3.0;

double Coord(const CVector3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

CTriangle3D Head(const CVector3D& tip, const CVector3D& base, const CVector3D& side) {
  CTriangle3D head;
  head.corners = {tip, base + side, base - side};
  head.CalcNormal();
  return head;
}

}  // namespace

CSizArw::CSizArw() { m_category = kCategorySizBox; }

void CSizArw::Set(edt::IMarkerDoc* doc, int8_t type, const CLine3D& line, double headSize) {
  // The type is stored first, because GetAxis derives from it the axis that m_mid and the heads
  // depend on.
  m_type = type;
  m_pDoc = doc;
  m_line = line;
  m_headSize = headSize;
  SetAlive(true);
  m_mid = Coord(line.GetPoint(0.5), GetAxis());
  BuildHeads();
}

void CSizArw::BuildHeads() {
  const CVector3D side = (GetAxis() == 0 ? CVector3D(0, -1, 0) : CVector3D(1, 0, 0)) * (m_headSize * kHeadHalfWidth);
  const CVector3D u = m_line.GetUnit(m_headSize);
  // If the part's largest extent is 10, a head is 0.8 long and the limit 3.2: a line of 2 gets
  // heads with their bases 0.8 beyond its ends, while a line of exactly 3.2 keeps them inside.
  const bool inwards = kHeadsPerLine * m_headSize > m_line.Length();
  m_head1 = Head(m_line.start, inwards ? m_line.start - u : m_line.start + u, side);
  m_head2 = Head(m_line.end, inwards ? m_line.end + u : m_line.end - u, side);
}

void CSizArw::Draw(CRC* rc) {
  const bool whole = kHeadsPerLine * m_headSize > m_line.Length();
  const CVector3D u = m_line.GetUnit(m_headSize);
  // Heads inside the line cover its last stretch at either end, so the shaft stops at their bases;
  // the condition must stay the same as in BuildHeads.
  const CLine3D shaft = whole ? m_line : CLine3D(m_line.start + u, m_line.end - u);
  edt::SetColor(edt::IsHighlightPass(rc) ? rc->highlightColor : edt::AxisColor(GetAxis()));
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  const edt::LineWidth width(edt::kSelectionLineWidth);
  edt::DrawLine(shaft.start, shaft.end);
  m_head1.Draw(rc, false);
  m_head2.Draw(rc, false);
}

int CSizArw::HitTest(CPC* pc) {
  if (!IsAlive()) return 0;
  const uint8_t saved = pc->faceFlags;
  // The heads are flat triangles, so both sides have to count for a grab from behind; the caller's
  // flags come back after a hit and a miss alike.
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  int side = -1;
  if (m_head1.HitTest(pc, false) != 0) {
    side = kNearHalf;
  } else if (m_head2.HitTest(pc, false) != 0) {
    side = kFarHalf;
  } else if (m_line.HitTest(pc) != 0) {
    side = Coord(pc->hitPoint, GetAxis()) > m_mid ? kFarHalf : kNearHalf;
  }
  pc->faceFlags = saved;
  if (side < 0) return 0;
  pc->hitElement = this;
  pc->hitObject = this;
  pc->hitType = m_type;
  pc->hitKind = side;
  const CVector3D direction = m_line.GetUnit();
  edt::SetDragFactor(pc, pc->hitPoint, side == kNearHalf ? -direction : direction);
  return 1;
}

void CSizBox::Update() {
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  if (part == nullptr) return;
  const CBox3D box = part->GetBox();
  // An invalid box leaves the arrows where they were.
  if (!box.IsValid()) return;
  const double head = kHeadShare * box.GetMaxSize();
  const CVector3D c = box.GetCenter();
  m_center = c;
  m_arrows[0].Set(m_pDoc, kTypeSizAX, CLine3D({box.min.x, c.y, c.z}, {box.max.x, c.y, c.z}), head);
  m_arrows[1].Set(m_pDoc, kTypeSizAY, CLine3D({c.x, box.min.y, c.z}, {c.x, box.max.y, c.z}), head);
  m_arrows[2].Set(m_pDoc, kTypeSizAZ, CLine3D({c.x, c.y, box.min.z}, {c.x, c.y, box.max.z}), head);
}

void CSizBox::Draw(CRC* rc) {
  for (CSizArw& arrow : m_arrows) {
    if (arrow.IsAlive()) arrow.Draw(rc);
  }
}

int CSizBox::HitTest(CPC* pc) {
  int hit = 0;
  for (CSizArw& arrow : m_arrows) hit |= arrow.HitTest(pc);
  return hit;
}
