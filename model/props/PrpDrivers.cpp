/*
 * Carries out what a settings dialog accepted. Each Apply function renames the element first, then
 * runs the undoable change while a scope guard holds the join flag of the tree batch. The rename's
 * outcome is not returned, so a call can give 0 although the name changed. Changes to the defaults
 * take a separate path without a record.
 */
#include "model/props/PrpDrivers.h"

#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/props/DefPrpRec.h"
#include "model/props/PrpRec.h"
#include "model/props/RomPrpRec.h"

namespace {

// A dialog's change joins the tree batch that its earlier "適用" opened: a
// new batch would drop the rooms that change replaced before the host took
// them, and its tree would go on listing them.
class JoinedTreeBatch {
 public:
  explicit JoinedTreeBatch(CModelDoc* doc) : m_state(doc->m_state), m_was(m_state.m_joinTreeBatch) {
    m_state.m_joinTreeBatch = 1;
  }
  // A second copy would put the old flag back while the first is still in use.
  JoinedTreeBatch(const JoinedTreeBatch&) = delete;
  JoinedTreeBatch& operator=(const JoinedTreeBatch&) = delete;
  // Restores the earlier value, not 0, so a guard inside another leaves the outer one's flag set.
  ~JoinedTreeBatch() { m_state.m_joinTreeBatch = m_was; }

 private:
  // Must stay declared before m_was, whose initializer reads through it.
  CModelState& m_state;
  uint8_t m_was;
};

}  // namespace

int ApplyWallSettings(CModelDoc* doc, CWall* wall, const std::string& name, const CWallDef& def) {
  RenameElement(doc, wall, name);
  // The guard needs a name: an unnamed temporary would end at this line, before the change runs.
  const JoinedTreeBatch batch(doc);
  return ChangeWallDef(doc, wall, def);
}

int ApplyColumnSettings(CModelDoc* doc, CColumn* column, const std::string& name, const CColumnDef& def) {
  RenameElement(doc, column, name);
  const JoinedTreeBatch batch(doc);
  return ChangeColumnDef(doc, column, def);
}

int ApplyBeamSettings(CModelDoc* doc, CBeam* beam, const std::string& name, const CBeamDef& def) {
  RenameElement(doc, beam, name);
  const JoinedTreeBatch batch(doc);
  return ChangeBeamDef(doc, beam, def);
}

int ApplyRoomSettings(CModelDoc* doc, CRoom* room, const std::string& name, const CRoomDef& def) {
  RenameElement(doc, room, name);
  const JoinedTreeBatch batch(doc);
  const int result = ChangeRoomDef(doc, room, def);
  // A rename alone gives 0 and does not ask for the redraw here.
  if (result) doc->m_state.m_redraw = 1;
  return result;
}

void MarkDefaultsChanged(CModelDoc* doc, std::initializer_list<CMaterial*> materials) {
  doc->NoteUnrecordedChange();
  CModelState& state = doc->m_state;
  state.m_redraw = 1;
  state.ResetTreeLists();
  // Queued after the reset, so that it cannot touch these entries.
  for (CMaterial* material : materials) {
    if (material != nullptr) state.QueueUpdate(material, 0);
  }
}
