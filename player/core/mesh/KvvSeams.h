#pragma once

#include "player/core/scene/KvvScene.h"

namespace kvv {

// Where the cells of two panels meet, each refined by the light on its own,
// the vertices of one lie inside the sides of the other: the rasteriser then
// leaves pixels along the seam that neither side draws, and the background
// shows through in rows of specks. Each side of a panel cell takes the
// vertices of the other panels' cells that lie on it, and a face with such
// a side is drawn as a fan about its centre over them, so that both sides
// of every seam share their vertices. Coarse and fine levels are closed
// against their own kind. The cells' corners stay as read.
void CloseSeams(CKvvScene& scene);

}  // namespace kvv
