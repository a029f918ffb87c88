#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CArchive;
class CVector3F;

// A lamp's light-distribution table: luminous intensities in candela over
// rows of azimuth, each row sampled outward from the lamp axis.
class CLampWeb {
 public:
  static constexpr uint8_t kRecordMarker = 7;
  static constexpr int32_t kKindNone = 0;
  static constexpr int32_t kKindSymmetric = 1;  // one row, the same at every azimuth
  // The table holds the intensities of a lamp of this intensity (the
  // distribution files are scaled to a flux of 1000 lumens): a lamp of
  // intensity I throws I / kRatedIntensity times the table.
  static constexpr float kRatedIntensity = 1000.0f;

  CLampWeb() = default;
  CLampWeb(const CLampWeb&) = default;
  CLampWeb& operator=(const CLampWeb&) = default;
  CLampWeb(CLampWeb&&) = default;
  CLampWeb& operator=(CLampWeb&&) = default;
  virtual ~CLampWeb() = default;

  // Flux per candela that the table gives: the samples of the used rows
  // weighted by the solid angle of their polar bands. 0 for a table with
  // fewer than three samples a row or no row to use.
  double GetFlux() const;

  // The intensity towards a unit direction of the lamp's frame, interpolated
  // between rows and samples: polar angle from +z, azimuth from -x towards
  // +y. 0 without a table; a table that does not match its counts and steps
  // is read only within its samples.
  float GetIntensity(const CVector3F& direction) const;

  // The sample of one row; both indices must lie within the counts.
  float GetAt(int azimuth, int polar) const {
    return m_table[static_cast<std::size_t>(azimuth) * static_cast<std::size_t>(m_polarCount) +
                   static_cast<std::size_t>(polar)];
  }

  void Write(CArchive& ar) const;
  // Refuses counts that are negative, whose product overflows, a polar count
  // of 2 (a zero polar step) and a table the rest of the archive cannot hold,
  // before allocating. A damaged record leaves the table as it was.
  void Read(CArchive& ar);

  int32_t m_kind = kKindNone;
  int32_t m_azimuthCount = 0;  // rows
  int32_t m_polarCount = 0;    // samples a row
  float m_azimuthStep = 0.0f;  // radians between rows
  float m_polarStep = 0.0f;    // radians between samples
  // m_azimuthCount x m_polarCount samples, row by row.
  std::vector<float> m_table;
};
