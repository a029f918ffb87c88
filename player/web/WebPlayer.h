#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/mode/ViewOperations.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/web/SceneView.h"

namespace kvv {

class ArrivingFile;
class CKvvRC;

// The viewer in one canvas of a page: its document (the scene read from the
// bytes the page fetched), its view (the canvas's context, the mode
// controller's window) and the mode controller. What the controller posts
// (redraws, movement loops) waits for the page's next idle call; its events
// wait in a queue that the page empties and fires as DOM events.
class WebPlayer : public CPlayerDoc, public CPlayerView {
 public:
  // Events for the page.
  static constexpr int kEventPick = 2;
  static constexpr int kEventCollision = 1;

  WebPlayer();
  ~WebPlayer() override;

  // Draws into the canvas the CSS selector names from the next load on; false without WebGL 2.
  bool Attach(const std::string& selector, int width, int height);
  // Reads a viewer file, its cameras fitted to the canvas and the control's
  // view angle `controlFovy` (degrees); the view then shows it through its first
  // camera in the opening mode (walk for a walk camera, orbit otherwise).
  // The read yields to the page now and then, so that its progress shows and
  // a stop (StopLoad) reaches it; a stopped read shows what it read so far.
  KvvLoad Load(std::span<const uint8_t> bytes, double controlFovy);
  // A file of `length` bytes that the page writes into its block as they
  // arrive (the block stays while the load runs); Arrived says how many came.
  void BeginArrival(const uint8_t* block, size_t length);
  // The first `count` bytes of the arriving file came; with `ended` no more come.
  void Arrived(size_t count, bool ended);
  // Loads the arriving file as Load loads bytes, reading them as they come,
  // so that the canvas shows what was read while the rest arrives.
  KvvLoad LoadArriving(double controlFovy);
  // The load under way stops at its next record.
  // The next load stops at its first record when `stop` is set before it.
  void StopLoad(bool stop) { m_stopLoad = stop; }
  // How far the read has come, 0 to KvvLoadHooks::kProgressRange.
  int LoadProgress() const { return m_loadProgress; }
  // One mouse event of the mode controller (CPlayerMode's kPress, kMove, ...).
  void Input(int32_t event, uint32_t flags, int x, int y);
  // Runs what the controller posted; true when a frame was drawn. A
  // movement loop yields to the browser between its steps: the page calls
  // this asynchronously.
  bool Idle();
  // Draws one frame now; false without a scene or a canvas.
  bool DrawNow();
  // Bits of the page's Draw(quality).
  static constexpr int kQualityStill = 1;   // a still-frame picture, else a moving one
  static constexpr int kQualitySmooth = 2;  // linear texture filtering, else nearest
  static constexpr int kQualityPosted = 4;  // only post the still frame
  // The page's Draw(quality): false without a scene, during a movement loop,
  // inside a frame or while the held button walks; otherwise the still frame
  // posted (kQualityPosted) or one frame drawn at once as the bits ask.
  bool DrawQuality(int quality);
  // The reflection mode (0 off, 1 always, 2 only in still frames), the
  // high-quality display and the orbit's angle limits.
  void TakeDisplaySettings(int reflection, bool highQuality, const CAngleLimits& angleLimits);
  // The walker's eye heights and body radius (negative ones from the scene's
  // bounds), for this scene and the next; a walking camera moves to its height.
  void TakeWalkSettings(const WalkSettings& settings);
  // Switches to camera record `index` as the view window's SetView does;
  // false outside the list. The control's FOVY that follows is the next
  // TakenFovy.
  bool TakeCamera(size_t index, bool override = false, int fovy = 0, int eyeHeight = 0);
  int IssueCommand(const std::string& command);
  // One step of the arrow keys held (KeyBits); a walk camera's collision becomes an OnCollision event.
  void KeyStep(int bits);
  // The keys were let go: the still frame follows.
  void EndKeyWalk();
  // Texture `index` (1-based) takes the JPEG picture; false for an index
  // outside the table or bytes that are no JPEG. The next frame shows it.
  bool ChangeTexture(int index, const std::vector<uint8_t>& jpeg);
  // Texture `index` takes the first channel of the JPEG as its alpha.
  bool ChangeAlpha(int index, const std::vector<uint8_t>& jpeg);
  // Shows texture `index` placed by a shift (sx, sy) and a turn of `rotate`
  // degrees scaled by `scale` about (cx, cy), in units of half its smaller
  // side; its own picture stays for later uploads. False without a scene or
  // inside a frame.
  bool TransformTexture(int index, double sx, double sy, double cx, double cy, double rotate, double scale);
  // The view operations on the scene shown, none before a load into a canvas.
  std::optional<ViewOperations> Operations();
  // ViewOperations::TransformView with the control's view angle; a collision
  // becomes an OnCollision event.
  bool TransformView(int mode, int axis, double value, double fovy);
  // The control's view angle set anew (by script or the property dialog),
  // after its eye heights: the cameras take it as the view window's
  // ApplyAndRefresh gives it to them.
  void TakeFovy(int degrees);
  // The control's FOVY that a zoom or a camera switch gave since the last call, whole degrees; none when none.
  std::optional<int> TakenFovy();
  // One tick of the page's frame timer: a step of the walk while the button
  // is held, else the playing animation's step, drawn; true while either runs.
  bool Animate();
  // A key other than the arrows while an animation plays: its virtual-key
  // code goes to the key triggers; false when none plays.
  bool AnimationKey(int32_t code, uint32_t flags);
  // The Shift key pressed (down) or let go.
  void ShiftKey(bool down);
  // The pending events as (kind << 8 | status) codes, oldest first; the queue is emptied.
  std::vector<int> TakeEvents();

  CKvvScene& Scene() { return m_scene; }
  const KvvLoad& LastLoad() const { return m_load; }
  CCamera* ViewCamera();
  // The canvas's render context once a scene is shown in it.
  CKvvRC* Context() { return m_view ? m_rc.get() : nullptr; }
  int Cursor() const { return m_cursor; }
  // The zoom window's rectangle while it is dragged, for the page to show over the canvas.
  const std::optional<CPixelRect>& ZoomRect() const { return m_zoomRect; }
  CPlayerMode& Mode() { return m_mode; }
  // The pick-identifier overlay's text of the last frame while the scene shows it, else empty.
  std::string PickOverlay();

  // CPlayerDoc
  CAnimSet* GetAnimationSet() override { return &m_scene.animations; }
  const char* TypeName() const override { return "Player"; }

  // CPlayerView
  void PostRedraw() override { m_redraw = true; }
  void PostEdgeTurn() override { m_edgeTurn = true; }
  void PostGoTo() override { m_goTo = true; }
  void SetCursor(int resource) override { m_cursor = resource; }
  void FireOnPick(int kind) override;
  void SetTimerPeriod(int) override {}
  void SetFOVY(double degrees) override;

 protected:
  CSceneRenderer* DrawnScene() override { return m_view ? &m_view->Renderer() : nullptr; }

 private:
  KvvLoad Load(CFile& file, double controlFovy);
  // Texture `index`'s GL picture goes; the next bind uploads the texture's own.
  void ForgetTexture(int index);

  CKvvScene m_scene;
  KvvLoad m_load;
  std::unique_ptr<CKvvRC> m_rc;
  std::unique_ptr<SceneView> m_view;
  std::unique_ptr<CWalkWorld> m_walk;
  std::unique_ptr<ArrivingFile> m_arriving;
  WalkSettings m_walkSettings;
  bool m_highQuality = false;
  bool m_stopLoad = false;
  int m_loadProgress = 0;
  CPlayerMode m_mode{*this};
  int m_width = 0;
  int m_height = 0;
  bool m_redraw = false;
  bool m_edgeTurn = false;
  bool m_goTo = false;
  int m_cursor = 0;
  std::optional<int> m_takenFovy;
  std::optional<CPixelRect> m_zoomRect;
  std::vector<int> m_events;
};

}  // namespace kvv
