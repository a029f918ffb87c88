#pragma once

#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "model/document/undo/UndoRec.h"

class CAttach;
class CColumn;
class CWalPnl;

// The creation of columns.
class CClmAddRec : public CUndoRec {
 public:
  // Frees the dead elements it added and its columns when they are dead.
  ~CClmAddRec() override;

  // Names the columns and queues them for the host's tree.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "柱の作成"; }
  bool WritesUndoText() const override { return true; }

  std::vector<CColumn*> m_columns;
};

// A placement on a changed column's face, with its plan place before and
// after the change; undo and redo give it back these very points, and the
// rebuild finds the face that holds it there. Its faces before and after the
// change: undo and redo hand a part back to the face of the state they give
// back where they took away the face it stands on.
struct CClmCarried {
  CAttach* attach;
  CVector2D oldAt;
  CVector2D newAt;
  CWalPnl* oldFace = nullptr;
  CWalPnl* newFace = nullptr;
};

// A face's list of placements before or after a column's change. A
// placement that went onto another face (the column's side cut by a wall it
// was moved against) comes back at the end of the list; undo puts the old
// order back, as the file writes the placements in it. A placement that the
// change handed over onto a face that stays is listed there, dead, after
// undo, and one that the redo of an earlier change lists again comes after
// it: redo puts back the order the change left.
struct CClmFaceList {
  CWalPnl* face;
  std::vector<CAttach*> listed;
};

// Columns placed at new centres (and turned to the wall they stand on).
// What their faces carry (a beam standing on a column) goes along with
// them: its plan place moves as the column does and turns with it but for
// whole quarter turns, so that it stays on the side facing the way its side
// faced, at the same spot of that side.
class CClmMovRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "柱の移動"; }

  // Records the column's place and gives it the new one.
  void Add(CColumn* column, const CVector2D& center, double angle);

  std::vector<CColumn*> m_columns;
  std::vector<CVector2D> m_oldCenters;
  std::vector<CVector2D> m_newCenters;
  std::vector<double> m_oldAngles;  // radians
  std::vector<double> m_newAngles;

 private:
  int Place(CModelDoc* doc, bool newPlace);

  std::vector<CClmCarried> m_carried;
  std::vector<CClmFaceList> m_oldLists;
  // The lists of the column's faces as the change left them, kept by undo
  // before it takes the change back.
  std::vector<CClmFaceList> m_newLists;
};

// While it lives, the column's rebuild is that of a turn: a beam whose face
// the turn replaced stays on its side (CColumn::m_turning).
class CClmTurning {
 public:
  explicit CClmTurning(CColumn* column);
  CClmTurning(const CClmTurning&) = delete;
  CClmTurning& operator=(const CClmTurning&) = delete;
  ~CClmTurning();

 private:
  CColumn* m_column;
  bool m_was;
};

// A column turned about its centre. What its faces carry turns with it,
// whole quarter turns too: it stays at the same spot of its side.
class CClmRotRec : public CUndoRec {
 public:
  CClmRotRec(CColumn* column, double angle);

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "柱の回転"; }

  CColumn* m_column;
  double m_oldAngle;  // radians
  double m_newAngle;

 private:
  int Turn(CModelDoc* doc, bool newAngle);

  std::vector<CClmCarried> m_carried;
  std::vector<CClmFaceList> m_oldLists;
  // The lists of the column's faces as the change left them, kept by undo
  // before it takes the change back.
  std::vector<CClmFaceList> m_newLists;
  // The placements its carried beams had as the turn left them, kept by
  // undo: where the turn recut a beam's side, the beam stands on a new face
  // by a placement of its own, and redo gives it that one back.
  std::vector<CAttach*> m_newPlaced;
};
