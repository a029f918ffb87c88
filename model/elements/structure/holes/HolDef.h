#pragma once

#include <cstdint>

class CArchive;

// The settings of a surface-processing shape; the document keeps one as its
// defaults and every shape a copy.
class CHolDef {
 public:
  static constexpr int8_t kRecess = 1;
  static constexpr int8_t kProtrude = 2;
  static constexpr int8_t kPenetrate = 3;
  static constexpr double kDefaultDepth = 100.0;

  CHolDef() = default;
  CHolDef(const CHolDef&) = default;
  CHolDef& operator=(const CHolDef&) = default;
  virtual ~CHolDef() = default;

  // The record: mode, the two switches and the depth. Reading replaces them
  // only when the whole record was read.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  int8_t m_kind = kPenetrate;
  uint8_t m_fitToBack = 0;         // 裏の壁面に合せる
  uint8_t m_removeEdges = 0;       // 縁の面を取り除く
  double m_depth = kDefaultDepth;  // 凹凸の寸法, mm
};
