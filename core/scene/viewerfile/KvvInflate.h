#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Takes the next piece of inflated output; false stops the inflation.
using InflateSink = std::function<bool(const uint8_t* data, size_t size)>;

// Inflates a zlib stream (RFC 1950) a bounded piece at a time, handing each
// piece to the sink as it comes, so that nothing is held but what the sink
// keeps. False when the stream is damaged or ends early, or the sink stopped it.
bool InflateStream(std::span<const uint8_t> packed, const InflateSink& sink);
