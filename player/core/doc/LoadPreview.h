#pragma once

#include <vector>

namespace kvv {

class CKvvRC;
class CKvvScene;
struct CMaterial;
struct CMeshElm;

// The meshes of a scene being read, drawn into the view as they come, over
// what it shows already, so that a large file shows its rooms one by one.
// The view's surface must keep what was drawn on it between frames.
class CLoadPreview {
 public:
  // Draws into the context, through the scene's opening camera once its
  // first mesh comes, in the display style of the file's head.
  CLoadPreview(CKvvRC& rc, CKvvScene& scene);

  // A mesh read, to draw at the detail index with its override material.
  void Add(const CMeshElm& mesh, int detail, CMaterial* material);
  // Draws the meshes added since the last call and shows them; the first
  // call clears the view to the file's background first.
  void Show();
  // Forgets the meshes not drawn yet: the load that added them ended.
  void Forget() { m_queued.clear(); }
  // How many meshes were drawn so far.
  int Drawn() const { return m_drawn; }

 private:
  struct Queued {
    const CMeshElm* mesh;
    int detail;
    CMaterial* material;
  };
  // The view takes the file's display and opening camera, cleared to its background.
  bool Begin();

  CKvvRC& m_rc;
  CKvvScene& m_scene;
  std::vector<Queued> m_queued;
  bool m_begun = false;
  int m_drawn = 0;
};

}  // namespace kvv
