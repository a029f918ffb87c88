#pragma once

class CEditMng;

// One undoable step of the parts editor. A command is built already applied
// to the part; Do hands it to the document's undo list.
class CEditCmd {
 public:
  CEditCmd() = default;
  CEditCmd(const CEditCmd&) = delete;
  CEditCmd& operator=(const CEditCmd&) = delete;
  virtual ~CEditCmd() = default;

  // Pushes the command, which the document then owns; 1.
  virtual int Do(CEditMng* doc);
  // Take the step back and forth; the base changes nothing and answers 1.
  virtual int Undo(CEditMng* /*doc*/) { return 1; }
  virtual int Redo(CEditMng* /*doc*/) { return 1; }
};
