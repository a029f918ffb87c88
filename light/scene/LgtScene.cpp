/*
 * Sums the polygon counts that the scene's rooms report.
 */
#include "light/scene/LgtScene.h"

CLgtScene::~CLgtScene() = default;

int32_t CLgtScene::PolygonCount() const {
  int32_t count = 0;
  for (size_t i = 0; i < rooms.size(); ++i) count += rooms[i]->PolygonCount();
  return count;
}
