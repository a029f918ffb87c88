#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/PgnAttr.h"
#include "edit/doc/EditCmd.h"

class CPolygon;

// The attribute records of shapes changed by the shape settings dialog.
// Switching pattern auto-update on recomputes a shape's texture
// coordinates; the command keeps the old ones to put them back on undo.
class CPgnAttrCmd : public CEditCmd {
 public:
  // Stores each new record in its shape at once.
  CPgnAttrCmd(std::vector<CPolygon*> pgns, std::vector<CPgnAttr> newAttrs);
  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  std::vector<CPolygon*> m_pgns;
  std::vector<CPgnAttr> m_oldAttrs;
  std::vector<CPgnAttr> m_newAttrs;
  std::vector<std::unique_ptr<std::vector<CTexCoord>>> m_savedUV;  // per shape, or null
};
