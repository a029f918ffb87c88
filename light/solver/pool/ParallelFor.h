#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace lgt {

// Calls body(begin, end) over consecutive ranges of 0..count on up to
// `threads` threads (0: every core), the calling thread taking the first
// range. The ranges do not overlap, so a body that writes only its own
// indices gives the same result on any number of threads.
template <typename Body>
void ParallelFor(size_t count, int threads, Body body) {
  const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  const size_t wanted = threads > 0 ? static_cast<size_t>(threads) : hardware;
  const size_t parts = std::max<size_t>(1, std::min(wanted, count));
  const size_t step = (count + parts - 1) / std::max<size_t>(parts, 1);
  std::vector<std::thread> pool;
  for (size_t p = 1; p < parts; ++p) {
    const size_t begin = p * step;
    const size_t end = std::min(count, begin + step);
    if (begin < end) pool.emplace_back([&body, begin, end] { body(begin, end); });
  }
  if (count > 0) body(0, std::min(count, step));
  for (std::thread& t : pool) t.join();
}

}  // namespace lgt
