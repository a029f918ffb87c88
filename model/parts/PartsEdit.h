#pragma once

#include <memory>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "model/document/undo/UndoRec.h"

class CAttach;
class CParts;

// Where a placement stands and how large, kept bit for bit: scaling back
// through the part's frames rounds the matrix, so a scale is taken back by
// putting the kept stance back, not by scaling again.
struct PartStance {
  explicit PartStance(const CAttach& attach);

  CMatrix3D placement;
  CVector2D offset;
  CVector3D position;
  double depth = 0.0;
  double scale = 1.0;
};

// 【設置部品の拡大/縮小】: the stance of a placed part before and after.
class CPrtSclRec : public CUndoRec {
 public:
  CPrtSclRec(CAttach* attach, const PartStance& before, const PartStance& after);

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CAttach* m_pAttach;  // not owned
  PartStance m_old;
  PartStance m_new;
};

// 【設置部品の編集】: a part edited in the parts editor takes the place of
// the old part, on one placement or (with none) on every placement of the
// old part. The document's part list owns the new part once the record is
// done; while the record is undone the part is dead, and discarding the
// record then deletes it (single placements only).
class CPrtEdtRec : public CUndoRec {
 public:
  CPrtEdtRec(CAttach* attach, CParts* oldPart, std::unique_ptr<CParts> newPart);
  ~CPrtEdtRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CAttach* m_pAttach;  // null: every placement of the old part
  CParts* m_pOld;      // not owned
  CParts* m_pNew;      // owned by m_owned until the record is done, then by the part list

 private:
  // The placements to change: the one given, or every placement of `part`.
  std::vector<CAttach*> Targets(CModelDoc* doc, const CParts* part) const;

  CModelDoc* m_pDoc = nullptr;
  std::unique_ptr<CParts> m_owned;
};

// Puts the part on the placement and places it again on its panel; 0 when
// the part did not take the placement there.
int ApplyPart(CModelDoc* doc, CAttach* attach, CParts* part);
// Applies an edited part: a copy of it, dated now and refreshed, replaces
// the old part on the placement (null: on every placement of the old part)
// as one undoable record; the document is redrawn. 1; 0, nothing changed and
// the status bar saying why, when a placement's panel no longer holds the
// edited part where it stands (reading the file would drop it there) or the
// part cannot stand on it at all.
int ApplyEditedPart(CModelDoc* doc, CAttach* attach, CParts* oldPart, const CParts& editedPart);
