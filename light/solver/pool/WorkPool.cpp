/*
 * Spreads batches of numbered tasks over threads that wait between batches. Run publishes a batch
 * under m_mutex and raises m_batch, Work wakes on that change, and the threads draw indices from
 * m_next until it reaches the count. Run returns once m_busy is 0, so batches follow one another
 * and two threads must not call Run at once.
 */
#include "light/solver/pool/WorkPool.h"

#include <algorithm>
#include <chrono>

namespace {

// While the workers finish a batch, the calling thread's step runs this often.
constexpr std::chrono::milliseconds kWaitStep{5};

}  // namespace

CWorkPool::CWorkPool(int32_t threads) {
  const auto hardware = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  const int32_t all = threads > 0 ? threads : hardware;
  for (int32_t t = 1; t < all; ++t) m_workers.emplace_back([this] { Work(); });
}

CWorkPool::~CWorkPool() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_workers) t.join();
}

void CWorkPool::Work() {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(size_t)>* task = nullptr;
    size_t count = 0;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      // Comparing batch numbers lets a worker that was not yet waiting when m_wake was notified
      // still find the new batch.
      m_wake.wait(lock, [&] { return m_quit || m_batch != seen; });
      if (m_quit) return;
      seen = m_batch;
      task = m_task;
      count = m_count;
    }
    for (size_t i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) (*task)(i);
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      --m_busy;
    }
    m_done.notify_one();
  }
}

void CWorkPool::Run(size_t count, const std::function<void(size_t)>& task, const std::function<void()>& between,
                    bool callerWorks) {
  if (count == 0) return;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_task = &task;
    m_count = count;
    m_next.store(0);
    // Workers are counted, not tasks: even one that finds no index left must check in, so none
    // still uses the task when Run returns.
    m_busy = static_cast<int32_t>(m_workers.size());
    ++m_batch;
  }
  m_wake.notify_all();
  if (callerWorks || m_workers.empty()) {
    for (size_t i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
      task(i);
      if (between) between();
    }
  }
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_done.wait_for(lock, kWaitStep, [&] { return m_busy == 0; })) break;
    }
    if (between) between();
  }
}
