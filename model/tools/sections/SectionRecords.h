#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "model/document/undo/UndoRec.h"

class CFloorStands;
class CRomPlt;
class CSlp;
class CSlpEdg;
class CSlpFrm;

// Every room whose floor or ceiling follows one of the sections (its own,
// or the common one where it has none of its own) cuts the surfaces of that
// plate again (RecutRooms); its other plate keeps its surfaces and what they
// carry. Returns the text that tells of the parts no new surface takes
// (also shown at once), or "".
std::string RemeshRooms(CModelDoc* doc, const std::vector<const CSlp*>& sections, std::vector<CTreeElm*>& removed,
                        std::vector<CTreeElm*>& added);
// The document after a record put its section back: walls, columns and room
// surfaces follow the sections again, and the parts on the rooms' faces
// follow their floors from where the stands noted them before the record
// changed anything.
void RebuildAfterSection(CModelDoc* doc, const CFloorStands& stands);
// Takes an edit line out of its section's mesh (a frame's line takes its
// frame and the frame's four lines), dead; a selected line leaves the
// selection. PutBackLine puts it back, alive.
void TakeOutLine(CModelDoc* doc, CSlpEdg* line);
void PutBackLine(CSlpEdg* line);
// A selected edit line that dies leaves the selection; its section stays.
void ForgetSelectedLine(CModelDoc* doc, const CSlpEdg* line);

// The base of the records that change a section: they replace the floor and
// ceiling surfaces of the rooms that follow it (RemeshRooms) and queue the
// surfaces they replace and make for the host's tree on Do, Undo and Redo,
// so that its nodes show the live ones.
class CSlpRec : public CUndoRec {
 public:
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  // What the change said of the parts it took out, for a tool whose own
  // text replaces it when the change is committed.
  std::string m_told;
};

// An edit line added to a stepped section.
class CSlpEdgAddRec : public CSlpRec {
 public:
  CSlpEdgAddRec(CSlp* section, CSlpEdg* line, double position)
      : m_position(position), m_section(section), m_line(line) {}
  // Frees the line when it is dead.
  ~CSlpEdgAddRec() override;

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の編集線の追加"; }

  double m_position;
  CSlp* m_section;
  CSlpEdg* m_line;
};

// An edit frame added to a raised section.
class CSlpFrmAddRec : public CSlpRec {
 public:
  CSlpFrmAddRec(CSlp* section, CSlpFrm* frame, const CVector3D& point)
      : m_point(point), m_section(section), m_frame(frame) {}
  // Frees the frame and its four lines when it is dead.
  ~CSlpFrmAddRec() override;

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の編集枠の追加"; }

  CVector3D m_point;
  CSlp* m_section;
  CSlpFrm* m_frame;
};

// A section replaced by a new one of another shape: a common section of the
// document, or a plate's own section. The record owns the one that is out.
class CSlpChgRec : public CSlpRec {
 public:
  // plate null: the common section of the new one's role; oldSection null:
  // the plate had none of its own.
  CSlpChgRec(CRomPlt* plate, CSlp* oldSection, std::unique_ptr<CSlp> section);
  ~CSlpChgRec() override;

  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の変更"; }
  void HandOverSections(std::vector<std::unique_ptr<CSlp>>& kept) override;

  // Puts the owned section in place and takes the one that was there.
  void Swap(CModelDoc* doc);

  CRomPlt* m_plate;
  CSlp* m_oldSection;
  CSlp* m_newSection;

 private:
  std::unique_ptr<CSlp> m_out;  // the section not in place
};

// An edit line moved to a new position and height.
class CSlpEdgMovRec : public CSlpRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の編集線の移動"; }

  // The line at the place; 0 when the section refuses it.
  int Place(double position, double height) const;
  // Undo and redo: the line back at the place it held before or after the
  // move. The live lines beside it are those it moved between; a dead line
  // in its way is one added after the move and undone since, which neither
  // bounds it nor stays out of order beside it.
  void PutBack(double position, double height) const;

  CSlpEdg* m_line = nullptr;
  double m_oldPos = 0.0;
  double m_oldHeight = 0.0;
  double m_newPos = 0.0;
  double m_newHeight = 0.0;
};

// A section raised or lowered as a whole.
class CSlpHgtRec : public CSlpRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の高さの変更"; }

  CSlp* m_section = nullptr;
  double m_oldHeight = 0.0;
  double m_newHeight = 0.0;
  // The section's height as it held it before, which a preset's shape may
  // leave apart from its lowest point: undo gives it back as saved.
  double m_oldStoredHeight = 0.0;
};

// A section turned about its centre.
class CSlpAglRec : public CSlpRec {
 public:
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "断面の角度の変更"; }

  CSlp* m_section = nullptr;
  double m_oldAngle = 0.0;  // radians
  double m_newAngle = 0.0;
};
