#pragma once
// The host's worker threads, for work that takes long and needs nothing of the system: reading
// and parsing song files on a first scan. The system never runs on them: a job is handed
// finished results back on the thread that asked, which is the frame loop's.

#include <cstddef>
#include <functional>

#include "platform/workers.hpp"

namespace qlv::host {

// Runs job(0) ... job(count - 1), spread over the machine's cores (the calling thread takes its
// share), and returns once every one has run; a job that threw is rethrown then. The threads are
// started on the first call and kept; calls from several threads, and from inside a job, may
// overlap. Jobs must not touch what another job touches
// unless it is read-only; each job's result goes into a slot of its own.
void RunOnWorkers(std::size_t count, const std::function<void(std::size_t)>& job);

// The same threads offered to the system (platform/workers.hpp).
class HostWorkers : public Workers {
 public:
  void run(std::size_t count, const std::function<void(std::size_t)>& job) override {
    RunOnWorkers(count, job);
  }
};

}  // namespace qlv::host
