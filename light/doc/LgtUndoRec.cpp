/*
 * Keeps the document's undo stack. Records below commandIndex are done, and those from it on are
 * undone and wait for redo.
 */
#include "light/doc/LgtUndoRec.h"

#include "light/doc/LightDoc.h"

// With 5 records and commandIndex 3, two are cut and the new one makes both numbers 4. The redo
// runs before recorded is set, so set records write no undo or redo text for it.
void PushUndo(CLightDoc& doc, std::unique_ptr<CLgtUndoRec> record, int applyNow) {
  while (static_cast<int32_t>(doc.commands.size()) > doc.commandIndex) doc.commands.pop_back();
  CLgtUndoRec* pushed = record.get();
  doc.commands.push_back(std::move(record));
  if (applyNow != 0) pushed->Redo(&doc);
  pushed->recorded = 1;
  ++doc.commandIndex;
  doc.state.canUndo = 1;
  doc.state.canRedo = 0;
}

CLgtUndoRec* DoRecord(CLightDoc& doc, std::unique_ptr<CLgtUndoRec> record) {
  CLgtUndoRec* pushed = record.get();
  // Pushing first destroys the cut records, which release their undone surfaces before Do searches
  // the document's lists.
  PushUndo(doc, std::move(record), 0);
  doc.state.BeginTreeChanges();
  doc.state.modified = 1;
  pushed->Do(&doc);
  return pushed;
}

int UndoLast(CLightDoc& doc) {
  if (doc.commandIndex == 0) return 0;
  doc.state.BeginTreeChanges();
  --doc.commandIndex;
  doc.commands[static_cast<size_t>(doc.commandIndex)]->Undo(&doc);
  doc.state.canUndo = doc.commandIndex > 0 ? 1 : 0;
  doc.state.canRedo = doc.commandIndex < static_cast<int32_t>(doc.commands.size()) ? 1 : 0;
  return 1;
}

int RedoNext(CLightDoc& doc) {
  if (doc.commandIndex == static_cast<int32_t>(doc.commands.size())) return 0;
  doc.state.BeginTreeChanges();
  doc.commands[static_cast<size_t>(doc.commandIndex)]->Redo(&doc);
  ++doc.commandIndex;
  doc.state.canUndo = 1;
  doc.state.canRedo = doc.commandIndex < static_cast<int32_t>(doc.commands.size()) ? 1 : 0;
  return 1;
}
