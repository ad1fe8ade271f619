#include "host/worker_pool.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qlv::host {
namespace {

// The most a thread's heap holds, on this machine's allocator.
constexpr int kHeapStep = 64 << 20;

// One call's jobs: taken one at a time by whoever is free, the caller among them.
struct Batch {
  Batch(std::size_t n, const std::function<void(std::size_t)>& j) : count(n), job(j) {}
  const std::size_t count;
  const std::function<void(std::size_t)>& job;
  std::atomic<std::size_t> next{0};
  std::size_t finished = 0;    // under `mutex`
  std::exception_ptr failure;  // the first job's that threw, under `mutex`
  std::mutex mutex;
  std::condition_variable all_finished;

  // Runs jobs until none is left to take. A job that throws still counts as finished: the
  // caller hears of it once every job has run.
  void work() {
    for (std::size_t i = next++; i < count; i = next++) {
      std::exception_ptr thrown;
      try {
        job(i);
      } catch (...) {
        thrown = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      if (thrown && !failure) failure = thrown;
      if (++finished == count) all_finished.notify_all();
    }
  }
};

// Threads started once, on the first call, and kept for the program's run: a call costs a
// wake-up, not a thread's start. Calls from several threads at once queue their batches; a job
// that calls again runs its own batch itself while the workers are busy, so nothing waits on a
// worker that waits on it.
class Pool {
 public:
  Pool() {
    // Each thread allocates from a heap of its own, which the allocator makes usable a page at
    // a time as it fills, every step taking the process's address-space lock: threads filling
    // their heaps at once (a library read from its cache) wait on each other for that lock far
    // longer than they work. Heaps made usable whole when they are made take the lock once
    // each; memory that is never touched costs nothing resident.
    mallopt(M_TOP_PAD, kHeapStep);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(cores - 1);
    for (std::size_t t = 1; t < cores; ++t) threads_.emplace_back([this] { serve(); });
  }
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  std::size_t helpers() const { return threads_.size(); }

  void run(std::size_t count, const std::function<void(std::size_t)>& job) {
    auto batch = std::make_shared<Batch>(count, job);
    {
      const std::lock_guard lock(mutex_);
      batches_.push_back(batch);
    }
    if (count > 1) wake_.notify_all();
    batch->work();
    {
      const std::lock_guard lock(mutex_);
      std::erase(batches_, batch);
    }
    std::unique_lock lock(batch->mutex);
    batch->all_finished.wait(lock, [&] { return batch->finished == batch->count; });
    if (batch->failure) std::rethrow_exception(batch->failure);
  }

 private:
  void serve() {
    for (;;) {
      std::shared_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        // The batch is taken as it is found: its jobs are taken without the lock, so another
        // look could find it done.
        wake_.wait(lock, [&] { return stopping_ || (batch = Open()) != nullptr; });
        if (stopping_) return;
      }
      batch->work();
    }
  }
  // The first queued batch with a job left to take (under `mutex_`).
  std::shared_ptr<Batch> Open() const {
    for (const auto& b : batches_)
      if (b->next.load() < b->count) return b;
    return nullptr;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> batches_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void RunOnWorkers(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  static Pool pool;
  if (count == 1 || pool.helpers() == 0) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  pool.run(count, job);
}

}  // namespace qlv::host
