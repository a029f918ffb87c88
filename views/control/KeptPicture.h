#pragma once

#include <array>
#include <cstdint>

class CRC;

// What a view's surface still holds of its last frame, so that the next
// frame may draw only a region over it: the generation of the document's
// picture it shows and the state it was drawn in (the GL matrices and
// viewport, the display switches, the background, the active frame) and
// that no other frame began on the context since. The surfaces of both
// window back ends keep their colour and depth from frame to frame; a new
// context, a new surface or a new size makes the view forget it.
class CKeptPicture {
 public:
  // The surface shows the generation's picture, drawn in the context's
  // present state; the context is current.
  void Keep(int generation, const CRC& rc, bool active);
  void Forget() { m_kept = false; }
  // Whether the surface shows the generation's picture drawn in the state the
  // context is in now; the context is current.
  bool Shows(int generation, const CRC& rc, bool active) const;

 private:
  struct DrawState {
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
    std::array<float, 3> background{};
    std::array<uint8_t, 4> switches{};  // solid, texture, transparency, highlight
    bool active = false;
    uint64_t framesBegun = 0;
    bool operator==(const DrawState&) const = default;
  };
  static DrawState StateOf(const CRC& rc, bool active);

  bool m_kept = false;
  int m_generation = 0;
  DrawState m_state;
};
