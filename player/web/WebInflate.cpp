// zlib's uncompress in the browser build: the browser's own "deflate"
// decompression stream, waited for through Asyncify.
#include <emscripten.h>

#include <zlib.h>

// Inflates `size` bytes at `source` into at most `room` bytes at `target`; the
// inflated length, or -1 when the data is damaged or does not fit.
EM_ASYNC_JS(int, WebInflate, (const unsigned char* source, int size, unsigned char* target, int room), {
  try {
    const stream =
        new Blob([HEAPU8.slice(source, source + size)]).stream().pipeThrough(new DecompressionStream("deflate"));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    if (bytes.length > room) return -1;
    HEAPU8.set(bytes, target);
    return bytes.length;
  } catch (e) {
    return -1;
  }
});

extern "C" int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
  const int inflated = WebInflate(source, static_cast<int>(sourceLen), dest, static_cast<int>(*destLen));
  if (inflated < 0) return Z_DATA_ERROR;
  *destLen = static_cast<uLongf>(inflated);
  return Z_OK;
}

// The viewer never writes files.
extern "C" int compress(Bytef*, uLongf*, const Bytef*, uLong) { return Z_BUF_ERROR; }
extern "C" uLong compressBound(uLong sourceLen) { return sourceLen; }
