#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gl/GlContext.h"

// The accumulation buffer that neither GL back end offers: a float RGBA image
// of one context's colour buffer with the operations of glAccum, so that
// jittered anti-aliasing passes accumulate and return as they would in GL.
namespace orv {

class Accumulation {
 public:
  // The context is a link, not owned; it must outlive the accumulation.
  explicit Accumulation(GlContext& context);

  // Each operation makes the context current first and returns false when it
  // cannot. Like glAccum, they cover the scissor box while scissoring is on.
  bool Load(float value);        // image = value * colour buffer
  bool Accumulate(float value);  // image += value * colour buffer
  bool Multiply(float value);    // image *= value
  bool Add(float value);         // image += value
  bool Return(float value);      // colour buffer = clamp(value * image), through the colour mask
  // glAccum's form: GL_LOAD, GL_ACCUM, GL_MULT, GL_ADD or GL_RETURN; false for any other op.
  bool Apply(GLenum op, GLfloat value);

  // glClearAccum: the value Clear writes, each component clamped to [-1, 1].
  void SetClearValue(float red, float green, float blue, float alpha);
  bool Clear();

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // RGBA per pixel, rows bottom-up as the colour buffer's.
  std::span<const float> Values() const { return m_values; }

 private:
  struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  bool Begin();
  Region CurrentRegion() const;
  // The colour buffer's region as floats, row by row, in m_colour.
  std::span<const float> ReadRegion(const Region& region);
  // Calls update(values, regionIndex, count) for each row of the region: the
  // row's first component in the image, the index of that component counted
  // row by row through the region, and the row's number of components.
  template <typename Update>
  void ForEachRow(const Region& region, Update update);
  void WriteRegion(const Region& region, float value);

  GlContext* m_context;
  int m_width = 0;
  int m_height = 0;
  std::vector<float> m_values;
  std::array<float, 4> m_clearValue{};
  // The pixels each pass reads and each return writes, kept between the
  // operations: a still frame takes several passes of the whole view.
  std::vector<float> m_colour;
  std::vector<std::uint8_t> m_pixels;
};

}  // namespace orv
