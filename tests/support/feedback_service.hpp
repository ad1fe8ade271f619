#pragma once
// The local test service's feedback reports ("feedback", POST): a report's kind ("bug", "idea",
// "other"), its words (1 to 2000 bytes, not all blank) and, when it has one, the screen's name and
// its screenshot (a PNG, base64, at most 4 MiB decoded). A report is taken from anyone, signed in
// or not, and numbered from 1; one it refuses is kept nowhere. docs/local-service.md, "Feedback".

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;

class FeedbackService {
 public:
  struct Report {
    int id = 0;
    std::string kind, message, screen;
    std::optional<std::string> username;  // the session's account; none when not signed in
    std::string screenshot;               // the PNG's bytes; empty when none came
  };
  // Adds the route to the service, which it must not outlive.
  explicit FeedbackService(LocalService& service);
  ~FeedbackService();
  FeedbackService(const FeedbackService&) = delete;
  FeedbackService& operator=(const FeedbackService&) = delete;

  // The reports taken, oldest first (safe from any thread).
  std::vector<Report> reports() const;
  // From now on every report is refused with that message (empty: taken again).
  void refuse_with(const std::string& message);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// The largest report's words and screenshot the service takes.
inline constexpr std::size_t kServiceFeedbackTextLimit = 2000;
inline constexpr std::size_t kServiceFeedbackShotLimit = std::size_t{4} << 20;

}  // namespace qlv::tests
