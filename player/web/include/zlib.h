#pragma once

// The part of zlib's interface that the viewer-file code writes blocks with;
// the browser build never compresses (WebInflate.cpp), and inflates through
// InflateStream.
#include <cstddef>

using Bytef = unsigned char;
using uLong = unsigned long;
using uLongf = unsigned long;

inline constexpr int Z_OK = 0;
inline constexpr int Z_BUF_ERROR = -5;

extern "C" int compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
extern "C" uLong compressBound(uLong sourceLen);
