#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Vector.h"

class CArchive;

// The value codes of viewer files. A delta code writes a value relative to
// the previous value of its stream, or the value itself when the difference
// is too large; each stream starts at 0.

// Values of up to 15 bits: one byte for differences -64..63, else two bytes
// with bit 7 of the first set.
void WriteShortDelta(CArchive& ar, int32_t value, int32_t previous);
int32_t ReadShortDelta(CArchive& ar, int32_t previous);
// Values of up to 23 bits: a uint16 for differences -16384..16383, else a
// uint16 with bit 15 set and a byte.
void WriteLongDelta(CArchive& ar, int32_t value, int32_t previous);
int32_t ReadLongDelta(CArchive& ar, int32_t previous);

// Reference and face-index widths: by byte, short delta or long delta.
enum class KvvWidth : uint8_t { kByte = 0, kShort = 1, kLong = 2 };
// The width of references into a section of n vertices.
KvvWidth KvvReferenceWidth(int64_t vertices);
// The width of face indices of an object of n vertices.
KvvWidth KvvIndexWidth(int64_t vertices);
// One value of a stream in the width; *previous follows the stream.
void WriteKvvValue(CArchive& ar, KvvWidth width, int32_t value, int32_t& previous);
int32_t ReadKvvValue(CArchive& ar, KvvWidth width, int32_t& previous);

// The width code of a count: 0 byte (up to 255), 1 uint16 (up to 65535), 2 int32.
uint8_t KvvCountWidth(int64_t count);
void WriteKvvCount(CArchive& ar, uint8_t width, int32_t count);
int32_t ReadKvvCount(CArchive& ar, uint8_t width);

// Bitmask bytes, least significant bit first, one byte per 8 flags; a
// single 0 byte for no flags.
void WriteKvvBits(CArchive& ar, const std::vector<bool>& bits);
std::vector<bool> ReadKvvBits(CArchive& ar, size_t count);

// A normal as azimuth and elevation bytes; the zero vector codes as (0, 255).
void KvvNormalCode(const CVector3F& normal, uint8_t code[2]);
CVector3F KvvNormalDecode(const uint8_t code[2]);
