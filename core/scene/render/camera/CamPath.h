#pragma once

#include <memory>
#include <vector>

#include "core/scene/render/camera/Camera.h"

// One camera of an animated camera move. It keeps the aspect of the camera
// it copies: the whole move is shown in that camera's view.
class CSnapCam : public CCamera {
 public:
  explicit CSnapCam(const CCamera& camera) {
    m_aspect = camera.m_aspect;
    Copy(camera);
  }
  CSnapCam(const CSnapCam& other) : CSnapCam(static_cast<const CCamera&>(other)) {}
  CSnapCam& operator=(const CSnapCam&) = delete;
};

// The cameras of a move from one view to another in even steps: the start
// camera, then one per step, the last one at the end view.
class CCamPath {
 public:
  // Null without a camera or for fewer than one step.
  static std::unique_ptr<CCamPath> Build(const CCamera* start, const CCamera* end, int steps);

  int GetSize() const { return static_cast<int>(m_cameras.size()); }
  CSnapCam* GetAt(int i) const { return m_cameras[static_cast<size_t>(i)].get(); }

 private:
  std::vector<std::unique_ptr<CSnapCam>> m_cameras;
};
