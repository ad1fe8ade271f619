#pragma once
// Waiting on the network in tests: runs a step (a host frame, or a client's delivery) until a
// condition holds or the real time runs out, with a short sleep between steps so the network
// threads get on.

#include <chrono>
#include <functional>
#include <thread>

namespace qlv::tests {

inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double seconds = 5) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace qlv::tests
