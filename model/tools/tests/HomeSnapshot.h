#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

// What a designer set in a home, as text keyed by the names they gave, so
// that two states of a home compare entry by entry: rooms with their
// settings and own sections; the finishes of each room's floor, ceiling and
// every wall or column face (material values, pattern mapping, attribute
// record, own work plane with its lines), one entry per face so that a face
// that vanishes is seen; the heights of the faces; walls, columns, beams with
// their faces; every placement with its carrier, size, place on the carrier
// and offset; how many placements each part has; the reference lines, the
// underlay picture and the common sections.
namespace home {

using Snapshot = std::map<std::string, std::string>;

inline std::vector<CContainer*> LiveSurfaces(const CRomPlt& plate) {
  std::vector<CContainer*> live;
  for (CContainer* surface : plate.m_surfaces) {
    if (surface->IsAlive()) live.push_back(surface);
  }
  return live;
}

inline std::vector<CLinPnl*> Faces(const CRoom* room) {
  std::vector<CLinPnl*> faces;
  for (int l = 0; l < room->GetLoopCount(); ++l) {
    const CRomLop* loop = room->GetLoop(l);
    for (int i = 0; i < loop->GetCount(); ++i) faces.push_back(loop->GetPnl(i));
  }
  return faces;
}

// The name of the wall or column that holds the face.
inline std::string OwnerName(CLinPnl* face) {
  for (const int kind : {CLinPnl::kOwnerWall, CLinPnl::kOwnerColumn}) {
    if (CTreeElm* owner = face->GetOwner(kind)) return owner->GetTreeInfo()->GetName();
  }
  return "端面";
}

inline std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::fabs(value) < 0.05 ? 0.0 : value);
  return text;
}

inline std::string Join(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

inline std::string MaterialText(const CMaterial& m) {
  return m.GetTreeInfo()->GetName() + "(" + Num(m.m_color.r * 1000) + "," + Num(m.m_color.g * 1000) + "," +
         Num(m.m_color.b * 1000) + " 反射=" + std::to_string(m.m_reflectanceOn) + "/" + Num(m.m_reflectance * 1000) +
         " 光沢=" + std::to_string(m.m_highlightOn) + "/" + Num(m.m_highlight * 1000) + "/" + Num(m.m_gloss * 1000) +
         " 透過=" + std::to_string(m.m_transparencyOn) + "/" + Num(m.m_transparency * 1000) +
         " 発光=" + std::to_string(m.m_emissionOn) + "/" + Num(m.m_emission) + ")";
}

// A pattern with how it maps onto the surface: its tile size and angle.
inline std::string TextureText(const CTexture& t) {
  return t.GetTreeInfo()->GetName() + "(" + Num(t.m_width) + "x" + Num(t.m_height) + " 角度=" + Num(t.m_angle * 1000) +
         " 繰返し=" + std::to_string(t.m_repeatOn) + ")";
}

// The user's lines of a work plane, the measuring line left out.
inline std::string LinesText(const CPln& plane) {
  std::vector<std::string> lines;
  for (const auto& line : plane.m_lines) {
    if (!line->IsAlive() || line->m_type == kTypeAxsMsr) continue;
    lines.push_back(std::to_string(line->m_type) + "@" + Num(line->m_value));
  }
  return Join(lines);
}

inline std::string Finish(CContainer* surface) {
  const CTreeInfo* info = surface->GetTreeInfo();
  std::string text = info->GetName() + " " + std::to_string(info->GetDisplay());
  text += " 質感=" + (surface->m_pMaterial != nullptr ? MaterialText(*surface->m_pMaterial) : std::string("-"));
  text += " 模様=" + (surface->m_pTexture != nullptr ? TextureText(*surface->m_pTexture) : std::string("-"));
  if (const auto* panel = dynamic_cast<const CPanelBase*>(surface)) {
    text += " 属性=" + std::to_string(panel->m_attr.flags) + "/" + std::to_string(panel->m_attr.level);
  }
  if (const CPln* own = surface->GetPlane(1)) text += " 作業平面=[" + LinesText(*own) + "]";
  return text;
}

inline std::string HeightText(CContainer* surface) {
  const CLoop3D* outline = surface->GetOutline();
  if (outline == nullptr || outline->points.empty()) return " 高さ=-";
  double low = 1e9, high = -1e9;
  for (const CVector3D& p : outline->points) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  }
  return " 高さ=" + Num(low) + ".." + Num(high);
}

inline std::string Section(const CSlp* section) {
  if (section == nullptr) return "共通";
  double low = 0, high = 0;
  section->GetHeightRange(low, high);
  std::string text = "種類=" + std::to_string(section->m_type) + " 高さ=" + Num(low) + ".." + Num(high) +
                     " 角度=" + Num(section->GetAngle() * 1000);
  std::string lines;
  const auto add = [&lines](const CSlpEdgAry& list) {
    for (int i = 0; i < list.GetLiveCount(); ++i) {
      lines += (lines.empty() ? "" : " ") + Num(list.GetLive(i)->m_pos) + "/" + Num(list.GetLive(i)->m_height);
    }
  };
  if (const auto* stepped = dynamic_cast<const CZigSlp*>(section)) add(stepped->m_lines);
  if (const auto* raised = dynamic_cast<const CUneSlp*>(section)) {
    add(raised->m_xLines);
    add(raised->m_yLines);
  }
  return text + " 線=[" + lines + "]";
}

// The footprint of a part: the extents of its first attach loop.
inline std::string SizeText(const CAttachElm* element) {
  const auto* part = dynamic_cast<const CParts*>(element);
  if (part == nullptr || part->m_attachLoops.empty()) return "";
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const CVector3D& p : part->m_attachLoops.front()->points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return " 寸法=" + Num(x1 - x0) + "x" + Num(y1 - y0);
}

// Which way the placed part faces on the plan: the direction of its
// placement's x axis, in degrees from 0 up to 360.
inline std::string HeadingText(const CAttach& a) {
  const CVector3D x = a.m_placement.GetAxis(0);
  double degrees = std::atan2(x.y, x.x) * 180.0 / std::numbers::pi;
  if (degrees < 0.0) degrees += 360.0;
  if (degrees >= 359.95) degrees = 0.0;
  return " 向き=" + Num(degrees);
}

// Whether a part or lamp on a surface stands as its surface gives: its
// standing axis plumb when it hangs from a surface facing down or reaches up
// from one facing up, the surface's normal otherwise, and its placement the
// one its angle gives on the surface as it is now (not one left from before
// the surface moved or tilted). Which way it faces on the plan follows the
// surface's slope; the angle the designer gave it is the turn about that
// axis. Empty when it stands so, else what is off.
inline std::string StandingText(const CAttach& a) {
  const CAttachElm* elm = a.m_pElm;
  auto* surface = dynamic_cast<CContainer*>(a.GetCarrier());
  if (elm == nullptr || (elm->m_type != kTypePrt && elm->m_type != kTypeLmp) || surface == nullptr ||
      surface->GetOutline() == nullptr) {
    return "";
  }
  const CVector3D normal = surface->GetOutline()->normal.GetUnit();
  CVector3D standing = normal;
  CVector3D plumb;
  if (elm->GetLinkDirection(&plumb) != 0 && plumb.Dot(normal) > kTolerance) standing = plumb;
  CVector3D origin;
  CVector3D axis = CVector3D::AxisZ;
  if (elm->m_type == kTypePrt && elm->GetAttachFrame(origin, axis) == 0) return "";
  const CVector3D stands = axis.Rotated(a.m_placement).GetUnit();
  std::string text;
  const double off = std::acos(std::clamp(stands.Dot(standing), -1.0, 1.0)) * 180.0 / std::numbers::pi;
  if (off > 0.05) text += " 傾き違い=" + Num(off);
  // A beam face turns what it carries by its first edge, which the rule
  // below does not take.
  CMatrix3D placed;
  if (surface->m_type == kTypeBemPnl || !a.MatrixAt(normal, a.GetPosition(), placed)) return text;
  bool same = placed.GetOrigin().IsEqual(a.m_placement.GetOrigin(), 0.01);
  for (int i = 0; i < 3; ++i) same = same && placed.GetAxis(i).IsEqual(a.m_placement.GetAxis(i), 1e-4 * a.m_scale);
  if (!same) text += " 置き違い";
  return text;
}

// Where the placement stands, how it is turned, which way it faces and
// whether it stands as its surface gives, how it is scaled, how deep it cuts,
// how big it is and whether it is drawn as an outline; on a wall or column
// face also its height on the face (its place along the face counts from the
// face's middle, which moves whenever the face grows or shrinks, and the
// world point says it).
inline std::string Placement(const CAttach& a) {
  const CVector3D& p = a.GetPosition();
  std::string text = "@" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + " 角度=" + Num(a.m_angle * 1000) +
                     HeadingText(a) + StandingText(a) + " 倍率=" + Num(a.m_scale * 1000) + " 奥=" + Num(a.m_depth) +
                     SizeText(a.m_pElm);
  if (dynamic_cast<const CLinPnl*>(a.GetCarrier()) != nullptr) text += " 面高=" + Num(a.m_offset.y);
  // Drawn as an outline only while it is being moved, and then not picked.
  if (a.m_outline != 0) text += " 輪郭";
  if (const auto* part = dynamic_cast<const CParts*>(a.m_pElm)) {
    for (int i = 0; i < part->m_lamps.GetSize(); ++i) text += " 灯=" + part->m_lamps[i]->GetTreeInfo()->GetName();
  }
  return text;
}

inline Snapshot SnapOf(const CModelDoc& home) {
  Snapshot snap;
  std::map<const CAttach*, std::string> placements;
  // Entries that may share a name (two rooms both called so, one part
  // placed twice, two faces of one wall in one room) are numbered in the
  // order of their values.
  std::multimap<std::string, std::string> shared;
  const auto collect = [&](CContainer* surface, const std::string& carrier) {
    for (CAttach* a : surface->GetAttaches()) {
      // A placement of a deleted beam or part is gone with it.
      const bool placed = a->CElement::IsAlive() && a->m_pElm != nullptr && a->m_pElm->IsAlive();
      if (placed && a->GetCarrier() == surface) placements[a] = carrier;
    }
  };
  for (CRoom* room : home.m_rooms) {
    if (!room->IsAlive()) continue;
    const std::string name = room->IsOuter() ? "外" : room->GetTreeInfo()->GetName();
    if (!room->IsOuter()) {
      const CRoomDef& d = room->m_def;
      shared.emplace("部屋:" + name, std::to_string(room->GetTreeInfo()->GetDisplay()) +
                                         " 幅木=" + std::to_string(d.m_skirtingOn) + "/" + Num(d.m_skirtingHeight) +
                                         "/" + Num(d.m_skirtingThickness) + " 廻り縁=" + std::to_string(d.m_corniceOn) +
                                         "/" + Num(d.m_corniceHeight) + "/" + Num(d.m_corniceThickness) +
                                         " 床断面=" + Section(room->m_floor.m_pSlp.get()) +
                                         " 天井断面=" + Section(room->m_ceiling.m_pSlp.get()));
      for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
        const std::string kind = (plate->IsFloor() ? "床:" : "天井:") + name;
        std::vector<std::string> finishes;
        for (CContainer* surface : LiveSurfaces(*plate)) {
          finishes.push_back(Finish(surface));
          collect(surface, kind);
        }
        shared.emplace(kind, Join(finishes));
      }
    }
    for (CLinPnl* face : Faces(room)) {
      const std::string key = "面:" + name + "/" + OwnerName(face);
      shared.emplace(key, Finish(face) + HeightText(face));
      collect(face, key);
    }
  }
  for (CWall* wall : home.m_walls) {
    if (!wall->IsAlive() || wall->IsWithdrawn()) continue;
    const CLine2D& l = wall->m_line;
    shared.emplace("壁:" + wall->GetTreeInfo()->GetName(), Num(l.start.x) + "," + Num(l.start.y) + " " + Num(l.end.x) +
                                                               "," + Num(l.end.y) +
                                                               " 厚さ=" + Num(wall->GetThickness()));
  }
  for (CColumn* column : home.m_columns) {
    if (!column->IsAlive() || column->IsWithdrawn()) continue;
    shared.emplace("柱:" + column->GetTreeInfo()->GetName(),
                   Num(column->m_center.x) + "," + Num(column->m_center.y) + " 角度=" + Num(column->m_angle * 1000) +
                       " 寸法=" + Num(column->m_def.m_sides[0]) + "/" + Num(column->m_def.m_sides[1]) + "/" +
                       Num(column->m_def.m_sides[2]) + "/" + Num(column->m_def.m_sides[3]));
  }
  for (CBeam* beam : home.m_beams) {
    if (!beam->IsAlive()) continue;
    const CBox3D box = beam->GetFaceBox();
    const std::string name = beam->GetTreeInfo()->GetName();
    snap["梁:" + name] = "種類=" + std::to_string(beam->m_kind) + " 幅=" + Num(beam->m_def.m_width) +
                         " 高さ=" + Num(beam->m_def.m_height) + " 箱=" + Num(box.min.x) + "," + Num(box.min.y) + "," +
                         Num(box.min.z) + " " + Num(box.max.x) + "," + Num(box.max.y) + "," + Num(box.max.z);
    std::vector<std::string> finishes;
    for (int i = 0; i < CBeam::kFaceCount; ++i) {
      if (CRomPnl* face = beam->GetFace(i)) finishes.push_back(Finish(face));
    }
    snap["梁面:" + name] = Join(finishes);
  }
  std::map<std::string, int> counts;
  for (const auto& [a, carrier] : placements) {
    const std::string name = a->m_pElm->GetTreeInfo()->GetName();
    ++counts[name];
    shared.emplace("設置:" + name + " " + carrier, Placement(*a));
  }
  for (const auto& [name, count] : counts) snap["個数:" + name] = std::to_string(count);
  std::map<std::string, std::vector<std::string>> grouped;
  for (const auto& [key, value] : shared) grouped[key].push_back(value);
  for (auto& [key, values] : grouped) {
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i) snap[key + "#" + std::to_string(i)] = values[i];
  }
  snap["基準線:主"] = LinesText(home.m_basPln);
  if (const CTexture* image = home.m_basPln.GetImage()) {
    std::string corners;
    for (const CVector2D& c : home.m_basPln.m_imageCorners.corners) corners += Num(c.x) + "," + Num(c.y) + " ";
    snap["下絵"] = corners + std::to_string(image->m_pixelWidth) + "x" + std::to_string(image->m_pixelHeight) +
                   " 表示=" + std::to_string(home.m_state.m_showImage);
  }
  snap["共通断面:床"] = Section(home.m_floorSlp.get());
  snap["共通断面:天井"] = Section(home.m_ceilingSlp.get());
  return snap;
}

// Whether the key begins with the pattern; a pattern "A*B" takes the keys
// that begin with A and hold B after it ("面:*/中通り壁#": every room's
// face on that wall).
inline bool Matches(const std::string& key, const std::string& pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return key.starts_with(pattern);
  return key.starts_with(pattern.substr(0, star)) && key.find(pattern.substr(star + 1), star) != std::string::npos;
}

inline bool IsAimed(const std::string& key, const std::vector<std::string>& aimed) {
  return std::any_of(aimed.begin(), aimed.end(), [&](const std::string& pattern) { return Matches(key, pattern); });
}

// The keys whose entries differ, with both values; aimed keys left out
// when `aimed` is given.
inline std::string Differences(const Snapshot& was, const Snapshot& is, const std::vector<std::string>* aimed) {
  std::string text;
  std::set<std::string> keys;
  for (const auto& [key, value] : was) keys.insert(key);
  for (const auto& [key, value] : is) keys.insert(key);
  for (const std::string& key : keys) {
    if (aimed != nullptr && IsAimed(key, *aimed)) continue;
    const auto a = was.find(key);
    const auto b = is.find(key);
    const std::string before = a == was.end() ? "(none)" : a->second;
    const std::string after = b == is.end() ? "(none)" : b->second;
    if (before != after) text += "  " + key + "\n    was: " + before + "\n    is:  " + after + "\n";
  }
  return text;
}

// The keys beginning with one of the prefixes that were there and are gone.
inline std::string Vanished(const Snapshot& was, const Snapshot& is, const std::vector<std::string>& kept) {
  std::string text;
  for (const auto& [key, value] : was) {
    if (IsAimed(key, kept) && !is.contains(key)) text += "  " + key + " " + value + "\n";
  }
  return text;
}

// The snapshot with a room's old name read as its new one wherever the
// snapshot names rooms: its own entries and those of what it carries.
inline Snapshot Renamed(const Snapshot& snap, const std::pair<std::string, std::string>& names) {
  if (names.first.empty()) return snap;
  const auto rename = [&](std::string key) {
    for (const char* kind : {"部屋:", "床:", "天井:", "面:"}) {
      const std::string from = kind + names.first;
      for (size_t at = key.find(from); at != std::string::npos; at = key.find(from, at + 1)) {
        const size_t end = at + from.size();
        if (end < key.size() && key[end] != '#' && key[end] != '/') continue;
        key.replace(at, from.size(), kind + names.second);
      }
    }
    return key;
  };
  Snapshot renamed;
  for (const auto& [key, value] : snap) renamed[rename(key)] = value;
  return renamed;
}

}  // namespace home
