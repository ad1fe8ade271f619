#pragma once
// The online service's answer envelope {success, data, meta, error {code, message, details}},
// read from a transfer's outcome as an untrusted text: only `success` decides, a body that is not
// a JSON object is "BAD_RESPONSE", and a failed envelope's missing code or message gets a default.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/http.hpp"

namespace qlv {

struct ApiError {
  std::string code;
  std::string message;
  std::optional<nlohmann::json> details;
};

struct ApiAnswer {
  bool ok = false;
  bool cancelled = false;     // the transfer was cancelled: nothing is to be told
  int status = 0;             // 0 without an answer
  bool not_modified = false;  // 304: ok, no data
  nlohmann::json data;
  std::optional<nlohmann::json> meta;
  std::optional<ApiError> error;
};

inline constexpr const char* kBadResponse = "BAD_RESPONSE";
inline constexpr const char* kSessionInvalid = "SESSION_INVALID";
// The service serves only newer builds than this one (HTTP 426).
inline constexpr const char* kUpdateRequired = "UPDATE_REQUIRED";

ApiAnswer ReadEnvelope(const HttpOutcome& outcome);

}  // namespace qlv

namespace qlv {
// The version number at the very start of a product version text: three runs of digits joined
// by dots, anything after them dropped; "0.0.0" when the text does not start so.
std::string VersionNumber(const std::string& text);
}  // namespace qlv
