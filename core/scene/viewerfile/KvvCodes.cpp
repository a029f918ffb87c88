/*
 * Packs integers, counts, flags and normals into few bytes and unpacks them again. Stream values
 * go through WriteKvvValue and ReadKvvValue, which choose a plain byte, a short delta or a long
 * delta and carry the previous value along. The encoded data does not name its width, so both
 * sides must use the same width and the same starting value. Counts and flag lists likewise rely
 * on the caller for their width or number.
 */
#include "core/scene/viewerfile/KvvCodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/io/Archive.h"

namespace {

constexpr int32_t kShortMin = -64;
constexpr int32_t kShortMax = 63;
constexpr uint8_t kShortMask = 0x7F;
constexpr uint8_t kShortSign = 0x40;
constexpr int32_t kLongMin = -16384;
constexpr int32_t kLongMax = 16383;
constexpr uint16_t kLongMask = 0x7FFF;
constexpr uint16_t kLongSign = 0x4000;
constexpr uint8_t kAbsoluteFlag = 0x80;
constexpr uint16_t kLongAbsoluteFlag = 0x8000;
constexpr int kByteBits = 8;
constexpr uint8_t kByteMask = 0xFF;
constexpr int64_t kByteLimit = 255;
constexpr int64_t kShortLimit = 32767;
constexpr int64_t kUint16Limit = 65535;
constexpr double kFullCircle = 360.0;
constexpr double kHalfCircle = 180.0;
constexpr double kRightAngle = 90.0;
constexpr double kCodeSteps = 255.0;
constexpr float kZeroLength = 1e-10f;

double Degrees(double radians) { return radians * kHalfCircle / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / kHalfCircle; }

}  // namespace

// The value must lie in 0..32767, because the absolute form gives up bit 15 to the flag.
void WriteShortDelta(CArchive& ar, int32_t value, int32_t previous) {
  const int32_t delta = value - previous;
  if (delta >= kShortMin && delta <= kShortMax) {
    // Masking to seven bits keeps the flag bit clear. Going from 100 to 90, the difference -10 is
    // stored as 0x76.
    ar << static_cast<uint8_t>(delta & kShortMask);
    return;
  }
  // High byte first: 300 after 0 becomes 0x81, 0x2C.
  ar << static_cast<uint8_t>((value >> kByteBits) | kAbsoluteFlag) << static_cast<uint8_t>(value & kByteMask);
}

int32_t ReadShortDelta(CArchive& ar, int32_t previous) {
  uint8_t first = 0;
  ar >> first;
  if ((first & kAbsoluteFlag) != 0) {
    uint8_t low = 0;
    ar >> low;
    return ((first & kShortMask) << kByteBits) | low;
  }
  // Extends the seven-bit sign: 0x76 is 118, has bit 6 set, and gives 118 - 128 = -10.
  const int32_t delta = (first & kShortSign) != 0 ? static_cast<int32_t>(first) - (kShortMask + 1) : first;
  return previous + delta;
}

// Works as the short form with 15-bit differences; the value must lie in 0..8388607 to survive the
// absolute form.
void WriteLongDelta(CArchive& ar, int32_t value, int32_t previous) {
  const int32_t delta = value - previous;
  if (delta >= kLongMin && delta <= kLongMax) {
    ar << static_cast<uint16_t>(delta & kLongMask);
    return;
  }
  // The top seven bits go beside the flag, then the middle byte, then the low byte: 100000
  // (0x186A0) after 0 becomes 0x8186 and 0xA0.
  const auto high = static_cast<uint16_t>((((value >> (2 * kByteBits)) | kAbsoluteFlag) << kByteBits) |
                                          ((value >> kByteBits) & kByteMask));
  ar << high << static_cast<uint8_t>(value & kByteMask);
}

int32_t ReadLongDelta(CArchive& ar, int32_t previous) {
  uint16_t first = 0;
  ar >> first;
  if ((first & kLongAbsoluteFlag) != 0) {
    uint8_t low = 0;
    ar >> low;
    return (((first >> kByteBits) & kShortMask) << (2 * kByteBits)) | ((first & kByteMask) << kByteBits) | low;
  }
  const int32_t delta = (first & kLongSign) != 0 ? static_cast<int32_t>(first) - (kLongMask + 1) : first;
  return previous + delta;
}

KvvWidth KvvReferenceWidth(int64_t vertices) {
  if (vertices <= kByteLimit) return KvvWidth::kByte;
  // The short form stops at 32767, not 65535, since one of its 16 bits is the flag.
  return vertices <= kShortLimit ? KvvWidth::kShort : KvvWidth::kLong;
}

KvvWidth KvvIndexWidth(int64_t vertices) { return KvvReferenceWidth(vertices); }

void WriteKvvValue(CArchive& ar, KvvWidth width, int32_t value, int32_t& previous) {
  switch (width) {
    case KvvWidth::kByte:
      ar << static_cast<uint8_t>(value);
      break;
    case KvvWidth::kShort:
      WriteShortDelta(ar, value, previous);
      break;
    case KvvWidth::kLong:
      WriteLongDelta(ar, value, previous);
      break;
  }
  // Updated for the byte width too, although that width ignores it, so writer and reader keep the
  // same state.
  previous = value;
}

int32_t ReadKvvValue(CArchive& ar, KvvWidth width, int32_t& previous) {
  int32_t value = 0;
  switch (width) {
    case KvvWidth::kByte: {
      uint8_t b = 0;
      ar >> b;
      value = b;
      break;
    }
    case KvvWidth::kShort:
      value = ReadShortDelta(ar, previous);
      break;
    case KvvWidth::kLong:
      value = ReadLongDelta(ar, previous);
      break;
  }
  previous = value;
  return value;
}

uint8_t KvvCountWidth(int64_t count) {
  if (count <= kByteLimit) return 0;
  // Counts carry no flag bit, so two bytes reach the full 65535.
  return count <= kUint16Limit ? 1 : 2;
}

void WriteKvvCount(CArchive& ar, uint8_t width, int32_t count) {
  if (width == 0)
    ar << static_cast<uint8_t>(count);
  else if (width == 1)
    ar << static_cast<uint16_t>(count);
  else
    ar << count;
}

int32_t ReadKvvCount(CArchive& ar, uint8_t width) {
  if (width == 0) {
    uint8_t v = 0;
    ar >> v;
    return v;
  }
  if (width == 1) {
    uint16_t v = 0;
    ar >> v;
    return v;
  }
  int32_t v = 0;
  ar >> v;
  return v;
}

void WriteKvvBits(CArchive& ar, const std::vector<bool>& bits) {
  if (bits.empty()) {
    ar << static_cast<uint8_t>(0);
    return;
  }
  // Ten flags take two bytes, flag 9 being bit 1 of the second; the unused high bits stay 0.
  for (size_t start = 0; start < bits.size(); start += kByteBits) {
    uint8_t byte = 0;
    for (size_t i = 0; i < kByteBits && start + i < bits.size(); ++i)
      if (bits[start + i]) byte |= static_cast<uint8_t>(1u << i);
    ar << byte;
  }
}

std::vector<bool> ReadKvvBits(CArchive& ar, size_t count) {
  std::vector<bool> bits(count);
  // Rounds up, so 9 flags read 2 bytes. For no flags the single filler byte must still be
  // consumed, or the next field would be read one byte early.
  const size_t bytes = count == 0 ? 1 : (count + kByteBits - 1) / kByteBits;
  for (size_t b = 0; b < bytes; ++b) {
    uint8_t byte = 0;
    ar >> byte;
    for (size_t i = 0; i < kByteBits && b * kByteBits + i < count; ++i) bits[b * kByteBits + i] = (byte >> i) & 1u;
  }
  return bits;
}

void KvvNormalCode(const CVector3F& normal, uint8_t code[2]) {
  const double length = std::sqrt(static_cast<double>(normal.x) * normal.x + static_cast<double>(normal.y) * normal.y +
                                  static_cast<double>(normal.z) * normal.z);
  // Avoids dividing by a length near zero. The code set here decodes to straight up the z axis.
  if (length < kZeroLength) {
    code[0] = 0;
    code[1] = static_cast<uint8_t>(kCodeSteps);
    return;
  }
  double azimuth = Degrees(std::atan2(normal.y, normal.x));
  // atan2 gives -180..180, and a negative angle would not fit an unsigned byte: -90 becomes 270
  // and codes as 191.
  if (azimuth < 0.0) azimuth += kFullCircle;
  // Dividing by the length lets normals of any scale in; the clamp keeps rounding from pushing
  // asin out of its domain.
  const double elevation = Degrees(std::asin(std::clamp(normal.z / length, -1.0, 1.0)));
  code[0] = static_cast<uint8_t>(std::lround(azimuth * kCodeSteps / kFullCircle));
  // Elevation -90..90 is shifted to 0..180 first. A horizontal normal gives 127.5, rounds to 128
  // and decodes about 0.35 degrees upward.
  code[1] = static_cast<uint8_t>(std::lround((elevation + kRightAngle) * kCodeSteps / kHalfCircle));
}

CVector3F KvvNormalDecode(const uint8_t code[2]) {
  // Codes 0 and 255 stand for 0 and 360 degrees, the same direction.
  const double azimuth = Radians(code[0] * kFullCircle / kCodeSteps);
  const double elevation = Radians(code[1] * kHalfCircle / kCodeSteps - kRightAngle);
  return {static_cast<float>(std::cos(elevation) * std::cos(azimuth)),
          static_cast<float>(std::cos(elevation) * std::sin(azimuth)), static_cast<float>(std::sin(elevation))};
}
