#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/core/anim/KvvAnimSetPlayer.h"
#include "player/core/anim/KvvPlayback.h"
#include "player/core/render/WalkIndicator.h"
#include "player/core/walk/camera/CameraSteps.h"

namespace kvv {

class CKvvScene;
class CModeController;
class CPlayerRenderer;
class CPlayerView;
class CSceneRenderer;
class CWalkWorld;

// The base of a viewer document: the process-wide list of live documents
// with their load serials, so that code running inside a message pump can
// tell whether its document still exists; the interruptible still frame with
// 2 x 2 anti-aliasing; animation start and steps, which move the scene the
// renderer draws.
class CPlayerDoc {
 public:
  static constexpr int32_t kReady = 4;  // load state of a scene ready to show
  static constexpr int32_t kAnySerial = -1;
  static constexpr int kReflectionInStill = 2;  // reflection mode: mirrors only in still frames

  CPlayerDoc();
  virtual ~CPlayerDoc();
  CPlayerDoc(const CPlayerDoc&) = delete;
  CPlayerDoc& operator=(const CPlayerDoc&) = delete;

  // 1 when the document is live and, unless serial is kAnySerial, carries that serial.
  static int IsPlayerAlive(const CPlayerDoc* document, int32_t serial);
  // The first live document other than this one that is loading, or null.
  static CPlayerDoc* FindOtherLoading(const CPlayerDoc* document);
  // Deletes every live document.
  static void DeleteAll();
  static CPlayerDoc* Current();

  // Makes this the current document; returns the previous one.
  virtual CPlayerDoc* SetCurrent();
  virtual CAnimSet* GetAnimationSet() = 0;
  // Plays the set from its start: every animation baked, its trigger armed
  // and its first key applied; refused while starting or playing.
  virtual int StartAnimation();
  // Plays on from the pause; the clock was resumed by the caller.
  virtual int ResumeAnimation();
  // Every animation back to its start with its first key shown.
  virtual int RewindAnimation();
  // One step on the document's clock: the visitor's pick or key goes to the
  // triggers, the changed elements to the renderer; 0 once paused or stopped.
  virtual int StepAnimation(bool render);
  // Posts an id for the triggers that listen for it (the control's
  // ExecuteAnimation); 0 before playback first started.
  int ExecuteAnimation(int32_t id);
  // The scene is read again: playback lets go of its animations.
  void DropAnimation();
  virtual const char* TypeName() const = 0;
  // One plain frame.
  virtual void RenderFrame(CPlayerRenderer& renderer, bool linear);
  virtual bool DrawJittered(CPlayerRenderer& renderer, const CZoomFrustum& window);
  virtual int RenderAntiAliased(CPlayerRenderer& renderer, int width, int height);
  // The still frame: anti-aliased when it can be, stopped by input or a newer frame.
  virtual int Redraw(CPlayerRenderer* renderer);
  // Shows a scene once read, walked and picked through the walk world,
  // which takes over the volumes and fade zones that the reader built.
  void AttachScene(CKvvScene& shown, CWalkWorld& world);
  // Takes the camera after a move; with a walk world and a walking camera
  // the move is tested for collisions first, and a refused move restores
  // `saved` and returns 0 with blocked set. The fade zones follow a walking
  // move and the draw lists are sorted again for them.
  virtual int MoveCamera(CPlayerRenderer& renderer, const CCamera& saved, bool render, uint8_t& blocked);

  // Runs the pending messages; 1 when the document still lives and is not aborted.
  int PumpMessages();
  // Stops the still frame in progress.
  void InterruptFrame();
  void AddView(CPlayerView* view, CPlayerRenderer* renderer);
  CPlayerRenderer* GetRenderer() const { return renderers.empty() ? nullptr : renderers.front(); }
  void SetView(CPlayerView* handler) { view = handler; }

  std::string source;
  std::string commandName;
  int32_t loadState = 0;
  int32_t serial = 0;
  int32_t loading = 0;
  std::vector<CPlayerView*> views;
  std::vector<CPlayerRenderer*> renderers;
  CModeController* mode = nullptr;
  CPlayerView* view = nullptr;
  CAnimContext animation;  // its clock is the system's milliseconds; tests set their own
  CAnimSet* animationSet = nullptr;
  uint8_t animationInteraction = 0;  // what the visitor did for the triggers: 3 pick, 5 key
  int32_t viewing = 0;
  int32_t interrupt = 0;
  int32_t abort = 0;
  int32_t frameNesting = 0;
  int32_t stillDetail = 0;
  WalkIndicator walkIndicator;  // drawn over the frame while the drag-style walk runs
  // What the owner attaches: the scene shown and its walk world.
  CKvvScene* scene = nullptr;
  CWalkWorld* walk = nullptr;
  CZoomFrustum window;  // the projection window of the frame in progress

 protected:
  // Local mode of the viewer's context: part references move in their part's terms.
  static constexpr uint8_t kLocalMode = 3;

  // The set's step with what the visitor did (an animation step result).
  virtual int StepSet();
  // Every animation rewound with its first key applied.
  virtual int ApplySet();
  // The renderer takes the elements that the last step or apply changed: a
  // camera flight reloads the view, moves and fades sort the draw lists again.
  virtual void TakeChanged();
  // The renderer of the scene, whose surfaces follow the parts shown or hidden; null without one.
  virtual CSceneRenderer* DrawnScene() { return nullptr; }
  // The pick-identifier overlay shows the identifier and sub-identifier the view picked.
  void TakePickOverlay();

 private:
  // The mode controller's zoom window; null without a controller or a zoom.
  const CZoomFrustum* ZoomWindow() const;

  // The players of the set taken at the start, bound to the scene and the view's camera.
  std::unique_ptr<CAnimSetPlayer> m_player;
};

}  // namespace kvv
