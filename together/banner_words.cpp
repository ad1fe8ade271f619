/*
 * Chooses theme strings for the session's banner lines and fills them with the facts passed in.
 * Most of the texts come from chains of early returns where the first matching case wins, so the
 * order of the tests is itself the rule. Nothing is kept between calls. Both forms of the devices
 * line filter with Listed and word readiness through DeviceReady, so they agree on who appears and
 * who is ready.
 */
#include "together/banner_words.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "look/money_words.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"

namespace qlv::together {
namespace {

constexpr const char* kSection = "ScreenMultiplayer";
constexpr const char* kMoney = "QLVMoneyMatch";

std::string S(const ThemeResources& theme, const char* key, const char* section = kSection) {
  return theme.get_string(section, key);
}
std::string F(const ThemeResources& theme, const char* key, const std::vector<Value>& args,
              const char* section = kSection) {
  return FormatPrintf(theme.get_string(section, key), args);
}

// The separator goes in only once something has been written, so an empty list gives an empty
// string and the result never starts with a separator of its own.
std::string Join(const std::vector<std::string>& parts, const std::string& between) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
  return out;
}

bool SongPhase(const MultiplayerStage& stage) {
  return stage.Phase == "selected" || stage.Phase == "started";
}

}  // namespace

std::string SongSelectBannerText(const ThemeResources& theme, const SongSelectFacts& f) {
  if (!f.session) return {};
  if (f.can_pick) return S(theme, "YourPick");
  const MultiplayerStage& s = f.stage;
  if (SongPhase(s)) {
    if (s.Download == "downloading") {
      // Clamping first keeps the figure within 0 to 100 whatever progress is reported. Rounding
      // down means 0.999 shows as 99, and 100 appears only when the progress is full.
      const int percent =
          static_cast<int>(std::floor(std::clamp(s.DownloadProgress, 0.0, 1.0) * 100));
      return F(theme, "GettingSong", {Value(s.Title), Value(s.PickerName), Value(percent)});
    }
    // A song that is not "found" ends in this block, so the lines after it can take the song as
    // present here. The failed download is tested first, or a "different" match would hide the
    // failure.
    if (s.SongMatch != "found") {
      if (s.Download == "failed") return F(theme, "GettingSongFailed", {Value(s.Title)});
      if (s.SongMatch == "different") return F(theme, "SongDiffers", {Value(s.Title)});
      return F(theme, "SongMissing", {Value(s.Title)});
    }
    if (s.Managed) return F(theme, "ManagedPicked", {Value(s.Title)});
    return F(theme, s.OptionsFlow ? "PickedToOptions" : "PickedPickDifficulty",
             {Value(s.PickerName), Value(s.Title)});
  }
  // Reached only while no song is selected or started. A wheel resting on something other than a
  // song, or on a song this device has, falls through to the plain waiting lines.
  if (f.wheel && f.wheel->Kind == "song" && !f.wheel->HasSong) {
    if (s.Managed) return F(theme, "ManagedBrowsingMissing", {Value(f.wheel->Title)});
    return F(theme, "PickerBrowsingMissing", {Value(s.PickerName), Value(f.wheel->Title)});
  }
  if (s.Managed) return S(theme, "ManagedWaiting");
  return F(theme, "WaitingForPick", {Value(s.PickerName)});
}

bool SongSelectPolls(const SongSelectFacts& f) {
  return f.session && f.stage.Download == "downloading";
}

bool OptionsShown(bool session, bool in_stage, const MultiplayerStage& stage) {
  return session && in_stage && stage.OptionsFlow;
}

std::string OptionsStatus(const ThemeResources& theme, const OptionsFacts& f, bool theme_form,
                          int title_most) {
  const MultiplayerStage& s = f.stage;
  // The money wording belongs to the theme's form alone; the fallback layer keeps to the general
  // section even in a money match's room.
  const bool money = theme_form && f.money;
  // Go is tested before readiness, because once everyone is sent on, neither waiting nor choosing
  // is true any more.
  if (s.Go) return S(theme, "OptionsStarting");
  if (s.IsController && !s.IAmReady) return S(theme, "OptionsYouStart");
  // The count is held at zero for the moments when more devices are ready than expected: Expected
  // 2 with StageReady 3 gives 0, not -1.
  if (s.IsController)
    return F(theme, "OptionsWaitingForOthers", {Value(std::max(0, s.Expected - s.StageReady))});
  if (s.IAmReady && money) return S(theme, "OptionsReady", kMoney);
  if (s.IAmReady) return F(theme, "OptionsReadyWaiting", {Value(s.ControllerName)});
  if (money && f.match && f.upright)
    return F(theme, "OptionsOnlineUpright",
             {Value(f.picker), Value(MoneyMatch::ShortTitle(s.Title, title_most))}, kMoney);
  if (money && f.match) return F(theme, "OptionsOnline", {Value(f.picker), Value(s.Title)}, kMoney);
  if (theme_form && s.Managed && s.Locked.Options) return S(theme, "ManagedOptionsLocked");
  return S(theme, "OptionsChooseThenExit");
}

bool OptionsStatusReady(const MultiplayerStage& stage) {
  return stage.IAmReady;
}

bool Listed(const MultiplayerLobbyDevice& d) {
  return d.State == "options" || d.State == "select" || d.Loaded || d.StageReady;
}

bool DeviceReady(const MultiplayerLobbyDevice& d) {
  return d.StageReady || d.Loaded;
}

std::string OptionsDevicesTheme(const ThemeResources& theme, const OptionsFacts& f) {
  std::vector<std::string> parts;
  if (f.stage.Managed && f.stage.Locked.Difficulty)
    parts.push_back(f.money ? S(theme, "OptionsChart", kMoney) : S(theme, "ManagedChartLocked"));
  for (const MultiplayerLobbyDevice& d : f.lobby.Devices) {
    if (!Listed(d)) continue;
    const bool ready = DeviceReady(d);
    if (f.money) {
      // This device comes first, then the match's other player, whose name stands for any listed
      // device that is not this one. Without a known match or name the device's own name is used.
      const std::string name = d.IsMe                        ? S(theme, "OptionsYou", kMoney)
                               : f.match && !f.other.empty() ? f.other
                                                             : d.Name;
      parts.push_back(
          F(theme, ready ? "OptionsPlayerReady" : "OptionsPlayerChoosing", {Value(name)}, kMoney));
    } else {
      parts.push_back(d.Name + "  " + S(theme, ready ? "OptionsReady" : "OptionsChoosing"));
    }
  }
  // A tolerance instead of an exact comparison, so a rate of 1.0005 counts as normal speed and
  // adds no part, while 1.05 does.
  if (std::abs(f.stage.Rate - 1) > 0.001)
    parts.push_back(F(theme, "OptionsRate", {Value(RateText(f.stage.Rate))}));
  return Join(parts, f.money ? " · " : "   ·   ");
}

std::string OptionsDevicesPlain(
    const ThemeResources& theme, const OptionsFacts& f,
    const std::function<std::string(const MultiplayerLobbyDevice&)>& label) {
  std::vector<std::string> parts;
  for (const MultiplayerLobbyDevice& d : f.lobby.Devices)
    if (Listed(d))
      parts.push_back(label(d) + ": " +
                      S(theme, DeviceReady(d) ? "OptionsReady" : "OptionsChoosing"));
  return Join(parts, "     ");
}

std::optional<int> OptionsSecondsShown(const MultiplayerStage& stage) {
  if (stage.OptionsSecondsLeft < 0 || stage.Go) return std::nullopt;
  return static_cast<int>(std::ceil(stage.OptionsSecondsLeft));
}

// Negative seconds pass this test too, so the answer has a meaning only when OptionsSecondsShown
// gives a number.
bool OptionsTimeWarns(const MultiplayerStage& stage) {
  return stage.OptionsSecondsLeft <= 5;
}

std::string RateText(double rate) {
  // Two decimals are always printed, so the zeros stop at the point: 10.00 becomes "10." and then
  // "10", never "1". The point can go only after the zeros, while 1.50 ends as "1.5" and keeps it.
  std::string text = FormatPrintf("%.2f", {Value(rate)});
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace qlv::together
