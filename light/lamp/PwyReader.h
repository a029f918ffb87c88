#pragma once

#include <string>
#include <string_view>

class CLamp;

namespace lgt {

// Reads a measured light distribution (.pwy text of fixed columns) into the
// lamp: its colour, intensity, luminous size and a regular table of relative
// intensities scaled to a flux of 1000 lumens. 1 when read; 0, the lamp left
// as it was, for a null lamp, a file that cannot be opened or text that does
// not hold a usable distribution, and then `why`, when given, says which in
// the user's words.
int ReadLampWeb(const std::string& path, CLamp* lamp, std::string* why = nullptr);

// The same from text already in memory.
int ParseLampWeb(std::string_view text, CLamp* lamp, std::string* why = nullptr);

}  // namespace lgt
