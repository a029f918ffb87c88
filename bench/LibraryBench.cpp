#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"
#include "views/module/OrvViewApp.h"

// A library folder of 2 000 items shown in the library browser: the reload of
// the folder, its first page drawn, then one page scrolled and drawn, as the
// user sees it on opening the folder. Parts carry 73 x 60 thumbnails,
// materials their sample pictures.
namespace {

namespace fs = std::filesystem;

constexpr int kItems = 2000;
constexpr int kPaneWidth = 120;   // pixels, about the pane's width
constexpr int kPaneHeight = 700;  // pixels

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_LibraryBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// A folder removed with everything in it at the end of the run.
struct RunFolder {
  fs::path path;
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// The install folder with Parts and Material folders of kItems files each,
// made once per run.
const fs::path& Library() {
  static const RunFolder folder{[] {
    fs::path root = fs::temp_directory_path() / ("vessaro_library_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "Parts");
    fs::create_directories(root / "Material");
    std::vector<uint8_t> rows(static_cast<size_t>(CLibLst::kPictureHeight) * ((3 * CLibLst::kPictureWidth + 3) / 4 * 4),
                              128);
    CMaterial material;
    material.CreateSample(CLibLst::kPictureWidth, CLibLst::kPictureHeight);
    for (int i = 0; i < kItems; ++i) {
      const std::string name = "item" + std::to_string(i);
      CParts part;
      part.GetTreeInfo()->SetName(name);
      part.SetThumbnail(std::make_unique<CBMP>(CLibLst::kPictureWidth, CLibLst::kPictureHeight, rows.data()));
      SavePartsFile((root / "Parts" / (name + ".kve")).string(), part);
      material.SetName(name);
      material.Save((root / "Material" / (name + ".kvc")).string(), 1);
    }
    return root;
  }()};
  return folder.path;
}

// Draws what the list shows, as a paint of the window does.
void Draw(CLibLst& list, QImage& canvas) { list.render(&canvas); }

void OpenAndScroll(benchmark::State& state, int kind) {
  App();
  theApp.m_installDirectory = Library().string();
  CImageCtrl control;
  control.resize(kPaneWidth, kPaneHeight);
  control.ChangeList(kind);
  CLibLst& list = *control.CurrentList();
  QImage canvas(kPaneWidth, kPaneHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    list.Load();
    Draw(list, canvas);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() + list.verticalScrollBar()->pageStep());
    Draw(list, canvas);
    benchmark::DoNotOptimize(canvas.bits());
  }
  state.counters["items"] = static_cast<double>(list.count());
}

void BM_OpenPartsFolder(benchmark::State& state) { OpenAndScroll(state, CImageCtrl::kParts); }
void BM_OpenMaterialFolder(benchmark::State& state) { OpenAndScroll(state, CImageCtrl::kMaterials); }

BENCHMARK(BM_OpenPartsFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMaterialFolder)->Unit(benchmark::kMillisecond);

}  // namespace
