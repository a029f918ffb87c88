/*
 * Turns the light document into scene texts for an external renderer and saves them. WriteGlimra
 * runs CSgaWriter over the rooms, whose methods append nested blocks to one shared string, from
 * room through panel and part down to patch and polygon record. Lamps, views and render settings
 * come from free functions that each return a finished text. The mode decides which light is used:
 * 0 takes display colours and divides the lamp factors by the exposure, any other value takes
 * radiance and leaves exposure and gamma to the render settings. WriteText then converts each text
 * and saves it.
 */
#include "light/export/GlimraScene.h"

#include <cmath>
#include <ctime>
#include <numbers>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "platform/io/Encoding.h"
#include "platform/io/FormatText.h"
#include "platform/io/ReplaceFile.h"

namespace {

constexpr uint8_t kShown = 1;
constexpr uint8_t kBackSide = 0x02;
constexpr double kSame = 0.001;
constexpr float kByteScale = 255.0f;
constexpr int kMaxMemories = 9;
constexpr double kRightAngle = 90.0;
constexpr double kFullTurn = 360.0;
constexpr double kTenths = 10.0;
constexpr double kHalf = 0.5;
constexpr int kTriangle = 3;
constexpr int kTmYearBase = 1900;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

std::string Tabs(int depth) { return std::string(static_cast<size_t>(depth), '\t'); }

// Azimuth (0..360 from x) and elevation of an axis, in degrees; a zero axis
// looks straight up.
void AzimuthElevation(const CVector3D& axis, double& azimuth, double& elevation) {
  // Below this length the direction is only rounding noise and the division further down would be
  // meaningless, so the axis counts as zero.
  const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  if (length < 1e-10) {
    azimuth = 0.0;
    elevation = kRightAngle;
    return;
  }
  // atan2 gives -180 to 180, so a negative angle is moved up by a full turn: the axis (0, -2, 0)
  // gives -90 and ends as 270, with elevation 0.
  azimuth = Degrees(std::atan2(axis.y, axis.x));
  if (azimuth < 0.0) azimuth += kFullTurn;
  // Rounding can push the ratio just past 1 for a vertical axis, where asin would return NaN.
  elevation = Degrees(std::asin(std::clamp(axis.z / length, -1.0, 1.0)));
}

std::string Header(const char* kind, int format) {
  const std::time_t now = std::time(nullptr);
  // The tm fields count years from 1900 and months from 0, hence the two offsets below; the date
  // is local time.
  std::tm local{};
  localtime_r(&now, &local);
  return FormatText("Glimra 103 0 1 %s %d %d %d %d\n", kind, format, local.tm_year + kTmYearBase, local.tm_mon + 1,
                    local.tm_mday);
}

// The scene text, built in memory.
class CSgaWriter {
 public:
  CSgaWriter(int mode, const GlimraLight& light) : m_mode(mode), m_light(light) {}

  void Room(const CLgtRoom& room);
  std::string text;

 private:
  void PanelBlock(const CLgtMsh* mesh, char visible, int depth);
  void ElementBlock(const CLgtMsh* mesh, char visible, int depth);
  void PatchMesh(const CLgtPat& patch, int t);
  void SubMesh(const CLgtPat& patch, int t);
  void PolygonBlock(const CLgtPgn& record, char visible, int n);
  template <typename Item, typename Get>
  void List(const char* name, const std::vector<Item>& items, int depth, Get get);
  // 1 and 2 stand for the two materials in the order MaterialText writes them. They differ only in
  // makeShadow: an element flagged as back side gets the one with it off.
  static int MaterialNumber(const CLgtElement& element) { return (element.attr.flags & kBackSide) != 0 ? 2 : 1; }

  int m_mode;
  // Held by reference, so the light has to outlive the writer.
  const GlimraLight& m_light;
};

// "name [" and one item a line, the last closed by ']'.
template <typename Item, typename Get>
void CSgaWriter::List(const char* name, const std::vector<Item>& items, int depth, Get get) {
  text += FormatText("%s%s [\n", Tabs(depth).c_str(), name);
  for (size_t i = 0; i < items.size(); ++i)
    text += Tabs(depth + 1) + get(items[i]) + (i + 1 < items.size() ? ",\n" : "]\n");
}

std::string Point(const CVector3F& p) {
  return FormatText("%g %g %g", static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
}

// Compares with the first vertex alone, so a slow drift along the list counts once it reaches
// kSame from there. With fewer than two vertices nothing is read and the answer is false.
bool UvVaries(const CLgtVtx* vertices, size_t count) {
  for (size_t i = 1; i < count; ++i)
    if (std::fabs(vertices[i].u - vertices[0].u) >= kSame || std::fabs(vertices[i].v - vertices[0].v) >= kSame)
      return true;
  return false;
}

std::string Rgb(const std::array<float, 3>& c) { return FormatText("%g %g %g", c[0], c[1], c[2]); }

// Display colour bytes (3 a point) of point i, 0..1.
std::array<float, 3> ColourOf(const std::vector<uint8_t>& bytes, size_t i) {
  return {bytes[i * 3] / kByteScale, bytes[i * 3 + 1] / kByteScale, bytes[i * 3 + 2] / kByteScale};
}

// A point of a planar patch in the patch's texture coordinates: its place
// along the sides from corner 0 to corners 1 and 2, the corners' coordinates
// blended bilinearly.
std::array<float, 2> UvAt(const CLgtPat& patch, const CVector3F& p) {
  const auto d = [](const CVector3F& a, const CVector3F& b) {
    return std::array<double, 3>{static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
                                 static_cast<double>(a.z) - b.z};
  };
  const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  // Solves p - corner 0 = s * e1 + t * e2 by least squares, so the sides need not be at right
  // angles or of unit length. For the midpoint of a 2 by 1 rectangle, a = 4, b = 0, c = 1, and the
  // dot products 2 and 0.5 give s = 2 / 4 = 0.5 and t = 4 * 0.5 / 4 = 0.5.
  const std::array<double, 3> e1 = d(patch.vtx[1].pos, patch.vtx[0].pos);
  const std::array<double, 3> e2 = d(patch.vtx[2].pos, patch.vtx[0].pos);
  const std::array<double, 3> q = d(p, patch.vtx[0].pos);
  const double a = dot(e1, e1), b = dot(e1, e2), c = dot(e2, e2);
  const double det = a * c - b * b;
  double s = 0.0, t = 0.0;
  // When the sides are parallel or one has no length, det is about zero; s and t then stay 0,
  // which yields corner 0's coordinates.
  if (std::fabs(det) > 1e-12) {
    s = (c * dot(q, e1) - b * dot(q, e2)) / det;
    t = (a * dot(q, e2) - b * dot(q, e1)) / det;
  }
  const auto blend = [&](float CLgtVtx::*field) {
    return static_cast<float>((1 - s) * (1 - t) * patch.vtx[0].*field + s * (1 - t) * patch.vtx[1].*field +
                              (1 - s) * t * patch.vtx[2].*field + s * t * patch.vtx[3].*field);
  };
  return {blend(&CLgtVtx::u), blend(&CLgtVtx::v)};
}

void CSgaWriter::PatchMesh(const CLgtPat& patch, int t) {
  // A patch with computed cells is written by SubMesh in place of its four corners; both faces and
  // points have to be there.
  if (!patch.refined.faceSizes.empty() && !patch.refined.pos.empty()) {
    SubMesh(patch, t);
    return;
  }
  text += Tabs(t) + "MSH { clm 2\n" + Tabs(t + 1) + "VTX {\n";
  const std::vector<CLgtVtx> corners(patch.vtx.begin(), patch.vtx.end());
  List("pnt", corners, t + 2, [](const CLgtVtx& v) { return Point(v.pos); });
  text += Tabs(t + 2) + "nml [" + Point(corners[0].normal) + "]\n";
  if (UvVaries(corners.data(), corners.size()))
    List("txt", corners, t + 2, [](const CLgtVtx& v) { return FormatText("%g %g", v.u, v.v); });
  // The light the patch shows: its first corner's colour.
  if (patch.litColors.size() >= 3) {
    // An unrefined patch offers display colours only, so the other modes write 0 0 0. With fewer
    // than three colour bytes there is no FR block at all.
    const std::array<float, 3> first = m_mode == 0 ? ColourOf(patch.litColors, 0) : std::array<float, 3>{};
    text += Tabs(t + 2) + "FR {\n" + Tabs(t + 3) + "ilm [" + Rgb(first) + "]\n" + Tabs(t + 2) + "}\n";
  }
  text += Tabs(t + 1) + "}\n" + Tabs(t + 1) + "vi [0 1 2 3]\n" + Tabs(t) + "}\n";
}

// A patch the calculation cut into cells: its faces with the light of each vertex.
void CSgaWriter::SubMesh(const CLgtPat& patch, int t) {
  const CLgtRefined& refined = patch.refined;
  const size_t count = refined.pos.size();
  text += Tabs(t) + "RND {\n" + Tabs(t + 1) + "VTX {\n";
  List("pnt", refined.pos, t + 2, [](const CVector3F& p) { return Point(p); });
  // The cells lie in the patch's plane: one normal.
  text += Tabs(t + 2) + "nml [" + Point(patch.vtx[0].normal) + "]\n";
  // Judged at the patch's corners, because the refined points have no coordinates of their own;
  // UvAt derives them.
  if (UvVaries(patch.vtx.data(), patch.vtx.size())) {
    List("txt", refined.pos, t + 2, [&](const CVector3F& p) {
      const std::array<float, 2> uv = UvAt(patch, p);
      return FormatText("%g %g", uv[0], uv[1]);
    });
  }
  std::vector<std::array<float, 3>> values(count);
  if (m_mode == 0) {
    // Stops before the first vertex whose three bytes are not all there: 7 bytes for 3 vertices
    // colour two of them and leave the third at 0 0 0.
    for (size_t k = 0; k < count && (k + 1) * 3 <= refined.colors.size(); ++k) values[k] = ColourOf(refined.colors, k);
  } else if (std::vector<std::array<float, 3>> radiance;
             m_light.refinedLight && m_light.refinedLight(patch, radiance) && radiance.size() == count) {
    // Taken only with exactly one entry a vertex, since ilm and pnt are matched by position;
    // otherwise the zeros stay.
    values = std::move(radiance);
  }
  text += Tabs(t + 2) + "FR {\n";
  List("ilm", values, t + 3, Rgb);
  text += Tabs(t + 2) + "}\n" + Tabs(t + 1) + "}\n" + Tabs(t + 1) + "vi [\n";
  // The indices of all faces form one flat list, so this position runs on from face to face: with
  // sizes 4 and 3 the second face takes entries 4 to 6. The check against the list's end cuts a
  // face short before it would read past it.
  size_t at = 0;
  for (size_t f = 0; f < refined.faceSizes.size(); ++f) {
    std::string face = Tabs(t + 2);
    for (int c = 0; c < refined.faceSizes[f] && at < refined.indices.size(); ++c, ++at)
      face += FormatText(c == 0 ? "%d" : " %d", refined.indices[at]);
    text += face + (f + 1 < refined.faceSizes.size() ? ",\n" : "]\n");
  }
  text += Tabs(t) + "}\n";
}

void CSgaWriter::PolygonBlock(const CLgtPgn& record, char visible, int n) {
  std::vector<std::array<float, 3>> colours;
  std::vector<std::array<float, 3>> radiance;
  // Comes before any text is added, so a record without computed light leaves nothing in the
  // scene, not even its shape.
  if (!m_light.recordLight || !m_light.recordLight(record, colours, radiance)) return;
  text += FormatText("%sPS { mtl %d dpy %cv\n", Tabs(n).c_str(), MaterialNumber(record), visible);
  text += Tabs(n + 1) + "RND {\n" + Tabs(n + 2) + "VTX {\n";
  List("pnt", record.vtx, n + 3, [](const CLgtVtx& v) { return Point(v.pos); });
  bool normalsVary = false;
  for (const CLgtVtx& v : record.vtx)
    normalsVary = normalsVary || std::fabs(v.normal.x - record.vtx[0].normal.x) >= kSame ||
                  std::fabs(v.normal.y - record.vtx[0].normal.y) >= kSame ||
                  std::fabs(v.normal.z - record.vtx[0].normal.z) >= kSame;
  if (normalsVary)
    List("nml", record.vtx, n + 3, [](const CLgtVtx& v) { return Point(v.normal); });
  else if (!record.vtx.empty())
    text += Tabs(n + 3) + "nml [" + Point(record.vtx[0].normal) + "]\n";
  if (UvVaries(record.vtx.data(), record.vtx.size()))
    List("txt", record.vtx, n + 3, [](const CLgtVtx& v) { return FormatText("%g %g", v.u, v.v); });
  text += Tabs(n + 3) + "FR {\n";
  const CMaterial* material = record.GetMtl();
  const auto& values = m_mode == 0 ? colours : radiance;
  const auto rgb = Rgb;
  // An emitting surface gets a single value, the first vertex's display colour; the radiance
  // modes, or a record without colours, write 0 0 0.
  if (material != nullptr && material->m_emission > 0.0f) {
    const std::array<float, 3> first = m_mode == 0 && !colours.empty() ? colours[0] : std::array<float, 3>{};
    text += Tabs(n + 4) + "ilm [" + rgb(first) + "]\n";
  } else {
    List("ilm", values, n + 4, rgb);
  }
  text += Tabs(n + 3) + "}\n" + Tabs(n + 2) + "}\n" + Tabs(n + 2) + "vi [\n";
  size_t at = 0;
  for (size_t f = 0; f < record.faceSizes.size(); ++f) {
    const int size = record.faceSizes[f];
    std::string face = Tabs(n + 3);
    for (int c = 0; c < size && at < record.indices.size(); ++c, ++at)
      face += FormatText(c == 0 ? "%d" : " %d", record.indices[at]);
    text += face + (f + 1 < record.faceSizes.size() ? ",\n" : "]\n");
  }
  text += Tabs(n + 1) + "}\n" + Tabs(n) + "}\n";
}

// One PS block holds all patches of a panel, so the first patch's flag picks the material for all
// of them. ElementBlock instead opens a block and picks a material for each patch and record.
void CSgaWriter::PanelBlock(const CLgtMsh* mesh, char visible, int depth) {
  if (mesh == nullptr || mesh->patches.empty()) return;
  text += FormatText("%sPS { mtl %d dpy %cv\n", Tabs(depth).c_str(), MaterialNumber(mesh->patches[0]), visible);
  for (const CLgtPat& patch : mesh->patches) PatchMesh(patch, depth + 1);
  text += Tabs(depth) + "}\n";
}

// The depth is that of the enclosing OBJ line, so the blocks start one level deeper, whereas
// PanelBlock is given the level of its own PS line.
void CSgaWriter::ElementBlock(const CLgtMsh* mesh, char visible, int depth) {
  if (mesh == nullptr) return;
  for (const CLgtPat& patch : mesh->patches) {
    text += FormatText("%sPS { mtl %d dpy %cv\n", Tabs(depth + 1).c_str(), MaterialNumber(patch), visible);
    PatchMesh(patch, depth + 2);
    text += Tabs(depth + 1) + "}\n";
  }
  for (const CLgtPgn& record : mesh->pgns) PolygonBlock(record, visible, depth + 1);
}

char Visibility(const CTreeElm& element) { return element.GetTreeInfo()->GetDisplay() == kShown ? '+' : '-'; }

std::string NameOr(const CTreeElm& element, const char* fallback) {
  const std::string name = element.GetTreeInfo()->GetName();
  return name.empty() ? fallback : name;
}

void CSgaWriter::Room(const CLgtRoom& room) {
  text += "OBJ { nam " + NameOr(room, "部屋") + "\n";
  for (size_t p = 0; p < room.panels.size(); ++p) {
    const CLgtPanel& panel = *room.panels[p];
    // Skipping a panel of type 0 skips its parts as well, since they are written inside its block.
    if (panel.m_type == 0) continue;
    text += "\tOBJ { nam " + NameOr(panel, "壁面") + "\n";
    PanelBlock(panel.mesh.get(), Visibility(panel), 2);
    for (size_t a = 0; a < panel.parts.size(); ++a) {
      const CLgtAtc& part = *panel.parts[a];
      text += "\t\tOBJ { nam " + NameOr(part, "部品") + "\n";
      ElementBlock(part.mesh.get(), Visibility(part), 2);
      text += "\t\t}\n";
    }
    text += "\t}\n";
  }
  // The cornice (the room's second moulding mesh) first, then the skirting.
  const char visible = Visibility(room);
  if (room.molding2 != nullptr) {
    text += "\tOBJ { nam 廻り縁\n";
    ElementBlock(room.molding2.get(), visible, 1);
    text += "\t}\n";
  }
  if (room.molding1 != nullptr) {
    text += "\tOBJ { nam 幅木\n";
    ElementBlock(room.molding1.get(), visible, 1);
    text += "\t}\n";
  }
  text += "}\n";
}

std::string MaterialText() {
  std::string text;
  // Both share one name, so only their order ties them to MaterialNumber.
  for (const char* shadow : {"on", "off"})
    text += std::string("Material {\n\tname KVMTL1\n\tambient 0.0 0.0 0.0\n\tdiffuse 1.0 1.0 1.0\n") +
            "\thighlight 0.0 0.0 0.0\n\tmirror 0.0 0.0 0.0\n\tmakeShadow " + shadow + "\n}\n";
  return text;
}

double RoundTenths(double value) { return std::round(value * kTenths) / kTenths; }

std::string LampText(const CLightDoc& doc, int mode, const GlimraLight& light) {
  std::string text;
  for (const CLampItem& item : doc.lampItems) {
    float dimming = 0.0f;
    // The order of these tests matters: a missing lamp or an empty function has to be caught
    // before the call, and dimming means something only after the call succeeded.
    if (item.lamp == nullptr || !light.lampDimming || !light.lampDimming(item, dimming) || dimming < kSame) continue;
    const CLamp& lamp = *item.lamp;
    // In mode 0 the exposure is worked into the lamps because RenderText then writes a maxLuminous
    // of 1; in the other modes it goes there instead. Dimming 0.5 at exposure 2 gives 0.25 in mode
    // 0 and 0.5 otherwise. The exposure must not be 0 here.
    const double factor = mode == 0 ? dimming / light.exposure : dimming;
    const bool parallel = lamp.m_lightType == CLamp::kLightDirectional;
    const char* kind = parallel                                          ? "Parallel"
                       : lamp.m_distribution == CLamp::kDistributionSpot ? "Spot"
                       : lamp.m_distribution == CLamp::kDistributionWeb  ? "Data"
                                                                         : "Point";
    text += FormatText("%s {\n\tname %s\n", kind, lamp.GetTreeInfo()->GetName().c_str());
    text += FormatText("\tcolor %g %g %g\n", lamp.m_color.r, lamp.m_color.g, lamp.m_color.b);
    text += FormatText("\tintensity %g\n", factor * lamp.m_intensity);
    if (!parallel) text += FormatText("\tposition %g %g %g\n", item.position.x, item.position.y, item.position.z);
    // A parallel lamp brings its own direction and gets no position; the others point along axis 2
    // of their placement.
    const CVector3D axis = parallel ? CVector3D(lamp.m_direction.x, lamp.m_direction.y, lamp.m_direction.z)
                                    : item.placement.GetAxis(2);
    double azimuth = 0.0, elevation = 0.0;
    AzimuthElevation(axis, azimuth, elevation);
    // The tilt counts downwards: the axis (0, 0, -1) has elevation -90 and azimuth 0 and is
    // written as 0 90 0.
    text += FormatText("\tdirection %g %g %g\n", 0.0, -elevation, azimuth);
    if (std::string(kind) == "Spot") {
      // Solves cos(a) ^ exponent = 0.5, the angle at which the beam falls to half. For exponent 1
      // that is 60 degrees, so halfAngle becomes 0.5 * 180 = 90; rounding before halving leaves
      // steps of 0.05.
      const double a = Degrees(std::acos(std::pow(kHalf, 1.0 / lamp.m_spotExponent)));
      text += FormatText("\thalfAngle %g\n", kHalf * RoundTenths(3.0 * a));
      text += FormatText("\tcutAngle %g\n", RoundTenths(2.0 * Degrees(lamp.m_cutoff)));
    }
    text += "}\n";
  }
  return text + "attenuation\t2.0\n";
}

std::string CameraText(const CCamera& camera) {
  double azimuth = 0.0, elevation = 0.0;
  AzimuthElevation(camera.m_target - camera.m_eye, azimuth, elevation);
  std::string text = FormatText("\tcenter %g %g %g\n", camera.m_target.x, camera.m_target.y, camera.m_target.z);
  // A level view along +y has azimuth 90 and elevation 0 and gives 90 0 0; a view straight down
  // gives 0 0 -90.
  text += FormatText("\trotate %g %g %g\n", elevation + kRightAngle, 0.0, azimuth - kRightAngle);
  text += FormatText("\teyeDistance %g\n",
                     camera.m_fixedDistance != 0 ? camera.m_fixedDistanceValue : camera.m_eyeDistance);
  text += FormatText("\tangle %g\n\tnearClip %g\n\tfarClip %g\n", camera.m_viewAngle, camera.m_near, camera.m_far);
  if (camera.m_perspective != 0) text += "\tprojection perspect\n";
  return text;
}

std::string ViewText(const CLightDoc& doc) {
  // Without a stored view state the first camera stands for the current view.
  const CCamera* current = doc.viewStates.GetSize() > 0 ? &doc.viewStates.GetAt(0)->m_camera
                           : doc.cameras.GetSize() > 0  ? &doc.cameras.GetAt(0)->m_camera
                                                        : nullptr;
  const CCamera fallback;
  std::string text = "Current {\n" + CameraText(current != nullptr ? *current : fallback) + "}\n";
  // Cameras after the ninth are left out.
  for (int i = 0; i < doc.cameras.GetSize() && i < kMaxMemories; ++i)
    text += "Memory {\n" + CameraText(doc.cameras.GetAt(i)->m_camera) + "}\n";
  return text + "fixAxis Z\n";
}

std::string RenderText(const GlimraLight& light, int mode) {
  std::string text = "RayTrace {}\nRadiosity {\n\tdirectLight off\n";
  if (mode != 0) text += FormatText("\tmaxIllumination %g\n\tminIllumination %g\n", light.exposure, 0.0);
  text += "}\nskipBack on\n";
  // The display colours of mode 0 have been through the display mapping already, so a maximum and
  // gamma of 1 keep it from being applied twice.
  text += FormatText("maxLuminous %g\n", mode != 0 ? light.exposure : 1.0);
  text += FormatText("gammaLuminous %g\n", mode != 0 ? light.gamma : 1.0);
  return text;
}

// A text file in the Japanese code page with carriage returns before the line feeds.
bool WriteText(const std::string& path, const std::string& text) {
  std::string onDisk;
  // Line feeds can be looked for byte by byte after the conversion, because the second byte of a
  // character in code page 932 is never below 0x40 and so cannot be mistaken for one.
  for (char c : orv::Utf8ToCp932(text)) {
    if (c == '\n') onDisk += '\r';
    onDisk += c;
  }
  return orv::WriteFileReplacing(
      path, [&](std::FILE* file) { return std::fwrite(onDisk.data(), 1, onDisk.size(), file) == onDisk.size(); });
}

}  // namespace

int WriteGlimra(const CLightDoc& doc, const std::string& path, int mode, const GlimraLight& light) {
  constexpr int kSceneFormat = 1;
  constexpr int kOtherFormat = 11;
  CSgaWriter scene(mode, light);
  // Has to run before the list below, which copies the scene text.
  for (size_t r = 0; r < doc.rooms.size(); ++r) scene.Room(*doc.rooms[r]);
  const std::pair<std::string, std::string> files[] = {
      {path, FormatText("#%s\n", path.c_str())},
      {path + ".sga", Header("sga", kSceneFormat) + scene.text},
      {path + ".mtl", Header("mtl", kOtherFormat) + MaterialText()},
      {path + ".lgt", Header("lgt", kOtherFormat) + LampText(doc, mode, light)},
      {path + ".view", Header("view", kOtherFormat) + ViewText(doc)},
      {path + ".rndr", Header("rndr", kOtherFormat) + RenderText(light, mode)},
  };
  for (const auto& [file, text] : files)
    if (!WriteText(file, text)) return 0;
  return 1;
}
