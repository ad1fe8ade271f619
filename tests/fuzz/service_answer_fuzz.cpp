// The online service's answers on any body, as every request reads them: the envelope, then its
// data and meta as the system's values. A failed answer always says what failed; an answer is
// never both a success and an error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/api_envelope.hpp"
#include "platform/json.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const int status : {200, 404, 500}) {
    qlv::HttpOutcome outcome;
    outcome.status = status;
    outcome.body.assign(reinterpret_cast<const char*>(data), size);
    const qlv::ApiAnswer answer = qlv::ReadEnvelope(outcome);
    if (answer.ok == answer.error.has_value())
      FuzzCheckFailed("an answer that is both or neither a success and an error");
    if (answer.error && (answer.error->code.empty() || answer.error->message.empty()))
      FuzzCheckFailed("an error without its code or message");
    (void)qlv::ValueFromJson(answer.data);
    if (answer.meta) (void)qlv::ValueFromJson(*answer.meta);
    if (answer.error && answer.error->details) (void)qlv::ValueFromJson(*answer.error->details);
  }
  return 0;
}
