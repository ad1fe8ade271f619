#pragma once
// What the online service answers when asked what a play link names ("play/links/<id>"): read
// here alone, from the transfer's outcome, so that the play-link service and the fuzzer read it
// the same way. The answer is untrusted: a field of another kind reads as absent.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/http.hpp"

namespace qlv::host {

// The song and chart a link names, as the service said.
struct PlayLinkNamed {
  std::string id, title, subtitle, artist, pack, folder;
  std::int64_t bytes = 0;  // the song's archive
  std::string steps_type, difficulty;
  int meter = 0;
  bool chosen = false;  // the named chart is gone; this one was taken
  std::string style, game;
  bool players_only = false;
  std::string min_version, song_url;
};

struct PlayLinkAnswer {
  enum class Kind {
    Named,        // `named` holds what the link names
    NotFound,     // no such link, or no longer
    RateLimited,  // asked too often
    Unreachable,  // no answer came
    Trouble,      // an answer the game cannot follow
  };
  Kind kind = Kind::Trouble;
  PlayLinkNamed named;
};

// A link's or a song's id as a link and the service name them: letters, digits, "-" and "_",
// at most 64 of them; one that is not could name another path of the service or a file.
bool IsPlainLinkId(std::string_view id);

// The answer of that outcome. A song whose id is not plain or whose folder is not one plain
// component is trouble; a size below none reads as unknown (0).
PlayLinkAnswer ReadPlayLinkAnswer(const HttpOutcome& outcome);

}  // namespace qlv::host
