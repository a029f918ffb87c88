#pragma once

#include <array>
#include <sstream>
#include <string>

// DXF text made by the tests: group pairs, entities and sections.
class DxfText {
 public:
  DxfText& G(int code, const std::string& value) {
    m_out << code << "\n" << value << "\n";
    return *this;
  }
  DxfText& G(int code, double value) {
    std::ostringstream v;
    v << value;
    return G(code, v.str());
  }
  DxfText& Section(const char* name) { return G(0, "SECTION").G(2, name); }
  DxfText& End() { return G(0, "ENDSEC"); }
  // Corner i of an entity at groups 10 + i, 20 + i, 30 + i.
  DxfText& Point(int i, double x, double y, double z) { return G(10 + i, x).G(20 + i, y).G(30 + i, z); }
  DxfText& Face(const std::array<std::array<double, 3>, 4>& p, const char* layer = nullptr, int colour = -1) {
    G(0, "3DFACE");
    if (layer != nullptr) G(8, layer);
    if (colour >= 0) G(62, colour);
    for (int i = 0; i < 4; ++i)
      Point(i, p[static_cast<size_t>(i)][0], p[static_cast<size_t>(i)][1], p[static_cast<size_t>(i)][2]);
    return *this;
  }
  // A unit square face at (x, y) in the plane z.
  DxfText& Square(double x, double y, double z = 0.0, const char* layer = nullptr, int colour = -1) {
    return Face({{{x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z}, {x, y + 1, z}}}, layer, colour);
  }
  std::string Text() const { return m_out.str() + "0\nEOF\n"; }

 private:
  std::ostringstream m_out;
};
