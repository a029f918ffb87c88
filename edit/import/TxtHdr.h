#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Lines of the text files of the scene family, and their header line
// "Glimra %d %d %d %s %d %d %d %d": three numbers, the kind word ("sga",
// "mtl", "lgt", "rndr", "view"), then four numbers, the first the version.

// Characters a text line holds; longer lines go on as the next line.
inline constexpr int kTxtLineMax = 79;

// One line without its end; '#' starts a comment to the end of the line and
// carriage returns are dropped. 0, or -1 when the file had no character left.
int ReadTxtLin(std::FILE* file, std::string& line);
// Reads and checks the header line of the expected kind; 0 with the version
// (the low byte of the number after the kind), else -1.
int ReadTxtHdr(std::FILE* file, std::string_view kind, int* version);
// Writes the header line of a file of the kind and version; 0, or -1 when
// nothing could be written.
int WrtTxtHdr(std::FILE* file, std::string_view kind, int version);
