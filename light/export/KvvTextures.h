#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CArchive;
class CKvvReport;
class CTexture;
struct CKvvState;

// Asks how much to reduce a texture larger than allowed: 0 none .. 4 to
// 1/16, -1 cancelled. The texture, its 1-based number and the count.
using KvvReductionQuestion = std::function<int(const CTexture& texture, int number, int count)>;

// The texture list of a viewer file: int16 count, then per texture its
// flags (version 7+) or its old size fields, the colour picture and, with
// an alpha channel, the alpha picture; a report line each.
void WriteKvvTextures(CArchive& ar, const std::vector<const CTexture*>& textures, const CKvvState& state,
                      uint8_t version, CKvvReport* report, const KvvReductionQuestion& ask);

// The reduction of a picture of w x h pixels: 1 up to the largest side
// allowed; with automatic size the integer ratio; else 2 to the power of the
// answer (1 when cancelled).
int KvvReduction(int width, int height, const CKvvState& state, const std::function<int()>& ask);

// The flags byte of a version 7+ texture record.
uint8_t KvvTextureFlags(const CTexture& texture);

// Whether a texture is written as fitted to the face: a reflection texture,
// which the viewers draw as a sphere map (flag bit 1), with no size, angle
// or texture coordinates. A pattern whose size switch is off keeps its
// coordinates, which lay it once over the face as the lighting window does.
bool KvvTextureFitted(const CTexture* texture);
