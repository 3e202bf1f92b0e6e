/*
 * Runs fitting jobs on a fixed set of threads that share one queue guarded by m_ and woken through
 * cv_; each worker keeps one FitBuffers for its whole life and passes it to every task it runs.
 * Start wraps a job in a packaged_task, so its result or exception reaches the caller's future.
 */
#include "platform/imaging/fit_pool.h"

#include <algorithm>

namespace imaging {

int FitThreads() {
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

FitPool::FitPool(int threads) {
  // At least one thread starts even when zero or fewer are asked for.
  for (int k = 0; k < std::max(1, threads); ++k) threads_.emplace_back([this] { Work(); });
}

FitPool::~FitPool() {
  {
    std::lock_guard<std::mutex> l(m_);
    stop_ = true;
  }
  cv_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::future<QByteArray> FitPool::Start(std::function<QByteArray(FitBuffers&)> make) {
  std::packaged_task<QByteArray(FitBuffers&)> task(std::move(make));
  std::future<QByteArray> copy = task.get_future();
  {
    std::lock_guard<std::mutex> l(m_);
    queue_.push_back(std::move(task));
  }
  cv_.notify_one();
  return copy;
}

void FitPool::Discard() {
  std::deque<std::packaged_task<QByteArray(FitBuffers&)>> dropped;
  {
    std::lock_guard<std::mutex> l(m_);
    dropped.swap(queue_);
  }
  // Ended here, outside the lock: each future reports its promise broken.
}

void FitPool::Work() {
  FitBuffers buffers;
  for (;;) {
    std::packaged_task<QByteArray(FitBuffers&)> task;
    {
      std::unique_lock<std::mutex> l(m_);
      cv_.wait(l, [this] { return stop_ || !queue_.empty(); });
      // A worker ends only once the queue is empty, so after stop_ is set the queued tasks are
      // still run.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run outside the lock so other workers can take tasks meanwhile.
    task(buffers);
  }
}

}  // namespace imaging
