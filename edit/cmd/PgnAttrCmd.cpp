/*
 * Swaps whole attribute records on a list of shapes, with the old and new records and the saved
 * texture coordinates held in vectors that share one index. The constructor applies the new
 * records and saves what it overwrites, so Do only runs the base step and sets the status text.
 * Undo and Redo then replay the stored records.
 */
#include "edit/cmd/PgnAttrCmd.h"

#include <utility>

#include "core/scene/mesh/Polygon.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoShapeSettings[] = "【形状の設定変更】";
constexpr char kInfoShapeSettingsUndo[] = "【形状の設定変更の取り消し】";
constexpr char kInfoShapeSettingsRedo[] = "【形状の設定変更のやり直し】";

// True only when the flag goes from clear to set; a shape that had it on already gives false and
// saves no coordinates.
bool TurnsAutoTexOn(const CPgnAttr& before, const CPgnAttr& after) {
  return (before.flags & CPgnAttr::kAutoTexCoord) == 0 && (after.flags & CPgnAttr::kAutoTexCoord) != 0;
}

}  // namespace

CPgnAttrCmd::CPgnAttrCmd(std::vector<CPolygon*> pgns, std::vector<CPgnAttr> newAttrs)
    : m_pgns(std::move(pgns)), m_newAttrs(std::move(newAttrs)) {
  m_savedUV.resize(m_pgns.size());
  for (size_t i = 0; i < m_pgns.size(); ++i) {
    CPolygon& pgn = *m_pgns[i];
    m_oldAttrs.push_back(pgn.m_attr);
    // newAttrs is indexed by shape, so it needs at least as many records as there are shapes.
    pgn.m_attr = m_newAttrs[i];
    if (pgn.HasTexCoords() && TurnsAutoTexOn(m_oldAttrs[i], m_newAttrs[i])) {
      // The copy must come before UpdateTexCoord, which works the coordinates out anew.
      m_savedUV[i] = std::make_unique<std::vector<CTexCoord>>(pgn.m_texCoords);
      pgn.UpdateTexCoord(nullptr);
    }
  }
}

int CPgnAttrCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  doc->m_state.SetInfo(kInfoShapeSettings);
  return 1;
}

int CPgnAttrCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  for (size_t i = 0; i < m_pgns.size(); ++i) {
    m_pgns[i]->m_attr = m_oldAttrs[i];
    if (m_savedUV[i] != nullptr) m_pgns[i]->m_texCoords = *m_savedUV[i];
  }
  doc->m_state.SetInfo(kInfoShapeSettingsUndo);
  return 1;
}

int CPgnAttrCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  for (size_t i = 0; i < m_pgns.size(); ++i) {
    m_pgns[i]->m_attr = m_newAttrs[i];
    // Only the sets whose coordinates were saved are worked out again: the
    // others keep their own, which no undo could bring back.
    if (m_savedUV[i] != nullptr) m_pgns[i]->UpdateTexCoord(nullptr);
  }
  doc->m_state.SetInfo(kInfoShapeSettingsRedo);
  return 1;
}
