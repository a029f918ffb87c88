#pragma once

#include <array>
#include <cstdint>

// What a view keeps of its picture while a reference line with nothing on
// it is dragged: the picture beneath the line (colour and depth, without the
// line and without the highlights and marks over the model) and the picture
// the model makes over a white plane (colour), in framebuffer objects of the
// view's context. A step puts the first back, copies the second onto the
// pixels where the line shows, and draws only what lies over the model:
// pixel for pixel the frame a whole redraw gives, since the model's
// fragments at a pixel do not depend on what lies under them.
//
// The GL objects live in the view's context; Forget drops them with it.
class CKeptLayers {
 public:
  CKeptLayers() = default;
  ~CKeptLayers() = default;
  CKeptLayers(const CKeptLayers&) = delete;
  CKeptLayers& operator=(const CKeptLayers&) = delete;

  // The layers show the line's surroundings at this generation of the
  // document's picture.
  bool Holds(const void* line, int generation) const { return m_kept && line == m_line && generation == m_generation; }
  // The layers stay true for the picture of this generation.
  void Keep(const void* line, int generation) {
    m_kept = true;
    m_line = line;
    m_generation = generation;
  }
  // The next step draws whole again; the context keeps the objects.
  void Drop() { m_kept = false; }
  // The context is gone or going: its objects go with it.
  void Forget();

  // Copy the view's surface (its viewport, the context current) into the
  // picture on white, colour alone, or into the picture beneath, colour,
  // depth and stencil. False when the context cannot keep them (no framebuffer objects,
  // or depth of another format).
  bool SaveOnWhite();
  bool SaveBeneath();
  // Puts the picture beneath back inside the box (GL window coordinates: the
  // lower left corner, rows counted from the bottom), with its depth and
  // stencil.
  bool PutBeneathBack(const std::array<int, 4>& box);
  // Copies the picture on white onto the pixels of the box whose stencil is 1.
  void CopyOnWhiteWhereMarked(const std::array<int, 4>& box) const;

 private:
  // Makes or resizes the objects for a viewport of this size.
  bool Prepare(int width, int height);
  // Blits between the view's surface and one of the layers.
  bool Blit(unsigned layer, bool toLayer, const std::array<int, 4>& box, unsigned buffers) const;

  bool m_kept = false;
  const void* m_line = nullptr;
  int m_generation = 0;
  // The GL objects and the size they are made for; 0 when not made.
  unsigned m_beneath = 0;  // framebuffer: colour and depth-stencil renderbuffers
  unsigned m_beneathColor = 0;
  unsigned m_beneathDepth = 0;
  unsigned m_onWhite = 0;  // framebuffer: a colour texture
  unsigned m_onWhiteColor = 0;
  int m_width = 0;
  int m_height = 0;
  // The context refused the objects or the copies: no more tries until it goes.
  bool m_refused = false;
};
