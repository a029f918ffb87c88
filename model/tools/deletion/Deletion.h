#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/walls/CarriedPlaces.h"

class CElement;
class CFloorStands;

// The deletion of elements of one kind: walls and columns are withdrawn
// from the structure, the other kinds die; undo and redo bring them back
// and take them out again.
class CDelRec : public CUndoRec {
 public:
  CDelRec(int type, std::vector<CElement*> elements)
      : m_elementType(static_cast<uint8_t>(type)), m_elements(std::move(elements)) {}

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override;

  // Takes the elements out (delete and redo) or puts them back (undo). An
  // edit line's undo and redo take where the parts on the rooms' faces stood
  // before the record changed anything, so that they follow their floors.
  enum class Mode { kDelete, kUndo, kRedo };
  void Apply(CModelDoc* doc, Mode mode, const CFloorStands* stands = nullptr);

  uint8_t m_elementType;
  std::vector<CElement*> m_elements;
  // What the rooms cut again after a deleted edit line said of the parts no
  // new surface took.
  std::string m_told;
  // Deleted walls or columns: where what the faces of the structure carried
  // stood, put back for the undo's rebuild.
  CCarriedPlaces m_carried;
};

// Deletes the live elements of the first one's kind in one record pushed on
// the document's stack; 1 when a record was made. Walls, columns, beams,
// reference lines, section edit lines and placed parts can be deleted.
int DeleteElements(CModelDoc* doc, const std::vector<CElement*>& elements);
// The body of the DeleteElm export: the selected element, or the edit line
// picked in the selected section.
int DeleteSelected(CModelDoc* doc);
