#pragma once

#include <string>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/walls/CarriedPlaces.h"

class CElement;
class CModelDoc;
class CWall;

// Withdraws a wall or column from the structure (the next rebuild takes it
// out and it dies), or brings it back alive.
void SetWithdrawn(CElement* element, bool withdrawn);

// Walls with their centre lines before and after a change.
struct CWallLines {
  // Records the wall with its current line and gives it the new one. The
  // first wall recorded keeps where what the faces of every live wall and
  // column carry stands (CCarriedPlaces::KeepLive).
  void Add(const CModelDoc& doc, CWall* wall, const CLine2D& line);
  // Every wall takes its new (or old) line; on the old lines what the faces
  // carried stands where it stood.
  void Apply(bool newLines) const;
  bool IsUnchanged() const;
  bool Holds(const CElement* element) const;

  std::vector<CWall*> walls;
  std::vector<CLine2D> oldLines;
  std::vector<CLine2D> newLines;
  CCarriedPlaces carried;  // what the faces carried before the change
};

// The creation of new walls.
class CWallNewRec : public CUndoRec {
 public:
  // Frees the dead elements it added and its walls when they are dead.
  ~CWallNewRec() override;

  // Names the walls and queues them for the host's tree.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  void Hide(int hide) override;
  std::string GetOperationName() const override { return "壁の作成"; }
  bool WritesUndoText() const override { return true; }

  std::vector<CWall*> m_walls;

 private:
  std::vector<CElement*> m_hidden;
};

// New centre lines of existing walls: the wall move, and the extension of a
// wall by a segment that continues it.
class CWallLineRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  void Hide(int hide) override;
  std::string GetOperationName() const override { return "壁の移動"; }

  CWallLines m_lines;

 private:
  // The selection is a wall of the record: its fields show where it stands
  // after the undo or redo, as after the move.
  bool SelectsMoved(const CModelDoc* doc) const;

  std::vector<CElement*> m_hidden;
};

// The four walls of a rectangle, with the walls it took away inside it and
// the walls whose lines it cut back at its sides.
class CWallRectRec : public CUndoRec {
 public:
  ~CWallRectRec() override;

  // Queues the taken walls out of the tree and names and queues the new ones.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  void Hide(int hide) override;
  std::string GetOperationName() const override { return "矩形の壁の作成"; }
  bool WritesUndoText() const override { return true; }

  // Every wall the record touches, for the rebuild.
  std::vector<CElement*> GetElements() const;

  std::vector<CWall*> m_walls;     // new
  std::vector<CWall*> m_replaced;  // withdrawn
  CWallLines m_changed;            // cut back at the rectangle

 private:
  std::vector<CElement*> m_hidden;
};
