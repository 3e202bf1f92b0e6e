#pragma once
// Worker threads that make fitted copies of pictures, each thread with buffers of its
// own that it keeps from one copy to the next (see FitBuffers).

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/imaging/jpeg_fit.h"

namespace imaging {

// As many workers as there are cores, eight at most.
int FitThreads();

class FitPool {
 public:
  explicit FitPool(int threads = FitThreads());
  // Makes the copies queued, then ends the threads and gives their buffers back.
  ~FitPool();
  FitPool(const FitPool&) = delete;
  FitPool& operator=(const FitPool&) = delete;

  // Queues `make`, run on a worker with that worker's buffers; the copies start in the
  // order they were queued.
  std::future<QByteArray> Start(std::function<QByteArray(FitBuffers&)> make);
  // Drops the copies queued that no worker has started: their futures become ready
  // without a value (get throws std::future_error). The copies started are made.
  void Discard();

 private:
  void Work();

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::packaged_task<QByteArray(FitBuffers&)>> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace imaging
