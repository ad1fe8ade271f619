/*
 * Takes feedback reports over one POST route and keeps the accepted ones in memory for tests to
 * read. Each request is checked for its kind, its words and its screenshot in that order, then
 * against the refusal a test may have set, and only then numbered and stored. The route handler
 * and the public methods lock the same mutex; take itself expects it held.
 */
#include "tests/support/feedback_service.hpp"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "tests/support/local_service.hpp"

namespace qlv::tests {
namespace {

using Json = nlohmann::json;

// Standard base64 without line breaks; nothing for anything else, or past `limit` bytes.
std::optional<std::string> FromBase64(const std::string& text, std::size_t limit) {
  // Refuses overlong text before decoding it. The 2 allows for padding: with a limit of 4, eight
  // characters count as 6 bytes but may hold only 4. The exact check follows at the end.
  if (text.size() % 4 != 0 || text.size() / 4 * 3 > limit + 2) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int d[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only as the third or fourth character of the last group, and nothing but
      // padding may follow it: "AB=C" is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        d[k] = 0;
        ++pad;
      } else if (pad > 0 || (d[k] = digit(c)) < 0) {
        return std::nullopt;
      }
    }
    // Four 6-bit digits make three bytes, less one for each padding sign. "TWE=" gives 19, 22, 4
    // and 0, and with one sign the two bytes "Ma".
    const unsigned n =
        (unsigned(d[0]) << 18) | (unsigned(d[1]) << 12) | (unsigned(d[2]) << 6) | unsigned(d[3]);
    out += static_cast<char>((n >> 16) & 255);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  if (out.size() > limit) return std::nullopt;
  return out;
}

// True for an empty string as well, so a missing message is refused by the same check.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

struct FeedbackService::Impl {
  mutable std::mutex mutex;
  std::vector<Report> reports;
  std::string refusal;

  LocalService::Answer take(const LocalService::Request& r) {
    const Json body = Json::parse(r.body, nullptr, false);
    if (!body.is_object()) return LocalService::Fail(400, "BAD_REQUEST", "The report is not JSON");
    // A missing key and a value that is not a string both read as "", which then fails the kind or
    // message check, or means no screenshot.
    const auto text = [&body](const char* key) {
      const auto it = body.find(key);
      return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Report report;
    report.kind = text("kind");
    report.message = text("message");
    // A long screen name is cut to 200 bytes, not refused.
    report.screen = text("screen").substr(0, 200);
    if (report.kind != "bug" && report.kind != "idea" && report.kind != "other")
      return LocalService::Fail(422, "VALIDATION_ERROR", "Unknown kind of report");
    if (Blank(report.message))
      return LocalService::Fail(422, "VALIDATION_ERROR", "The report says nothing");
    if (report.message.size() > kServiceFeedbackTextLimit)
      return LocalService::Fail(413, "TOO_LARGE", "The report is too long");
    if (const std::string shot = text("screenshot"); !shot.empty()) {
      const std::optional<std::string> png = FromBase64(shot, kServiceFeedbackShotLimit);
      if (!png) return LocalService::Fail(413, "TOO_LARGE", "The screenshot is too large");
      if (!png->starts_with("\x89PNG\r\n\x1a\n"))
        return LocalService::Fail(422, "VALIDATION_ERROR", "The screenshot is not a PNG");
      report.screenshot = *png;
    }
    // Comes after the checks, so a malformed report still gets its own 4xx error while refusals
    // are on.
    if (!refusal.empty()) return LocalService::Fail(503, "UNAVAILABLE", refusal);
    report.username = r.username;
    // Reports are not removed, so the size plus one is a fresh number.
    report.id = static_cast<int>(reports.size()) + 1;
    reports.push_back(report);
    return LocalService::Ok({{"id", report.id}});
  }
};

FeedbackService::FeedbackService(LocalService& service) : impl_(std::make_shared<Impl>()) {
  // The handler holds its own share of Impl, so the route still works after this object is
  // destroyed.
  const std::shared_ptr<Impl> impl = impl_;
  service.route("POST", "feedback", [impl](const LocalService::Request& r) {
    std::lock_guard lock(impl->mutex);
    return impl->take(r);
  });
}

FeedbackService::~FeedbackService() = default;

std::vector<FeedbackService::Report> FeedbackService::reports() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->reports;
}

void FeedbackService::refuse_with(const std::string& message) {
  std::lock_guard lock(impl_->mutex);
  impl_->refusal = message;
}

}  // namespace qlv::tests
