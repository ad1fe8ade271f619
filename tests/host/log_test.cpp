// The host's log masks the secrets a line names before it keeps or writes it.

#include "host/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qlv::host {
namespace {

// A key is matched inside longer names too, as in accessToken or client_secret, and a value ends
// at `&`, `;`, a quote or a space. Where both strings of a pair are equal, the line must come
// through unchanged.
TEST(MaskSecrets, HidesEverySecretsValueAndNothingElse) {
  const struct {
    const char* line;
    const char* masked;
  } cases[] = {
      {"GET /api/v1/realtime?token=abc123&x=1", "GET /api/v1/realtime?token=***&x=1"},
      {"Authorization: Bearer abc.def-ghi", "Authorization: Bearer ***"},
      {"sent bearer abc to the service", "sent bearer *** to the service"},
      {R"({"token": "abc", "username": "anna"})", R"({"token": "***", "username": "anna"})"},
      {R"({"device_code":"f00d"})", R"({"device_code":"***"})"},
      {"password=hunter2; next", "password=***; next"},
      {"accessToken: xyz", "accessToken: ***"},
      {"X-Session-Token: s3", "X-Session-Token: ***"},
      {"client_secret=s", "client_secret=***"},
      {"api_key = k", "api_key = ***"},
      // Not secrets: the words alone, other keys, a value left empty.
      {"songs passed: 3", "songs passed: 3"},
      {"the token was refused", "the token was refused"},
      {"user_code: BCDF-2345", "user_code: BCDF-2345"},
      {"error_code=7", "error_code=7"},
      {"token=", "token="},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.line), c.masked) << c.line;
}

TEST(HostLogMasking, NoKeptOrWrittenLineHoldsASecret) {
  HostLog log;
  log.error("Could not reach http://127.0.0.1:9/api/v1/realtime?token=deadbeef");
  log.warn("Authorization: Bearer deadbeef");
  log.info("token: deadbeef");
  // An empty log would pass this check as well, so the count of three below shows that the lines
  // were kept and masked, not dropped.
  EXPECT_FALSE(log.contains("deadbeef"));
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.contains("token=***"));
}

}  // namespace
}  // namespace qlv::host
