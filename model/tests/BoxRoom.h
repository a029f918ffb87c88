#pragma once

#include <cmath>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

// The structure rebuild of every wall and column of the document, finished
// as the tools finish it.
inline void RebuildAll(CModelDoc& doc) {
  std::vector<CElement*> changed(doc.m_walls.begin(), doc.m_walls.end());
  changed.insert(changed.end(), doc.m_columns.begin(), doc.m_columns.end());
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc.RebuildStructure(changed, removed, added);
  doc.FinishRebuild(1);
}

// Four walls on the rectangle from the origin to (width, depth), made in the
// active document; the caller rebuilds.
inline void AddBoxWalls(double width, double depth) {
  const CVector2D corners[] = {{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}};
  for (int i = 0; i < 4; ++i) new CWall(CLine2D(corners[i], corners[(i + 1) % 4]));
}

// The first live room that is, or is not, the outer room.
inline CRoom* FindRoom(const CModelDoc& doc, bool outer) {
  for (CRoom* room : doc.m_rooms) {
    if (room->IsAlive() && room->IsOuter() == outer) return room;
  }
  return nullptr;
}

// The face of the room's loops along the wall on the line y = wallY.
inline CLinPnl* FaceAlong(const CRoom& room, double wallY) {
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop* loop = room.GetLoop(l);
    for (int i = 0; i < loop->GetCount(); ++i) {
      CLinPnl* face = loop->GetPnl(i);
      if (std::abs(face->GetStart().y - wallY) < 100.0 && std::abs(face->GetEnd().y - wallY) < 100.0) return face;
    }
  }
  return nullptr;
}
