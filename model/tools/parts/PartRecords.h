#pragma once

#include <memory>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/Attach.h"
#include "model/document/undo/UndoRec.h"

class CParts;

// A part attached to a panel or to a placed part: the new placement and
// the part it shows. Committing merges the part into the document's part
// list: the document keeps a copy of the host's dragged part, or an equal
// part it already has, and the placement shows that one. A pasted part is
// the record's own until then. On a placed part the new placement goes
// onto a private copy of that part, which its placement shows instead while
// the record is applied, so that other placements of the part stay as they
// were; committing makes the copy of the dragged part one of that copy's
// child parts.
class CPrtAtcRec : public CUndoRec {
 public:
  CPrtAtcRec(CAttach* attach, CParts* part, std::unique_ptr<CParts> owned = nullptr);
  // A placement that is not alive goes; a part the record appended and a
  // carrier copy that are not alive leave the document's list.
  ~CPrtAtcRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "部品の設置"; }

  // The new placement; null once it was freed (the holder that took it
  // over went).
  CAttach* GetAttach() const { return m_attach.Get(); }

  int m_added = 0;
  CParts* m_pPart;                      // the part the placement shows: the document's once committed
  CParts* m_pCarrierPart = nullptr;     // the placed part it went onto
  CParts* m_pCarrierCopy = nullptr;     // its private copy, in the document's list
  CAttach* m_pCarrierAttach = nullptr;  // the placement of the carrier part

 private:
  void Show(CModelDoc* doc, bool shown);

  CAttachRef m_attach;
  std::unique_ptr<CParts> m_owned;
};

// A part or lamp moved over its panel: point, position on the panel and
// angle before and after.
class CPrtMovRec : public CUndoRec {
 public:
  // Ends the outline drawing.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "設置部品の移動"; }

  CAttach* m_pAttach = nullptr;
  CVector3D m_oldPoint;
  CVector3D m_newPoint;
  CVector2D m_oldPos;
  CVector2D m_newPos;
  double m_oldAngle = 0.0;
  double m_newAngle = 0.0;
};

// A part or lamp turned on its panel about its placement point.
class CPrtRotRec : public CUndoRec {
 public:
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "設置部品の回転"; }

  CAttach* m_pAttach = nullptr;
  double m_oldAngle = 0.0;
  double m_newAngle = 0.0;
  CVector3D m_oldPoint;
  CVector3D m_newPoint;
};

// A part or lamp moved on the part that carries it, in that part's frame.
class CPrtAtcMovRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "設置の移動"; }

  CAttach* m_pAttach = nullptr;
  CVector3D m_oldPoint;
  CVector3D m_newPoint;
};

// A part or lamp turned on the part that carries it.
class CPrtAtcRotRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "設置の回転"; }

  CAttach* m_pAttach = nullptr;
  double m_oldAngle = 0.0;
  double m_newAngle = 0.0;
};

// Rebuilds a placement on a part from its outline's own normal at the point.
void PlaceOnPart(CAttach* attach, const CVector3D& point);
