/*
 * Hosts an OpenGL surface in a Qt widget and runs the 3-D player view on top of it. The base class
 * ties a render context to the life of the surface: it is made when the surface exists, dropped
 * when the surface goes, and made again for the next one, while the renderer and its camera stay.
 * The derived class owns a document and passes mouse, key and timer input to that document's mode
 * controller, which asks for frames through a queued redraw. Frames and loads can process
 * messages, so the document or the view may vanish in the middle of a call; entry points therefore
 * test Alive() first and some test it again afterwards. Settings and menu choices live in the host
 * and are copied here and into the renderer.
 */
#include "player/desktop/dialogs/PlayerWnd.h"

#include <GL/gl.h>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "platform/dialogs/glwindow/GlWindowWidget.h"
#include "platform/ui/MessageBox.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/mode/KeyWalk.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/BitmapFont.h"
#include "player/desktop/dialogs/PlayerHost.h"
#include "player/desktop/doc/KvvDoc.h"

namespace kvv {

namespace {

constexpr char kNoWindow[] = "ｳｨﾝﾄﾞｳが正常に開けませんでした。";
constexpr char kNoGlWindow[] = "OpenGLのｳｨﾝﾄﾞｳが正常に開けませんでした。";
constexpr int kFontLists = 1000;  // the overlay font's first display list
constexpr int kOrbitView = 2;     // preset view of a new renderer
// Milliseconds between ticks until SetTimerPeriod changes the rate.
constexpr int kIdleTimer = 100;
constexpr double kBytesPerKilobyte = 1024.0;
constexpr double kRound = 0.5;
// Clears bit 30 of a picked shape id, so 1073741829 (0x40000005) becomes 5.
constexpr int kShapeIdMask = ~(1 << 30);

// Commands of the popup menu.
enum MenuCommand : int {
  kMenuWalk = 32768,
  kMenuOrbit = 32769,
  kMenuZoom = 32770,
  kMenuHeight = 32771,
  kMenuNext = 32772,
  kMenuPrevious = 32773,
  kMenuProperty = 32774,
  kMenuReflectOn = 32775,
  kMenuNavigation = 32776,
  kMenuPick = 32777,
  kMenuReflectStill = 32778,
  kMenuReflectOff = 32779,
  kMenuAntiAlias = 32780,
  kMenuRendering = 32781,
  kMenuPlay = 32783,
  kMenuPause = 32784,
  kMenuSelect = 32785,
  kMenuRewind = 32786,
  kMenuHighQuality = 32789,
};

struct MenuItem {
  int id;
  const char* text;
  bool checkable;
};

// The table order is the order in the menu. The third value makes an entry checkable; RefreshMenu
// sets the checks and BuildMenu's handler carries out the command.
constexpr MenuItem kMenuItems[] = {
    {kMenuWalk, "ｳｫｰｸｽﾙｰ(&W)", false},
    {kMenuOrbit, "回転(&R)", false},
    {kMenuZoom, "ｽﾞｰﾑ(&Z)", false},
    {kMenuHeight, "高さの切り替え(&H)", false},
    {kMenuNext, "次の視点(&N)", false},
    {kMenuPrevious, "前の視点(&P)", false},
    {kMenuProperty, "設定(&S)...", false},
    {kMenuReflectOn, "常に有効(&E)", true},
    {kMenuReflectStill, "視点操作中は無効(&C)", true},
    {kMenuReflectOff, "常に無効(&D)", true},
    {kMenuNavigation, "ﾅﾋﾞｹﾞｰｼｮﾝ(&N)", true},
    {kMenuPick, "形状の識別(&D)", true},
    {kMenuAntiAlias, "ｱﾝﾁｴｲﾘｱｽ(&A)", true},
    {kMenuHighQuality, "高画質表示(&H)", true},
    {kMenuRendering, "ﾚﾝﾀﾞﾘﾝｸﾞ(&R)", false},
    {kMenuPlay, "再生(&P)", false},
    {kMenuPause, "中断(&S)", false},
    {kMenuSelect, "選択(&L)", false},
    {kMenuRewind, "巻き戻し(&B)", false},
};

unsigned KeyFlags(Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= CPlayerMode::kShift;
  if (modifiers & Qt::ControlModifier) flags |= CPlayerMode::kCtrl;
  return flags;
}

// The virtual-key code that key triggers store: letters, digits and space
// as their upper-case characters, the function keys from 0x70, and a few controls.
int32_t VirtualKey(int key) {
  constexpr int32_t kFunctionKeys = 0x70;
  constexpr int32_t kReturn = 0x0D;
  constexpr int32_t kTab = 0x09;
  constexpr int32_t kBackspace = 0x08;
  // Qt's codes for these keys equal their ASCII characters, so they pass through unchanged.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    return key;
  // F5, for example, lies 4 after F1 and gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kFunctionKeys + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kReturn;
    case Qt::Key_Tab:
      return kTab;
    case Qt::Key_Backspace:
      return kBackspace;
    default:
      return key;
  }
}

// Zero means the key is no arrow; the key handlers use that to tell walking keys from the rest.
int ArrowBit(int key) {
  switch (key) {
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Down:
      return kKeyDown;
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Right:
      return kKeyRight;
    default:
      return 0;
  }
}

}  // namespace

// --- CGLChildWnd ---------------------------------------------------------

CGLChildWnd::CGLChildWnd(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_glWidget = orv::CreateGlWindowWidget(*this, this);
  // Focus given to the GL child lands on this widget instead, so key events reach the handlers
  // here.
  m_glWidget->setFocusProxy(this);
  layout->addWidget(m_glWidget);
}

CGLChildWnd::~CGLChildWnd() {
  // The window goes first, while this handler still answers its messages.
  delete m_glWidget;
  m_glWidget = nullptr;
  DeleteGL();
}

// Returns 1 also when there is no surface yet: the context is then only pending, and OnCreate
// makes it later. The display switches are read here, so they must be set before the call.
int CGLChildWnd::CreateGL(int firstView) {
  m_renderer = std::make_unique<CKvvRC>();
  m_renderer->EnableSolid(solid);
  m_renderer->EnableTexture(texture);
  m_renderer->EnableTransparency(transparency);
  m_renderer->camera.SetSize(&width, &height);
  m_view = std::make_unique<CViewRenderer>(*m_renderer);
  m_firstView = firstView;
  if (m_window == nullptr || m_window->Surface() == nullptr) {
    // The camera gets its preset view even without a context; MakeContext carries it over when the
    // surface comes.
    m_renderer->camera.SetView(firstView);
    m_pending = true;
    return 1;
  }
  return MakeContext() ? 1 : 0;
}

bool CGLChildWnd::MakeContext() {
  m_pending = false;
  // The surface has to be in place before CreateContext, and is taken out again on failure so that
  // the renderer keeps no drawing target without a context.
  m_renderer->hdc = m_window->Surface();
  if (m_renderer->CreateContext(CPlayerApp::GetGLFlags()) <= 0) {
    orv::MessageBox(kNoGlWindow, {}, orv::MB_OK);
    m_renderer->hdc = nullptr;
    return false;
  }
  // InitGL is given the first view again, so the camera is saved before it and put back after it.
  // A context remade for a new surface thus continues from where the viewer stood.
  const CCamera kept = m_renderer->camera;
  m_renderer->InitGL(m_firstView);
  m_renderer->camera.Copy(kept);
  m_renderer->SetViewport(width, height);
  const int font = MakeBitmapFont(kFontLists);
  // The font number is captured by value because the drawer outlives this call. A new context
  // builds new lists and replaces the drawer.
  m_view->SetTextDrawer([font](int x, int y, const std::string& text) { DrawBitmapText(font, x, y, text); });
  // The context's pixel format tells whether mirrors can be drawn: a window
  // drawing through a framebuffer object has none bound while its context is
  // made, and GL would answer for the bare surface, which has no stencil.
  const int stencilBits = m_renderer->hglrc->PixelFormat().stencilBits;
  m_renderer->EnableStencil(stencilBits > 0);
  stencil = stencilBits > 0 ? 1 : 0;
  // RefreshMenu reads these two flags to enable the mirror and anti-alias entries.
  accumulation = m_renderer->GetAccumulation() != nullptr ? 1 : 0;
  return true;
}

// The context is released first, then the view goes before the renderer it was built on. A second
// call finds no renderer and does nothing.
void CGLChildWnd::DeleteGL() {
  if (!m_renderer) return;
  m_renderer->MakeCurrent(0);
  m_view.reset();
  m_renderer.reset();
}

void CGLChildWnd::OnCreate(orv::GlWindow& window) {
  m_window = &window;
  m_stillFrame.reset();
  // A context is made here only if CreateGL ran before the surface came, or if OnDestroy took an
  // earlier context away.
  if (!m_renderer || !m_pending) return;
  if (window.Surface() == nullptr) {
    // The window has no surface to draw on: the view draws nothing.
    m_pending = false;
    orv::MessageBox(kNoWindow, {}, orv::MB_OK);
    return;
  }
  if (!MakeContext()) m_renderer->hdc = nullptr;
}

// Drops the context but keeps the renderer with its camera and switches. Setting the pending flag
// lets the next OnCreate build a context for the same renderer.
void CGLChildWnd::OnDestroy() {
  m_stillFrame.reset();
  if (m_renderer) {
    m_renderer->MakeCurrent(0);
    m_renderer->hglrc.reset();
    m_renderer->hdc = nullptr;
    m_pending = true;
  }
  m_window = nullptr;
}

void CGLChildWnd::OnSize(int cx, int cy) {
  width = cx;
  height = cy;
  m_stillFrame.reset();
  // A zero size, as of a collapsed window, is remembered but never becomes a viewport. The still
  // frame is forgotten above in either case, since its pixels belong to the old size.
  if (m_renderer && cx > 0 && cy > 0 && m_renderer->MakeCurrent(1)) m_renderer->SetViewport(cx, cy);
}

void CGLChildWnd::KeepStillFrame() {
  if (m_renderer) m_stillFrame = m_renderer->framesBegun;
}

// An empty m_stillFrame never equals a count, so after a reset this is false until KeepStillFrame
// runs again.
bool CGLChildWnd::ShowsStillFrame() const { return m_renderer && m_stillFrame == m_renderer->framesBegun; }

// --- CPlayerWnd ----------------------------------------------------------

CPlayerWnd::CPlayerWnd(CPlayerHost& host, const std::string& path, QWidget* parent)
    : CGLChildWnd(parent), source(path), m_host(host) {
  created = 1;
  m_document = new CKvvDoc(path);
  // The serial is kept beside the pointer because a later document could be allocated at the same
  // address; Alive() passes both.
  m_serial = m_document->serial;
  source = m_document->source;
  // These switches come before CreateGL, which copies them into the new renderer.
  solid = 1;
  texture = 1;
  transparency = 1;
  CreateGL(kOrbitView);
  m_document->SetView(this);
  if (ViewRenderer() != nullptr) {
    m_document->Attach(*ViewRenderer());
    // The renderer calls this for the state of a frame. It reads the document and host at that
    // moment, and gives a default request once the document is gone.
    ViewRenderer()->SetFrameRequest([this] {
      FrameRequest request;
      if (!Alive()) return request;
      request.loading = m_document->loading != 0;
      request.viewing = m_document->viewing != 0;
      request.highQuality = m_host.HighQuality();
      request.stillDetail = m_document->stillDetail;
      ViewRenderer()->ApplyReflection(reflectionMode);
      return request;
    });
  }
  walkStyle = m_host.Navigation() ? kNavigationStyle : kDragStyle;
  m_document->kvvMode.view = this;
  ApplySettings();
  BuildMenu();
  connect(&m_timer, &QTimer::timeout, this, &CPlayerWnd::OnTimer);
  m_timer.start(kIdleTimer);
}

// Releases the document's GL objects while the renderer still exists; the base destructor removes
// the renderer only afterwards. The document is deleted here only when no load or frame is running
// on it, since that code further up the call stack still uses it.
CPlayerWnd::~CPlayerWnd() {
  m_timer.stop();
  created = 0;
  if (!Alive()) return;
  m_document->ReleaseGL();
  if (m_document->loading || m_document->frameNesting > 0) {
    // The load or frame under way ends at its next pump and its caller deletes the document.
    m_document->abort = 1;
    m_document->Detach();
    return;
  }
  delete m_document;
}

bool CPlayerWnd::Alive() const { return CPlayerDoc::IsPlayerAlive(m_document, m_serial) != 0; }

CKvvDoc* CPlayerWnd::Document() const { return Alive() ? m_document : nullptr; }

// Points the shared controller at this view and stores the event kind before OnInput, which
// receives only the flags, position and renderer.
void CPlayerWnd::Input(int event, unsigned flags, int x, int y) {
  if (!Alive() || ViewRenderer() == nullptr) return;
  CPlayerMode& mode = m_document->kvvMode;
  mode.view = this;
  mode.event = event;
  mode.OnInput(flags, x, y, ViewRenderer());
}

// --- Messages ------------------------------------------------------------

// A paint that only composes the still frame the surface holds draws
// nothing: each finished frame asks for such a paint, and a still frame
// drawn again would only cost its passes once more.
void CPlayerWnd::OnPaint() {
  // Set even when no redraw follows, because it records that the window has appeared, not that a
  // scene was drawn. During a frame no further redraw is queued.
  painted = true;
  if (Alive() && m_document->frameNesting == 0 && !ShowsStillFrame()) PostRedraw();
}

void CPlayerWnd::OnLButtonDown(unsigned flags, int x, int y) {
  if (!Alive()) return;
  m_document->InterruptFrame();
  m_document->SetView(this);
  Input(CPlayerMode::kPress, flags, x, y);
}

void CPlayerWnd::OnLButtonUp(unsigned flags, int x, int y) { Input(CPlayerMode::kRelease, flags, x, y); }

void CPlayerWnd::OnMouseMove(unsigned flags, int x, int y) {
  if (!Alive()) return;
  // Only a drag interrupts the frame; moving the pointer without the left button lets a still
  // frame finish.
  if ((flags & orv::MK_LBUTTON) != 0) m_document->InterruptFrame();
  Input(CPlayerMode::kMove, flags, x, y);
  // The input may have ended the document, hence the second test. Taking focus under the pointer
  // lets the arrow keys walk without a click.
  if (Alive() && !hasFocus()) setFocus();
}

void CPlayerWnd::OnLButtonDblClk(unsigned flags, int x, int y) {
  if (!Alive()) return;
  m_document->InterruptFrame();
  Input(CPlayerMode::kDoubleClick, flags, x, y);
}

void CPlayerWnd::OnRButtonDown(unsigned flags, int x, int y) {
  if (!Alive()) return;
  m_document->InterruptFrame();
  m_document->SetView(this);
  // A right press without Ctrl is held back from the controller, as the plain right button serves
  // the popup menu.
  if ((flags & orv::MK_CONTROL) != 0) Input(CPlayerMode::kRightPress, flags, x, y);
}

void CPlayerWnd::OnRButtonUp(unsigned flags, int x, int y) {
  if (!Alive()) return;
  if (m_host.Popup() && (flags & orv::MK_CONTROL) == 0) {
    ShowPopupMenu(x, y);
  } else {
    Input(CPlayerMode::kRightRelease, flags, x, y);
  }
}

// Does at most one job per tick, in this order: a held mouse walk, a running animation, the
// waiting load, then the arrow keys. An earlier job holds back the later ones.
void CPlayerWnd::OnTimer() {
  if (!Alive()) return;
  if (timerWalk) {
    TimerWalkStep();
    return;
  }
  if (running) {
    CPlayerMode& mode = m_document->kvvMode;
    mode.view = this;
    mode.AdvanceAnimation(ViewRenderer(), true);
    return;
  }
  if (m_loadStarter && CPlayerDoc::FindOtherLoading(m_document) == nullptr) {
    // A copy is called because the load may destroy this view, and with it the member function
    // object while it is still running.
    std::function<void()> starter = m_loadStarter;
    starter();
    // The load may have ended the dialog and this view with it.
    return;
  }
  // Held arrows step on each tick, so walking does not depend on the keyboard's repeat rate. If
  // the keys are up or the focus is lost, the walk ends here.
  if (HeldKeys() != 0 && hasFocus()) {
    KeyStep(HeldKeys());
  } else if (keyWalk) {
    EndKeyWalk();
  }
}

void CPlayerWnd::Redraw() {
  if (!Alive() || ViewRenderer() == nullptr) return;
  // Kept in locals because drawing can process messages that destroy this view; the last line must
  // then work without touching any member.
  CKvvDoc* document = m_document;
  const int32_t serial = m_serial;
  // While the file loads the view shows the meshes read so far.
  if (document->loading) return;
  if (document->sceneRenderer == nullptr) {
    // Nothing read yet: the view shows its clear colour.
    CKvvRC& rc = *Renderer();
    // A negative result means the frame did not begin, so EndDraw must not follow.
    if (rc.BeginDraw() >= 0) rc.EndDraw();
    return;
  }
  document->sceneRenderer->detail = m_detail;
  // A finished frame means the document went on to the end, so this view
  // lives: its destruction aborts the frame.
  if (document->Redraw(ViewRenderer()) == 1) KeepStillFrame();
  // Completes the deletion that the destructor put off: it set abort, and the document goes once
  // no frame is nested on it. In an inner frame the count is still above zero, so the outer call
  // does it.
  if (CPlayerDoc::IsPlayerAlive(document, serial) && document->abort && document->frameNesting == 0) delete document;
}

void CPlayerWnd::keyPressEvent(QKeyEvent* event) {
  if (!Alive()) return;
  const int arrow = ArrowBit(event->key());
  if (arrow != 0) {
    m_held.insert(event->key());
    // Steps at once, so a short tap moves the viewer even if it ends before the next tick.
    KeyStep(HeldKeys() | arrow);
    return;
  }
  // During an animation, keys other than the arrows go to the scene as triggers. The code and the
  // interaction kind must be stored before Input runs the controller.
  if (ViewRenderer() != nullptr && ViewRenderer()->animation) {
    m_document->animation.keyCode = VirtualKey(event->key());
    m_document->animationInteraction = kInteractionKey;
    Input(CPlayerMode::kKey, KeyFlags(event->modifiers()), 0, 0);
    return;
  }
  CPlayerMode& mode = m_document->kvvMode;
  switch (event->key()) {
    case Qt::Key_Escape:
      stop = 1;
      m_host.OnEscape();
      break;
    case Qt::Key_P:
      IssueCommand("DspPID");
      break;
    case Qt::Key_Shift:
      mode.OnShiftKey(true);
      break;
    default:
      break;
  }
}

void CPlayerWnd::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat sends releases while the key is still down; taking them would empty the held set
  // and break off the walk.
  if (event->isAutoRepeat()) return;
  if (ArrowBit(event->key()) != 0) {
    m_held.erase(event->key());
    if (m_held.empty() && keyWalk) EndKeyWalk();
    return;
  }
  if (event->key() == Qt::Key_Shift && Alive()) m_document->kvvMode.OnShiftKey(false);
}

int CPlayerWnd::HeldKeys() const {
  int bits = 0;
  for (const int key : m_held) bits |= ArrowBit(key);
  // Reads the keyboard's present state, so Ctrl or Shift pressed during a walk counts from the
  // next step. They are added only to an arrow: Up with Ctrl gives kKeyUp | kKeyCtrl, Ctrl alone
  // gives 0.
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  if (bits != 0 && (modifiers & Qt::ControlModifier)) bits |= kKeyCtrl;
  if (bits != 0 && (modifiers & Qt::ShiftModifier)) bits |= kKeyShift;
  return bits;
}

// Clears the viewing flag before asking for a frame, because the frame request reads it and the
// next frame should no longer count as one drawn in motion.
void CPlayerWnd::EndKeyWalk() {
  keyWalk = 0;
  if (!Alive()) return;
  m_document->viewing = 0;
  PostRedraw();
}

void CPlayerWnd::KeyStep(int bits) {
  if (!Alive() || ViewRenderer() == nullptr || m_document->walkWorld == nullptr) return;
  m_document->kvvMode.AddDragFlags(CPlayerMode::kLoopStop);
  keyWalk = 1;
  const int collision = StepByKeys(*m_document, *m_document->walkWorld, *ViewRenderer(), bits, moveSpeed, rotateSpeed);
  // A negative result means no collision; zero and above is passed to the host.
  if (collision >= 0) m_host.OnCollision(collision);
}

void CPlayerWnd::MoveView(const CCamera& saved, double step, double angle, int type, bool render) {
  // The kvv:: prefix selects the free function; without it the name would find this member. The
  // caller must have checked the document and the renderer, as both are dereferenced here.
  const int collision = kvv::MoveView(*m_document, *ViewRenderer(), saved, step, angle, type, render);
  if (collision >= 0) m_host.OnCollision(collision);
}

void CPlayerWnd::TimerWalkStep() {
  if (!Alive() || ViewRenderer() == nullptr || m_document->walkWorld == nullptr) return;
  const int collision = StepHeldWalk(*m_document, *this, *ViewRenderer());
  if (collision >= 0) m_host.OnCollision(collision);
}

bool CPlayerWnd::TransformView(int mode, int axis, double value) {
  std::optional<ViewOperations> operations = Operations();
  int collision = ViewOperations::kNoCollision;
  const bool done = operations && operations->TransformView(mode, axis, value, ControlSettings().fovy, collision);
  // Reported apart from the return value, so the host hears of a collision even when the transform
  // was refused.
  if (collision != ViewOperations::kNoCollision) m_host.OnCollision(collision);
  return done;
}

bool CPlayerWnd::TurnView(int which, double angle) {
  std::optional<ViewOperations> operations = Operations();
  return operations && operations->TurnView(which, angle);
}

bool CPlayerWnd::SetActiveGroup(int32_t pid, int32_t gid, bool highlight) {
  std::optional<ViewOperations> operations = Operations();
  if (!operations) {
    ClearActive();
    return false;
  }
  const bool wasHighlighted = ViewRenderer()->highlightGroup != nullptr;
  const bool done = operations->SetActiveGroup(pid, gid, highlight);
  // The highlight shows or goes with the next frame.
  if (wasHighlighted || ViewRenderer()->highlightGroup != nullptr) PostRedraw();
  return done;
}

void CPlayerWnd::ClearActive() {
  if (std::optional<ViewOperations> operations = Operations()) {
    const bool wasHighlighted = ViewRenderer()->highlightGroup != nullptr;
    operations->ClearActive();
    if (wasHighlighted) PostRedraw();
  } else {
    // Without a document or renderer there is no highlight to remove, so only this view's own
    // record of the active group is dropped.
    ForgetActive();
  }
}

bool CPlayerWnd::SetActiveDisplay(bool active) {
  std::optional<ViewOperations> operations = Operations();
  return operations && operations->SetActiveDisplay(active);
}

bool CPlayerWnd::SnapCamera(bool active) {
  std::optional<ViewOperations> operations = Operations();
  return operations && operations->SnapCamera(active);
}

// Made anew for each call, so callers get either operations on a living document and renderer or
// nothing. Use the result at once and do not store it.
std::optional<ViewOperations> CPlayerWnd::Operations() {
  if (!Alive() || ViewRenderer() == nullptr) return std::nullopt;
  return ViewOperations(*m_document, *this, *ViewRenderer(), ViewRenderer()->Context());
}

// --- View operations -----------------------------------------------------

void CPlayerWnd::IssueCommand(const std::string& command) {
  if (!Alive() || ViewRenderer() == nullptr) return;
  m_document->InterruptFrame();
  CPlayerMode& mode = m_document->kvvMode;
  mode.view = this;
  mode.renderer = ViewRenderer();
  // Only an accepted command is remembered; the navigation entry of the menu later compares and
  // reissues this text.
  if (mode.SetCommand(command) == 1) commandText = command;
}

int CPlayerWnd::ControllerMode() const { return Alive() ? m_document->kvvMode.mode : CPlayerMode::kNone; }

bool CPlayerWnd::IsWalkCamera() const { return Renderer() != nullptr && Renderer()->camera.m_fixedDistance != 0; }

bool CPlayerWnd::SceneReady() const { return Alive() && m_document->loadState == CPlayerDoc::kReady; }

bool CPlayerWnd::EyeHigh() const { return Alive() && m_document->Scene().eyeHigh != 0; }

bool CPlayerWnd::SetView(int index, bool override, int fovy, int eyeHeight) {
  std::optional<ViewOperations> operations = Operations();
  int controlFovy = 0;
  // The new field of view comes back through controlFovy and reaches the settings only on success,
  // so a refused view leaves them unchanged.
  if (!SceneReady() || !operations || !operations->SetView(index, override, fovy, eyeHeight, controlFovy)) return false;
  ControlSettings().fovy = controlFovy;
  m_host.OnCameraSwitched();
  return true;
}

ViewerSettings& CPlayerWnd::ControlSettings() { return m_host.Settings(); }

void CPlayerWnd::ApplySettings() {
  const ViewerSettings& settings = m_host.Settings();
  moveSpeed = settings.moveSpeed;
  rotateSpeed = settings.rotateSpeed;
  fovy = settings.fovy;
  pickOn = m_host.Pick();
  antiAlias = m_host.AntiAlias();
  reflectionMode = m_host.ReflectionMode();
  if (ViewRenderer() != nullptr) ViewRenderer()->ApplyReflection(reflectionMode);
  if (Alive() && m_document->walkWorld != nullptr) m_document->walkWorld->TakeSettings(WalkSettingsOf());
}

WalkSettings CPlayerWnd::WalkSettingsOf() const {
  const ViewerSettings& settings = m_host.Settings();
  return WalkSettings{settings.highPosition, settings.lowPosition, WalkSettings::kBodyRadius};
}

void CPlayerWnd::ApplyAndRefresh() {
  // ApplySettings overwrites fovy, so the old value is saved first for RefreshCameras.
  const int remembered = fovy;
  ApplySettings();
  if (std::optional<ViewOperations> operations = Operations(); operations && SceneReady()) {
    operations->RefreshCameras(remembered);
  }
  PostRedraw();
}

bool CPlayerWnd::SetDetail(int level) {
  // Levels run from 0 to kMaxDetail. The present level also returns false, which saves a needless
  // frame.
  if (level < 0 || level > kMaxDetail || level == m_detail) return false;
  m_detail = level;
  PostRedraw();
  return true;
}

void CPlayerWnd::SetPickedShape(int32_t id, uint8_t sub) {
  clickedId = id;
  clickedSub = sub;
}

void CPlayerWnd::UpdateInfo() {
  if (!Alive() || m_document->loadState != CPlayerDoc::kReady) return;
  // Adding a half before the cast rounds to the nearest kilobyte: 1536 bytes give 1.5 + 0.5 = 2,
  // while 1535 bytes stay just below 2 and give 1.
  const int kilobytes = static_cast<int>(static_cast<double>(m_document->downloadLength) / kBytesPerKilobyte + kRound);
  char text[128];
  std::snprintf(text, sizeof text, "ﾌｧｲﾙｻｲｽﾞ=%dKByte : ﾎﾟﾘｺﾞﾝ数=%d", kilobytes,
                static_cast<int>(m_document->Scene().polygonCount));
  statusText = text;
  // A negative id means no shape is picked. The buffer is reused, which works because statusText
  // already holds a copy of the first part.
  if (clickedId >= 0) {
    std::snprintf(text, sizeof text, " : 選択形状ID=%d", static_cast<int>(clickedId));
    statusText += text;
  }
}

// --- CPlayerView ---------------------------------------------------------

void CPlayerWnd::PostRedraw() { QMetaObject::invokeMethod(this, &CPlayerWnd::Redraw, Qt::QueuedConnection); }

// The queued call runs from the event loop, after the present handler has returned, and Qt drops
// it if the view is destroyed first. The document can still go in between, so it is tested when
// the call runs.
void CPlayerWnd::PostEdgeTurn() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (Alive()) m_document->kvvMode.EdgeTurnLoop();
      },
      Qt::QueuedConnection);
}

void CPlayerWnd::PostGoTo() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (Alive()) m_document->kvvMode.GoToLoop();
      },
      Qt::QueuedConnection);
}

void CPlayerWnd::SetCursor(int resource) {
  switch (resource) {
    case cursor::kWait:
      setCursor(Qt::WaitCursor);
      break;
    case cursor::kZoom:
      setCursor(Qt::SizeVerCursor);
      break;
    case cursor::kPan:
    case cursor::kOrbit:
      setCursor(Qt::OpenHandCursor);
      break;
    case cursor::kShape:
    case cursor::kWalkTarget:
    case cursor::kZone:
      setCursor(Qt::PointingHandCursor);
      break;
    default:
      setCursor(Qt::ArrowCursor);
      break;
  }
}

void CPlayerWnd::FireOnPick(int kind) {
  if (kind == kPickShape && clickedId >= 0) {
    // The id is masked and the status text rebuilt before the host is told, so its handler finds
    // both up to date.
    clickedId &= kShapeIdMask;
    UpdateInfo();
    m_host.OnShapePicked();
    return;
  }
  m_host.OnPick(kind);
}

// Restarts the one timer that walking, animation and loading share, so the new period holds for
// all of them.
void CPlayerWnd::SetTimerPeriod(int milliseconds) { m_timer.start(milliseconds); }

void CPlayerWnd::SetFOVY(double degrees) {
  if (Renderer() == nullptr) return;
  CKvvRC& rc = *Renderer();
  // The angle returned is what goes into the settings, cut to whole degrees: 45.7 is stored as 45.
  // Without a current context the camera still takes the angle and only the projection is left
  // alone.
  const double angle = SetFieldOfView(rc.camera, degrees);
  if (rc.MakeCurrent(1)) rc.SetProjection();
  ControlSettings().fovy = static_cast<int32_t>(angle);
}

// --- Popup menu ----------------------------------------------------------

void CPlayerWnd::BuildMenu() {
  m_menu = new QMenu(this);
  m_menu->setObjectName(QString::number(kPopupMenu));
  for (const MenuItem& item : kMenuItems) {
    QAction* action = m_menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.id);
    action->setCheckable(item.checkable);
    // The id is captured by value because the handler outlives this loop. The menu is a child of
    // the view, so Qt deletes both together.
    connect(action, &QAction::triggered, this, [this, id = item.id] {
      if (!Alive()) return;
      switch (id) {
        // Both entries press the same panel button; RefreshMenu enables the one that fits the
        // camera.
        case kMenuWalk:
        case kMenuOrbit:
          if (m_panel != nullptr) m_panel->OnMoveButton();
          break;
        case kMenuZoom:
          if (m_panel != nullptr) m_panel->OnZoomButton();
          break;
        case kMenuHeight:
          if (m_panel != nullptr) m_panel->OnHeightButton();
          break;
        case kMenuNext:
        case kMenuPrevious:
          if (m_panel != nullptr) m_panel->NextView(id == kMenuNext);
          break;
        case kMenuProperty:
          if (m_panel != nullptr) m_panel->OnProperty();
          break;
        case kMenuReflectOn:
          SetReflection(1);
          break;
        case kMenuReflectStill:
          SetReflection(CPlayerDoc::kReflectionInStill);
          break;
        case kMenuReflectOff:
          SetReflection(0);
          break;
        case kMenuNavigation:
          walkStyle = walkStyle == kNavigationStyle ? kDragStyle : kNavigationStyle;
          // If walking is the current command it is issued again, so that the controller starts
          // over with the new style.
          if (commandText == "CamMovGo") IssueCommand(commandText);
          PostRedraw();
          break;
        case kMenuPick:
          m_host.Pick() = !m_host.Pick();
          pickOn = m_host.Pick();
          m_document->kvvMode.UpdateCursor(false);
          break;
        case kMenuAntiAlias:
          m_host.AntiAlias() = !m_host.AntiAlias();
          antiAlias = m_host.AntiAlias();
          PostRedraw();
          break;
        case kMenuHighQuality:
          m_host.HighQuality() = !m_host.HighQuality();
          PostRedraw();
          break;
        case kMenuRendering:
          if (ViewRenderer() != nullptr) ViewRenderer()->Context().frameWord = kFrameComposite;
          PostRedraw();
          break;
        case kMenuPlay:
          IssueCommand("AnmPly");
          break;
        case kMenuPause:
          IssueCommand("AnmPus");
          break;
        case kMenuSelect:
          IssueCommand("ModSel");
          break;
        case kMenuRewind:
          IssueCommand("AnmRew");
          break;
        default:
          break;
      }
    });
  }
}

// The mode is kept in the host, in this view and in the renderer; changing one alone would leave
// the menu check and the picture in disagreement.
void CPlayerWnd::SetReflection(int mode) {
  m_host.ReflectionMode() = mode;
  reflectionMode = mode;
  if (ViewRenderer() != nullptr) ViewRenderer()->ApplyReflection(mode);
  PostRedraw();
}

// Works out all entry states from the present scene, camera and renderer, so it must run before
// the menu is shown.
void CPlayerWnd::RefreshMenu() {
  const bool walk = IsWalkCamera();
  const bool animated = Alive() && !m_document->Scene().animations.Empty();
  const CKvvRC* rc = Renderer();
  const bool composite = rc != nullptr && Alive() && rc->CanComposite(m_document->Scene());
  for (QAction* action : m_menu->actions()) {
    switch (action->data().toInt()) {
      case kMenuWalk:
      case kMenuHeight:
        action->setEnabled(walk);
        break;
      case kMenuOrbit:
        action->setEnabled(!walk);
        break;
      case kMenuRendering:
        action->setEnabled(composite);
        break;
      case kMenuReflectOn:
      case kMenuReflectStill:
      case kMenuReflectOff: {
        const int id = action->data().toInt();
        const int mode = id == kMenuReflectOn ? 1 : id == kMenuReflectStill ? CPlayerDoc::kReflectionInStill : 0;
        action->setEnabled(stencil != 0);
        // Without a stencil buffer no mirror entry is checked, whatever mode is stored. With one,
        // mode 0 checks kMenuReflectOff.
        action->setChecked(stencil != 0 && reflectionMode == mode);
        break;
      }
      case kMenuAntiAlias:
        action->setChecked(antiAlias);
        action->setEnabled(accumulation != 0);
        break;
      case kMenuNavigation:
        action->setChecked(walkStyle == kNavigationStyle);
        action->setEnabled(walk);
        break;
      case kMenuPick:
        action->setChecked(pickOn);
        break;
      case kMenuHighQuality:
        action->setChecked(m_host.HighQuality());
        break;
      case kMenuPlay:
        action->setEnabled(animated && !running);
        break;
      case kMenuPause:
        action->setEnabled(animated && running);
        break;
      case kMenuSelect:
      case kMenuRewind:
        action->setEnabled(animated);
        break;
      default:
        break;
    }
  }
}

void CPlayerWnd::ShowPopupMenu(int x, int y) {
  RefreshMenu();
  menuShown = 1;
  // Mouse positions are relative to the GL widget, so that widget maps them to the screen. popup()
  // returns at once, which is why menuShown is cleared by a signal.
  m_menu->popup(GlWidget()->mapToGlobal(QPoint(x, y)));
  // The connection removes itself after one use; a lasting one would add another handler with each
  // opening.
  connect(
      m_menu, &QMenu::aboutToHide, this, [this] { menuShown = 0; }, Qt::SingleShotConnection);
}

}  // namespace kvv
