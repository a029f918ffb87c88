#pragma once

namespace kvv {

class CKvvScene;
class CKvvRC;

// Gives the render context the file's display flags, background colour and
// picture, and its display style with the renderer switches it sets.
void TakeDisplay(CKvvRC& rc, CKvvScene& scene);
// The render context no longer draws with the scene's style and picture: it
// returns to its own style.
void ReleaseDisplay(CKvvRC& rc, const CKvvScene& scene);

}  // namespace kvv
