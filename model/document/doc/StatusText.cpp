/*
 * Composes the Japanese status line for a selected element or a tool step. Each element function
 * builds a heading in 【】 followed by its fields and hands the text to Put, which adds an error
 * suffix if asked and stores it in the model state; SetToolText stores its text directly. Model
 * angles are in radians and are converted by ToDegrees, then rounded by ShownValue before they are
 * formatted. Every call replaces the whole text it passes to SetStatusText, so nothing is carried
 * from one call to the next.
 */
#include "model/document/state/StatusText.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// One square metre is 1,000,000 square millimetres, so an area of 12,500,000 becomes 12.5.
constexpr double kSquareMetresPerSquareMillimetre = 1e-6;
constexpr char kBadParameter[] = "(処理できないﾊﾟﾗﾒｰﾀです)";
constexpr char kOutOfRange[] = "(範囲外のﾊﾟﾗﾒｰﾀです)";

// An element without tree info gets an empty name, so its text still shows the name field with
// nothing after it.
std::string NameOf(const CElement* element) {
  const CTreeInfo* info = element->GetTreeInfo();
  return info != nullptr ? info->GetName() : std::string();
}

// The suffix needs both a nonzero error and a text; callers that never report errors pass 0 and
// nullptr.
void Put(CModelDoc* doc, std::string text, int error, const char* errorText) {
  if (error && errorText != nullptr) text += errorText;
  doc->m_state.SetStatusText(std::move(text));
}

}  // namespace

// The factor is 180 / pi: 1.5707963 radians gives 90 degrees.
double ToDegrees(double radians) { return radians * kDegreesPerRadian; }

double ShownValue(double v, int n) { return GetRoundPow10(v, n); }

std::string LengthAngleText(const CLine2D& segment) {
  double angle = 0.0;
  // GetAngle returns the length and writes the angle through its argument. It has to run in a
  // statement of its own, because the order in which the arguments of FormatText are evaluated is
  // not fixed.
  const double length = segment.GetVector().GetAngle(angle);
  return FormatText("長さ=%.3f : 角度=%.3f ", ShownValue(length), ShownValue(ToDegrees(angle)));
}

void SetWallText(CModelDoc* doc, const CWall* wall, int error) {
  // The temporary string from NameOf lives until the end of the full call, so its c_str() stays
  // valid while FormatText reads it.
  Put(doc,
      FormatText("【壁】 名前=%s : 厚さ=%.3f : 長さ=%.3f : 角度=%.3f ", NameOf(wall).c_str(),
                 ShownValue(wall->GetThickness()), ShownValue(wall->GetLength()),
                 ShownValue(ToDegrees(wall->GetAngle()))),
      error, kBadParameter);
}

void SetColumnText(CModelDoc* doc, const CColumn* column, int error) {
  Put(doc, FormatText("【柱】 名前=%s : 角度=%.3f ", NameOf(column).c_str(), ShownValue(ToDegrees(column->m_angle))),
      error, kBadParameter);
}

void SetBeamText(CModelDoc* doc, const CBeam* beam, int error) {
  const std::string name = NameOf(beam);
  std::string text;
  // Only the horizontal and the perpendicular kind are spelled out; a beam of another kind shows
  // its name alone.
  if (beam->m_kind == CBeam::kHorizontal) {
    text = FormatText("【梁】 名前=%s : 種類=水平の梁 ", name.c_str());
  } else if (beam->m_kind == CBeam::kPerpendicular) {
    text = FormatText("【梁】 名前=%s : 種類=垂直の梁 ", name.c_str());
  } else {
    text = FormatText("【梁】 名前=%s ", name.c_str());
  }
  Put(doc, std::move(text), error, kBadParameter);
}

void SetRoomText(CModelDoc* doc, const CRoom* room, int /*error*/) {
  const std::string name = NameOf(room);
  // An outer room is shown as the outer wall, with its name and no area.
  if (room->IsOuter()) {
    Put(doc, FormatText("【外壁】 名前=%s ", name.c_str()), 0, nullptr);
    return;
  }
  // Converted before rounding, so the rounding applies to square metres. The width of ten pads the
  // number on the left: 12.5 prints as four blanks and 12.500.
  const double area = ShownValue(room->GetArea() * kSquareMetresPerSquareMillimetre);
  Put(doc, FormatText("【部屋】 名前=%s : 面積=%10.3f㎡", name.c_str(), area), 0, nullptr);
}

void SetSectionText(CModelDoc* doc, const CSlp* section, int error) {
  // Compared by address: only the document's own three default sections are labelled as initial
  // values (初期値). A section with equal contents elsewhere is not.
  const bool common = section == doc->m_groundSlp.get() || section == doc->m_floorSlp.get() ||
                      section == doc->m_ceilingSlp.get();
  std::string text;
  // GetWhich picks the heading for ground, floor or ceiling, and m_type below adds the shape. The
  // two are independent, so a stepped ceiling section gets both parts.
  switch (section->GetWhich()) {
    case CModelDoc::kSlpGround:
      text = common ? "【地面の断面の初期値】 " : "【地面の断面】 ";
      break;
    case CModelDoc::kSlpFloor:
      text = common ? "【床の断面の初期値】 " : "【床の断面】 ";
      break;
    case CModelDoc::kSlpCeiling:
      text = common ? "【天井の断面の初期値】 " : "【天井の断面】 ";
      break;
    default:
      text = "【断面】 ";
      break;
  }
  switch (section->m_type) {
    case kTypeEvnSlp:
      text += "種類=平面 ";
      break;
    case kTypeZigSlp:
      text += "種類=段差面 ";
      break;
    case kTypeUneSlp:
      text += "種類=織り上げ面 ";
      break;
    default:
      break;
  }
  double low = 0.0;
  double high = 0.0;
  // Fills low and high by reference; the zeros above are only starting values.
  section->GetHeightRange(low, high);
  text += FormatText(": 最小の高さ=%10.3f : 最大の高さ=%10.3f : 角度=%7.3f ", ShownValue(low), ShownValue(high),
                     ShownValue(ToDegrees(section->GetAngle())));
  Put(doc, std::move(text), error, kOutOfRange);
}

void SetSectionLineText(CModelDoc* doc, const CSlpEdg* line, int error) {
  std::string text = "【断面の編集線】 ";
  // The shape named is that of the owning section, not of the line. A line without an owner uses
  // type 0, and an owner of a type other than the two below adds nothing to the heading.
  const int ownerType = line->m_pOwner != nullptr ? line->m_pOwner->m_type : 0;
  if (ownerType == kTypeZigSlp) text += "種類=段差面の編集線 ";
  if (ownerType == kTypeUneSlp) text += "種類=織り上げ面の編集線 ";
  Put(doc, std::move(text), error, kOutOfRange);
}

void SetAxisText(CModelDoc* doc, const CAxs* line, int error) {
  std::string text;
  switch (line->m_type) {
    case kTypeAxsX:
      text = "【基準線】 種類=縦の基準線 ";
      break;
    case kTypeAxsY:
      text = "【基準線】 種類=横の基準線 ";
      break;
    // A slanted line has no fixed direction, so it alone also shows its length and angle.
    default:
      text = "【基準線】 種類=斜めの基準線 : " + LengthAngleText(line->GetLine());
      break;
  }
  Put(doc, std::move(text), error, kOutOfRange);
}

void SetAttachText(CModelDoc* doc, CAttach* attach, int error) {
  int width = 0;
  int depth = 0;
  int height = 0;
  int polygons = 0;
  // The sizes stay 0 when the attached element is not a CParts or its box is not valid. The
  // polygon count does not depend on the box.
  if (auto* part = dynamic_cast<CParts*>(attach->m_pElm)) {
    const CBox3D box = part->GetBox();
    if (box.IsValid()) {
      // Rounded to the nearest whole number, where a plain cast would cut it: an extent of 899.6
      // shows as 900.
      width = static_cast<int>(std::lround(box.max.x - box.min.x));
      depth = static_cast<int>(std::lround(box.max.y - box.min.y));
      height = static_cast<int>(std::lround(box.max.z - box.min.z));
    }
    polygons = part->CountPolygonEx(0);
  }
  const CVector3D& p = attach->GetPosition();
  // Rounds with n = -1 first; the cast then drops any fraction still left, towards zero.
  const auto coordinate = [](double v) { return static_cast<int>(ShownValue(v, -1)); };
  Put(doc,
      FormatText("【設置部品】 名前=%s : 幅=%d : 奥行=%d : 高さ=%d : ﾎﾟﾘｺﾞﾝ数=%d : X=%d : Y=%d : Z=%d",
                 NameOf(attach).c_str(), width, depth, height, polygons, coordinate(p.x), coordinate(p.y),
                 coordinate(p.z)),
      error, kBadParameter);
}

void SetPlaneText(CModelDoc* doc, const CPln* plane, int /*error*/) {
  std::string text = "【作業平面】 ";
  // Only wall and room planes lie on a surface to be named; other planes go straight to their
  // size.
  if (plane->m_type == kTypeWalPln || plane->m_type == kTypeRomPln) {
    const CContainer* surface = plane->GetSurface();
    text += FormatText("対象=%s : ", surface != nullptr ? NameOf(surface).c_str() : "");
  }
  text += FormatText("幅=%10.3f : 奥行=%10.3f ", ShownValue(plane->m_xmax - plane->m_xmin),
                     ShownValue(plane->m_ymax - plane->m_ymin));
  Put(doc, std::move(text), 0, nullptr);
}

void SetToolText(CModelDoc* doc, const std::string& operation, int kind, const std::string& detail) {
  std::string text;
  // Detail is used only for values and failures; begin and click show the bare heading. A kind not
  // listed leaves the text empty, and that empty text is still stored.
  switch (kind) {
    case kToolTextBegin:
    case kToolTextClick:
      text = "【" + operation + "】 ";
      break;
    case kToolTextValues:
    case kToolTextFailed:
      text = "【" + operation + "】 " + detail;
      break;
    case kToolTextUndone:
      text = "【" + operation + "の取り消し】";
      break;
    case kToolTextRedone:
      text = "【" + operation + "のやり直し】";
      break;
    default:
      break;
  }
  doc->m_state.SetStatusText(std::move(text));
}
