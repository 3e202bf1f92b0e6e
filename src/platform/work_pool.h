#pragma once
// The program's one pool of worker threads, one a core, for work done ahead of the user
// (the pictures of the pages beside the one shown large). It starts on the first work
// posted and stays for the program's life; StopWorkPool ends it at the program's end
// (and at each test's end), and the next work posted starts it again.

#include <functional>
#include <memory>

namespace vb {

// A piece of work posted to the pool.
class Work;
using WorkTicket = std::shared_ptr<Work>;

// Queues `work` (which must not throw); urgent work goes before all other queued work.
WorkTicket PostWork(std::function<void()> work, bool urgent = false);
// Returns when the work is done. A work no worker has taken up yet runs here, on the
// caller, at once: a waiter never waits behind the queue.
void WaitWork(const WorkTicket& work);
// Takes a work out of the queue when no worker has started it (a waiter still runs it).
void CancelWork(const WorkTicket& work);
// Lets the work under way end and ends the threads. The work still queued is left to
// its waiters.
void StopWorkPool();
// The threads of the pool while it runs (0 when stopped).
int WorkPoolThreads();

}  // namespace vb
