#pragma once

#include <numbers>

// The tolerance and constants that the geometry tests share.
inline constexpr double kEps = 1e-9;
inline constexpr double kPi = std::numbers::pi;
