/*
 * Reads a transfer's outcome into one ApiAnswer, where the first matching case decides: a failed
 * transfer, an unchanged answer, an unreadable body, success, then the service's own error. Apart
 * from that, it cuts the leading version number out of a text.
 */
#include "platform/api_envelope.hpp"

#include "platform/json.hpp"

namespace qlv {

ApiAnswer ReadEnvelope(const HttpOutcome& outcome) {
  using nlohmann::json;
  ApiAnswer a;
  a.status = outcome.status;
  // The status is put back to 0, whatever the outcome carried, to mark that no answer came.
  if (outcome.failure) {
    a.status = 0;
    a.cancelled = outcome.failure->kind == http_failure::kCancelled;
    a.error = ApiError{
        outcome.failure->kind,
        outcome.failure->text.empty() ? "Quorlavine can't be reached." : outcome.failure->text,
        std::nullopt};
    return a;
  }
  // Handled before parsing, since a 304 has no body and would otherwise end as a bad response.
  if (outcome.status == 304) {
    a.ok = a.not_modified = true;
    return a;
  }
  json body = ParseOutsideJson(outcome.body);
  // The HTTP status is kept, so a 502 with an HTML page gives kBadResponse with status 502.
  if (!body.is_object()) {
    a.error = ApiError{kBadResponse, "Quorlavine sent an answer the game did not understand.",
                       std::nullopt};
    return a;
  }
  const auto success = body.find("success");
  // The type is tested first because get<bool> throws on another type; "success": 1 therefore
  // counts as a failure.
  if (success != body.end() && success->is_boolean() && success->get<bool>()) {
    a.ok = true;
    // Taken out of the body, not copied: a page of standings is a hundred records.
    if (auto d = body.find("data"); d != body.end()) a.data = std::move(*d);
    if (auto m = body.find("meta"); m != body.end()) a.meta = std::move(*m);
    return a;
  }
  // Code and message are replaced separately, so an error with only a code keeps the default
  // message.
  ApiError error{"UNKNOWN_ERROR", "Something went wrong.", std::nullopt};
  if (auto e = body.find("error"); e != body.end() && e->is_object()) {
    if (auto c = e->find("code"); c != e->end() && c->is_string() && !c->get<std::string>().empty())
      error.code = c->get<std::string>();
    if (auto m = e->find("message");
        m != e->end() && m->is_string() && !m->get<std::string>().empty())
      error.message = m->get<std::string>();
    if (auto d = e->find("details"); d != e->end() && !d->is_null()) error.details = *d;
  }
  a.error = std::move(error);
  return a;
}

}  // namespace qlv

namespace qlv {
// "1.12.3-beta" gives "1.12.3", and "1.2" gives "0.0.0". Digits are copied as text, so long runs
// can't overflow.
std::string VersionNumber(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return "0.0.0";
      out += '.';
      ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // An empty run, as in "v1.2.3" or "1..3".
    if (at == start) return "0.0.0";
    out += text.substr(start, at - start);
  }
  return out;
}
}  // namespace qlv
