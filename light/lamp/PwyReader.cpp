/*
 * Turns fixed-column text of a measured light distribution into a lamp's colour, intensity, size
 * and table of intensities. The text is read strictly forwards through one line reader: five
 * header lines first, then for each plane a head line followed by its value lines. Each plane
 * becomes two half-planes on opposite sides of the axis, kept in rising order of azimuth, and
 * these are resampled onto a regular grid of azimuth rows and polar columns. The lamp is written
 * only after header and planes have both been read, so refused text leaves it unchanged.
 */
#include "light/lamp/PwyReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"

namespace {

// Line reads stop at the line end or one short of these sizes.
constexpr size_t kHeaderLine = 81;
constexpr size_t kValueLine = 82;
constexpr int kValuesPerLine = 8;
constexpr size_t kValueWidth = 9;
constexpr int kMinValues = 2;
// A quarter degree over the whole circle of a plane.
constexpr int kMaxValues = 1441;
constexpr int kMaxPlanes = 720;
// Neighbouring half-planes or polar samples closer than this make a table too fine to hold.
constexpr double kMinStep = std::numbers::pi / 720.0;
constexpr double kHalfTurnDegrees = 180.0;
constexpr float kNoValue = 0.001f;
constexpr float kDefaultIntensity = 1000.0f;
constexpr float kDefaultPercent = 100.0f;
constexpr float kPercent = 0.01f;
constexpr float kReferenceFlux = 1000.0f;
// Why a file is refused.
constexpr char kNotOpened[] = "ﾌｧｲﾙを開けません。";
constexpr char kBadHeader[] = "配光ﾃﾞｰﾀの見出し(5行目までと面の数)が読み取れません。";
constexpr char kBadPlanes[] = "配光ﾃﾞｰﾀの面の角度か値が欠けているか、読み取れません。";

// Reads lines as the C library's fgets does: up to the line end or size - 1 characters.
class CLineReader {
 public:
  explicit CLineReader(std::string_view text) : m_text(text) {}
  // A line longer than the limit is not dropped: its rest comes back from the next call as a line
  // of its own. With size 81 a line of 100 characters gives 80 now and the other 20 later.
  std::optional<std::string> Gets(size_t size) {
    if (m_at >= m_text.size()) return std::nullopt;
    size_t end = m_at;
    while (end < m_text.size() && end - m_at < size - 1) {
      if (m_text[end++] == '\n') break;
    }
    std::string line(m_text.substr(m_at, end - m_at));
    m_at = end;
    return line;
  }
  size_t Tell() const { return m_at; }
  void Seek(size_t at) { m_at = at; }

 private:
  std::string_view m_text;
  size_t m_at = 0;
};

// Columns first..last (1-based, last 0: to the end) of a line.
std::string Columns(const std::string& line, size_t first, size_t last) {
  if (first > line.size()) return {};
  const size_t count = last == 0 ? std::string::npos : last - first + 1;
  return line.substr(first - 1, count);
}

std::optional<int> IntField(const std::string& line, size_t first, size_t last) {
  int value = 0;
  if (std::sscanf(Columns(line, first, last).c_str(), "%d", &value) != 1) return std::nullopt;
  return value;
}

std::optional<float> RealField(const std::string& line, size_t first, size_t last) {
  float value = 0.0f;
  // The %f conversion also accepts nan and inf, so the finiteness test keeps them out of the
  // interpolation.
  if (std::sscanf(Columns(line, first, last).c_str(), "%f", &value) != 1 || !std::isfinite(value)) return std::nullopt;
  return value;
}

// One measured half of a plane: its azimuth and its samples from the axis outwards.
struct HalfPlane {
  double angle = 0.0;  // radians
  std::vector<double> polar;
  std::vector<float> values;
};

// Linear interpolation of a half-plane at polar angle t.
double AtPolar(const HalfPlane& half, double t) {
  // The first sample at or beyond t ends the interval; outside the sampled range the nearest end
  // value is held, not extended. With samples 10 at 0 and 20 at 90 degrees, t = 45 gives 15.
  const auto it = std::lower_bound(half.polar.begin(), half.polar.end(), t);
  if (it == half.polar.end()) return half.values.back();
  const size_t i = static_cast<size_t>(it - half.polar.begin());
  if (i == 0) return half.values[0];
  const double span = half.polar[i] - half.polar[i - 1];
  const double f = span > 0.0 ? (t - half.polar[i - 1]) / span : 0.0;
  return half.values[i - 1] + f * (half.values[i] - half.values[i - 1]);
}

// The value at azimuth a and polar t (radians) between the two half-planes around a.
double Sample(const std::vector<HalfPlane>& halves, double a, double t) {
  const auto it =
      std::lower_bound(halves.begin(), halves.end(), a, [](const HalfPlane& h, double v) { return h.angle < v; });
  // The defaults pair the last half-plane with the first, for an azimuth that lies in the gap
  // across the full turn or exactly on the first half-plane.
  const HalfPlane* p = &halves.front();
  const HalfPlane* q = &halves.back();
  if (it != halves.end() && it != halves.begin()) {
    p = &*it;
    q = &*(it - 1);
  }
  const double vq = AtPolar(*q, t);
  if (p == q) return vq;
  const double vp = AtPolar(*p, t);
  double pa = p->angle;
  // Across the full turn, angles are lifted by 2 pi so that they rise from q through a to p. For
  // half-planes at 0 and 180 degrees and a = 270, q is 180 and p becomes 360, giving f = 90 / 180
  // = 0.5; a = 0 becomes 360 and gives f = 1, the first half-plane's own value.
  if (a < q->angle) a += 2.0 * std::numbers::pi;
  if (q->angle > pa) pa += 2.0 * std::numbers::pi;
  const double span = pa - q->angle;
  const double f = span > 0.0 ? (a - q->angle) / span : 0.0;
  return vq + f * (vp - vq);
}

struct Header {
  float size = 0.0f;
  float intensity = 0.0f;
  float scale = 1.0f;
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  int planes = 0;
};

std::optional<Header> ReadHeader(CLineReader& in) {
  Header h;
  if (!in.Gets(kHeaderLine)) return std::nullopt;
  const std::optional<std::string> line2 = in.Gets(kHeaderLine);
  if (!line2) return std::nullopt;
  // A field of the lamp's line that is blank, cut short or not a number
  // counts as 0, so its default applies: a line that ends after the flux
  // gives a white lamp, a blank intensity 1000, a blank flux unscaled values.
  const int size = IntField(*line2, 11, 16).value_or(0);
  const float intensity = RealField(*line2, 17, 26).value_or(0.0f);
  const float flux = RealField(*line2, 27, 36).value_or(0.0f);
  if (!in.Gets(kHeaderLine) || !in.Gets(kHeaderLine)) return std::nullopt;
  const std::optional<std::string> line5 = in.Gets(kHeaderLine);
  if (!line5) return std::nullopt;
  const auto planes = IntField(*line5, 1, 9);
  if (!planes || *planes < 1 || *planes > kMaxPlanes) return std::nullopt;
  h.size = static_cast<float>(size);
  h.intensity = intensity < kNoValue ? kDefaultIntensity : intensity;
  // Scaling brings the values to the reference flux: a flux of 2000 halves them, one of 500
  // doubles them.
  h.scale = flux > kNoValue ? kReferenceFlux / flux : 1.0f;
  h.red = RealField(*line2, 37, 43).value_or(0.0f);
  h.green = RealField(*line2, 44, 50).value_or(0.0f);
  h.blue = RealField(*line2, 51, 57).value_or(0.0f);
  if (h.red < kNoValue && h.green < kNoValue && h.blue < kNoValue) h.red = h.green = h.blue = kDefaultPercent;
  h.planes = *planes;
  return h;
}

// The m values of one plane, scaled; nullopt when a line or a value is missing.
std::optional<std::vector<float>> ReadValues(CLineReader& in, int m, float scale) {
  std::vector<float> values;
  values.reserve(static_cast<size_t>(m));
  // The count is rounded up to whole lines: 19 values take (19 + 7) / 8 = 3 lines, the last
  // holding three.
  for (int line = 0; line < (m + kValuesPerLine - 1) / kValuesPerLine; ++line) {
    const std::optional<std::string> text = in.Gets(kValueLine);
    if (!text) return std::nullopt;
    for (int k = 0; k < kValuesPerLine && static_cast<int>(values.size()) < m; ++k) {
      const size_t first = static_cast<size_t>(k) * kValueWidth + 1;
      const auto v = RealField(*text, first, first + kValueWidth - 1);
      if (!v) return std::nullopt;
      values.push_back(*v * scale);
    }
  }
  return values;
}

// Both half-planes of every plane: 0 .. n-1 at the plane angles, n .. 2n-1 opposite.
std::optional<std::vector<HalfPlane>> ReadPlanes(CLineReader& in, const Header& h) {
  const auto n = static_cast<size_t>(h.planes);
  std::vector<HalfPlane> halves(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const std::optional<std::string> head = in.Gets(kHeaderLine);
    if (!head) return std::nullopt;
    const auto angle = RealField(*head, 1, 13);
    const auto m = IntField(*head, 14, 19);
    if (!angle || !m || *m < kMinValues || *m > kMaxValues) return std::nullopt;
    if (*angle < 0.0f || *angle > kHalfTurnDegrees) return std::nullopt;
    const double a = *angle * std::numbers::pi / kHalfTurnDegrees;
    // Angles must rise by at least the smallest step; this keeps the half-planes sorted for the
    // binary search in Sample and bounds the number of table rows.
    if (i > 0 && a - halves[i - 1].angle < kMinStep) return std::nullopt;
    const std::optional<std::vector<float>> values = ReadValues(in, *m, h.scale);
    if (!values) return std::nullopt;
    // The m values run once round the plane with the axis in the middle, and k counts the samples
    // of one half including the axis. For m = 5, k is 3 and the step 90 degrees: value 2 is the
    // axis, values 3 and 4 go to the side at 90 and 180 degrees, values 1 and 0 to the opposite
    // side.
    const int k = (*m + 2) / 2;
    const double step = 2.0 * std::numbers::pi / (*m - 1);
    const float axis =
        *m % 2 != 0 ? (*values)[static_cast<size_t>((*m - 1) / 2)]
                    : ((*values)[static_cast<size_t>(*m / 2 - 1)] + (*values)[static_cast<size_t>(*m / 2)]) / 2.0f;
    HalfPlane& side = halves[i];
    HalfPlane& opposite = halves[n + i];
    side.angle = a;
    opposite.angle = a + std::numbers::pi;
    for (int j = 0; j < k; ++j) {
      const double polar = j == k - 1 ? std::numbers::pi : j * step;
      side.polar.push_back(polar);
      opposite.polar.push_back(polar);
      side.values.push_back(j == 0 ? axis : (*values)[static_cast<size_t>(*m - k + j)]);
      opposite.values.push_back(j == 0 ? axis : (*values)[static_cast<size_t>(k - 1 - j)]);
    }
  }
  // The last half-plane must stay short of the first one a full turn on.
  if (halves.front().angle + 2.0 * std::numbers::pi - halves.back().angle < kMinStep) return std::nullopt;
  return halves;
}

int Round(double v) { return static_cast<int>(v + 0.5); }

// The smallest gap between half-planes, the one across the full turn included, and the smallest
// polar gap become the grid's steps, so closely measured regions keep their detail and the others
// are filled in by interpolation.
std::unique_ptr<CLampWeb> BuildTable(const std::vector<HalfPlane>& halves) {
  double azStep = 2.0 * std::numbers::pi;
  for (size_t i = 0; i < halves.size(); ++i) {
    const double next = i + 1 < halves.size() ? halves[i + 1].angle : halves[0].angle + 2.0 * std::numbers::pi;
    azStep = std::min(azStep, next - halves[i].angle);
  }
  double polStep = std::numbers::pi;
  for (const HalfPlane& half : halves) {
    for (size_t j = 1; j < half.polar.size(); ++j) polStep = std::min(polStep, half.polar[j] - half.polar[j - 1]);
  }
  auto web = std::make_unique<CLampWeb>();
  web->m_kind = static_cast<int32_t>(halves.size());
  // Besides the samples a step apart there is a closing one set exactly to the end of the range.
  // Half-planes 180 degrees apart give 2 + 2 = 4 rows at 0, 180, 360 and 360 degrees.
  web->m_azimuthCount = halves.size() < 2 ? 1 : Round(2.0 * std::numbers::pi / azStep) + 2;
  web->m_polarCount = Round(std::numbers::pi / polStep) + 2;
  web->m_azimuthStep = static_cast<float>(azStep);
  web->m_polarStep = static_cast<float>(polStep);
  const float azDegrees = static_cast<float>(azStep * kHalfTurnDegrees / std::numbers::pi);
  const float polDegrees = static_cast<float>(polStep * kHalfTurnDegrees / std::numbers::pi);
  constexpr double kToRadians = std::numbers::pi / kHalfTurnDegrees;
  web->m_table.reserve(static_cast<size_t>(web->m_azimuthCount) * static_cast<size_t>(web->m_polarCount));
  float az = 0.0f;
  for (int r = 0; r < web->m_azimuthCount; ++r) {
    const float rowAngle = r == web->m_azimuthCount - 1 ? 2.0f * static_cast<float>(kHalfTurnDegrees) : az;
    float pol = 0.0f;
    for (int s = 0; s < web->m_polarCount; ++s) {
      const float polar = s == web->m_polarCount - 1 ? static_cast<float>(kHalfTurnDegrees) : pol;
      web->m_table.push_back(static_cast<float>(Sample(halves, rowAngle * kToRadians, polar * kToRadians)));
      pol += polDegrees;
    }
    az += azDegrees;
  }
  return web;
}

}  // namespace

namespace lgt {

int ParseLampWeb(std::string_view text, CLamp* lamp, std::string* why) {
  if (lamp == nullptr) return 0;
  const auto refuse = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return 0;
  };
  CLineReader in(text);
  const std::optional<Header> header = ReadHeader(in);
  if (!header) return refuse(kBadHeader);
  const std::optional<std::vector<HalfPlane>> halves = ReadPlanes(in, *header);
  if (!halves) return refuse(kBadPlanes);
  lamp->m_color.r = header->red * kPercent;
  lamp->m_color.g = header->green * kPercent;
  lamp->m_color.b = header->blue * kPercent;
  lamp->m_intensity = header->intensity;
  lamp->m_size = header->size;
  lamp->SetWeb(BuildTable(*halves));
  return 1;
}

int ReadLampWeb(const std::string& path, CLamp* lamp, std::string* why) {
  if (lamp == nullptr) return 0;
  // Binary mode keeps the bytes as they stand in the file; a carriage return left before the line
  // end does not disturb the numbers, since sscanf stops at it.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (why != nullptr) *why = kNotOpened;
    return 0;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseLampWeb(text, lamp, why);
}

}  // namespace lgt
