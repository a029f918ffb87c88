#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene/render/camera/Camera.h"

namespace kvv {

// The viewpoints that the viewers list for a file's cameras, in the file's
// order. The lighting export writes the view it opens on first, named after
// the viewpoint it shows (or unnamed), then every viewpoint of the lighting
// window in its order: an opening camera that shows a later one (the same
// name and view) has no entry of its own, and the list opens on that
// viewpoint's entry. So the lists show the lighting window's viewpoints by
// name and in its order, and the view apart only when it is none of them.
struct KvvViewpoints {
  std::vector<int> cameras;  // the camera of each entry
  std::vector<std::string> labels;
  int opening = 0;  // the entry the file opens on; -1 without entries

  int Count() const { return static_cast<int>(cameras.size()); }
  // The camera of an entry; -1 for an entry outside the list.
  int CameraOf(int entry) const;
  // The entry of a camera; -1 when it has none.
  int EntryOf(int camera) const;
};

// Labels: each camera's name; an unnamed opening camera "初期視点", any other
// unnamed one "視点-%d" with its entry number from 1.
KvvViewpoints ListViewpoints(const std::vector<const CCamera*>& cameras);
KvvViewpoints ListViewpoints(const std::vector<std::unique_ptr<CCamera>>& cameras);
// One entry per camera of a file whose cameras are not known, each "視点-%d".
KvvViewpoints NumberedViewpoints(int count);

}  // namespace kvv
