#pragma once

#include "player/core/scene/KvvScene.h"

namespace kvv {

// Texture coordinates of a mesh (and of its coarse level) from its mapping
// frame: without a matrix index the frame's x and y over the laid size, else
// by box, the two axes chosen by the face's normal in the frame. The laid size
// is the texture's when it is tiled, else the face's as the frame carries it.
void MapTexture(CMeshElm& mesh, const CTexture& texture);

}  // namespace kvv
