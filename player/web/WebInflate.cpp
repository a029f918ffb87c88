// zlib's uncompress in the browser build: the zlib port that the page's
// module carries (its --pre-js), synchronous, so a load waits for no event.
#include <emscripten.h>

#include <zlib.h>

// Inflates `size` bytes at `source` into at most `room` bytes at `target`; the
// inflated length, or -1 when the data is damaged, ends early or does not fit
// (inflating stops there).
EM_JS(int, WebInflate, (const unsigned char* source, int size, unsigned char* target, int room), {
  let length = 0;
  try {
    const inflator = new pako.Inflate();
    inflator.onData = function(chunk) {
      if (length + chunk.length > room) throw new RangeError("inflated data does not fit");
      HEAPU8.set(chunk, target + length);
      length += chunk.length;
    };
    inflator.push(HEAPU8.subarray(source, source + size), true);
    return inflator.ended && inflator.err == 0 ? length : -1;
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
