#pragma once
// The side-by-side tokens held here, and the file that keeps them across a restart of the game
// ("/Save/Quorlavine/money-matches.json": match id to token, readable by this user only). A
// token's value is never logged, told or shown; it leaves the machine only in the bodies of
// accept and forfeit and, through the client, with each play of its match.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "moneymatch/context.hpp"

namespace qlv::moneymatch {

inline constexpr const char* kTokenFile = "/Save/Quorlavine/money-matches.json";
// Where a token file that does not read is kept aside before a new one is written.
inline constexpr const char* kTokenFileAside = "/Save/Quorlavine/money-matches.unreadable.json";

// The token file's text read (a function of the text alone): its text-to-text entries; an empty
// text, an empty list or an empty object gives none; nothing for a text that is neither JSON nor
// an object (nor the empty list).
std::optional<std::map<std::string, std::string>> ReadTokenFile(std::string_view text);
std::string WriteTokenFile(const std::map<std::string, std::string, std::less<>>& tokens);

// Reads the file into the tokens held (a token already held wins); a file that does not read is
// renamed aside and the rename logged. Runs as the model loads, before anything else of it.
void LoadTokens(const MoneyMatchContext& cx);
// Adds a token and writes the file; removing one not held writes nothing.
void KeepToken(const MoneyMatchContext& cx, const std::string& id, const std::string& token);
void ForgetToken(const MoneyMatchContext& cx, std::string_view id);
// The token held for a match, or nothing.
const std::string* TokenOf(const MoneyMatchContext& cx, std::string_view id);

}  // namespace qlv::moneymatch
