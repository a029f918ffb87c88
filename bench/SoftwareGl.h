#pragma once

#include <malloc.h>

#include <cstdlib>

// Settings for benchmarks that draw with Mesa's software rasteriser; call
// before the first context loads the driver.
namespace bench_gl {

// The driver allocates and frees buffers of several megabytes every frame.
// glibc hands such blocks back to the kernel each time, and on machines
// where fresh pages are dear that cost buried the drawing; blocks up to the
// largest mmap threshold stay in the heap instead.
inline constexpr int kMaxMmapThreshold = 32 << 20;
inline constexpr int kTrimThreshold = 1 << 30;

// llvmpipe renders on the calling thread, so that the figures do not depend
// on how busy the machine's other cores are; large blocks stay in the heap.
inline void UseOneThreadAndKeepBuffers() {
  setenv("LP_NUM_THREADS", "0", 1);
  mallopt(M_MMAP_THRESHOLD, kMaxMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

}  // namespace bench_gl
