#pragma once

#include <memory>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"

class CAttach;

// A part or lamp placed on the edited part, moved on its outline plane or
// turned: the position, the turn angle and the placement before and after.
class CAttachMoveCmd : public CEditCmd {
 public:
  enum Kind { kMove, kTurn };

  // Moved to the point, placed again with its outline normal.
  static std::unique_ptr<CAttachMoveCmd> MakeMove(CEditMng* doc, CAttach* attach, const CVector3D& point);
  // Turned from the start angle by the angle from the grabbed corner to the
  // point about the outline normal, in steps of 5 degrees.
  static std::unique_ptr<CAttachMoveCmd> MakeCornerTurn(CEditMng* doc, CAttach* attach, int corner,
                                                        const CVector3D& point, double startAngle);
  // Tilted by the angle about its outline edge from point edge - 1 to edge.
  static std::unique_ptr<CAttachMoveCmd> MakeTilt(CEditMng* doc, CAttach* attach, int edge, double angle);
  // Placed with the typed azimuth and elevation of its normal and turn, in
  // degrees.
  static std::unique_ptr<CAttachMoveCmd> MakeTypedTurn(CEditMng* doc, CAttach* attach, const CVector3D& angles);

  CAttachMoveCmd(Kind kind, CAttach* attach);
  // Takes the attachment's state as the state after the command.
  void TakeNew();
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  struct Placement {
    CVector3D position;
    double angle = 0.0;
    CMatrix3D matrix;
  };
  void Apply(CEditMng* doc, const Placement& placement, int step);

  Kind m_kind;
  CAttach* m_attach;
  Placement m_old;
  Placement m_new;
};

namespace edt {

// Status headers of moving and turning a placed part or lamp, with its name.
std::string AttachMoveHeader(const CAttach& attach);
std::string AttachTurnHeader(const CAttach& attach);
// The outline normal's azimuth and elevation and the turn, in degrees.
CVector3D AttachAngles(const CAttach& attach);

}  // namespace edt
