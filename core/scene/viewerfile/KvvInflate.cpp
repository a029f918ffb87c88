#include "core/scene/viewerfile/KvvInflate.h"

#include <zlib.h>

#include <array>
#include <limits>

namespace {

// The output zlib gives back between two calls of the sink.
constexpr size_t kInflateStep = size_t{64} << 10;

// Ends the stream however the inflation is left, a sink's exception included.
struct StreamEnd {
  z_stream& stream;
  ~StreamEnd() { inflateEnd(&stream); }
};

}  // namespace

bool InflateStream(std::span<const uint8_t> packed, const InflateSink& sink) {
  if (packed.size() > std::numeric_limits<uInt>::max()) return false;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  const StreamEnd end{stream};
  std::array<uint8_t, kInflateStep> piece;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  bool taken = true;
  while (status == Z_OK && taken) {
    stream.next_out = piece.data();
    stream.avail_out = static_cast<uInt>(piece.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = piece.size() - stream.avail_out;
    if (status != Z_OK && status != Z_STREAM_END) break;
    if (produced > 0) taken = sink(piece.data(), produced);
    // No output and no input left: the stream ends before its end.
    if (status == Z_OK && produced == 0 && stream.avail_in == 0) break;
  }
  return taken && status == Z_STREAM_END;
}
