// Homes drawn, furnished, lit, exported and looked at in the real program, as
// a user does it from end to end: walls typed, parts dragged from the library,
// a material and a texture given, lighting calculated through the wizard, the
// viewer file written and shown in a viewer window, and its web page opened
// in a browser. The file must hold every room's floor, walls and ceiling and
// every placed part; the lighting window, the viewer window and the browser
// page, seen through the same camera, must show each region of the home in
// the same colour: lit where light reaches it, dark where none does.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRectF>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "player/core/reader/KvvReader.h"
#include "shell/app/UserSettings.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What the wizard's buttons end or turn to, and its radio
// "ライティングウィンドウを開いて計算を開始する".
constexpr int kWizardFinish = 0x3025;
constexpr int kWizardNext = 0x3024;
constexpr int kOpenAndCalculate = 1040;
// How long kvvshot, the installer and the browser may take under the sanitizers, ms.
constexpr int kToolMs = 600000;
// The main window's size, twips: small views draw quickly.
constexpr float kMainWidth = 12000.0f;
constexpr float kMainHeight = 9600.0f;
// Half the thickness of the walls the wall tool draws, mm: rooms lie inside
// the wall lines by this much.
constexpr double kWallHalf = 75.0;
// How far the file's geometry may lie from where the plan puts it, mm.
constexpr double kPlace = 2.0;
// How much of a wall openings may take.
constexpr double kWallShare = 0.75;
// How far a floor's or ceiling's area may stray from its room's.
constexpr double kAreaShare = 0.01;
// How far a part's box may lie from its placed point, mm, and its width stray.
constexpr double kPartReach = 100.0;
constexpr double kPartWidth = 0.02;
// A region's points sampled as a grid of this many points a side, each the
// mean of a square of pixels this many pixels a side.
constexpr int kGrid = 5;
constexpr int kSquare = 3;
// The same colour: grey levels within this share of the brighter one, or
// these many levels apart; for regions lit at least kChromaLevel the same
// hue: each channel's share of the sum within kChroma.
constexpr double kLevelShare = 0.06;
constexpr double kLevelSlack = 4.0;
constexpr double kChromaLevel = 24.0;
constexpr double kChroma = 0.03;
// A pixel washed out to white has every channel at least kWhite; at most
// kWhiteShare of the picture where the home shows may be.
constexpr int kWhite = 250;
constexpr double kWhiteShare = 0.1;
// A dark region's grey level at most; a lit one's at least.
constexpr double kDarkLevel = 12.0;
constexpr double kLitLevel = 30.0;
// Half the depth of a doorway's foot that the pictures sample, mm: a
// strip along the middle of the wall's footprint, clear of its edges.
constexpr double kSill = 20.0;
// How many grey levels the floor under a ceiling light is brighter than the
// corners of its room at least.
constexpr double kPoolLevels = 10.0;

// A wall from one point of the plan to another, mm.
struct Wall {
  int x0, y0, x1, y1;
};

// A rectangle of the plan, mm.
struct Rect {
  double x0, y0, x1, y1;
};

// What a region must show in every stage besides the same colour: lit,
// dark, or dim but not dark (lit only by what comes in from another room).
enum class Expect { kLit, kDark, kDim };

// World points of one surface of the home whose colours the stages compare.
struct Region {
  std::string name;
  std::vector<CVector3D> points;
  Expect expect = Expect::kLit;
};

// A kGrid x kGrid grid over the rectangle of the floor.
std::vector<CVector3D> FloorGrid(const Rect& r) {
  std::vector<CVector3D> points;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      points.push_back({r.x0 + (r.x1 - r.x0) * i / (kGrid - 1), r.y0 + (r.y1 - r.y0) * j / (kGrid - 1), 0.0});
    }
  }
  return points;
}

// The same on the wall face of plane y from x0 to x1 and z0 to z1.
std::vector<CVector3D> WallGrid(double y, double x0, double x1, double z0, double z1) {
  std::vector<CVector3D> points;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j)
      points.push_back({x0 + (x1 - x0) * i / (kGrid - 1), y, z0 + (z1 - z0) * j / (kGrid - 1)});
  }
  return points;
}

// A mean colour, 0..255 a channel.
struct Colour {
  double r = 0.0, g = 0.0, b = 0.0;
  double Grey() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << std::lround(c.r) << ", " << std::lround(c.g) << ", " << std::lround(c.b) << ")";
}

// Whether two mean colours are the same within the tolerances; why not when not.
std::string Differ(const Colour& a, const Colour& b) {
  const double brighter = std::max(a.Grey(), b.Grey());
  if (std::abs(a.Grey() - b.Grey()) > std::max(kLevelSlack, kLevelShare * brighter)) return "grey levels differ";
  if (std::min(a.Grey(), b.Grey()) < kChromaLevel) return {};
  const double sa = a.r + a.g + a.b;
  const double sb = b.r + b.g + b.b;
  for (const auto& [ca, cb] : {std::pair{a.r, b.r}, std::pair{a.g, b.g}, std::pair{a.b, b.b}}) {
    if (std::abs(ca / sa - cb / sb) > kChroma) return "hues differ";
  }
  return {};
}

// One stage's picture and where it shows the probed points (none for a point
// outside its view).
struct Stage {
  std::string name;
  QImage picture;
  std::vector<std::optional<QPointF>> places;
};

// The mean colour of a region's points in a stage; none when a point is not in view.
std::optional<Colour> MeanColour(const Stage& stage, size_t first, size_t count) {
  Colour sum;
  int pixels = 0;
  for (size_t k = first; k < first + count; ++k) {
    if (!stage.places[k]) return std::nullopt;
    const int cx = static_cast<int>(std::floor(stage.places[k]->x()));
    const int cy = static_cast<int>(std::floor(stage.places[k]->y()));
    for (int dy = -kSquare / 2; dy <= kSquare / 2; ++dy) {
      for (int dx = -kSquare / 2; dx <= kSquare / 2; ++dx) {
        if (!stage.picture.valid(cx + dx, cy + dy)) return std::nullopt;
        const QRgb pixel = stage.picture.pixel(cx + dx, cy + dy);
        sum.r += qRed(pixel);
        sum.g += qGreen(pixel);
        sum.b += qBlue(pixel);
        ++pixels;
      }
    }
  }
  return Colour{sum.r / pixels, sum.g / pixels, sum.b / pixels};
}

// The share of washed-out white pixels in the box that the stage's places span.
double WhiteShare(const Stage& stage) {
  QRectF box;
  for (const std::optional<QPointF>& place : stage.places) {
    if (place) box = box.isNull() ? QRectF(*place, QSizeF(1, 1)) : box.united(QRectF(*place, QSizeF(1, 1)));
  }
  const QRect area = box.toAlignedRect() & stage.picture.rect();
  int white = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = stage.picture.pixel(x, y);
      if (qRed(pixel) >= kWhite && qGreen(pixel) >= kWhite && qBlue(pixel) >= kWhite) ++white;
    }
  }
  return area.isEmpty() ? 0.0 : static_cast<double>(white) / (area.width() * area.height());
}

// Black specks in the box that the stage's places span: pixels all but black
// whose every neighbour three pixels away is lit.
int Specks(const Stage& stage) {
  constexpr int kReach = 3;
  constexpr int kBlack = 20;
  constexpr int kLitAround = 100;
  QRectF box;
  for (const std::optional<QPointF>& place : stage.places) {
    if (place) box = box.isNull() ? QRectF(*place, QSizeF(1, 1)) : box.united(QRectF(*place, QSizeF(1, 1)));
  }
  const QRect area = box.toAlignedRect() & stage.picture.rect().adjusted(kReach, kReach, -kReach, -kReach);
  const auto grey = [&](int x, int y) { return qGray(stage.picture.pixel(x, y)); };
  int specks = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (grey(x, y) > kBlack) continue;
      bool litAround = true;
      for (int dy = -kReach; dy <= kReach && litAround; dy += kReach) {
        for (int dx = -kReach; dx <= kReach && litAround; dx += kReach) {
          if ((dx != 0 || dy != 0) && grey(x + dx, y + dy) < kLitAround) litAround = false;
        }
      }
      if (litAround) ++specks;
    }
  }
  return specks;
}

// "x,y,z" of each point.
QByteArray PointWords(const std::vector<CVector3D>& points, char between) {
  QByteArray words;
  for (const CVector3D& p : points) {
    if (!words.isEmpty()) words += between;
    words += QByteArray::number(p.x) + ',' + QByteArray::number(p.y) + ',' + QByteArray::number(p.z);
  }
  return words;
}

// The places of a report's probes for its window `index`, in main-window pixels.
std::vector<std::optional<QPointF>> Places(const QJsonObject& state, int index) {
  std::vector<std::optional<QPointF>> places;
  for (const QJsonValue place : state["probes"][index].toArray()) {
    if (place.isArray()) {
      places.emplace_back(QPointF(place[0].toDouble(), place[1].toDouble()));
    } else {
      places.emplace_back();
    }
  }
  return places;
}

// --- The viewer file's contents ---

// The area of faces and the box they span.
struct Span {
  static constexpr double kFar = 1e30;
  double area = 0.0;
  double lo[3] = {kFar, kFar, kFar};
  double hi[3] = {-kFar, -kFar, -kFar};

  void Add(const CVector3F& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], c[i]);
      hi[i] = std::max(hi[i], c[i]);
    }
  }
  void Add(const Span& other) {
    area += other.area;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], other.lo[i]);
      hi[i] = std::max(hi[i], other.hi[i]);
    }
  }
  bool Empty() const { return lo[0] > hi[0]; }
};

// Each face of a mesh.
std::vector<Span> Faces(const kvv::CMeshElm& mesh) {
  std::vector<Span> faces;
  size_t at = 0;
  for (const uint8_t size : mesh.faceSizes) {
    Span face;
    std::vector<CVector3D> corners;
    for (size_t k = 0; k < size && at + k < mesh.indices.size(); ++k) {
      const CVector3F& p = mesh.positions[static_cast<size_t>(mesh.indices[at + k])];
      corners.push_back({p.x, p.y, p.z});
      face.Add(p);
    }
    at += size;
    for (size_t k = 2; k < corners.size(); ++k) {
      face.area += 0.5 * (corners[k - 1] - corners[0]).Cross(corners[k] - corners[0]).Length();
    }
    faces.push_back(face);
  }
  return faces;
}

// The faces of the meshes that lie in the plane where coordinate `axis` is `at`.
Span FacesIn(const kvv::CKvvScene& scene, const std::vector<size_t>& meshes, int axis, double at) {
  Span plane;
  for (const size_t m : meshes) {
    for (const Span& face : Faces(*scene.meshes[m])) {
      if (std::abs(face.lo[axis] - at) <= kPlace && std::abs(face.hi[axis] - at) <= kPlace) plane.Add(face);
    }
  }
  return plane;
}

// Every mesh of an object's panels (not of the parts placed on them).
std::vector<size_t> PanelMeshes(const kvv::CKvvObject& object) {
  std::vector<size_t> meshes = object.meshes;
  for (const kvv::CElementBlock& block : object.blocks)
    meshes.insert(meshes.end(), block.meshes.begin(), block.meshes.end());
  return meshes;
}

// The box of a placed part: its node's meshes and those of the nodes inside it.
void AddNode(const kvv::CKvvScene& scene, const kvv::CNode& node, Span& box) {
  for (const size_t m : node.meshes) {
    for (const CVector3F& p : scene.meshes[m]->positions) box.Add(p);
  }
  for (const kvv::CNode& child : node.children) AddNode(scene, child, box);
}

// The boxes of every placed part in the file.
std::vector<Span> PartBoxes(const kvv::CKvvScene& scene) {
  std::vector<Span> boxes;
  for (const kvv::CKvvObject& object : scene.objects) {
    for (const kvv::CElementBlock& block : object.blocks) {
      for (const kvv::CNode& node : block.nodes) {
        Span box;
        AddNode(scene, node, box);
        if (!box.Empty()) boxes.push_back(box);
      }
    }
  }
  return boxes;
}

class ProgramHomeScreenshotTest : public program_test::ProgramTest {
 protected:
  // How far a home's light is calculated: to the wizard's stop rule, half the
  // indirect light passed on, for a test that reads light passed on between
  // rooms; paused once its first shooters, the lamps, have shot, whose light
  // the cells it falls on are cut finer for; or direct light only, the lamps
  // and the openings shot, for a test that compares the stages or reads
  // surfaces that light falls on straight.
  enum class Light { kStopRule, kLampsShot, kDirectOnly };

  // A home: its walls, what is dragged onto it (driver commands), the camera
  // the pictures are compared through, its rooms and the regions compared.
  struct Home {
    std::string folder;  // of its screenshots
    std::vector<Wall> walls;
    std::vector<QByteArray> furnishing;
    std::vector<std::string> parts;  // the names of the parts placed, one per placement
    QByteArray camera;               // eye and target of the "camera" command
    std::vector<Rect> rooms;         // by their wall lines
    std::vector<Region> regions;
    // Looks more closely in the lighting window once it has calculated.
    std::function<void(const Home&)> inLightingWindow;
    // How far the light is calculated: what the test reads of it needs no more.
    Light light = Light::kStopRule;
    // The name of a home that several tests read the same pictures of: the
    // first of them in this test program takes the road, the others compare
    // its pictures.
    std::string shared;
  };

  void SetUp() override {
    program_test::ProgramTest::SetUp();
    // The installer's step, as `make run` takes it, into a data folder of the test's own.
    m_environment.insert("XDG_DATA_HOME", QString::fromStdString((m_folder.Path() / "data").string()));
    QProcess install;
    install.setProcessEnvironment(m_environment);
    install.start(VESSARO_INSTALLER, {ORV_LIBRARY_DIR, VESSARO_GUIDE_SOURCE});
    ASSERT_TRUE(install.waitForFinished(kToolMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().constData();
    SaveSettingNumber("Settings", "MainWidth", kMainWidth);
    SaveSettingNumber("Settings", "MainHeight", kMainHeight);
  }

  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QJsonObject Window(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }

  // A picture the program saved, kept among the test's screenshots.
  QImage Keep(const Home& home, const QString& saved, const std::string& kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / home.folder / kept;
    fs::create_directories(screenshot.parent_path());
    const fs::path from = Report() / saved.toStdString();
    EXPECT_TRUE(fs::exists(from)) << from;
    fs::copy_file(from, screenshot, fs::copy_options::overwrite_existing);
    return QImage(QString::fromStdString(from.string())).convertToFormat(QImage::Format_RGB32);
  }

  void DrawWalls(const std::vector<Wall>& walls) {
    Send("click Model MdlWalDrw");
    for (const Wall& wall : walls) {
      Send("type Model 0 Val0 " + QByteArray::number(wall.x0));
      for (const int value : {wall.y0, wall.x1, wall.y1}) {
        Send("key tab");
        Send("keys " + QByteArray::number(value));
      }
      Send("key enter");
    }
  }

  // The whole road: the stages' pictures with the places of every region's
  // points, and the viewer file written. Fatal failures stop it; without a
  // web page it ends without the browser's stage. A shared home's road taken
  // already by an earlier test of this program gives its pictures again, and
  // no viewer file, unless the test reads the program or the file too
  // (`ownRoad`).
  void Run(const Home& home, std::vector<Stage>& stages, fs::path& viewerFile, bool ownRoad = false) {
    static std::map<std::string, std::vector<Stage>> taken;
    if (!ownRoad && !home.shared.empty() && taken.contains(home.shared)) {
      stages = taken[home.shared];
      viewerFile.clear();
      std::printf("%s: the pictures of the road that an earlier test took\n", home.folder.c_str());
      return;
    }
    TakeRoad(home, stages, viewerFile);
    if (!home.shared.empty() && !HasFailure()) taken[home.shared] = stages;
  }

  void TakeRoad(const Home& home, std::vector<Stage>& stages, fs::path& viewerFile) {
    Start(m_program, {});
    ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
    // The library's lists are not looked at: the reports need not read them.
    Send("library off");
    Send("dialog mdl::CImgWiz " + QByteArray::number(kWizardFinish));
    ASSERT_EQ(Send("click Standard new")["windows"].toArray().size(), 1);
    DrawWalls(home.walls);
    Send("click MltViw MltViw6");
    QJsonObject state = Send("shot plan");
    Keep(home, "plan.png", "1-plan.png");
    for (const QByteArray& command : home.furnishing) state = Send(command);
    Send("shot furnished");
    Keep(home, "furnished.png", "2-furnished.png");
    std::vector<std::string> placed;
    for (const QJsonValue part : Window(state, 0)["placed"].toArray())
      placed.push_back(part["name"].toString().toStdString());
    std::vector<std::string> wanted = home.parts;
    std::sort(placed.begin(), placed.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(placed, wanted) << Dump(Window(state, 0));
    m_placed = Window(state, 0)["placed"].toArray();
    m_faceMaterials = Window(state, 0)["faceMaterials"].toObject();
    m_ceilings = Window(state, 0)["ceilings"].toArray();

    // The wizard with its settings (daylight on) opens the lighting window
    // and calculates; for direct light only it opens the window, where the
    // end condition is set before the calculation starts.
    QByteArray wizard = "dialog lgt::CLgtClcWiz " + QByteArray::number(kWizardFinish);
    for (int page = 0; page < 4; ++page) wizard += " " + QByteArray::number(kWizardNext);
    if (home.light != Light::kDirectOnly) wizard += " " + QByteArray::number(kOpenAndCalculate);
    Send(wizard + " " + QByteArray::number(kWizardFinish));
    Send("page Model 8");
    if (home.light == Light::kDirectOnly) {
      ASSERT_EQ(Send("click Model MdlLgtWiz")["windows"].toArray().size(), 2);
      state = CalculateDirectLightOnly();
    } else if (home.light == Light::kLampsShot) {
      // Paused as soon as a report shows it running: the click's own report
      // comes once the calculation stops.
      Send("start Model MdlLgtWiz");
      Until(
          [](const QJsonObject& now) {
            const QString info = Window(now, 1)["info"].toString();
            return Window(now, 1)["calc"].toBool() && info.contains(QString::fromUtf8("計算回数=")) &&
                   !info.contains(QString::fromUtf8("計算回数=0 "));
          },
          "report");
      Send("click Light ClcPas");
      state = WaitForReport(++m_reports, program_test::kWorkMs);
    } else {
      state = Send("click Model MdlLgtWiz");
    }
    ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
    // The end's message tells in further lines how much light is left.
    state = Until([](const QJsonObject& now) {
      return !MessagesStarting(now, QString::fromUtf8("照明計算が終了しました。")).isEmpty();
    });
    const QJsonObject light = Window(state, 1);
    ASSERT_TRUE(light["info"].toString().startsWith(QString::fromUtf8("【計算終了】"))) << Dump(state);
    std::printf("%s: %s\n", home.folder.c_str(), light["info"].toString().toUtf8().constData());

    if (home.inLightingWindow) home.inLightingWindow(home);
    if (HasFatalFailure()) return;

    // The camera the stages are compared through, fitted to the home.
    Send("camera " + home.camera);
    Send("click Cam CamSnp");
    std::vector<CVector3D> points;
    for (const Region& region : home.regions) points.insert(points.end(), region.points.begin(), region.points.end());
    Send("probe " + PointWords(points, ' '));
    state = Send("shot lighting");
    stages.push_back({"lighting window", Keep(home, "lighting.png", "3-lighting.png"), Places(state, 1)});

    // The viewer file, shown by the viewer window the export opens.
    viewerFile = m_folder.Path() / "site" / "home.kvv";
    fs::create_directories(viewerFile.parent_path());
    Send("file " + QByteArray::fromStdString(viewerFile.string()));
    Send("click Light LgtCnv");
    ASSERT_TRUE(fs::exists(viewerFile));
    state = Until([](const QJsonObject& now) {
      return now["windows"].toArray().size() == 3 && Window(now, 2)["loaded"].toBool();
    });
    ASSERT_TRUE(Window(state, 2)["loaded"].toBool()) << Dump(state);
    state = Send("shot viewer");
    stages.push_back({"viewer window", Keep(home, "viewer.png", "4-viewer.png"), Places(state, 2)});

    // Its web page, written beside it and opened in the browser.
    state = Send("click Kvv KvvIE");
    const QJsonArray opened = state["opened"].toArray();
    if (opened.size() != 1) {
      // Not fatal: the other stages are still compared.
      ADD_FAILURE() << "the viewer window opened no web page; the program said "
                    << QJsonDocument(state["messages"].toArray()).toJson().constData() << ", its Kvv tools: "
                    << QJsonDocument(state["tools"].toObject()["Kvv"].toObject()).toJson().constData();
      return;
    }
    // The page written beside the file, at the address the program serves it from.
    const QUrl page = QUrl::fromUserInput(opened[0].toString());
    EXPECT_TRUE(fs::is_regular_file(viewerFile.parent_path() / page.fileName().toStdString()))
        << page.toString().toStdString();
    std::optional<Stage> browser = BrowserStage(home, page, viewerFile, points);
    if (browser) stages.push_back(std::move(*browser));
  }

  // The page in headless Chromium: its canvas, with the places where the
  // page's renderer (kvvshot draws as it does) shows the points. None, after a
  // failure, when the page shows no scene.
  std::optional<Stage> BrowserStage(const Home& home, const QUrl& page, const fs::path& viewerFile,
                                    const std::vector<CVector3D>& points) {
#ifdef VESSARO_PAGE_CANVAS
    const fs::path shots = fs::path(ORV_SCREENSHOT_DIR) / "program" / home.folder;
    const fs::path canvas = shots / "5-browser.png";
    QProcess browser;
    browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser.start(VESSARO_PYTHON,
                  {VESSARO_PAGE_CANVAS, "--chromium", VESSARO_CHROMIUM, "--url", page.toString(QUrl::FullyEncoded),
                   "--out", QString::fromStdString(canvas.string())});
    if (!browser.waitForFinished(kToolMs) || browser.exitCode() != 0) {
      ADD_FAILURE() << "the browser shows no scene: " << browser.readAllStandardOutput().constData();
      return std::nullopt;
    }
    const QJsonObject shown = QJsonDocument::fromJson(browser.readAllStandardOutput()).object();
    m_browserCameras = shown["cameras"].toArray();
    const int width = shown["width"].toInt();
    const int height = shown["height"].toInt();
    QProcess shot;
    shot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // kvvshot is a tool of the test here: the leak check's tracer can crash at
    // its exit on a loaded machine and fail a picture that was drawn right.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan.isEmpty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
    shot.setProcessEnvironment(environment);
    shot.start(VESSARO_KVVSHOT,
               {"--fovy", QString::number(shown["fovy"].toInt()), "--points",
                QString::fromUtf8(PointWords(points, ';')), QString::fromStdString(viewerFile.string()),
                QString::number(width), QString::number(height),
                QString::fromStdString((m_folder.Path() / "kvvshot.ppm").string()), "1"});
    if (!shot.waitForFinished(kToolMs) || shot.exitCode() != 0) {
      ADD_FAILURE() << "kvvshot failed";
      return std::nullopt;
    }
    Stage stage{
        "browser page", QImage(QString::fromStdString(canvas.string())).convertToFormat(QImage::Format_RGB32), {}};
    for (const QByteArray& line : shot.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> xy = line.split(' ');
      if (xy.size() == 2) {
        stage.places.emplace_back(QPointF(xy[0].toDouble(), xy[1].toDouble()));
      } else if (line == "-") {
        stage.places.emplace_back();
      }
    }
    EXPECT_EQ(stage.places.size(), points.size());
    return stage;
#else
    (void)home;
    (void)page;
    (void)viewerFile;
    (void)points;
    std::printf("no Chromium or no browser build: the browser page is not compared\n");
    return std::nullopt;
#endif
  }

  // Each room's floor, walls and ceiling and each placed part are in the file.
  void ExpectInFile(const Home& home, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kvv::CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, kvv::KvvLoadResult::kLoaded);
    for (const Rect& room : home.rooms) {
      const Rect inside{room.x0 + kWallHalf, room.y0 + kWallHalf, room.x1 - kWallHalf, room.y1 - kWallHalf};
      const double area = (inside.x1 - inside.x0) * (inside.y1 - inside.y0);
      const std::string name = "the room " + std::to_string(std::lround(room.x0)) + "," +
                               std::to_string(std::lround(room.y0)) + " .. " + std::to_string(std::lround(room.x1)) +
                               "," + std::to_string(std::lround(room.y1));
      // Its object: the one whose floor covers the room.
      const kvv::CKvvObject* found = nullptr;
      Span floor;
      for (const kvv::CKvvObject& object : scene.objects) {
        const Span at = FacesIn(scene, PanelMeshes(object), 2, 0.0);
        if (std::abs(at.lo[0] - inside.x0) <= kPlace && std::abs(at.lo[1] - inside.y0) <= kPlace &&
            std::abs(at.hi[0] - inside.x1) <= kPlace && std::abs(at.hi[1] - inside.y1) <= kPlace) {
          found = &object;
          floor = at;
        }
      }
      if (found == nullptr) {
        ADD_FAILURE() << "no floor of " << name;
        continue;
      }
      EXPECT_NEAR(floor.area, area, kAreaShare * area) << "the floor of " << name;
      const std::vector<size_t> meshes = PanelMeshes(*found);
      double height = 0.0;
      for (const size_t m : meshes) {
        for (const CVector3F& p : scene.meshes[m]->positions) height = std::max(height, static_cast<double>(p.z));
      }
      const Span ceiling = FacesIn(scene, meshes, 2, height);
      EXPECT_NEAR(ceiling.area, area, kAreaShare * area) << "the ceiling of " << name << " at " << height;
      // Each wall face: axis, its place and the other horizontal axis's extent.
      const struct {
        int axis;
        double at, from, to;
      } sides[] = {{1, inside.y0, inside.x0, inside.x1},
                   {1, inside.y1, inside.x0, inside.x1},
                   {0, inside.x0, inside.y0, inside.y1},
                   {0, inside.x1, inside.y0, inside.y1}};
      for (const auto& side : sides) {
        const Span wall = FacesIn(scene, meshes, side.axis, side.at);
        const int along = 1 - side.axis;
        const double full = (side.to - side.from) * height;
        EXPECT_TRUE(wall.area >= kWallShare * full && std::abs(wall.lo[along] - side.from) <= kPlace &&
                    std::abs(wall.hi[along] - side.to) <= kPlace && std::abs(wall.lo[2]) <= kPlace &&
                    std::abs(wall.hi[2] - height) <= kPlace)
            << "the wall of " << name << " at "
            << "xy"[side.axis] << " = " << side.at << ": area " << wall.area << " of " << full;
      }
    }
    // Each placed part: a node of its width around its placed point, each node taken once.
    std::vector<Span> boxes = PartBoxes(scene);
    for (const QJsonValue part : m_placed) {
      const double x = part["at"][0].toDouble();
      const double y = part["at"][1].toDouble();
      const double width = part["width"].toDouble();
      const auto fits = [&](const Span& box) {
        const bool around = x >= box.lo[0] - kPartReach && x <= box.hi[0] + kPartReach && y >= box.lo[1] - kPartReach &&
                            y <= box.hi[1] + kPartReach;
        const double slack = std::max(kPlace, kPartWidth * width);
        return around &&
               (std::abs(box.hi[0] - box.lo[0] - width) <= slack || std::abs(box.hi[1] - box.lo[1] - width) <= slack);
      };
      const auto match = std::find_if(boxes.begin(), boxes.end(), fits);
      if (match == boxes.end()) {
        ADD_FAILURE() << "the file holds no " << part["name"].toString().toStdString() << " at " << x << ", " << y;
        continue;
      }
      boxes.erase(match);
    }
  }

  // Every region in the same colour in each stage as in the lighting window,
  // and lit or dark as it must be.
  static void ExpectSameColours(const Home& home, const std::vector<Stage>& stages) {
    size_t first = 0;
    for (const Region& region : home.regions) {
      std::vector<std::optional<Colour>> means;
      for (const Stage& stage : stages) {
        means.push_back(MeanColour(stage, first, region.points.size()));
        EXPECT_TRUE(means.back()) << region.name << " is not in view of the " << stage.name;
      }
      first += region.points.size();
      for (size_t s = 0; s < stages.size(); ++s) {
        if (!means[s]) continue;
        const Colour& mean = *means[s];
        std::printf("%s: %s %s (%.0f)\n", home.folder.c_str(), region.name.c_str(), stages[s].name.c_str(),
                    mean.Grey());
        if (region.expect == Expect::kDark) {
          EXPECT_LE(mean.Grey(), kDarkLevel) << region.name << " is lit in the " << stages[s].name << ": " << mean;
        }
        if (region.expect == Expect::kDim) {
          EXPECT_GT(mean.Grey(), kDarkLevel) << region.name << " is dark in the " << stages[s].name << ": " << mean;
        }
        if (region.expect == Expect::kLit) {
          EXPECT_GE(mean.Grey(), kLitLevel) << region.name << " is dark in the " << stages[s].name << ": " << mean;
        }
        if (s == 0 || !means[0]) continue;
        const std::string differ = Differ(*means[0], mean);
        EXPECT_TRUE(differ.empty()) << region.name << ": " << differ << " between the " << stages[0].name << " "
                                    << *means[0] << " and the " << stages[s].name << " " << mean;
      }
    }
  }

  // The automatic brightness does not wash the lit rooms out to white.
  static void ExpectNotWashedOut(const std::vector<Stage>& stages) {
    for (const Stage& stage : stages) {
      const double white = WhiteShare(stage);
      std::printf("%s: %.1f %% white\n", stage.name.c_str(), 100.0 * white);
      EXPECT_LE(white, kWhiteShare) << "the " << stage.name << " is washed out";
    }
  }

  // One of the ceiling lights of the U-shaped home: the middle of its
  // room, the part hung there and the room's corner.
  struct CeilingLight {
    double x, y;
    const char* part;
    Rect corner;
  };
  static constexpr CeilingLight kCeilingLights[] = {{1500, 1500, "ペンダントライト", {200, 200, 600, 600}},
                                                    {4500, 1500, "ダウンライト", {3200, 200, 3600, 600}},
                                                    {7500, 1500, "ペンダントライト", {8400, 200, 8800, 600}},
                                                    {1500, 4500, "ダウンライト", {200, 5400, 600, 5800}},
                                                    {7500, 4500, "ペンダントライト", {8400, 5400, 8800, 5800}}};

  // A U-shaped home of five rooms round a yard, no window and no other lamp:
  // pendants and downlights from the library let go in the bottom view under
  // the middle of each room's ceiling. Its regions are left to the test.
  static Home CeilingLightsHome(const std::string& folder) {
    Home home;
    home.folder = folder;
    home.walls = {{0, 0, 9000, 0},          {9000, 0, 9000, 6000},    {9000, 6000, 6000, 6000},
                  {6000, 6000, 6000, 3000}, {6000, 3000, 3000, 3000}, {3000, 3000, 3000, 6000},
                  {3000, 6000, 0, 6000},    {0, 6000, 0, 0},          {0, 3000, 3000, 3000},
                  {6000, 3000, 9000, 3000}, {3000, 0, 3000, 3000},    {6000, 0, 6000, 3000}};
    // The plan (view 2) turned to the bottom view: chosen by a click outside
    // the home with the select tool, then 下面図.
    for (const char* command :
         {"click Standard Select", "mouse 2 down -1000 -1000", "mouse 2 up -1000 -1000", "click CamPrj ViwMod4"}) {
      home.furnishing.push_back(QByteArray(command));
    }
    for (const CeilingLight& light : kCeilingLights) {
      home.furnishing.push_back(QByteArray("drag 1 /照明/") + light.part + " 2 " + QByteArray::number(light.x) + " " +
                                QByteArray::number(light.y) + " 2500");
      home.parts.push_back(light.part);
    }
    home.camera = "4500 -3000 13000 4500 3000 0";
    home.rooms = {{0, 0, 3000, 3000},
                  {3000, 0, 6000, 3000},
                  {6000, 0, 9000, 3000},
                  {0, 3000, 3000, 6000},
                  {6000, 3000, 9000, 6000}};
    return home;
  }

  // A room lit by the library's uplight in a corner, its ceiling raised as the
  // route of the guide raises one, over the opposite corner: two slopes fall
  // from there and meet along the room's diagonal. Its regions: the ceiling
  // beside the diagonal, where the light cuts the slopes' triangle cells into
  // finer faces. The calculation stops after the lamp's light: the cells are
  // cut by then.
  static Home RaisedCeilingHome(const std::string& folder) {
    Home home;
    home.folder = folder;
    home.walls = {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
    home.furnishing = {"drag 1 /照明/フロアライト 2 3500 2500",
                       // The room's ceiling chosen in the plan, 織り上げ面, an
                       // edit line added and raised by a typed height.
                       "page Model 4", "click Model MdlRomSel", "mouse 2 move 2000 1500", "mouse 2 down 2000 1500",
                       "mouse 2 up 2000 1500", "click MdlCel MdlCelUne", "click Model MdlEdgAdd",
                       "mouse 2 move 600 600", "mouse 2 down 600 600", "mouse 2 up 600 600", "click Model MdlRomSel",
                       "mouse 2 move 600 300", "mouse 2 down 600 300", "mouse 2 up 600 300", "type Model 4 Val2 2800",
                       "key enter"};
    home.parts = {"フロアライト"};
    // Looking up at the ceiling; the view fitted to the room sees it from below.
    home.camera = "2000 1500 1000 1000 800 2500";
    home.light = Light::kLampsShot;
    home.rooms = {{0, 0, 4000, 3000}};
    // The slope falling east, 2800 high at x = 600, beside the diagonal: a
    // kGrid x kGrid grid from `along` to `along + 300` on the diagonal and
    // 40 to 200 mm off it.
    constexpr double kFall = 0.0684;
    const auto besideDiagonal = [](double along) {
      std::vector<CVector3D> points;
      for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
          const double t = along + 300.0 * i / (kGrid - 1);
          const double off = 40.0 + 160.0 * j / (kGrid - 1);
          points.push_back({t + off, t - off, 2800.0 - kFall * (t + off - 600.0)});
        }
      }
      return points;
    };
    home.regions = {{"the ceiling beside the diagonal from 1250", besideDiagonal(1250.0), Expect::kLit},
                    {"the ceiling beside the diagonal from 1700", besideDiagonal(1700.0), Expect::kLit}};
    return home;
  }

  // A room lit by the library's uplight in a corner, with a viewpoint saved
  // in the modelling window and two more in the lighting window, the view
  // then taken from the second of them (and moved on by the road). Its
  // regions: the floor round the lamp and the wall behind it. Its pictures
  // serve every test that reads them.
  Home UplightRoom() {
    Home home;
    home.folder = "home-uplight";
    home.shared = home.folder;
    home.walls = {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
    home.furnishing = {"drag 1 /照明/フロアライト 2 3500 2500", "click Cam CamSav"};
    home.parts = {"フロアライト"};
    home.camera = "2000 -2000 9000 2000 1500 0";
    home.rooms = {{0, 0, 4000, 3000}};
    home.regions = {{"the floor round the lamp", FloorGrid({2700, 1800, 3850, 2850}), Expect::kLit},
                    {"the wall behind the lamp", WallGrid(3000 - kWallHalf, 2700, 3850, 300, 2200), Expect::kLit}};
    home.inLightingWindow = [this](const Home&) {
      for (const char* camera : {"camera 2000 -1000 6000 2000 1500 0", "camera 500 500 1500 3500 2500 1000"}) {
        Send(camera);
        Send("click Cam CamSav");
      }
      // The view takes 視点-1 from the tree; the road then moves it on. The
      // two saved here are then named in the tree.
      Send("kvvcamera 1");
      Send("rename 視点/視点-1 浴室");
      Send("rename 視点/視点-2 リビング");
    };
    return home;
  }

  // The lighting window through the home's camera, its region points probed.
  void ProbeRegions(const Home& home) {
    Send("camera " + home.camera);
    Send("click Cam CamSnp");
    std::vector<CVector3D> points;
    for (const Region& region : home.regions) points.insert(points.end(), region.points.begin(), region.points.end());
    Send("probe " + PointWords(points, ' '));
  }
  // The mean colour of each region in a picture of the lighting window the
  // program saved, kept among the screenshots.
  std::vector<std::optional<Colour>> RegionMeans(const Home& home, const QString& saved, const std::string& kept) {
    const Stage stage{"lighting window", Keep(home, saved, kept), Places(Send("report"), 1)};
    std::vector<std::optional<Colour>> all;
    size_t first = 0;
    for (const Region& region : home.regions) {
      all.push_back(MeanColour(stage, first, region.points.size()));
      first += region.points.size();
    }
    return all;
  }
  // The floor round each ceiling light of the U-shaped home, lit.
  static void AddPoolRegions(Home& home) {
    for (const CeilingLight& light : kCeilingLights) {
      home.regions.push_back({std::string("the floor under the ") + light.part + " at " + std::to_string(int(light.x)) +
                                  "," + std::to_string(int(light.y)),
                              FloorGrid({light.x - 300, light.y - 300, light.x + 300, light.y + 300}), Expect::kLit});
    }
  }

  QJsonArray m_placed;
  QJsonObject m_faceMaterials;
  QJsonArray m_ceilings;        // each room's ceiling: its name and the materials of its faces
  QJsonArray m_browserCameras;  // the labels of the browser's viewpoint list
};

// The three rooms of the issue: a living room on the left (west), with the
// entrance room below right (south-east) and the bedroom above right.
TEST_F(ProgramHomeScreenshotTest, AThreeRoomHomeComesOutTheSameInTheLightingWindowTheViewerAndTheBrowser) {
  // One home's road goes through the GL windows a user's desktop shows.
  DrawViewsInGlWindows();
  Home home;
  home.folder = "home-three-rooms";
  home.walls = {{0, 0, 9000, 0}, {9000, 0, 9000, 6000}, {9000, 6000, 0, 6000},
                {0, 6000, 0, 0}, {4000, 0, 4000, 6000}, {4000, 3000, 9000, 3000}};
  for (const char* command : {
           // The entrance door in the south wall of the lower right room, two
           // windows of the living room facing south and west.
           "drag 1 /建具/片開きドア 4 6500 0 1000",
           "drag 1 /建具/腰窓 4 1500 0 1200",
           "drag 1 /建具/腰窓 3 0 3000 1200",
           "drag 1 /テーブル/ダイニングテーブル 2 2000 3000",
           "drag 1 /椅子/ダイニングチェア 2 2000 2300",
           "drag 1 /椅子/ダイニングチェア 2 2000 3700",
           "drag 1 /ソファ/3人掛けソファ 2 2000 1000",
           "drag 1 /照明/フロアライト 2 3500 5500",
           // The bedroom has neither window nor lamp.
           "drag 1 /ベッド/ダブルベッド 2 6500 4500",
           // オーク on the bedroom's back (north) wall, 寄木 on the living room's floor.
           "drag 2 /木材/オーク 1 6500 5990 1500",
           "drag 3 /床/寄木 2 1000 4500",
       }) {
    home.furnishing.push_back(QByteArray(command));
  }
  home.parts = {"片開きドア",       "腰窓",          "腰窓",         "ダイニングテーブル", "ダイニングチェア",
                "ダイニングチェア", "3人掛けソファ", "フロアライト", "ダブルベッド"};
  // From the south, high above: the south walls turn their backs, and the
  // walls across the home hide little of the floors behind them.
  home.camera = "4500 -2000 14000 4500 3000 0";
  home.rooms = {{0, 0, 4000, 6000}, {4000, 0, 9000, 3000}, {4000, 3000, 9000, 6000}};
  home.regions = {
      // The living room's floor, clear of the furniture, lit through its windows and by its lamp.
      {"the living room's parquet floor", FloorGrid({400, 4300, 1500, 5600}), Expect::kLit},
      {"the living room's north wall", WallGrid(6000 - kWallHalf, 400, 3000, 1000, 2200), Expect::kLit},
      // The closed entrance door lets no sunlight in and the room has no
      // other opening. The door leaf hides the floor right behind it.
      {"the floor in front of the entrance door", FloorGrid({6100, 300, 7300, 1200}), Expect::kDark},
      {"the entrance room's floor", FloorGrid({4500, 1900, 5800, 2700}), Expect::kDark},
      // The bedroom has no source; its back wall wears オーク, above the bed.
      {"the bedroom's floor", FloorGrid({4300, 4800, 5500, 5800}), Expect::kDark},
      {"the bedroom's oak wall", WallGrid(6000 - kWallHalf, 4400, 8600, 1200, 2200), Expect::kDark},
  };

  // From inside the entrance room, the closed door's leaf is as dark as the
  // room: its hall side shows its own light, not its sunlit face's.
  home.inLightingWindow = [this](const Home& shown) {
    Send("camera 6500 2400 1400 6500 0 1000");
    const std::vector<CVector3D> leaf = WallGrid(60.0, 6300, 6700, 500, 1500);
    Send("probe " + PointWords(leaf, ' '));
    const QJsonObject state = Send("shot door");
    const Stage inside{"lighting window", Keep(shown, "door.png", "3-lighting-door.png"), Places(state, 1)};
    const std::optional<Colour> mean = MeanColour(inside, 0, leaf.size());
    ASSERT_TRUE(mean) << "the door is not in view";
    EXPECT_LE(mean->Grey(), kDarkLevel) << "the door's hall side: " << *mean;
  };
  // The calculation stops with half the indirect light still to pass on;
  // the display's automatic brightness shows what it brought without the
  // user brightening it.
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  EXPECT_EQ(m_faceMaterials[QString::fromUtf8("オーク")].toInt(), 1) << "the oak went on one wall face";
  ExpectInFile(home, viewerFile);
  ExpectSameColours(home, stages);
  ExpectNotWashedOut(stages);
}

// An L-shaped home of four rooms, three in a row from west to east and one
// north of the first, each with the library's lamp, the floor uplight, in a
// corner; the middle room has a window facing the sun.
TEST_F(ProgramHomeScreenshotTest, AnLShapedHomeLitInEveryRoomComesOutTheSameInTheLightingWindowTheViewerAndTheBrowser) {
  Home home;
  home.folder = "home-l-shaped";
  home.walls = {{0, 0, 9000, 0},          {9000, 0, 9000, 3000}, {9000, 3000, 3000, 3000},
                {3000, 3000, 3000, 6000}, {3000, 6000, 0, 6000}, {0, 6000, 0, 0},
                {3000, 0, 3000, 3000},    {6000, 0, 6000, 3000}, {0, 3000, 3000, 3000}};
  for (const char* command : {
           "drag 1 /建具/腰窓 4 4500 0 1200",
           "drag 1 /照明/フロアライト 2 2500 2500",
           "drag 1 /照明/フロアライト 2 5500 2500",
           "drag 1 /照明/フロアライト 2 8500 2500",
           "drag 1 /照明/フロアライト 2 2500 5500",
       }) {
    home.furnishing.push_back(QByteArray(command));
  }
  home.parts = {"腰窓", "フロアライト", "フロアライト", "フロアライト", "フロアライト"};
  home.camera = "4500 -2000 14000 4500 3000 0";
  home.rooms = {{0, 0, 3000, 3000}, {3000, 0, 6000, 3000}, {6000, 0, 9000, 3000}, {0, 3000, 3000, 6000}};
  // Each floor clear of the lamp; the north room's where the row's walls do not hide it.
  home.regions = {
      {"the west room's floor", FloorGrid({500, 600, 1800, 1800}), Expect::kLit},
      {"the middle room's floor", FloorGrid({3500, 600, 4800, 1800}), Expect::kLit},
      {"the east room's floor", FloorGrid({6500, 600, 7800, 1800}), Expect::kLit},
      {"the north room's floor", FloorGrid({500, 5000, 1900, 5600}), Expect::kLit},
  };
  // From inside the middle room its window's glass shows the daylight
  // behind it, not black.
  home.inLightingWindow = [this](const Home& shown) {
    Send("camera 4500 2700 1300 4500 0 1100");
    const std::vector<CVector3D> glass = WallGrid(0.0, 4300, 4700, 1000, 1400);
    Send("probe " + PointWords(glass, ' '));
    const QJsonObject state = Send("shot glass");
    const Stage inside{"lighting window", Keep(shown, "glass.png", "3-lighting-glass.png"), Places(state, 1)};
    const std::optional<Colour> mean = MeanColour(inside, 0, glass.size());
    ASSERT_TRUE(mean) << "the glass is not in view";
    EXPECT_GE(mean->Grey(), kLitLevel) << "the glass is dark from inside: " << *mean;
  };

  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ExpectInFile(home, viewerFile);
  ExpectSameColours(home, stages);
  ExpectNotWashedOut(stages);
}

// A long room along the south with lamps, and three rooms north of it that
// share its north wall and have neither window nor lamp: the west one
// behind an open doorway, the middle one behind a hinged door drawn open,
// the east one behind a closed sliding door. Light passes the open ones,
// not the closed one.
TEST_F(ProgramHomeScreenshotTest, RoomsLitOnlyThroughOpenDoorsAreDimAndARoomBehindAClosedDoorIsBlack) {
  Home home;
  home.folder = "home-open-doors";
  home.walls = {{0, 0, 9000, 0},       {9000, 0, 9000, 6000},    {9000, 6000, 0, 6000},   {0, 6000, 0, 0},
                {0, 3000, 9000, 3000}, {3000, 3000, 3000, 6000}, {6000, 3000, 6000, 6000}};
  for (const char* command : {
           // The doors go on the south face of the inner wall in the 3-D
           // view, which sees it over the outer wall.
           "drag 1 /建具/開口枠 1 1500 3000 1000",
           "drag 1 /建具/片開きドア(開) 1 4500 3000 1000",
           "drag 1 /建具/引き戸 1 7500 3000 1000",
           "drag 1 /照明/フロアライト 2 500 500",
           "drag 1 /照明/フロアライト 2 4500 500",
           "drag 1 /照明/フロアライト 2 8500 500",
       }) {
    home.furnishing.push_back(QByteArray(command));
  }
  home.parts = {"開口枠", "片開きドア(開)", "引き戸", "フロアライト", "フロアライト", "フロアライト"};
  home.camera = "4500 -2000 14000 4500 3000 0";
  home.rooms = {{0, 0, 9000, 3000}, {0, 3000, 3000, 6000}, {3000, 3000, 6000, 6000}, {6000, 3000, 9000, 6000}};
  home.regions = {
      {"the lit room's floor", FloorGrid({2000, 1000, 3500, 2000}), Expect::kLit},
      {"the floor of the room behind the doorway", FloorGrid({600, 4600, 2400, 5600}), Expect::kDim},
      {"the floor of the room behind the open door", FloorGrid({3600, 4600, 5400, 5600}), Expect::kDim},
      {"the floor of the room behind the closed door", FloorGrid({6600, 4600, 8400, 5600}), Expect::kDark},
      // The foot of the doorway, inside the wall's thickness between the
      // two rooms' floors: a threshold lit as the floor before it, no hole.
      {"the doorway's sill", FloorGrid({1300, 3000 - kSill, 1700, 3000 + kSill}), Expect::kLit},
  };
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ExpectSameColours(home, stages);
}

// A U-shaped home of five rooms round a yard, no window and no other lamp:
// pendants and downlights from the library let go in the bottom view under
// the middle of each room's ceiling hang from that ceiling, and each lights
// a pool on the floor under it, brighter than the floor's corners.
TEST_F(ProgramHomeScreenshotTest, CeilingLightsDroppedInTheBottomViewHangFromTheirCeilingsAndLightAPoolBelow) {
  Home home = CeilingLightsHome("home-ceiling-lights");
  // The lights shine down straight on the floors: the pools and the corners
  // are lit by direct light, the pools more.
  home.light = Light::kDirectOnly;
  AddPoolRegions(home);
  for (const CeilingLight& light : kCeilingLights) {
    home.regions.push_back(
        {"the corner of the room at " + std::to_string(int(light.x)) + "," + std::to_string(int(light.y)),
         FloorGrid(light.corner), Expect::kDim});
  }
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  // Each hangs from its room's ceiling: its placement on the ceiling's height.
  for (const QJsonValue part : m_placed) {
    EXPECT_NEAR(part["at"][2].toDouble(), 2500.0, kPlace) << part["name"].toString().toStdString();
  }
  ExpectSameColours(home, stages);
  // The pool: the floor under each light brighter than its room's corner.
  const size_t points = FloorGrid({}).size();
  const size_t count = std::size(kCeilingLights);
  for (const Stage& stage : stages) {
    for (size_t room = 0; room < count; ++room) {
      const std::optional<Colour> pool = MeanColour(stage, room * points, points);
      const std::optional<Colour> corner = MeanColour(stage, (count + room) * points, points);
      if (!pool || !corner) continue;
      EXPECT_GE(pool->Grey(), corner->Grey() + kPoolLevels) << home.regions[room].name << " in the " << stage.name;
    }
  }
}

// The U-shaped home lit by its ceiling lights, the light of the second tab
// of the dimming panel then switched off as a user clicks it: its room's
// floor goes dark at once, the other rooms keep their light, and switched on
// again every room is as it was.
TEST_F(ProgramHomeScreenshotTest, ALightSwitchedOffInTheDimmingPanelDarkensItsRoomAlone) {
  Home home = CeilingLightsHome("home-dimmed");
  home.light = Light::kDirectOnly;
  AddPoolRegions(home);
  std::vector<std::vector<std::optional<Colour>>> shown(3);
  home.inLightingWindow = [&](const Home& lit) {
    ProbeRegions(lit);
    const auto means = [&](const char* name) {
      Send(QByteArray("shot ") + name);
      return RegionMeans(lit, QString(name) + ".png", std::string("3-") + name + ".png");
    };
    shown[0] = means("lit");
    Send("click Light LgtCtl");
    Send("tab lgt::CEmtCtlDlg 1");
    Send("shot panel lgt::CEmtCtlDlg");
    Keep(lit, "panel.png", "3-panel.png");
    Send("clickon lgt::CEmtCtlDlg 1003");
    shown[1] = means("off");
    Send("clickon lgt::CEmtCtlDlg 1003");
    shown[2] = means("on-again");
  };
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  // The tabs follow the document's lamps, not the rooms' places: which room
  // goes dark is read from the pictures.
  int darkened = 0;
  for (size_t room = 0; room < std::size(kCeilingLights); ++room) {
    const std::optional<Colour>& lit = shown[0][room];
    const std::optional<Colour>& off = shown[1][room];
    const std::optional<Colour>& again = shown[2][room];
    ASSERT_TRUE(lit && off && again) << home.regions[room].name;
    if (off->Grey() < lit->Grey() - kPoolLevels) {
      ++darkened;
    } else {
      EXPECT_EQ(Differ(*off, *lit), "") << home.regions[room].name;
    }
    EXPECT_EQ(Differ(*again, *lit), "") << home.regions[room].name;
  }
  EXPECT_EQ(darkened, 1);
}

// The U-shaped home lit by its ceiling lights, stepped three steps darker
// with 明るさ↓ on the 表示 page before its viewer file is written: every
// floor and wall the lights reach follows the exposure in the lighting
// window, and the viewer and the browser show the darker colours too. The
// display maps light to colour linearly up to white, as the automatic
// brightness sets it from the mean light of the scene: a surface lit more
// than twice as brightly as that white stays white over three steps and
// comes below white within the steps its light asks for, never later.
TEST_F(ProgramHomeScreenshotTest,
       EveryLitSurfaceFollowsTheBrightnessStepsDownInTheLightingWindowTheViewerAndTheBrowser) {
  Home home = CeilingLightsHome("home-darker");
  // Each room's floor beside its light and its back (north) wall, the row's
  // walls seen over the south walls, the wings' above the row.
  for (const CeilingLight& light : kCeilingLights) {
    const std::string at = std::to_string(int(light.x)) + "," + std::to_string(int(light.y));
    home.regions.push_back({"the floor beside the light at " + at,
                            FloorGrid({light.x - 900, light.y - 300, light.x - 300, light.y + 300}), Expect::kLit});
    const double back = light.y + 1500 - kWallHalf;
    home.regions.push_back({"the north wall of the room at " + at,
                            WallGrid(back, light.x - 1000, light.x + 1000, 1200, 2200), Expect::kLit});
  }
  // How much darker a step of 明るさ↓ makes the light, and the steps taken.
  constexpr double kStepDarker = 1.25;
  constexpr int kSteps = 3;
  // Below white the grey level goes with the square root of the light
  // (the display's gamma 2): three steps take a level to 0.72 of itself.
  const double share = std::pow(kStepDarker, -kSteps / 2.0);
  // A region below this level has no white point and darkens by the share,
  // within this much of its level; one at this level or above is white.
  constexpr double kNearWhite = 235.0;
  constexpr double kBelowWhite = 248.0;
  constexpr double kShareSlack = 0.06;
  // A surface still white after the steps comes below white within this many further steps.
  constexpr int kMoreSteps = 12;
  std::vector<std::optional<Colour>> before;
  std::vector<std::optional<Colour>> stepped;
  std::vector<int> further;
  home.inLightingWindow = [&](const Home& shown) {
    ProbeRegions(shown);
    const auto means = [&](const QString& saved, const std::string& kept) { return RegionMeans(shown, saved, kept); };
    Send("shot before");
    before = means("before.png", "3-lighting-before.png");
    // The 表示 page, its combo at 明るさ as it opens, three clicks on 値を小さくする.
    Send("page Light 1");
    for (int step = 0; step < kSteps; ++step) Send("click Light DspDwn");
    Send("shot stepped");
    stepped = means("stepped.png", "3-lighting-stepped.png");
    // Still white: how many more steps bring each below white; then back to
    // the three steps for the viewer file.
    further.assign(shown.regions.size(), 0);
    int taken = 0;
    const auto white = [&] {
      for (size_t r = 0; r < shown.regions.size(); ++r) {
        if (stepped[r] && stepped[r]->Grey() >= kBelowWhite && further[r] == 0) return true;
      }
      return false;
    };
    while (white() && taken < kMoreSteps) {
      Send("click Light DspDwn");
      ++taken;
      Send("shot further");
      const std::vector<std::optional<Colour>> now = means("further.png", "3-lighting-further.png");
      for (size_t r = 0; r < shown.regions.size(); ++r) {
        if (further[r] == 0 && now[r] && now[r]->Grey() < kBelowWhite) further[r] = taken;
      }
    }
    for (int step = 0; step < taken; ++step) Send("click Light DspUp");
  };

  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ASSERT_EQ(before.size(), home.regions.size());
  for (size_t r = 0; r < home.regions.size(); ++r) {
    ASSERT_TRUE(before[r] && stepped[r]) << home.regions[r].name << " is not in view";
    const double was = before[r]->Grey();
    const double now = stepped[r]->Grey();
    std::printf("%s: %s %.0f -> %.0f\n", home.folder.c_str(), home.regions[r].name.c_str(), was, now);
    if (was < kNearWhite) {
      EXPECT_NEAR(now, share * was, kShareSlack * was)
          << home.regions[r].name << " does not follow the steps: " << *before[r] << " -> " << *stepped[r];
    } else if (now < kBelowWhite) {
      // Some of its points were white: the mean darkens by less.
      EXPECT_LT(now, was - kLevelSlack) << home.regions[r].name << " does not darken: " << *before[r] << " -> "
                                        << *stepped[r];
    }
  }
  // The viewer file written after the steps shows the same darker colours.
  ExpectSameColours(home, stages);
  // A surface still white after the steps is lit beyond the white point,
  // not fixed at it: further steps bring it below white.
  for (size_t r = 0; r < home.regions.size(); ++r) {
    if (stepped[r]->Grey() < kBelowWhite) continue;
    std::printf("%s: %s comes below white after %d more steps\n", home.folder.c_str(), home.regions[r].name.c_str(),
                further[r]);
    EXPECT_GT(further[r], 0) << home.regions[r].name << " stays white over " << kMoreSteps << " more steps";
  }
}

// A viewpoint saved in the modelling window goes with the model into the
// lighting window; the viewpoints saved there take other names, which the
// user then changes. The viewer window and the browser list them by those
// names in the lighting window's order, after the view the file opens on,
// which was chosen from a saved viewpoint and moved on and is none of them.
TEST_F(ProgramHomeScreenshotTest, ViewpointsSavedInTheModelAndTheLightingWindowKeepNamesOfTheirOwn) {
  const Home home = UplightRoom();
  std::vector<Stage> stages;
  fs::path viewerFile;
  // It reads the viewer file and the viewer window: its own road.
  Run(home, stages, viewerFile, true);
  if (HasFatalFailure()) return;
  std::ifstream in(viewerFile, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  kvv::CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, kvv::KvvLoadResult::kLoaded);
  std::vector<std::string> names;
  for (const std::unique_ptr<CCamera>& camera : scene.cameras) names.push_back(camera->m_name);
  // The first, the view the file opens on, bears no name.
  EXPECT_EQ(names, (std::vector<std::string>{"", "視点-0", "浴室", "リビング"}));
  // The viewer window lists each camera once by its name, with its icon; so does the browser.
  const QJsonObject viewer = Window(Send("poll"), 2);
  EXPECT_EQ(viewer["cameras"].toInt(), 4) << Dump(viewer);
  EXPECT_EQ(viewer["icons"].toInt(), 4) << Dump(viewer);
  EXPECT_EQ(viewer["viewpoints"].toArray(), (QJsonArray{"初期視点", "視点-0", "浴室", "リビング"})) << Dump(viewer);
  EXPECT_EQ(viewer["viewpoint"].toInt(), 0) << Dump(viewer);
#ifdef VESSARO_PAGE_CANVAS
  EXPECT_EQ(m_browserCameras, (QJsonArray{"初期視点", "視点-0", "浴室", "リビング"}))
      << QJsonDocument(m_browserCameras).toJson().constData();
#endif
}

// A room lit by the library's uplight in a corner: the calculation cuts the
// floor and the wall behind the lamp into cells of several sizes, and the
// viewer draws every cell, with no black speck where a cell of the floor is
// left open, as the lighting window and the browser draw it.
TEST_F(ProgramHomeScreenshotTest, AFloorCutIntoCellsOfSeveralSizesShowsNoBlackSpecksInTheViewers) {
  const Home home = UplightRoom();
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ExpectSameColours(home, stages);
  for (const Stage& stage : stages) EXPECT_EQ(Specks(stage), 0) << "black specks in the " << stage.name;
}

// Seen from below, the viewer and the browser draw the raised ceiling's
// cut cells as the lighting window does, with no black triangle where the
// slopes meet.
TEST_F(ProgramHomeScreenshotTest, ARaisedCeilingIsDrawnWholeInTheLightingWindowTheViewerAndTheBrowser) {
  const Home home = RaisedCeilingHome("home-raised-ceiling");
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ExpectSameColours(home, stages);
}

// The same raised ceiling finished in the library's oak material, dropped
// on each of its faces' nodes in the tree: the viewer and the browser show
// both slopes as bright as the lighting window does, as they show the walls.
TEST_F(ProgramHomeScreenshotTest, AnOakRaisedCeilingIsAsBrightInTheViewerAndTheBrowserAsInTheLightingWindow) {
  Home home = RaisedCeilingHome("home-raised-oak-ceiling");
  home.furnishing.push_back("expand");
  for (const char* face : {"天井面#1", "天井面#2", "天井面#3"})
    home.furnishing.push_back(QByteArray("droptree 2 /木材/オーク 部屋/部屋/") + face);
  // A kGrid x kGrid grid over a rectangle of the plan on the slope that
  // falls `fall` a millimetre along x (axis 0) or y from 2800 high at 600.
  const auto slope = [](const Rect& r, double fall, int axis) {
    std::vector<CVector3D> points;
    for (const CVector3D& p : FloorGrid(r))
      points.push_back({p.x, p.y, 2800.0 - fall * ((axis == 0 ? p.x : p.y) - 600.0)});
    return points;
  };
  home.regions.push_back({"the east slope", slope({2600, 700, 3400, 1300}, 0.0684, 0), Expect::kLit});
  home.regions.push_back({"the north slope", slope({1200, 2000, 2000, 2600}, 0.0975, 1), Expect::kLit});
  home.regions.push_back({"the north slope by the lamp", slope({2600, 2300, 3200, 2700}, 0.0975, 1), Expect::kLit});
  home.regions.push_back({"the south wall", WallGrid(kWallHalf, 1500, 2500, 800, 1800), Expect::kLit});
  std::vector<Stage> stages;
  fs::path viewerFile;
  Run(home, stages, viewerFile);
  if (HasFatalFailure()) return;
  ASSERT_EQ(m_ceilings.size(), 1);
  EXPECT_EQ(m_ceilings[0].toObject()["materials"].toArray(),
            QJsonArray({QString::fromUtf8("オーク"), QString::fromUtf8("オーク"), QString::fromUtf8("オーク")}))
      << "every face of the raised ceiling wears the oak";
  ExpectSameColours(home, stages);
}

}  // namespace
