#pragma once

// The part of zlib's interface that the viewer core uses; in the browser build
// the browser's own decompression answers it.
#include <cstddef>

using Bytef = unsigned char;
using uLong = unsigned long;
using uLongf = unsigned long;

inline constexpr int Z_OK = 0;
inline constexpr int Z_DATA_ERROR = -3;
inline constexpr int Z_BUF_ERROR = -5;

extern "C" int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
extern "C" int compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
extern "C" uLong compressBound(uLong sourceLen);
