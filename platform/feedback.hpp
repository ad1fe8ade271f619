#pragma once
// Feedback reports for the makers, as later builds of the online-service client (`QUORLAVINE`)
// carry them: the screenshot taken at the feedback chord and a report sent with it. A client
// without them is not one of these; callers ask `FeedbackOf` and leave the form out.

#include <cstddef>
#include <optional>
#include <string>

namespace qlv {

class OnlineClient;

// The most a report's words may take, in bytes.
inline constexpr std::size_t kFeedbackTextLimit = 2000;
// The largest screenshot that goes with a report; a larger one stays behind.
inline constexpr std::size_t kFeedbackShotLimit = std::size_t{4} << 20;

// A report was answered: {Ok, Id (the report's number), Error (why not)}.
inline constexpr const char* kQuorlavineFeedbackSent = "QuorlavineFeedbackSent";

// The picture taken at the chord: its path (empty when none) and the screen it shows (may be
// empty).
struct FeedbackShot {
  std::string Screenshot;
  std::string Screen;
};

// A report: its kind ("bug", "idea", "other") and the player's words.
struct FeedbackReport {
  std::string Kind;
  std::string Message;
};

class FeedbackReports {
 public:
  virtual ~FeedbackReports() = default;
  // The chord's picture; nothing before the first chord.
  virtual std::optional<FeedbackShot> GetFeedbackShot() const = 0;
  // Sends the report with the chord's picture; answered by QuorlavineFeedbackSent.
  virtual void SendFeedback(const FeedbackReport& report) = 0;
};

// The client's feedback reports; null when the client carries none.
FeedbackReports* FeedbackOf(OnlineClient& client);

}  // namespace qlv
