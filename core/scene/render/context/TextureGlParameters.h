#pragma once

// How a GL texture wraps and filters.
struct TextureGlParameters {
  int wrap = 0;
  int magFilter = 0;
  int minFilter = 0;
  bool operator==(const TextureGlParameters&) const = default;
};
