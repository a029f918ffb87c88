// zlib in the browser build: inflation through the zlib port that the page's
// module carries (its --pre-js), synchronous, so a load waits for no event.
#include <emscripten.h>
#include <zlib.h>

#include <array>
#include <cstdint>

#include "core/scene/viewerfile/KvvInflate.h"

namespace {

// The output the port hands over between two calls of the sink.
constexpr int kInflateStep = 64 << 10;

}  // namespace

// Hands one piece of the output to the sink; 0 stops the inflation. A sink
// that throws (memory that is not there) stops it too.
extern "C" EMSCRIPTEN_KEEPALIVE int WebInflateTake(const InflateSink* sink, const uint8_t* piece, int size) {
  try {
    return (*sink)(piece, static_cast<size_t>(size)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// Inflates `size` bytes at `source`, each piece of output copied to `room`
// (kInflateStep bytes) and given to the sink; 1 when the stream ended whole and
// the sink took every piece.
EM_JS(int, WebInflate, (const unsigned char* source, int size, unsigned char* room, int step, const void* sink), {
  try {
    const inflator = new pako.Inflate({chunkSize : step});
    inflator.onData = function(chunk) {
      for (let at = 0; at < chunk.length; at += step) {
        const piece = chunk.subarray(at, Math.min(at + step, chunk.length));
        // The heap may have grown in the sink: its view is taken anew each time.
        HEAPU8.set(piece, room);
        if (!_WebInflateTake(sink, room, piece.length)) throw new RangeError("the sink stopped");
      }
    };
    inflator.push(HEAPU8.subarray(source, source + size), true);
    return inflator.ended && inflator.err == 0 ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

bool InflateStream(std::span<const uint8_t> packed, const InflateSink& sink) {
  static std::array<uint8_t, kInflateStep> room;
  return WebInflate(packed.data(), static_cast<int>(packed.size()), room.data(), kInflateStep, &sink) == 1;
}

// The viewer never writes files.
extern "C" int compress(Bytef*, uLongf*, const Bytef*, uLong) { return Z_BUF_ERROR; }
extern "C" uLong compressBound(uLong sourceLen) { return sourceLen; }
