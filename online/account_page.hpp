#pragma once
// The account page `ScreenQuorlavine`: whether the service is reached, "Add my profile", each
// local profile with its link to an account (linked, or a row to link it), how its GrooveStats
// scores come in and its GrooveStats and ArrowCloud links, the profile manager, the way
// GrooveStats posts travel, the rankings, account deletion and Back. One rows list under a
// glowing title, rebuilt from the client's state at every refresh.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "online/accounts.hpp"
#include "online/context.hpp"
#include "online/delete_account_screen.hpp"
#include "platform/online_client.hpp"

namespace qlv::online {

inline constexpr const char* kAccountPage = "ScreenQuorlavine";
inline constexpr const char* kAccountSection = "ScreenQuorlavine";
inline constexpr const char* kGrooveStatsScreen = "ScreenQuorlavineGrooveStats";
inline constexpr const char* kArrowCloudScreen = "ScreenQuorlavineArrowCloud";
inline constexpr const char* kManageProfilesScreen = "ScreenOptionsManageProfiles";
inline constexpr const char* kGrooveStatsServicePreference = "GrooveStatsService";

// The addresses the account screens show (host names, no scheme): settings of the screen
// configuration's section "ScreenQuorlavine" (keys "GrooveStatsAddress", "ArrowCloudAddress",
// "BoogieStatsAddress"); the service's own is its server's.
struct ShownAddresses {
  std::string site, groovestats, arrowcloud, boogiestats;
};
ShownAddresses ShownAddressesOf(const OnlineContext& cx);

// What the page's rows are made of, read afresh at every refresh.
struct AccountFacts {
  bool update_required = false, online = false, credit_mode = false, arcade_mode = false;
  // Whether some account here has "boogiestats" on; nothing when the client cannot say.
  std::optional<bool> boogiestats;
  bool via_boogiestats = false;  // GrooveStatsService is "BoogieStats"
  ShownAddresses addresses;
  struct Profile {
    std::string name, dir, id;
    bool linked = false;
    std::optional<std::string> account_name;
    std::optional<GrooveStatsImportState> import;
    std::optional<GrooveStatsLinkState> groovestats;
    std::optional<ArrowCloudLinkState> arrowcloud;
  };
  std::vector<Profile> profiles;
};

// The three question slots: the folder of the profile asked about, per kind.
struct AccountQuestions {
  std::optional<std::string> unlink{}, groovestats{}, arrowcloud{};
};

// What choosing a row does; each given the profile it is about where it has one.
struct AccountActions {
  std::function<void()> add, rankings, remove, back, posting;
  std::function<void(std::optional<PlayerNumber>)> manage;
  std::function<void(const AccountFacts::Profile&)> link, unlink, groovestats, arrowcloud;
};

std::vector<Look::ListRow> AccountRows(const AccountFacts& facts, const AccountQuestions& asked,
                                       const AccountActions& act);

// The facts as the client gives them for these profiles.
AccountFacts ReadAccountFacts(const OnlineContext& cx,
                              const std::vector<LinkedProfileEntry>& profiles);

// The overlay and the page's behaviour (a load step).
void InstallAccountPage(const OnlineContext& cx);

}  // namespace qlv::online
