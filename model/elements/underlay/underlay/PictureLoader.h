#pragma once

// The sizes of an underlay picture brought into a texture: the picture,
// scaled so that its longer side is about a power of two of at most 1024
// pixels, and the power-of-two texture that holds it centred.
struct UnderlaySize {
  static constexpr int kMaxLog2 = 10;  // 1024 pixels

  int width = 0;
  int height = 0;
  int textureWidth = 0;
  int textureHeight = 0;
};

// The sizes for a picture of width x height pixels, both at least 1.
UnderlaySize GetUnderlaySize(int width, int height);
