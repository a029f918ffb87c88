/*
 * Times two decoders on one in-memory JPEG, so neither file access nor encoding is measured. The
 * first benchmark to run builds the picture through TestJpeg before its timed loop, and both then
 * share those bytes read-only. Each iteration sets up its decoder, decodes the whole picture and
 * tears everything down again, so allocation counts in both timings. Items are pixels, which makes
 * the two rates directly comparable.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t without including them.
#include <jpeglib.h>

#include "core/geometry/pictures/JpegImage.h"

// Decoding a 2048 x 2048 colour JPEG through our reader, beside the JPEG
// library decoding the same bytes into a buffer of its own.
namespace {

constexpr int kSide = 2048;
constexpr int kComponents = 3;
constexpr int kQuality = 85;

// A picture with smooth gradients and fine texture, encoded once.
const std::vector<uint8_t>& TestJpeg() {
  static const std::vector<uint8_t> bytes = [] {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer the library allocates the output itself and enlarges it as needed; out
    // and outSize are final only after jpeg_finish_compress, and the caller must free the buffer.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = kComponents;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(kSide * kComponents);
    uint32_t state = 1;
    while (cinfo.next_scanline < cinfo.image_height) {
      const unsigned y = cinfo.next_scanline;
      for (unsigned x = 0; x < kSide; ++x) {
        // The fixed starting state gives the same noise, and so the same picture, on every run.
        state = state * 1103515245u + 12345u;
        const unsigned noise = (state >> 16) & 0x0F;
        // The cast wraps sums above 255: at x = 2047 with noise 15, 255 + 15 = 270 is stored as
        // 14.
        row[x * kComponents] = static_cast<uint8_t>(x / 8 + noise);
        row[x * kComponents + 1] = static_cast<uint8_t>(y / 8 + noise);
        row[x * kComponents + 2] = static_cast<uint8_t>((x ^ y) & 0xFF);
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> result(out, out + outSize);
    std::free(out);
    return result;
  }();
  return bytes;
}

void BM_JpegReader(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = TestJpeg();
  for (auto _ : state) {
    CImageJpgImpl image("");
    image.SetMemory(jpeg.data(), jpeg.size());
    if (!image.Read("")) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.bits);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_JpegReader)->Unit(benchmark::kMillisecond);

void BM_LibjpegDecode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = TestJpeg();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t{cinfo.output_width} * cinfo.output_components;
    // Left uninitialised because the loop below writes every row; zeroing 6144 x 2048 bytes would
    // add to the measured time.
    auto pixels = std::make_unique_for_overwrite<uint8_t[]>(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels.get() + stride * cinfo.output_scanline;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.get());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);

}  // namespace
