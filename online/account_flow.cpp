// The title menu's filter and the online account's two flow wraps.

#include <string>
#include <string_view>

#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "online/accounts.hpp"
#include "online/ticker.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/multiplayer.hpp"
#include "platform/players.hpp"
#include "players/offline_client.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::online {
namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool AnyRecordHas(const OnlineContext& cx, const std::string& key) {
  const Accounts& accounts = AccountsOf(cx);
  for (const auto* table : {&accounts.players, &accounts.profiles})
    for (const auto& [where, r] : *table)
      if (AccountFeature(r.get(), key)) return true;
  return false;
}

// A part "screen,<name>" of a choice's command names the screen up to the next ";".
bool OpensOperatorScreen(const OnlineClient& client, std::string_view command) {
  constexpr std::string_view kScreen = "screen,";
  for (std::size_t at = command.find(kScreen); at != std::string_view::npos;
       at = command.find(kScreen, at + 1)) {
    const std::size_t from = at + kScreen.size();
    const std::size_t end = command.find(';', from);
    const std::string screen(
        command.substr(from, end == std::string_view::npos ? end : end - from));
    if (client.IsOperatorScreen(screen).value_or(false)) return true;
  }
  return false;
}

}  // namespace

std::string TitleChoices(const OnlineContext& cx, const std::string& names) {
  OnlineClient& client = Quorlavine(cx.system);
  const std::string platform = cx.display.platform_name();
  const std::string_view p = platform;
  // Play together needs the session service as well as local-network play or an account here
  // that plays online.
  const bool together_off =
      !cx.multiplayer || (!LanAvailable(cx) && !AnyRecordHas(cx, "multiplayer_online"));
  const bool money_off = !cx.functions.call_or(fn::MoneyMatch::Available, false);
  const bool browser = p == "Web";
  const bool no_exit = browser || p.starts_with("iOS") || p.starts_with("tvOS") ||
                       p.starts_with("Android") || cx.machine.coin_mode() != CoinMode::Home;
  const bool arcade = ArcadeMode(cx) && client.IsOperatorScreen("").has_value();
  if (!together_off && !money_off && !browser && !no_exit && !arcade) return names;

  const ScreenConfig config = ScreenConfigOf(cx.system);
  std::string out;
  std::size_t at = 0;
  while (at <= names.size()) {
    std::size_t comma = names.find(',', at);
    if (comma == std::string::npos) comma = names.size();
    const std::string name = names.substr(at, comma - at);
    at = comma + 1;
    const std::string command = config.text(kScreenTitleMenu, "Choice" + Trimmed(name));
    const auto has = [&command](std::string_view what) {
      return command.find(what) != std::string::npos;
    };
    const bool drop =
        (together_off && has(kScreenMultiplayer)) ||
        (money_off && has(kScreenQuorlavineMoneyMatches)) ||
        (browser && has(kScreenQuorlavineLibrary)) || (no_exit && has(kScreenExit)) ||
        (arcade && !has("QLV.AddSongs.FromPlay") && OpensOperatorScreen(client, command));
    if (drop) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

void InstallAccountFlow(const OnlineContext& cx) {
  cx.functions.define(fn::TitleChoices,
                      [&cx](const std::string& names) { return TitleChoices(cx, names); });
  // At home a linked profile is the player's sign-in: once any profile here is linked, players
  // choose their profile as they start, whatever the theme preference says.
  cx.branch.wrap("AllowScreenSelectProfile", "AllowScreenSelectProfile",
                 [&cx](const Branch::Step& inner) {
                   OnlineClient& client = Quorlavine(cx.system);
                   client.RefreshProfiles();
                   if (!client.IsCreditMode())
                     for (const AccountState& p : client.GetProfiles())
                       if (p.SignedIn()) return std::string(kScreenSelectProfile);
                   return inner();
                 });
  // In credit mode each credit's players are asked once, before their first song selection.
  cx.branch.wrap("SelectMusicOrCourse", "SelectMusicOrCourse", [&cx](const Branch::Step& inner) {
    OnlineClient& client = Quorlavine(cx.system);
    // Only where the screen configuration has the credit's sign-in screen.
    const bool credit_screen =
        !ScreenConfigOf(cx.system).value(kScreenQuorlavineCredit, "Class").is_nil();
    if (credit_screen && client.IsCreditMode() && !CreditAsked(cx) && client.IsOnline() &&
        client.IsFeatureOn("score_submit"))
      for (PlayerNumber pn : kPlayers)
        if (cx.players.is_human_player(pn) && !client.IsSignedIn(pn))
          return std::string(kScreenQuorlavineCredit);
    return inner();
  });
}

}  // namespace qlv::online
