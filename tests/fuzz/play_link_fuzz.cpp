// The play-link service's reading of what the online service says a link names, on any body
// and status, as a link is asked after: the answer is of one kind, and a song it names lies in
// one plain folder and is fetched by a plain id.

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/net/play_link_answer.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

bool Plain(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = qlv::host::PlayLinkAnswer::Kind;
  for (const int status : {200, 404, 429, 500}) {
    qlv::HttpOutcome outcome;
    outcome.status = status;
    outcome.body.assign(reinterpret_cast<const char*>(data), size);
    const qlv::host::PlayLinkAnswer answer = qlv::host::ReadPlayLinkAnswer(outcome);
    if (status == 429 && answer.kind != Kind::RateLimited)
      FuzzCheckFailed("a refusal for asking too often read as another answer");
    if (status == 404 && answer.kind != Kind::NotFound)
      FuzzCheckFailed("a link not found read as another answer");
    if (answer.kind != Kind::Named) continue;
    const qlv::host::PlayLinkNamed& named = answer.named;
    if (!Plain(named.folder)) FuzzCheckFailed("a song named in the folder " + named.folder);
    if (!Plain(named.id)) FuzzCheckFailed("a song named by the id " + named.id);
    if (named.bytes < 0) FuzzCheckFailed("a song of fewer than no bytes");
  }
  return 0;
}
