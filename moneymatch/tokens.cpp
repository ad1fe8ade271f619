/*
 * Keeps the match tokens in the model's store and mirrors them to a private file. KeepToken and
 * ForgetToken change the map first and then rewrite the whole file from it, so LoadTokens has to
 * run before them, or tokens only on disk would be overwritten unread.
 */
#include "moneymatch/tokens.hpp"

#include "moneymatch/model.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace qlv::moneymatch {
namespace {

void WriteTokens(const MoneyMatchContext& cx) {
  if (!cx.files.write_private(kTokenFile, WriteTokenFile(StoreOf(cx).tokens)))
    cx.log.warn(
        "Money match: the token file could not be written; the tokens held stay in force for "
        "this run");
}

}  // namespace

std::optional<std::map<std::string, std::string>> ReadTokenFile(std::string_view text) {
  std::map<std::string, std::string> out;
  bool blank = true;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') blank = false;
  // Returns before parsing, so a blank file counts as holding no tokens and is not set aside.
  if (blank) return out;
  const nlohmann::json j = ParseOutsideJson(text);
  if (j.is_array() && j.empty()) return out;
  if (!j.is_object()) return std::nullopt;
  // An entry whose value is not a string is dropped without failing the others, and is gone from
  // the file after the next write.
  for (const auto& [id, token] : j.items())
    if (token.is_string()) out[id] = token.get<std::string>();
  return out;
}

std::string WriteTokenFile(const std::map<std::string, std::string, std::less<>>& tokens) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [id, token] : tokens) j[id] = token;
  return j.dump();
}

void LoadTokens(const MoneyMatchContext& cx) {
  if (!cx.files.exists(kTokenFile)) return;
  const std::optional<std::string> text = cx.files.read(kTokenFile);
  // A failed read ends in the same place as text that does not parse: the file is renamed aside.
  std::optional<std::map<std::string, std::string>> read =
      text ? ReadTokenFile(*text) : std::nullopt;
  if (!read) {
    if (cx.files.rename(kTokenFile, kTokenFileAside))
      cx.log.warn(std::string("Money match: the token file did not read; kept aside as ") +
                  kTokenFileAside);
    else
      cx.log.warn("Money match: the token file did not read, and could not be kept aside");
    return;
  }
  auto& tokens = StoreOf(cx).tokens;
  for (auto& [id, token] : *read)
    if (!tokens.contains(id)) tokens.emplace(id, std::move(token));
}

void KeepToken(const MoneyMatchContext& cx, const std::string& id, const std::string& token) {
  StoreOf(cx).tokens[id] = token;
  WriteTokens(cx);
}

void ForgetToken(const MoneyMatchContext& cx, std::string_view id) {
  auto& tokens = StoreOf(cx).tokens;
  auto it = tokens.find(id);
  if (it == tokens.end()) return;
  tokens.erase(it);
  WriteTokens(cx);
}

// The pointer leads into the store's map, so it must not be used after ForgetToken removes that
// id.
const std::string* TokenOf(const MoneyMatchContext& cx, std::string_view id) {
  const auto& tokens = StoreOf(cx).tokens;
  auto it = tokens.find(id);
  return it == tokens.end() ? nullptr : &it->second;
}

}  // namespace qlv::moneymatch
