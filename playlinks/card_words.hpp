#pragma once
// What a play-link card says and offers for every state of the play-link service: its
// sentence, quieter lines, the player's modifier line and its buttons, the refusals' words, and
// sizes, difficulties, styles and games in words. Texts are language strings of section
// "QLVPlayLink" unless another section is named.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/play_links.hpp"
#include "playlinks/card_content.hpp"
#include "playlinks/context.hpp"

namespace qlv::playlinks {

inline constexpr double kMegabyte = 1024.0 * 1024.0;

// "Progress" with the two sizes in megabytes, one decimal each.
std::string Progress(const PlayLinksContext& cx, std::optional<std::int64_t> bytes,
                     std::optional<std::int64_t> total);
// "AskDownload" with the size in whole megabytes, a half rounded up.
std::string AskDownload(const PlayLinksContext& cx, std::optional<std::int64_t> bytes);
std::string DifficultyName(const PlayLinksContext& cx, const std::string& difficulty);
std::string StyleName(const PlayLinksContext& cx, const std::string& steps_type);
std::string GameName(const std::string& game);
std::string ChartLine(const PlayLinksContext& cx, const PlayLinkState& st);
std::optional<std::string> ChosenNote(const PlayLinksContext& cx, const PlayLinkState& st);
std::string WhoLine(const PlayLinksContext& cx, const PlayLinkState& st);

// The modifier line's words: the speed, the perspectives, Mini, the further note modifiers and
// the music rate, in the game's own words.
struct ModsInput {
  std::string kind = "M";
  std::optional<double> speed = 250;
  std::optional<std::string> mini = "0%";
  std::vector<std::string> options{};
  std::optional<double> rate = 1;
};
std::vector<std::string> ModsWords(const PlayLinksContext& cx, const ModsInput& in);
// A joined player's words.
std::vector<std::string> PlayerModsWords(const PlayLinksContext& cx, PlayerNumber pn);
// A kept profile's words, from its settings file (read at most once a second for one profile).
std::vector<std::string> ProfileModsWords(const PlayLinksContext& cx,
                                          const std::string& profile_id);
std::vector<std::string> ModsFor(const PlayLinksContext& cx, const PlayLinkState& st);
std::optional<std::vector<std::string>> ModsNow(const PlayLinksContext& cx);

// Set by the card screen from the link's play once the game is set up for its song.
struct AfterPlay {
  PlayLinkPlay play;
  bool Ready = false;
  std::string Who, Note;
};
PlayLinkCardContent CardContentOf(const PlayLinksContext& cx, const PlayLinkState& st,
                                  const std::optional<AfterPlay>& after = std::nullopt);

// Whether a card stands on screen; whether a message held meanwhile may now show.
bool CardUp(const PlayLinksContext& cx);
bool CardGone(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
