#pragma once

#include <string>

#include "core/geometry/primitives/Vector.h"
#include "model/document/undo/UndoRec.h"

class CAttach;
class CBeam;

// The creation of a beam: its placement on the carrier and the beam.
class CBemAddRec : public CUndoRec {
 public:
  CBemAddRec(CAttach* attach, CBeam* beam) : m_pAttach(attach), m_pBeam(beam) {}
  // A placement that is not alive is deleted with its beam: only this record
  // could bring them back.
  ~CBemAddRec() override;

  // Names the beam, queues it for the tree and ends its outline drawing.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "梁の作成"; }

  CAttach* m_pAttach;
  CBeam* m_pBeam;

 private:
  void SetAliveAll(CModelDoc* doc, bool alive);
};

// A beam moved over its carrier.
class CBemMovRec : public CUndoRec {
 public:
  // Ends the outline drawing.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "梁の移動"; }

  // Places the beam at the point and position on the carrier again.
  static void PlaceBeam(CModelDoc* doc, CAttach* attach, CBeam* beam, const CVector3D& point,
                        const CVector2D& position);

  CAttach* m_pAttach = nullptr;
  CBeam* m_pBeam = nullptr;
  CVector3D m_oldPoint;
  CVector3D m_newPoint;
  CVector2D m_oldPos;
  CVector2D m_newPos;
};
