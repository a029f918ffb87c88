#include "model/document/doc/WallIndexScope.h"

#include <cassert>
#include <memory>

#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/WallIndex.h"

CWallIndexScope::CWallIndexScope(CModelDoc& doc) : m_doc(doc) {
  if (doc.m_wallIndex != nullptr) return;
  doc.m_wallIndex = std::make_unique<CWallIndex>(doc.m_walls);
  m_made = true;
}

CWallIndexScope::~CWallIndexScope() {
  if (!m_made) return;
  // A rebuild moves no centre line and makes no wall: else the index would miss walls.
  assert(m_doc.m_wallIndex->Matches(m_doc.m_walls));
  m_doc.m_wallIndex.reset();
}
