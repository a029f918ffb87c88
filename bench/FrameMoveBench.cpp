#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/GridWalls.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "library/SampleParts.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/ModelState.h"
#include "model/document/state/PickedBox.h"
#include "model/elements/structure/rooms/Room.h"
#include "platform/dialogs/Modal.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/HostStart.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/Dispatcher.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/modelling/ModelFrame.h"
#include "shell/program/FrameKinds.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelTools.h"
#include "views/model/ModelViewDoc.h"
#include "views/model/ModelViewGUI.h"

// One pointer move of the wall tool in the plan view of the program's
// modelling window showing four views of an n x n grid of rooms (3 m
// cells), off screen: the move event through the control and the engine,
// the structure rebuild around the wall end and the redraw of the four
// views, as the window's event loop runs it; and the same with the plan
// view alone. Then one step of each drag with the button held: a selected
// wall of the middle room moved, a reference line across it, a reference
// line that the walls of a grid line stand on (they and the rooms on both
// sides move with it) and a dining table standing in the middle room. The
// views draw only the region a move changes over the picture they keep (a
// bare line's steps over the layers kept beneath it, drawn at the first
// step, whose time first_ms gives), or (kept 0) every frame whole.
namespace {

// What the pointer does: draws a wall, or drags what it pressed on.
enum class Drag { kWallDrawn, kSelectedWall, kReferenceLine, kLineWithWalls, kPart };

constexpr double kCell = 3000.0;  // mm
constexpr double kWallHeight = 2400.0;
constexpr int kMainWidth = 1600;
constexpr int kMainHeight = 1000;
// The top view of a new window is view 2; alone, view 1 is made one.
constexpr int kTopView = 1;
constexpr int kTopViewMode = 3;
// Steps before the timed ones.
constexpr int kWarmUpSteps = 4;

class ProgramScene {
 public:
  ProgramScene(int n, int views, bool kept, Drag drag) : m_plan(views == 1 ? 0 : kTopView), m_drag(drag) {
    // A registry of its own: the program starts as on a first run.
    qputenv("VESSARO_CONFIG_DIR", m_registry.path().toUtf8());
    InstallHostDialogs();
    orv::SetMessageBoxResponder(
        [](const std::string&, const std::string&, unsigned flags) { return orv::DefaultButton(flags); });
    orv::SetModalHook([](QDialog& dialog) { dialog.reject(); });
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    m_main = std::make_unique<CMainWindow>();
    RegisterFrameKinds(m_main->Kinds(), *m_main);
    m_main->Show();
    m_main->resize(kMainWidth, kMainHeight);
    m_main->NewModel();
    if (m_main->Area().Windows().empty()) return;
    m_frame = qobject_cast<CModelFrame*>(m_main->Area().Windows().front());
    m_frame->parentWidget()->showMaximized();
    Click("MltViw", views == 1 ? "MltViw1" : "MltViw6");
    if (views == 1) m_frame->ModelView(0).SetViewMode(kTopViewMode);
    auto* document = static_cast<CModelViewDoc*>(m_frame->ModelView(0).GetDocument());
    document->m_keepPictures = kept;
    CModelDoc& model = *COrvModelApp::FindDocHandle(document->m_engine);
    const double half = kCell * (n + 2);
    model.m_basPln.SetExtents(-half, half, -half, half);
    std::vector<CElement*> walls = GridWalls(n, kCell);
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    model.RebuildStructure(walls, removed, added);
    model.FinishRebuild(1);
    for (CRoom* room : model.m_rooms) rooms += room->IsAlive() && !room->IsOuter() ? 1 : 0;
    CRC& rc = *Plan().GetRC();
    CBox3D box;
    box.Extend({0.0, 0.0, 0.0});
    box.Extend({n * kCell, n * kCell, kWallHeight});
    // A reference line is picked where it runs clear of the rooms (over a
    // floor the pick takes the floor's own plane): the plan shows a strip
    // below the grid.
    if (drag == Drag::kReferenceLine || drag == Drag::kLineWithWalls) box.Extend({0.0, -kCell, 0.0});
    // A table is a few pixels across in the whole grid, all of it under the
    // handles that turn it: the plan shows the rooms around it, as a user
    // moving it would zoom in.
    if (drag == Drag::kPart) {
      const double around = kCell * (n / 2 - 1);
      box = CBox3D();
      box.Extend({around, around, 0.0});
      box.Extend({around + 3 * kCell, around + 3 * kCell, kWallHeight});
    }
    rc.camera.Fit(box);
    rc.SetProjection();
    rc.LookAt();
    m_middle = kCell * (n / 2) + kCell / 2;
    if (drag == Drag::kWallDrawn) {
      Click("Model", "MdlWalDrw");
      // The wall starts in the middle room; its end then moves to and fro
      // across the room's right wall.
      m_from = {m_middle, m_middle};
      Send(QEvent::MouseMove, m_middle, m_middle);
      Send(QEvent::MouseButtonPress, m_middle, m_middle);
      Send(QEvent::MouseButtonRelease, m_middle, m_middle);
      QApplication::processEvents();
      return;
    }
    // The middle room holds a table and a reference line runs across it;
    // the pointer presses on what the drag moves, which the window then
    // moves with the button held.
    PlaceTable(model);
    model.m_basPln.AddAxisX(m_middle + kCell / 4);
    // The grid line at the middle room's left wall.
    const double gridLine = kCell * (n / 2);
    if (drag == Drag::kLineWithWalls) model.m_basPln.AddAxisX(gridLine);
    document->RedrawAll();
    const char* select = "Select";
    switch (drag) {
      case Drag::kSelectedWall:
        select = "MdlWalSel";
        m_from = {m_middle + kCell / 2, m_middle};
        break;
      case Drag::kReferenceLine:
        select = "MdlAxsSel";
        m_from = {m_middle + kCell / 4, -kCell / 3};
        break;
      case Drag::kLineWithWalls:
        select = "MdlAxsSel";
        m_from = {gridLine, -kCell / 3};
        break;
      default:
        m_from = {m_middle, m_middle};
        break;
    }
    Plan().Command(select);
    Send(QEvent::MouseMove, m_from.x, m_from.y);
    Send(QEvent::MouseButtonPress, m_from.x, m_from.y);
    QApplication::processEvents();
  }
  ~ProgramScene() {
    m_main.reset();
    EndControlModule();
    orv::SetModalHook({});
    orv::SetMessageBoxResponder({});
  }
  ProgramScene(const ProgramScene&) = delete;
  ProgramScene& operator=(const ProgramScene&) = delete;

  bool Ready() const { return m_frame != nullptr && Plan().GetRC() != nullptr; }
  // The wall tool follows the pointer: its end value is set; or the drag's
  // move tool has begun.
  bool Drawing() const {
    if (m_drag == Drag::kWallDrawn) return !m_frame->ModelView(0).ValueX1().isEmpty();
    const int tool = static_cast<CModelViewDoc*>(Plan().GetDocument())->GetGUI()->m_tool;
    switch (m_drag) {
      case Drag::kSelectedWall:
        return tool == kToolWallMove;
      case Drag::kReferenceLine:
      case Drag::kLineWithWalls:
        return tool == kToolAxisMoveX;
      default:
        return tool == kToolPartsMove;
    }
  }
  // One move of the wall end or of the dragged thing (the event through the
  // control and the engine), then the events it leaves, the redraws
  // included; the seconds of each.
  std::pair<double, double> Move(bool across) {
    const auto start = std::chrono::steady_clock::now();
    if (m_drag == Drag::kWallDrawn) {
      Send(QEvent::MouseMove, m_middle + (across ? kCell : kCell / 4), m_middle + kCell / 8);
    } else {
      // To and fro across the place the drag began; the table, wider than
      // deep, along its depth, where the room lets it go that far.
      const double along = across ? kCell / 4 : -kCell / 4;
      const bool deep = m_drag == Drag::kPart;
      Send(QEvent::MouseMove, m_from.x + (deep ? kCell / 16 : along), m_from.y + (deep ? along : kCell / 16));
    }
    const auto moved = std::chrono::steady_clock::now();
    QApplication::processEvents();
    const auto drawn = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(moved - start).count(), std::chrono::duration<double>(drawn - moved).count()};
  }

  // The middle of the picked thing's box; the origin without one.
  CVector3D PickedAt() const {
    const CModelState& state = *static_cast<CModelViewDoc*>(Plan().GetDocument())->GetState();
    const CBox3D box = PickedBox(state.m_selType, state.m_selection);
    return box.IsValid() ? (box.min + box.max) * 0.5 : CVector3D();
  }

  int rooms = 0;
  // Frames the views drew as a region over their kept picture.
  int RegionFrames() const { return static_cast<CModelViewDoc*>(Plan().GetDocument())->m_regionFrames; }
  // Of those, the steps of a dragged line drawn over the layers kept beneath it.
  int LayerFrames() const { return static_cast<CModelViewDoc*>(Plan().GetDocument())->m_layerFrames; }

 private:
  CModelCtrl& Plan() const { return m_frame->ModelView(m_plan); }
  void Click(const char* band, const char* name) const {
    m_main->Dispatcher().ToolClick(*m_main->Bar().Band(band)->Tool(name), name);
  }
  // A dining table from the sample library stands in the middle of the
  // middle room, placed by the engine's part tool.
  void PlaceTable(CModelDoc& model) const {
    std::unique_ptr<CParts> table;
    for (const SamplePart& sample : SampleParts()) {
      if (std::string(sample.name) == "ダイニングテーブル") table = MakeSamplePart(sample);
    }
    CContainer* floor = nullptr;
    for (CRoom* room : model.m_rooms) {
      const CBox3D box = room->GetBox();
      if (room->IsAlive() && !room->IsOuter() && !room->m_floor.m_surfaces.empty() && box.min.x < m_middle &&
          box.max.x > m_middle && box.min.y < m_middle && box.max.y > m_middle) {
        floor = room->m_floor.m_surfaces.front();
      }
    }
    if (table == nullptr || floor == nullptr) return;
    CModelState& state = model.m_state;
    COrvModelApp::Attach(&model, table.get(), nullptr, kEventBegin);
    state.m_preType = floor->m_type;
    state.m_preselection = {floor};
    state.m_cursor = COptVector3D(CVector3D(m_middle, m_middle, 0.0), COptVector3D::kSet);
    state.m_pSnapPlane = nullptr;
    COrvModelApp::Attach(&model, table.get(), nullptr, kEventPreview);
    COrvModelApp::Attach(&model, table.get(), nullptr, kEventCommit);
    state.m_preType = 0;
    state.m_preselection.clear();
  }
  // A pointer event at a plan point, to the plan view's GL window; a drag
  // holds the left button from its press on.
  void Send(QEvent::Type type, double x, double y) const {
    // The control's one child is its GL window.
    QWidget* surface = Plan().findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const CVector3D screen = Plan().GetRC()->camera.WorldToScreen({x, y, 0.0});
    const QPointF at(screen.x, screen.y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const bool dragging = m_drag != Drag::kWallDrawn && type == QEvent::MouseMove;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || dragging ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, surface->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
  }

  QTemporaryDir m_registry;
  std::unique_ptr<CMainWindow> m_main;
  int m_plan;
  Drag m_drag;
  CModelFrame* m_frame = nullptr;
  double m_middle = 0.0;
  // Where the pointer pressed.
  CVector2D m_from;
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void PointerMoves(benchmark::State& state, Drag drag) {
  ProgramScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0, drag);
  if (!scene.Ready()) {
    state.SkipWithError("no modelling window or no GL context");
    return;
  }
  bool across = false;
  const CVector3D pressed = scene.PickedAt();
  // The first step draws whole what the next draw over.
  const auto [firstMoved, firstDrawn] = scene.Move(across);
  if (!scene.Drawing()) {
    state.SkipWithError("the tool does not follow the pointer");
    return;
  }
  if (drag != Drag::kWallDrawn && (scene.PickedAt() - pressed).Length() < 1.0) {
    state.SkipWithError("the drag moves nothing");
    return;
  }
  // A few steps to and fro before the timed ones: the renderer compiles its
  // code for each new kind of frame once.
  for (int i = 0; i < kWarmUpSteps; ++i) {
    across = !across;
    scene.Move(across);
  }
  double event = 0.0;
  double events = 0.0;
  const int regionFrames = scene.RegionFrames();
  const int layerFrames = scene.LayerFrames();
  const double cpuStart = CpuSeconds();
  for (auto _ : state) {
    across = !across;
    const auto [moved, drawn] = scene.Move(across);
    event += moved;
    events += drawn;
  }
  const auto perMove = [&state](double seconds) {
    return benchmark::Counter(seconds * 1000.0 / static_cast<double>(state.iterations()));
  };
  state.counters["rooms"] = scene.rooms;
  state.counters["event_ms"] = perMove(event);
  state.counters["loop_ms"] = perMove(events);
  // The process's CPU time: the rasteriser's threads included.
  state.counters["cpu_ms"] = perMove(CpuSeconds() - cpuStart);
  state.counters["region_views"] = static_cast<double>(scene.RegionFrames() - regionFrames) /
                                   static_cast<double>(state.iterations());
  state.counters["layer_views"] = static_cast<double>(scene.LayerFrames() - layerFrames) /
                                  static_cast<double>(state.iterations());
  state.counters["first_ms"] = (firstMoved + firstDrawn) * 1000.0;
}
void BM_PlanViewPointerMove(benchmark::State& state) { PointerMoves(state, Drag::kWallDrawn); }
void BM_DragSelectedWall(benchmark::State& state) { PointerMoves(state, Drag::kSelectedWall); }
void BM_DragReferenceLine(benchmark::State& state) { PointerMoves(state, Drag::kReferenceLine); }
void BM_DragLineWithWalls(benchmark::State& state) { PointerMoves(state, Drag::kLineWithWalls); }
void BM_DragPart(benchmark::State& state) { PointerMoves(state, Drag::kPart); }
// Under a profiler, a fixed number of moves in one run (VESSARO_BENCH_MOVES):
// the difference of two such runs is the cost of the moves alone.
void FixedMoves(benchmark::internal::Benchmark* bench) {
  if (const char* moves = std::getenv("VESSARO_BENCH_MOVES")) bench->Iterations(std::atoi(moves));
}
// Four views as the window shows them, and the plan view alone for comparison.
BENCHMARK(BM_PlanViewPointerMove)
    ->ArgNames({"grid", "views", "kept"})
    ->Args({20, 4, 1})
    ->Args({20, 4, 0})
    ->Args({20, 1, 1})
    ->Args({20, 1, 0})
    ->Apply(FixedMoves)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each drag in the window's four views, with kept pictures and without.
void FourViewDrag(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"grid", "views", "kept"})->Args({20, 4, 1})->Args({20, 4, 0});
  FixedMoves(bench);
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_DragSelectedWall)->Apply(FourViewDrag);
BENCHMARK(BM_DragReferenceLine)->Apply(FourViewDrag);
BENCHMARK(BM_DragLineWithWalls)->Apply(FourViewDrag);
BENCHMARK(BM_DragPart)->Apply(FourViewDrag);

}  // namespace

// The application object lives in main's frame: it must go before the exit
// handlers take down what Qt keeps in its statics, or its end crashes the
// run after the results are out.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
