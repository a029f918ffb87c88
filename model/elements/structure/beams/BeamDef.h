#pragma once

class CArchive;
class CElement;

// The settings of a beam: width, height and the two offsets (mm). The
// document keeps one as its defaults and every beam one copy.
class CBeamDef {
 public:
  static constexpr double kDefaultSize = 300.0;

  CBeamDef() = default;
  // Copies the four lengths; the owner stays.
  CBeamDef(const CBeamDef& other) { *this = other; }
  CBeamDef& operator=(const CBeamDef& other) {
    m_width = other.m_width;
    m_height = other.m_height;
    m_offsetA = other.m_offsetA;
    m_offsetB = other.m_offsetB;
    return *this;
  }
  virtual ~CBeamDef() = default;

  // The four lengths, compared exactly.
  bool IsEqual(const CBeamDef& other) const {
    return m_width == other.m_width && m_height == other.m_height && m_offsetA == other.m_offsetA &&
           m_offsetB == other.m_offsetB;
  }

  // The record: width, height and the two offsets. Reading replaces them
  // only when the whole record was read.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  CElement* m_pOwner = nullptr;  // the beam that holds the record; null in the defaults
  double m_width = kDefaultSize;
  double m_height = kDefaultSize;
  double m_offsetA = 0.0;
  double m_offsetB = 0.0;
};
