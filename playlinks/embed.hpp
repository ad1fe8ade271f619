#pragma once
// The website's embedded game on the system's side: the option rows the page offers
// (`EmbedOptionRows`), the page's choices or a replay's look put on a player
// (`ApplyEmbedOptions`), the options kept with a replay (`GetReplayOptions`), and the wrap that
// keeps a song started again inside the page on the embedded gameplay screen.

#include <optional>
#include <string>

#include "platform/types.hpp"
#include "platform/value.hpp"
#include "playlinks/context.hpp"

namespace qlv {
struct ActiveModifiers;
}  // namespace qlv

namespace qlv::playlinks {

// A speed as the engine writes it in an options string ("1.5x", "C600", "M250").
struct SpeedToken {
  std::string kind;  // "X", "C" or "M"
  double speed = 1;
};
// Read leniently: blanks around and between the parts, "x" in either case, "c" or "m" in lower
// case; anything else is no speed.
std::optional<SpeedToken> ReadSpeedToken(const std::string& text);
std::string WriteSpeedToken(const std::string& kind, double speed);
// A speed token's kind and speed become the record's; false (nothing changes) for a value that
// is no speed token.
bool TakeSpeedToken(ActiveModifiers& mods, const Value& value);

// Whether a chart is being played from its page.
bool EmbedPlaying(const PlayLinksContext& cx);

Value EmbedOptionRows(const PlayLinksContext& cx, Value rows, std::optional<PlayerNumber> pn);
void ApplyPlay(const PlayLinksContext& cx, PlayerNumber pn, const Value& rows);
void ApplyEmbedOptions(const PlayLinksContext& cx, PlayerNumber pn, const Value& options,
                       const std::string& mode);
Value GetReplayOptions(const PlayLinksContext& cx, PlayerNumber pn);

// Hands the hooks to the embedding host and wraps the gameplay step (a load step).
void InstallEmbed(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
