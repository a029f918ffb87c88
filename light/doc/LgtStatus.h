#pragma once

#include <string>

class CLightState;

// Which family a material or texture status text belongs to.
enum class SurfaceKind { kMaterial, kTexture };

// Status codes of the material and texture tools and their set records.
inline constexpr int kStatusToolStart = 1;
inline constexpr int kStatusNamed = 2;
inline constexpr int kStatusToolEnd = 4;
inline constexpr int kStatusUndone = 5;
inline constexpr int kStatusRedone = 6;
inline constexpr int kStatusRefused = 99;

// Writes the text of the code into the state's info and raises infoChanged;
// name is the item's (null for a refusal without an item). Other codes write nothing.
void WriteSetStatus(CLightState& state, SurfaceKind kind, int code, const std::string* name);

// The texts of the change records.
enum class ChangeStep { kDo, kUndo, kRedo };
void WriteChangeStatus(CLightState& state, SurfaceKind kind, ChangeStep step);
