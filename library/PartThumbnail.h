#pragma once

#include <memory>

class CBMP;
class CColor;
class CParts;
class CRC;

// Renders parts off screen into the thumbnails their files carry: the part
// seen from the front and above, filling the picture, on a pale blue-grey
// ground, or a dark one when the part itself is mostly pale.
class PartThumbnailer {
 public:
  // Null when no off-screen GL context can be made.
  static std::unique_ptr<PartThumbnailer> Create();
  ~PartThumbnailer();
  PartThumbnailer(const PartThumbnailer&) = delete;
  PartThumbnailer& operator=(const PartThumbnailer&) = delete;

  // A 24-bit picture of the lists' item picture size; null when drawing fails.
  std::unique_ptr<CBMP> Render(CParts& part);

 private:
  explicit PartThumbnailer(std::unique_ptr<CRC> rc);
  // The part drawn on the ground at the enlarged size, not yet reduced.
  std::unique_ptr<CBMP> Draw(CParts& part, const CColor& ground);
  std::unique_ptr<CRC> m_rc;
};
