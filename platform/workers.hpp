#pragma once
// The host's worker threads, lent for work that reads only what stays still while it runs and
// writes only its own results: building a big table of the song list, in pieces. The system
// stays on its own thread: it hands the work over and waits for it.

#include <cstddef>
#include <functional>

namespace qlv {

class Workers {
 public:
  virtual ~Workers() = default;
  // Runs job(0) ... job(count - 1), at once on several threads, the caller's among them, and
  // returns once every one has run; a job that threw is rethrown then. A job touches no
  // service, no display object and nothing another job writes: each job's result goes into a
  // slot of its own.
  virtual void run(std::size_t count, const std::function<void(std::size_t)>& job) = 0;
};

// Runs the jobs on the workers; without them (null), one after the other on this thread.
inline void RunJobs(Workers* workers, std::size_t count,
                    const std::function<void(std::size_t)>& job) {
  if (workers) {
    workers->run(count, job);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) job(i);
}

}  // namespace qlv
