#pragma once

#include <string>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/document/undo/UndoRec.h"

class CAxs;
class CElement;

// A reference line added to a work plane. The record owns the line while it
// is dead: discarded then, it takes the line off its plane.
class CAxsAddRec : public CUndoRec {
 public:
  explicit CAxsAddRec(CAxs* line) : m_line(line) {}
  ~CAxsAddRec() override;

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  // Hides a diagonal line while the pointer snaps for its second end.
  void Hide(int hide) override;
  std::string GetOperationName() const override;

  CAxs* m_line;

 private:
  std::vector<CElement*> m_hidden;
};

// A vertical or horizontal reference line moved to a new position, with
// the walls and columns standing on it.
class CAxsMovRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override;

  // The bound points and the line take the position.
  void MoveTo(double position) const;
  // The move has replaced rooms and nothing else: no panel, beam or other
  // element came or went.
  bool ReplacedOnlyRooms() const;
  // Takes on the next step of the same drag, applied from where this record
  // left the line with the same bound elements: the step's position, and
  // the rooms it replaced. Rooms this record had made and the step dropped
  // are freed; the step is left empty.
  void Continue(CAxsMovRec& step);

  CAxs* m_line = nullptr;
  std::vector<CElement*> m_elements;  // bound to the line
  std::vector<CVector2D*> m_points;   // their points on it
  double m_oldPos = 0.0;
  double m_newPos = 0.0;

 private:
  int Restore(CModelDoc* doc, double position);
};

// A diagonal reference line moved or stretched by a handle. It keeps no
// elements standing on the line: walls, columns and placed parts follow
// vertical and horizontal lines only, so placing them again where they
// stand would change nothing but cost a rebuild on every pointer move.
class CAxsMovFreRec : public CUndoRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  void Hide(int hide) override;
  std::string GetOperationName() const override { return "斜めの基準線の移動"; }

  // The line takes the segment; the state record shows its ends.
  void Place(CModelDoc* doc, const CLine2D& segment) const;

  CAxs* m_line = nullptr;
  int m_handle = 0;
  CLine2D m_oldLine;
  CLine2D m_newLine;

 private:
  std::vector<CElement*> m_hidden;
};
