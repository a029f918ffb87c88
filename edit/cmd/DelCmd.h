#pragma once

#include <cstdint>

#include "edit/doc/EditCmd.h"

class CElement;

// An attachment or a projection of the part deleted: its alive byte flips,
// so that undoing brings the same element back.
class CDelCmd : public CEditCmd {
 public:
  // Clears the element's alive byte at once.
  CDelCmd(CEditMng* doc, CElement* element);
  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void SetAlive(CEditMng* doc, bool alive);
  const char* Text(int step) const;

  int8_t m_type;
  CElement* m_element;  // owned by the part
};
