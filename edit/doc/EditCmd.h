#pragma once

#include <cstdint>

class CEditMng;

// One undoable step of the parts editor. A command is built already applied
// to the part; Do hands it to the document's undo list.
class CEditCmd {
 public:
  CEditCmd() = default;
  CEditCmd(const CEditCmd&) = delete;
  CEditCmd& operator=(const CEditCmd&) = delete;
  virtual ~CEditCmd() = default;

  // Pushes the command, which the document then owns, opens a tree change
  // batch and marks the document modified; 1.
  virtual int Do(CEditMng* doc);
  // Take the step back and forth; the base changes nothing and answers 1.
  virtual int Undo(CEditMng* /*doc*/) { return 1; }
  virtual int Redo(CEditMng* /*doc*/) { return 1; }

  // Pushed by Do: only then do Undo and Redo write their status texts, so a
  // pending command undone while the pointer moves leaves the text alone.
  bool IsDone() const { return m_done != 0; }

 private:
  int32_t m_done = 0;
};
