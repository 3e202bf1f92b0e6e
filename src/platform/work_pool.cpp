/*
 * Runs posted work on a pool of one thread per core that starts lazily and serves two FIFO queues,
 * urgent before ahead. Each work is a shared Work whose state, kept under the pool's lock, decides
 * who runs it. A worker or WaitWork claims it by turning Queued into Running, so it runs once; the
 * other side skips it or waits for Done on `finished`. Stop empties the queues and joins the
 * threads, and the next PostWork starts them again.
 */
#include "platform/work_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vb {

class Work {
 public:
  enum class State { Queued, Running, Done };
  std::function<void()> run;
  State state = State::Queued;  // under the pool's lock
};

namespace {

struct Pool {
  std::mutex lock;
  std::condition_variable wake, finished;
  std::deque<WorkTicket> urgent, ahead;
  std::vector<std::thread> threads;
  bool stopping = false;

  ~Pool() { Stop(); }

  // Runs a work its caller has marked running.
  void Run(const WorkTicket& w) {
    // The work runs without the lock, so other works and waiters go on meanwhile. Clearing run
    // afterwards drops what its closure captured.
    w->run();
    std::lock_guard<std::mutex> hold(lock);
    w->state = Work::State::Done;
    w->run = nullptr;
    finished.notify_all();
  }

  void Serve() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      // The predicate also covers spurious wakeups. Stopping wins over queued work.
      wake.wait(hold, [&] { return stopping || !urgent.empty() || !ahead.empty(); });
      if (stopping) return;
      std::deque<WorkTicket>& q = urgent.empty() ? ahead : urgent;
      const WorkTicket w = std::move(q.front());
      q.pop_front();
      if (w->state != Work::State::Queued) continue;  // a waiter ran it
      w->state = Work::State::Running;
      hold.unlock();
      Run(w);
      hold.lock();
    }
  }

  void Stop() {
    std::vector<std::thread> ending;
    {
      std::lock_guard<std::mutex> hold(lock);
      stopping = true;
      // The threads are joined outside the lock, because Serve needs the lock to see stopping.
      ending.swap(threads);
      urgent.clear();
      ahead.clear();
    }
    wake.notify_all();
    for (std::thread& t : ending) t.join();
    std::lock_guard<std::mutex> hold(lock);
    // Reset last: while stopping is set, PostWork only queues, and that work is cleared here, left
    // to its waiter.
    stopping = false;
    urgent.clear();  // what the work under way posted meanwhile
    ahead.clear();
  }
};

Pool& ThePool() {
  static Pool p;
  return p;
}

}  // namespace

WorkTicket PostWork(std::function<void()> work, bool urgent) {
  Pool& p = ThePool();
  auto w = std::make_shared<Work>();
  w->run = std::move(work);
  {
    std::lock_guard<std::mutex> hold(p.lock);
    if (p.threads.empty() && !p.stopping) {
      // hardware_concurrency may return 0; max keeps at least one thread.
      const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
      for (unsigned i = 0; i < cores; ++i) p.threads.emplace_back([&p] { p.Serve(); });
    }
    (urgent ? p.urgent : p.ahead).push_back(w);
  }
  p.wake.notify_one();
  return w;
}

void WaitWork(const WorkTicket& work) {
  if (!work) return;
  Pool& p = ThePool();
  std::unique_lock<std::mutex> hold(p.lock);
  if (work->state == Work::State::Queued) {
    // A worker that pops this ticket later finds it Running and skips it.
    work->state = Work::State::Running;  // the workers pass it by in the queue
    hold.unlock();
    p.Run(work);
    return;
  }
  // A worker has taken it; the caller waits for its Done.
  p.finished.wait(hold, [&] { return work->state == Work::State::Done; });
}

void CancelWork(const WorkTicket& work) {
  if (!work) return;
  Pool& p = ThePool();
  std::lock_guard<std::mutex> hold(p.lock);
  // A work past Queued cannot be taken back. A removed work stays Queued, so WaitWork still runs
  // it.
  if (work->state != Work::State::Queued) return;
  for (std::deque<WorkTicket>* q : {&p.urgent, &p.ahead})
    q->erase(std::remove(q->begin(), q->end(), work), q->end());
}

void StopWorkPool() {
  ThePool().Stop();
}

int WorkPoolThreads() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> hold(p.lock);
  return int(p.threads.size());
}

}  // namespace vb
