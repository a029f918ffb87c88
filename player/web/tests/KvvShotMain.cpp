// kvvshot [--fovy DEGREES] [--points X,Y,Z;...] [--composite] FILE WIDTH HEIGHT OUT.ppm [CAMERA [FRAMES]]:
// draws the viewer file off screen as the web page's canvas draws it, through
// camera record CAMERA (1 the first), and writes the frame as a binary PPM;
// with FRAMES it draws that many more frames and prints their mean time in ms.
// With --fovy the cameras are fitted to that view angle and the size at the
// load, as the page's control fits them to its FOVY and canvas. With --points
// it prints, a line for each world point, the pixel where the frame shows it
// ("x y"), or "-" where the point falls outside the frame or behind the eye.
// With --composite the frame written is the composite one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/GlContext.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"
#include "player/web/SceneView.h"

namespace {

constexpr int kMaxChannel = 255;
constexpr char kFovyOption[] = "--fovy";
constexpr char kPointsOption[] = "--points";
constexpr char kCompositeOption[] = "--composite";

// The points of "X,Y,Z;X,Y,Z;...".
std::vector<CVector3D> ParsePoints(const std::string& text) {
  std::vector<CVector3D> points;
  std::istringstream list(text);
  std::string point;
  while (std::getline(list, point, ';')) {
    CVector3D p;
    char comma = 0;
    std::istringstream(point) >> p.x >> comma >> p.y >> comma >> p.z;
    points.push_back(p);
  }
  return points;
}

// A line for each point: the pixel where the camera shows it, or "-".
void PrintPoints(const CCamera& camera, const std::vector<CVector3D>& points, int width, int height) {
  for (const CVector3D& point : points) {
    const CVector3D at = camera.WorldToScreen(point);
    const bool inside = at.x >= 0.0 && at.y >= 0.0 && at.x < width && at.y < height &&
                        (!camera.m_perspective || (at.z > 0.0 && at.z < 1.0));
    if (inside) {
      std::printf("%.2f %.2f\n", at.x, at.y);
    } else {
      std::printf("-\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<double> fovy;
  std::vector<CVector3D> points;
  bool composite = false;
  for (;;) {
    if (argc > 1 && std::strcmp(argv[1], kCompositeOption) == 0) {
      composite = true;
      --argc;
      ++argv;
    } else if (argc > 2 && std::strcmp(argv[1], kFovyOption) == 0) {
      fovy = std::atof(argv[2]);
      argc -= 2;
      argv += 2;
    } else if (argc > 2 && std::strcmp(argv[1], kPointsOption) == 0) {
      points = ParsePoints(argv[2]);
      argc -= 2;
      argv += 2;
    } else {
      break;
    }
  }
  if (argc < 5 || argc > 7) {
    std::fprintf(stderr,
                 "usage: kvvshot [--fovy DEGREES] [--points X,Y,Z;...] [--composite] FILE WIDTH HEIGHT OUT.ppm "
                 "[CAMERA [FRAMES]]\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  kvv::CKvvScene scene;
  kvv::KvvLoadHooks hooks;
  if (fovy) hooks.view = kvv::KvvViewFit{*fovy, width, height};
  const kvv::KvvLoad load = kvv::ReadKvvScene(bytes, scene, hooks);
  if (!in || load.result == kvv::KvvLoadResult::kRefused || load.result == kvv::KvvLoadResult::kDamaged) {
    std::fprintf(stderr, "%s\n", load.message.c_str());
    return 1;
  }
  const auto rc = kvv::CKvvRC::CreateOffscreen(width, height);
  if (rc == nullptr) {
    std::fprintf(stderr, "no off-screen context\n");
    return 1;
  }
  std::vector<uint8_t> pixels;
  {
    kvv::SceneView view(*rc, scene, width, height);
    if (argc >= 6 && !view.TakeCamera(static_cast<size_t>(std::atoi(argv[5]) - 1))) {
      std::fprintf(stderr, "no camera %s\n", argv[5]);
      return 1;
    }
    if (composite) rc->frameWord = kvv::kFrameComposite;
    if (!view.Draw()) return 1;
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb, orv::GlRowOrder::topDown);
    PrintPoints(rc->camera, points, width, height);
    if (argc == 7) {
      const int frames = std::atoi(argv[6]);
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < frames; ++i) {
        view.Draw();
        rc->hglrc->Finish();
      }
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      std::printf("%.3f\n", frames > 0 ? spent.count() / frames : 0.0);
    }
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << "P6\n" << width << ' ' << height << '\n' << kMaxChannel << '\n';
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return out ? 0 : 1;
}
