#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"

class CElement;
class CLinPnl;
class CMaterial;
class CModelContext;
class CRomLop;
class CRoom;
class CTexture;
class CTreeElm;
class CWall;

// The wall and column faces that loops may run through, in the order the
// trace tries them (live walls with panels on their right side, in the
// document's order: both sides' panels, then the faces across the ends; then
// live columns side by side), found by their ends.
// No face keeps pointing to a room that died (undone, or dropped): the room
// is freed when the record that holds it goes, while the face lives on.
void ForgetDeadRooms(const CModelContext& doc);
// Nor does a dead face keep naming a material or pattern that is about to be
// freed (its adding step dropped with the redo tail): a dead face wears a
// finish only for a later cut to give back, which must not read it.
void ForgetFreedFinish(const CModelContext& doc, const CMaterial* material, const CTexture* pattern);

class CFaceIndex {
 public:
  explicit CFaceIndex(const CModelContext& doc);

  // The first usable face (alive, not visited, not removed) that continues a
  // chain at the point going in the direction: one starting there and not
  // turning back (run forwards), or one other than the face being left that
  // ends there and does not run on the same way (run backwards); null when
  // the chain is open.
  CLinPnl* FindNextFace(const CVector2D& point, const CVector2D& direction, const CLinPnl* leaving,
                        bool& forward) const;
  // A face whose ends are two given points; forward when it starts at the first.
  struct FaceBetween {
    CLinPnl* face;
    bool forward;
  };
  // Every live face whose ends are the two points, either way round, in the
  // order the trace tries them. Two touching columns each have a face there,
  // running opposite ways.
  std::vector<FaceBetween> FacesBetween(const CVector2D& from, const CVector2D& to) const;

 private:
  // Ends closer than 0.001 share a cell or lie in neighbouring ones.
  static constexpr double kCellSize = 1.0;
  static constexpr double kFarCell = 1e15;

  struct Entry {
    CLinPnl* face;
    CVector2D direction;  // the face's own direction, which the chain's is compared with
  };
  struct Cell {
    int64_t x;
    int64_t y;
    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
  };
  struct CellHash {
    size_t operator()(const Cell& c) const;
  };
  // One entry of a cell's list: the lists of all cells share one array, so
  // that the index is built at every rebuild without an allocation per cell.
  struct Link {
    int entry;
    int next;  // -1 ends the list
  };
  static constexpr int kNoLink = -1;
  // A cell's place in the open table of cells: the first link of its list,
  // none in a slot no cell took.
  struct CellSlot {
    Cell cell{0, 0};
    int head = kNoLink;
  };

  void Add(CLinPnl* face);
  static Cell CellOf(const CVector2D& p);
  // The slot that holds the cell, or the free one where it would go.
  size_t SlotOf(const Cell& cell) const;
  // The entries with an end near the point, in the document's order.
  std::vector<int> Near(const CVector2D& point) const;

  std::vector<Entry> m_entries;
  std::vector<Link> m_links;
  // The first link of each cell's list, in an open table with linear probes
  // that is sized once for the faces: no allocation per cell.
  std::vector<CellSlot> m_cells;
  size_t m_mask = 0;
};

// One pass of room forming over a document.
class CRoomFormer {
 public:
  explicit CRoomFormer(CModelContext& doc);

  // Drops the rooms that no longer close (into changed), traces every face,
  // and makes the rooms of the loops that have none. 0, and no room made,
  // when a trace found an open chain.
  int Run(std::vector<CTreeElm*>& changed);
  // 0 unchanged, 3 when a face died or the chain broke, 4 when faces moved
  // but each still joins the same neighbours.
  int CheckState(CRoom& room) const;

 private:
  // A loop from the face, kept with the traced loops; 1 also for a face
  // that is not usable, 0 for an open chain.
  int TraceLoop(CLinPnl* start);
  // Room loops run anticlockwise, boundary loops clockwise, each boundary
  // loop knowing the loop or live room around it.
  void ClassifyLoops();
  // Where the loop meets open space, probed just within and just beyond
  // points along its sides: kBuried when both lie inside a wall or a column
  // (or the one within lies inside another than the side's own) at every
  // probe, as for a loop that runs between the faces of overlapping
  // elements and closes no space.
  enum class OpenSpace { kUnknown, kBuried, kWithin, kBeyond };
  OpenSpace FindOpenSpace(const CRomLop& loop) const;
  // The point lies inside the body of a live wall or column (other than
  // `except`), clear of its faces.
  bool InsideStructure(const CVector2D& p, const CElement* except = nullptr) const;
  // A dropped room with the plan box of its live surfaces: they stay as
  // they are while the new rooms are finished, so the box is found once.
  struct DroppedRoom {
    const CRoom* room;
    CBox2D surfaces;
  };
  // The room of the loop, its faces claimed; FinishRoom completes it.
  CRoom* CreateRoom(size_t at, std::vector<CTreeElm*>& changed);
  // The room takes what the user gave the room it replaces (when given),
  // cuts its surfaces, which take the finishes of the dropped rooms'
  // surfaces at their places, and is new. dropped: the rooms of changed,
  // in its order.
  static void FinishRoom(CRoom& room, const CRoom* before, const std::vector<CTreeElm*>& changed,
                         const std::vector<DroppedRoom>& dropped);
  // A live room's boundary has these faces at these points already.
  bool HasRoom(const CRomLop& loop) const;
  // HasRoom finds the room by the first face of its boundary.
  void IndexRoom(const CRoom& room);
  // The faces belong to the room; inner rooms give default wall faces the
  // inner-wall material.
  void Claim(CRoom& room, CRomLop& loop) const;
  // For each new room, the dropped room of its kind (inner or outer) it
  // replaces, or null: each dropped room goes on in the one new room that
  // shares most of its faces' length, so that a room cut in two keeps its
  // name and settings in one half only; a new room in the place of several
  // takes after one that stood where it stands before one that did not,
  // then after the one it shares most faces' length with.
  static std::vector<const CRoom*> FindPredecessors(const std::vector<CRoom*>& made,
                                                    const std::vector<CTreeElm*>& changed);
  // The room's new surfaces take the finishes of the dropped rooms' surfaces
  // that cover their places.
  static void TakeReplacedFinishes(CRoom& room, const std::vector<DroppedRoom>& dropped);
  // The faces of a dropped room are traced again and no longer point to it.
  static void Release(CRoom& room);
  // Face i of the loop still leads to the same faces at both ends.
  bool StillJoins(const CRomLop& loop, int i) const;

  CModelContext& m_doc;
  CFaceIndex m_index;
  std::vector<std::unique_ptr<CRomLop>> m_loops;
  // The rooms made so far and those live when the pass made its first, by
  // the first face of their boundary.
  std::unordered_multimap<const CLinPnl*, const CRoom*> m_roomsByFirstFace;
  // Half the thickness of the thickest live wall, once InsideStructure
  // asked; negative before.
  mutable double m_wallReach = -1.0;
  mutable std::vector<CWall*> m_nearWalls;
};
