#pragma once

// Lengths, distances and coordinates closer than this are equal, and a vector
// shorter than this has no direction.
inline constexpr double kTolerance = 0.001;
