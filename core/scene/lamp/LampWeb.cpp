#include "core/scene/lamp/LampWeb.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Vector.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// The polar step is a half turn over the polar count less two: a row of two
// samples has no step, and fewer leave nothing to sum.
constexpr int32_t kMinPolarCount = 3;
constexpr int32_t kPolarCountWithoutStep = 2;
// Of a full table every row but the last two is summed.
constexpr int32_t kUnsummedRows = 2;

// Solid-angle weight of the polar band around angle a, half width h, chord c.
double BandWeight(double a, double h, double chord) {
  double sum = 0.0;
  if (std::sin(a - h) > 0.0) sum += std::sin(a - h) + std::sin(a);
  if (std::sin(a + h) > 0.0) sum += std::sin(a + h) + std::sin(a);
  return std::numbers::pi * chord * sum;
}

// Below this the horizontal part of a direction has no azimuth.
constexpr double kMinHorizontal = 0.001;

// The cell of `angle` on a grid of `step`, kept where it and the next exist.
int CellOf(double angle, double step, int32_t count) {
  const double cell = std::trunc(angle / step);
  return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(count - 2)));
}

[[noreturn]] void ThrowBadCount() { throw CArchiveException(CArchiveException::badIndex); }

}  // namespace

double CLampWeb::GetFlux() const {
  if (m_polarCount < kMinPolarCount) return 0.0;
  const int32_t rows = m_azimuthCount > 1 ? m_azimuthCount - kUnsummedRows : 1;
  if (rows <= 0 || rows > m_azimuthCount) return 0.0;
  if (m_table.size() < static_cast<size_t>(m_azimuthCount) * static_cast<size_t>(m_polarCount)) return 0.0;
  const double step = std::numbers::pi / (m_polarCount - kPolarCountWithoutStep);
  const double h = step / 2.0;
  const double chord = std::hypot(std::cos(h) - 1.0, std::sin(h));
  double flux = 0.0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t i = 0; i < m_polarCount - 1; ++i) {
      flux += GetAt(row, i) * BandWeight(i * step, h, chord) / rows;
    }
  }
  return flux;
}

float CLampWeb::GetIntensity(const CVector3F& direction) const {
  if (m_kind <= kKindNone || m_polarCount < 2 || !(m_polarStep > 0.0f)) return 0.0f;
  const double polar = std::acos(std::clamp(static_cast<double>(direction.z), -1.0, 1.0));
  const int g = CellOf(polar, m_polarStep, m_polarCount);
  const double fp = (polar - g * static_cast<double>(m_polarStep)) / m_polarStep;
  if (m_kind == kKindSymmetric) {
    if (m_table.size() < static_cast<size_t>(m_polarCount)) return 0.0f;
    return static_cast<float>(m_table[g] + fp * (m_table[g + 1] - m_table[g]));
  }
  if (m_azimuthCount < 2 || !(m_azimuthStep > 0.0f) ||
      m_table.size() < static_cast<size_t>(m_azimuthCount) * static_cast<size_t>(m_polarCount))
    return 0.0f;
  const double r = std::hypot(static_cast<double>(direction.x), static_cast<double>(direction.y));
  double azimuth = 0.0;
  if (r > kMinHorizontal) {
    azimuth = std::acos(std::clamp(-direction.x / r, -1.0, 1.0));
    if (direction.y < 0.0f) azimuth = 2.0 * std::numbers::pi - azimuth;
  }
  const int l = CellOf(azimuth, m_azimuthStep, m_azimuthCount);
  const double fa = (azimuth - l * static_cast<double>(m_azimuthStep)) / m_azimuthStep;
  const auto at = [this](size_t i) { return static_cast<double>(m_table[i]); };
  const size_t base = static_cast<size_t>(g) + static_cast<size_t>(l) * static_cast<size_t>(m_polarCount);
  const size_t next = base + static_cast<size_t>(m_polarCount);
  const double lower = at(base) + fa * (at(next) - at(base));
  const double upper = at(base + 1) + fa * (at(next + 1) - at(base + 1));
  return static_cast<float>(lower + fp * (upper - lower));
}

void CLampWeb::Write(CArchive& ar) const {
  ar << kRecordMarker << kArcRecordEnd << m_kind << m_azimuthCount << m_polarCount;
  ar << m_azimuthStep << m_polarStep;
  const size_t count = m_azimuthCount > 0 && m_polarCount > 0
                           ? static_cast<size_t>(m_azimuthCount) * static_cast<size_t>(m_polarCount)
                           : 0;
  // A table shorter than its counts is written out with zero samples, so the
  // record stays readable.
  for (size_t i = 0; i < count; ++i) ar << (i < m_table.size() ? m_table[i] : 0.0f);
  ar << kRecordMarker;
}

void CLampWeb::Read(CArchive& ar) {
  uint8_t marker = 0;
  int32_t recordEnd = 0;
  CLampWeb loaded;
  ar >> marker >> recordEnd >> loaded.m_kind >> loaded.m_azimuthCount >> loaded.m_polarCount;
  ar >> loaded.m_azimuthStep >> loaded.m_polarStep;
  if (loaded.m_azimuthCount < 0 || loaded.m_polarCount < 0) ThrowBadCount();
  if (loaded.m_polarCount == kPolarCountWithoutStep) ThrowBadCount();
  const int64_t count = static_cast<int64_t>(loaded.m_azimuthCount) * loaded.m_polarCount;
  if (count > std::numeric_limits<int32_t>::max()) ThrowBadCount();
  if (static_cast<uint64_t>(count) > ar.Remaining() / sizeof(float)) {
    throw CArchiveException(CArchiveException::endOfFile);
  }
  loaded.m_table.resize(static_cast<size_t>(count));
  for (float& sample : loaded.m_table) ar >> sample;
  SkipRecordClose(ar);
  *this = std::move(loaded);
}
