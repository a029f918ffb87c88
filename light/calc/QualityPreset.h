#pragma once

#include <cstdint>

// The quality presets of the lighting calculation: every resolution setting
// of the solver and the mesh builder follows from the quality level (-3
// lowest .. 3 highest, 0 the default; any other level counts as 0) and the
// largest extent of the scene in millimetres. An extent below 0, above
// 1,000,000 or not a number counts as 10,000.

// Grid cell of the patches, mm.
float GetCellSize(float extent, int32_t level);
// Spacing of the uniform subdivision, mm.
float GetPatchSize(float extent, int32_t level);
// Smallest spacing of the refinement, mm.
float GetMinPatchSize(float extent, int32_t level);
// Sensitivity of the refinement: lower is finer.
float GetSubdivThreshold(int32_t level);
int32_t GetSubdivByBrightness(int32_t level);
// Sampling levels 1..10 of the light sources.
int32_t GetDirectPrecision(int32_t level);
int32_t GetIndirectPrecision(int32_t level);
int32_t GetSkyPrecision(int32_t level);

// The cell-size factor of a level in double precision; 1 for a level out of
// range (the document's patch size is then the extent itself).
double CellFactorOfSetup(int32_t level);
