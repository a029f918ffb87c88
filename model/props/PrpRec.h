#pragma once

#include <string>

#include "model/document/undo/UndoRec.h"

class CModelDoc;
class CTreeElm;

// The base of the property-change records: a change of settings or values
// made through a dialog or a paste, named by its operation ("壁の設定変更"
// ...) in the status text when it is done, undone and redone.
class CPrpRec : public CUndoRec {
 public:
  explicit CPrpRec(std::string operation) : m_operation(std::move(operation)) {}

 protected:
  // "【operation】", "【operationの取り消し】", "【operationのやり直し】";
  // each raises the info flag.
  void ShowDone(CModelDoc* doc) const;
  void ShowUndone(CModelDoc* doc) const;
  void ShowRedone(CModelDoc* doc) const;

 private:
  std::string m_operation;
};

// The rename of a settings dialog: when the name differs from the element's
// (byte by byte), the element takes it and goes on the tree display list
// with the tree-rebuild flag set. Renames are not undoable: the document is
// marked modified and its redo tail goes. An empty name keeps the old one.
// True when renamed.
bool RenameElement(CModelDoc* doc, CTreeElm* element, const std::string& name);
