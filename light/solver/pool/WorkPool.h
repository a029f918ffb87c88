#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads that live as long as one calculation: each batch of tasks is
// handed to them without starting threads anew. The calling thread takes
// tasks too, and between its tasks, and while it waits for the others, calls
// its `between` step (the host's message pump).
class CWorkPool {
 public:
  // threads in all, the caller's included; 0 or less: every core.
  explicit CWorkPool(int32_t threads);
  CWorkPool(const CWorkPool&) = delete;
  CWorkPool& operator=(const CWorkPool&) = delete;
  ~CWorkPool();

  int32_t Threads() const { return static_cast<int32_t>(m_workers.size()) + 1; }
  // Runs task(i) once for every i in 0..count-1 and returns when all have run.
  // `between` runs on the calling thread only; the caller takes no task while
  // `callerWorks` is false.
  void Run(size_t count, const std::function<void(size_t)>& task, const std::function<void()>& between,
           bool callerWorks = true);

 private:
  void Work();

  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  const std::function<void(size_t)>* m_task = nullptr;
  size_t m_count = 0;
  std::atomic<size_t> m_next{0};
  int32_t m_busy = 0;
  uint64_t m_batch = 0;
  bool m_quit = false;
};
