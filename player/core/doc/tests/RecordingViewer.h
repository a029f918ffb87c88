/*
 * Test doubles that let a document's still frames, camera moves and animation steps run without a
 * window or GL. The document calls the renderer and the view as usual, and each call is counted or
 * appended to a list for the test to compare. A list keeps the order of its own calls, but not the
 * order between different lists, and nothing is reset between steps. The view refers to a camera
 * held elsewhere, normally the renderer's, so both work on the same one.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/world/WalkWorld.h"
#include "testing/PickCamera.h"

namespace kvv::viewer_test {

// A renderer that keeps a camera and records what it is asked to do.
class RecordingRenderer : public CPlayerRenderer {
 public:
  CCamera& Camera() override { return camera; }
  // Computes a real view matrix, because tests project points with the camera to find where to
  // click; after moving the eye or target, call it before projecting.
  void LoadView() override {
    camera.SetMatrix(pick_test::LookAt(camera.GetViewPoint(), camera.m_target, camera.m_up));
    ++views;
  }
  void LoadProjection(const CZoomFrustum& window) override { projections.push_back(window); }
  void SetViewport(int, int) override {}
  void Prepare() override { ++prepared; }
  bool DrawFrame(bool linear) override {
    frames.push_back(linear);
    return true;
  }
  bool DrawJittered(const CZoomFrustum& window) override {
    jittered.push_back(window);
    // Runs after the pass is recorded, so a hook that waits for two entries in `jittered` acts at
    // the end of the second pass.
    if (onPass) onPass();
    return true;
  }
  bool HasAccumulation() const override { return accumulation; }
  void ClearAccumulation() override { ++cleared; }
  void Accumulate(float weight) override { weights.push_back(weight); }
  void ShowAccumulation(float scale) override { scales.push_back(scale); }
  void SortDrawLists() override { ++sorts; }
  void ToggleSolid() override { solid = !solid; }
  void ToggleTexture() override { texture = !texture; }
  void DragRect(const CPixelRect* from, const CPixelRect* to) override {
    // A null rectangle is kept as four -1s, so a drag's first call, with no old rectangle, can
    // still be compared by value.
    drags.push_back({from ? *from : CPixelRect{-1, -1, -1, -1}, to ? *to : CPixelRect{-1, -1, -1, -1}});
  }

  CCamera camera;
  bool accumulation = true;
  bool solid = true;
  bool texture = true;
  int views = 0;
  int prepared = 0;
  int cleared = 0;
  int sorts = 0;
  std::vector<bool> frames;
  std::vector<CZoomFrustum> projections;
  std::vector<CZoomFrustum> jittered;
  std::vector<float> weights;
  std::vector<float> scales;
  std::vector<std::pair<CPixelRect, CPixelRect>> drags;
  std::function<void()> onPass;
};

// A view window that records posts, cursors, picks and timers.
class RecordingView : public CPlayerView {
 public:
  explicit RecordingView(CCamera& viewCamera) : camera(viewCamera) {}
  void PostRedraw() override { posts.push_back("redraw"); }
  void PostEdgeTurn() override { posts.push_back("edge turn"); }
  void PostGoTo() override { posts.push_back("go to"); }
  void SetCursor(int resource) override { cursors.push_back(resource); }
  void FireOnPick(int kind) override { picks.push_back(kind); }
  void SetTimerPeriod(int milliseconds) override { timer = milliseconds; }
  void SetFOVY(double degrees) override { camera.m_viewAngle = degrees; }

  // Not owned: the camera must outlive the view, so declare its renderer first.
  CCamera& camera;
  std::vector<std::string> posts;
  std::vector<int> cursors;
  std::vector<int> picks;
  int timer = 0;
};

// A document of a scene made by the test, with its walk world; its
// animation set steps as the test says.
class TestDoc : public CPlayerDoc {
 public:
  CAnimSet* GetAnimationSet() override { return &set; }
  int ResumeAnimation() override { return 1; }
  int RewindAnimation() override {
    ++rewinds;
    return 1;
  }
  const char* TypeName() const override { return "Player"; }
  int StepSet() override {
    ++steps;
    return stepResult;
  }

  CAnimSet set;
  int steps = 0;
  int rewinds = 0;
  // Returned by each StepSet until the test changes it.
  int stepResult = kStepRunning;
};

}  // namespace kvv::viewer_test
