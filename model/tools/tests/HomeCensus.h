#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/elements/structure/rooms/Room.h"
#include "model/tools/tests/HomeSnapshot.h"

// What a designer gave a home, counted from its snapshot so that it
// compares across an edit that rebuilds walls, rooms and surfaces, where the
// snapshot's keys move (a face splits, a part goes to the room that now holds
// it): the room names; each part's placements with their angle, scale, size
// and lamps; the finishes on each wall's and column's faces, on each room's
// floor and ceiling and on each beam; the names of walls, columns and beams;
// the reference lines, the underlay picture and the common sections.
namespace home {

struct Census {
  std::set<std::string> rooms;
  // Part name: its placements' turn, scale, size and lamps, and the room
  // and wall of each placement's carrier.
  std::map<std::string, std::multiset<std::string>> placements;
  std::map<std::string, std::vector<std::string>> carriers;
  // Wall or column name, "床:"/"天井:" and room name, or "梁面:" and beam
  // name: the finishes found there.
  std::map<std::string, std::set<std::string>> finishes;
  std::set<std::string> elements;  // "壁:", "柱:" and "梁:" with the name
  std::map<std::string, std::string> fixed;
};

// The elements an edit aims at, by name: walls, columns, beams and rooms.
// kCommonSections lets the common sections change.
struct Targets {
  std::set<std::string> names;
};
inline const std::string kCommonSections = "共通断面";

namespace census_detail {

// The key's name without the "#n" that numbers entries of one name.
inline std::string Unnumbered(const std::string& key) { return key.substr(0, key.rfind('#')); }

// A finish without the surface's own name and display byte, and without the
// heights that follow it.
inline std::string FinishOnly(const std::string& finish) {
  const size_t from = finish.find(" 質感=");
  if (from == std::string::npos) return finish;
  const size_t to = finish.find(" 高さ=", from);
  return finish.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

// The finishes of a floor or ceiling, joined by "; " outside the brackets of
// their plane's lines.
inline std::vector<std::string> Finishes(const std::string& joined) {
  std::vector<std::string> finishes;
  size_t from = 0;
  int depth = 0;
  for (size_t at = 0; at <= joined.size(); ++at) {
    if (at < joined.size() && joined[at] == '[') ++depth;
    if (at < joined.size() && joined[at] == ']') --depth;
    const bool end = at == joined.size() || (depth == 0 && joined.compare(at, 2, "; ") == 0);
    if (!end) continue;
    if (at > from) finishes.push_back(FinishOnly(joined.substr(from, at - from)));
    from = at + 2;
  }
  return finishes;
}

// The placement's value without where it stands and without which way it
// faces on the plan: that follows the slope of its surface when an edit
// tilts it, while the turn the designer gave stays its angle, and a wrong
// stand on the surface is said apart.
inline std::string PlacementShape(const std::string& value) {
  const size_t from = value.find(" 角度=");
  std::string shape = from == std::string::npos ? value : value.substr(from + 1);
  const size_t heading = shape.find(" 向き=");
  if (heading != std::string::npos) shape.erase(heading, shape.find(' ', heading + 1) - heading);
  const size_t depth = shape.find(" 奥=");
  const size_t size = shape.find(" 寸法=");
  if (depth != std::string::npos && size != std::string::npos) shape.erase(depth, size - depth);
  const size_t height = shape.find(" 面高=");
  if (height != std::string::npos) {
    const size_t end = shape.find(' ', height + 1);
    shape.erase(height, end == std::string::npos ? std::string::npos : end - height);
  }
  return shape;
}

// A wall or column face's finish as the designer gave it, or "" for one the
// home gives it. Which default wall material a face wears follows the room it
// faces, so the finish names none of the two; a default wall, column or
// section material without a pattern or a mesh setting is the home's (a
// section face comes and goes with a free wall end).
inline std::string DesignedFaceFinish(const std::string& finish) {
  const bool plain = finish.ends_with(" 模様=- 属性=0/0");
  for (const char* name : {"内壁", "外壁", "柱", "断面"}) {
    const std::string material = std::string("質感=") + name + "(";
    if (!finish.starts_with(material)) continue;
    if (plain) return "";
    const bool wall = std::string(name) == "内壁" || std::string(name) == "外壁";
    const size_t pattern = finish.find(" 模様=");
    return wall && pattern != std::string::npos ? "質感=壁の既定" + finish.substr(pattern) : finish;
  }
  return finish;
}

// A floor or ceiling finish as the designer gave it, or "" for the home's
// default material without a pattern, a mesh setting or a plane of its own.
inline std::string DesignedSurfaceFinish(const std::string& finish) {
  const bool plain = finish.ends_with(" 模様=- 属性=0/0");
  for (const char* name : {"床", "天井"}) {
    if (plain && finish.starts_with(std::string("質感=") + name + "(")) return "";
  }
  return finish;
}

// The walls and columns the status bar names as having faces whose
// finishes went: joined faces ("つながった壁面の仕上げを外しました: 南壁,
// 柱-1。") or covered wall ends ("ふさがった壁の端の面の仕上げを外しました: 東壁。").
inline std::set<std::string> FaceFinishOwnersTold(const std::string& status) {
  std::set<std::string> owners;
  for (const std::string opening :
       {"つながった壁面の仕上げを外しました: ", "ふさがった壁の端の面の仕上げを外しました: "}) {
    const size_t from = status.find(opening);
    if (from == std::string::npos) continue;
    const size_t start = from + opening.size();
    const std::string list = status.substr(start, status.find("。", start) - start);
    for (size_t at = 0; at <= list.size();) {
      const size_t comma = std::min(list.find(", ", at), list.size());
      owners.insert(list.substr(at, comma - at));
      at = comma + 2;
    }
  }
  return owners;
}

}  // namespace census_detail

inline Census Count(const Snapshot& snap) {
  using namespace census_detail;
  Census census;
  for (const auto& [key, value] : snap) {
    const std::string name = Unnumbered(key);
    if (name.starts_with("部屋:")) {
      census.rooms.insert(name.substr(std::string("部屋:").size()));
    } else if (name.starts_with("設置:")) {
      const size_t space = name.find(' ');
      const std::string part = name.substr(std::string("設置:").size(), space - std::string("設置:").size());
      census.placements[part].insert(PlacementShape(value));
      census.carriers[part].push_back(space == std::string::npos ? "" : name.substr(space + 1));
    } else if (name.starts_with("面:")) {
      const size_t slash = name.find('/');
      for (const std::string& f : Finishes(value)) {
        const std::string designed = DesignedFaceFinish(f);
        if (!designed.empty()) census.finishes[name.substr(slash + 1)].insert(designed);
      }
    } else if (name.starts_with("床:") || name.starts_with("天井:") || name.starts_with("梁面:")) {
      for (const std::string& f : Finishes(value)) {
        const std::string designed = name.starts_with("梁面:") ? f : DesignedSurfaceFinish(f);
        if (!designed.empty()) census.finishes[name].insert(designed);
      }
    } else if (name.starts_with("壁:") || name.starts_with("柱:") || name.starts_with("梁:")) {
      census.elements.insert(name);
    } else if (name.starts_with("基準線:") || name.starts_with("下絵") || name.starts_with("共通断面:")) {
      census.fixed[name] = value;
    }
  }
  return census;
}

inline bool Names(const std::string& status, const std::string& name) {
  return !name.empty() && status.find(name) != std::string::npos;
}

// The status bar tells how many parts an edit took out ("1 個の部品は…",
// "(部品 2 個)") where it cannot name them; other texts that hold the word
// (the chosen part's "【設置部品】" line, an operation's name) do not.
inline bool TellsPartsTakenOut(const std::string& status) {
  return status.find(" 個の部品は") != std::string::npos || status.find("(部品 ") != std::string::npos;
}

// What the edit lost of what it did not aim at, and the status bar did not
// name: a room's name, a placement or its turn, scale or size, a finish, a
// wall, column or beam, the reference lines, the underlay or a common
// section. Empty when nothing was lost.
inline std::string Lost(const Census& was, const Census& is, const Targets& targets, const std::string& status) {
  // A beam hangs on a wall face and goes with an aimed wall, as parts on it
  // do, or with the room it spans when the status bar names that room.
  std::set<std::string> carriedAway;
  for (const auto& [part, carriers] : was.carriers) {
    for (const std::string& carrier : carriers) {
      const size_t colon = carrier.find(':');
      const size_t slash = carrier.find('/');
      if (slash == std::string::npos) continue;
      const std::string room = carrier.substr(colon + 1, slash - colon - 1);
      if (targets.names.contains(carrier.substr(slash + 1)) || Names(status, room)) carriedAway.insert(part);
    }
  }
  const bool told = TellsPartsTakenOut(status);
  // Rooms joined into one or dropped, as the status bar says: the faces of
  // a wall side that the removed wall cut in two are one face again, which
  // can wear one finish only; undo cuts them again.
  const bool joined = status.find("部屋を結合しました") != std::string::npos ||
                      status.find("壁が閉じなくなった部屋を外しました") != std::string::npos;
  const auto aimed = [&](const std::string& name) { return targets.names.contains(name); };
  const auto beamAimed = [&](const std::string& name) { return aimed(name) || carriedAway.contains(name); };
  std::string text;
  std::set<std::string> goneRooms;
  for (const std::string& room : was.rooms) {
    if (is.rooms.contains(room)) continue;
    // A room that kept the name every room is made with may leave without a
    // word: what it held (its floor's and ceiling's finishes) is still counted.
    if (room == CRoom::kDefaultName && !Names(status, room)) continue;
    goneRooms.insert(room);
    if (!Names(status, room)) text += "  room " + room + " gone without a word\n";
  }
  for (const auto& [part, shapes] : was.placements) {
    if (aimed(part)) continue;
    const auto found = is.placements.find(part);
    std::multiset<std::string> left = found == is.placements.end() ? std::multiset<std::string>{} : found->second;
    std::vector<std::string> missing;
    for (const std::string& shape : shapes) {
      const auto kept = left.find(shape);
      if (kept != left.end()) {
        left.erase(kept);
      } else {
        missing.push_back(shape);
      }
    }
    if (missing.empty()) continue;
    // Parts on an aimed wall or in a room that the status bar names (one that
    // left, or one of two joined) may go.
    bool excused = Names(status, part) || told;
    for (const std::string& carrier : was.carriers.at(part)) {
      const size_t colon = carrier.find(':');
      const size_t slash = carrier.find('/');
      const std::string room =
          carrier.substr(colon + 1, slash == std::string::npos ? std::string::npos : slash - colon - 1);
      const std::string wall = slash == std::string::npos ? "" : carrier.substr(slash + 1);
      if (Names(status, room) || aimed(wall)) excused = true;
    }
    if (excused && found == is.placements.end()) continue;
    if (excused && found->second.size() < shapes.size()) continue;
    for (const std::string& shape : missing) text += "  placement of " + part + " lost or changed: " + shape + "\n";
  }
  for (const auto& [where, finishes] : was.finishes) {
    // The floor or ceiling of a room that left, or the faces of an aimed element.
    const size_t colon = where.find(':');
    const std::string owner = colon == std::string::npos ? where : where.substr(colon + 1);
    if (beamAimed(owner) || (colon != std::string::npos && goneRooms.contains(owner))) continue;
    if (told && where.starts_with("梁面:")) continue;
    if (joined && colon == std::string::npos) continue;
    if (colon == std::string::npos && census_detail::FaceFinishOwnersTold(status).contains(where)) continue;
    // A room joined to another, which the status bar names, gives up its floor and ceiling.
    if (colon != std::string::npos && Names(status, owner)) continue;
    const auto found = is.finishes.find(where);
    for (const std::string& finish : finishes) {
      if (found != is.finishes.end() && found->second.contains(finish)) continue;
      text += (colon == std::string::npos ? "  finish on wall or column " : "  finish of ") + where +
              " lost: " + finish + "\n";
    }
  }
  for (const std::string& element : was.elements) {
    const bool beamTakenOut = told && element.starts_with("梁:");
    if (!is.elements.contains(element) && !beamAimed(element.substr(element.find(':') + 1)) && !beamTakenOut) {
      text += "  " + element + " gone\n";
    }
  }
  for (const auto& [name, value] : was.fixed) {
    if (name.starts_with("共通断面:") && targets.names.contains(kCommonSections)) continue;
    const auto found = is.fixed.find(name);
    if (found == is.fixed.end() || found->second != value) text += "  " + name + " changed\n";
  }
  return text;
}

}  // namespace home
