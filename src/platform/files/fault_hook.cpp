// The test seam for disk faults: a hook asked before each step that may fail.

#include "platform/fs_util.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

// The fault hook and its lock. Each call holds the hook it asks (a copy of its pointer)
// until it returns, so that a hook replaced or removed meanwhile is still whole for the
// calls under way, and the one that replaced it waits for them. Never destroyed: a write
// that ends while the program exits still finds it.
struct HookSlot {
  std::mutex lock;
  std::condition_variable ended;  // a call of the hook returned
  std::shared_ptr<const FileFaultHook> hook;
  std::atomic<bool> set{false};  // read without the lock: no hook, no lock taken
};
HookSlot& TheHook() {
  static auto* slot = new HookSlot;
  return *slot;
}
// The calls of a hook under way in this thread (a hook may write files itself).
thread_local int t_hookCalls = 0;

}  // namespace

namespace files {

// errno of an injected fault for this step, 0 when none.
int Injected(const char* step) {
  HookSlot& s = TheHook();
  if (!s.set.load(std::memory_order_acquire)) return 0;
  std::shared_ptr<const FileFaultHook> hook;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    hook = s.hook;
  }
  if (!hook) return 0;
  ++t_hookCalls;
  const int e = (*hook)(step);
  --t_hookCalls;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    hook.reset();
  }
  s.ended.notify_all();
  return e;
}

}  // namespace files

void SetFileFaultHook(FileFaultHook hook) {
  HookSlot& s = TheHook();
  auto next = hook ? std::make_shared<const FileFaultHook>(std::move(hook)) : nullptr;
  std::unique_lock<std::mutex> hold(s.lock);
  std::shared_ptr<const FileFaultHook> old = std::exchange(s.hook, std::move(next));
  s.set.store(bool(s.hook), std::memory_order_release);
  if (!old) return;
  // The calls of the old hook in other threads end first; those this thread is inside of
  // (a hook that replaces itself) hold it on.
  s.ended.wait(hold, [&] { return old.use_count() <= 1 + t_hookCalls; });
  hold.unlock();
}

}  // namespace vb
