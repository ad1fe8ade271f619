/*
 * Turns the play-link service's state into a finished card: sentence, buttons, modifier line, and
 * the action that counts as going back. CardContentOf is the centre; it picks a branch by the
 * state, or by the after-play data when given, and calls the smaller wording functions for names,
 * sizes and refusals. Modifier words come from a joined player's active modifiers or from a
 * profile's settings file, and both routes end in ModsWords. The play-link module holds the only
 * state kept between calls from the context: the last profile's words and whether a card was last
 * seen on top.
 */
#include "playlinks/card_words.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

#include "core/screen_names.hpp"
#include "online/accounts.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/game_options.hpp"
#include "platform/noteskins.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "players/profile_settings.hpp"
#include "playlinks/module.hpp"
#include "playlinks/route.hpp"

namespace qlv::playlinks {
namespace {

std::string Str(const PlayLinksContext& cx, const std::string& key) {
  return cx.theme.get_string(kSection, key);
}

std::string Fmt(const PlayLinksContext& cx, const std::string& key,
                const std::vector<Value>& args) {
  return FormatPrintf(Str(cx, key), args);
}

// The cast to unsigned char is required, since tolower has undefined behaviour for negative
// values, which bytes above 127 can be where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string CapitalFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string OneDecimal(double n) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", n);
  return text;
}

// Lowercase endings of perspective words. They are compared with the end of a word, so one with an
// amount in front, such as "50% hallway", still counts.
constexpr const char* kPerspectives[] = {"overhead", "hallway", "distant", "incoming",
                                         "space",    "skew",    "tilt"};

// Modifier words that are shown under another name. The lookup is case-sensitive and uses the word
// as it arrived, not its lowercase form.
const std::map<std::string, std::string, std::less<>>& OtherWords() {
  static const std::map<std::string, std::string, std::less<>> words{{"SuperShuffle", "Blender"},
                                                                     {"HyperShuffle", "Random"},
                                                                     {"LRMirror", "LR-Mirror"},
                                                                     {"UDMirror", "UD-Mirror"}};
  return words;
}

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The caller passes the word already in lowercase; only the skin names are lowered here. Without a
// noteskin source nothing matches, so a skin's name would then stay on the modifier line.
bool IsNoteSkin(const PlayLinksContext& cx, const std::string& lower) {
  if (!cx.noteskins) return false;
  const std::string game = cx.style.current_game().value_or("dance");
  for (const std::string& name : cx.noteskins->names(game))
    if (Lower(name) == lower) return true;
  return false;
}

// One refusal's wording: the language key of its sentence, then its buttons as label key, kind and
// action. The last button has a second role, because RefusalCard takes its action as the card's
// back action.
struct Refusal {
  const char* sentence;
  std::vector<std::array<const char*, 3>> buttons;
};

// Keyed by the service's refusal code. The "trouble" entry must stay, as RefusalCard falls back to
// it without checking that it was found, and every entry needs at least one button. Each list ends
// with a closing or cancelling button so that going back never starts anything.
const std::map<std::string, Refusal, std::less<>>& Refusals() {
  static const std::map<std::string, Refusal, std::less<>> table{
      {"update_game",
       {"UpdateGame",
        {{"Update", "primary", "update"},
         {"PlayInBrowser", "neutral", "browser"},
         {"Close", "neutral", "close"}}}},
      {"song_unavailable", {"SongUnavailable", {{"Close", "neutral", "close"}}}},
      {"song_unavailable_guest",
       {"SongUnavailableGuest", {{"SignIn", "primary", "sign_in"}, {"Close", "neutral", "close"}}}},
      {"sign_in_needed",
       {"SignInForLinks",
        {{"SignIn", "primary", "sign_in"},
         {"PlayInBrowser", "neutral", "browser"},
         {"Cancel", "neutral", "cancel"}}}},
      {"no_chart", {"NoChart", {{"Close", "neutral", "close"}}}},
      {"other_game", {"OtherGame", {{"Close", "neutral", "close"}}}},
      {"game_fault", {"GameFault", {{"Close", "neutral", "close"}}}},
      {"rate_limited",
       {"RateLimited", {{"TryAgain", "primary", "try_again"}, {"Close", "neutral", "close"}}}},
      {"unreachable",
       {"Unreachable", {{"TryAgain", "primary", "try_again"}, {"Close", "neutral", "close"}}}},
      {"trouble",
       {"Trouble", {{"TryAgain", "primary", "try_again"}, {"Close", "neutral", "close"}}}},
      {"file_failed",
       {"FileFailed", {{"TryAgain", "primary", "try_again"}, {"Close", "neutral", "close"}}}},
      {"no_room", {"NoRoom", {{"Close", "neutral", "close"}}}},
      {"no_browser", {"NoBrowser", {{"Close", "neutral", "close"}}}},
  };
  return table;
}

void AddButton(const PlayLinksContext& cx, PlayLinkCardContent& content, const char* label,
               const char* kind, const char* action) {
  content.buttons.push_back({Str(cx, label), kind, action});
}

void RefusalCard(const PlayLinksContext& cx, const PlayLinkState& st,
                 PlayLinkCardContent& content) {
  const auto& table = Refusals();
  auto it = table.find(st.Refusal);
  const bool listed = it != table.end();
  // A code the table doesn't know is treated as "trouble" throughout, for the sentence, the tone
  // and the buttons alike.
  if (!listed) it = table.find("trouble");
  const Refusal& refusal = it->second;
  const std::string& code = listed ? st.Refusal : std::string("trouble");
  // The song is shown only for refusals that came after it was known, and even then only if the
  // state really has one.
  content.song = st.HasSong && (code == "file_failed" || code == "no_room" || code == "other_game");
  // This sentence takes the game's name twice, so its language string needs two places for it.
  if (code == "other_game") {
    const std::string game = GameName(st.OtherGame);
    content.sentence = Fmt(cx, refusal.sentence, {Value(game), Value(game)});
  } else {
    content.sentence = Str(cx, refusal.sentence);
  }
  // These three refusals ask the player to do something or to switch, so they keep the card's
  // ordinary tone.
  if (code != "update_game" && code != "other_game" && code != "sign_in_needed")
    content.tone = "bad";
  for (const auto& [label, kind, action] : refusal.buttons)
    AddButton(cx, content, label, kind, action);
  content.back = content.buttons.back().action;
}

}  // namespace

// Missing sizes count as zero. For example, 1572864 bytes divided by 1048576 gives 1.5.
std::string Progress(const PlayLinksContext& cx, std::optional<std::int64_t> bytes,
                     std::optional<std::int64_t> total) {
  return Fmt(cx, "Progress",
             {Value(OneDecimal(static_cast<double>(bytes.value_or(0)) / kMegabyte)),
              Value(OneDecimal(static_cast<double>(total.value_or(0)) / kMegabyte))});
}

// Adding 0.5 before floor does the rounding: 2621440 bytes are 2.5 MB, which becomes 3.0 and so 3,
// while 2.4 MB becomes 2.9 and so 2. A missing size reads as 0.
std::string AskDownload(const PlayLinksContext& cx, std::optional<std::int64_t> bytes) {
  const double mb = std::floor(static_cast<double>(bytes.value_or(0)) / kMegabyte + 0.5);
  return Fmt(cx, "AskDownload", {Value(FormatNumber(mb))});
}

// Accepts both "Difficulty_Hard" and "Hard"; the prefix is 11 characters long. A name the theme
// has no string for is returned without the prefix, not dropped.
std::string DifficultyName(const PlayLinksContext& cx, const std::string& difficulty) {
  std::string rest = difficulty;
  if (rest.starts_with("Difficulty_")) rest = rest.substr(11);
  if (!rest.empty() && cx.theme.has_string("Difficulty", rest))
    return cx.theme.get_string("Difficulty", rest);
  return rest;
}

// The theme's own name wins. Otherwise the part after the first hyphen is used, so "dance-single"
// becomes "Single", and a type without a hyphen is only capitalised.
std::string StyleName(const PlayLinksContext& cx, const std::string& steps_type) {
  const std::string key = Lower(steps_type);
  if (!key.empty() && cx.theme.has_string("StepsType", key))
    return cx.theme.get_string("StepsType", key);
  const auto hyphen = key.find('-');
  return CapitalFirst(hyphen == std::string::npos ? key : key.substr(hyphen + 1));
}

// The table covers names that simple capitalising would spoil, such as "KB7" and "VPX"; a game
// outside it gets a capital first letter.
std::string GameName(const std::string& game) {
  static const std::map<std::string, std::string, std::less<>> names{
      {"dance", "Dance"}, {"pump", "Pump"}, {"vpx", "VPX"},  {"techno", "Techno"},
      {"kb7", "KB7"},     {"para", "Para"}, {"beat", "Beat"}};
  const std::string key = Lower(game);
  if (const auto it = names.find(key); it != names.end()) return it->second;
  return CapitalFirst(key);
}

std::string ChartLine(const PlayLinksContext& cx, const PlayLinkState& st) {
  if (st.StepsType.empty()) return {};
  return Fmt(cx, "Chart",
             {Value(StyleName(cx, st.StepsType)), Value(DifficultyName(cx, st.Difficulty)),
              Value(st.Meter.value_or(0))});
}

// Gives a note only when the state marks its chart as chosen, so the card can leave the line blank
// otherwise.
std::optional<std::string> ChosenNote(const PlayLinksContext& cx, const PlayLinkState& st) {
  if (!st.ChartChosen) return std::nullopt;
  return Fmt(cx, "ChartChosen",
             {Value(DifficultyName(cx, st.Difficulty)), Value(st.Meter.value_or(0))});
}

// The display name is preferred and the username stands in when it is empty. A missing player, or
// any kind other than "joined" and "profile", reads as a guest.
std::string WhoLine(const PlayLinksContext& cx, const PlayLinkState& st) {
  if (st.Who && (st.Who->Kind == "joined" || st.Who->Kind == "profile")) {
    const std::string& name = !st.Who->Name.empty() ? st.Who->Name : st.Who->Username;
    return Fmt(cx, "PlayingAs", {Value(name)});
  }
  return Str(cx, "PlayingAsGuest");
}

// Sorts the option words into perspectives and further modifiers, and drops those the line states
// elsewhere or doesn't show. The order is fixed: speed, perspectives, Mini, further words, rate.
std::vector<std::string> ModsWords(const PlayLinksContext& cx, const ModsInput& in) {
  std::vector<std::string> line;
  // C and M speeds are written as the letter and the number, such as C600; any other kind is a
  // multiplier with two decimals, so 1.5 becomes "1.50x". A missing speed leaves the bare letter,
  // or 1.00x.
  if (in.kind == "C" || in.kind == "M") {
    line.push_back(in.kind + (in.speed ? FormatNumber(*in.speed) : std::string()));
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx", in.speed.value_or(1));
    line.emplace_back(text);
  }
  // Both patterns run on lowercase words and are compiled once. The first matches multipliers such
  // as "2x" and "1.5x", the second forms such as "c600" or "m250".
  static const std::regex speed_word(R"(^\d*\.?\d+x$)");
  static const std::regex engine_speed(R"(^[cma]\d+$)");
  std::vector<std::string> perspectives, further;
  for (const std::string& word : in.options) {
    const std::string lower = Lower(word);
    bool perspective = false;
    for (const char* p : kPerspectives) perspective = perspective || EndsWith(lower, p);
    if (perspective) {
      perspectives.push_back(word);
      continue;
    }
    // Speed and Mini have their own inputs, so repeating them from the options would show them
    // twice.
    if (std::regex_match(lower, speed_word) || std::regex_match(lower, engine_speed) ||
        EndsWith(lower, "mini"))
      continue;
    if (lower.find("lights") != std::string::npos || lower.starts_with("fail") ||
        IsNoteSkin(cx, lower))
      continue;
    if (const auto it = OtherWords().find(word); it != OtherWords().end())
      further.push_back(it->second);
    else if (word.find("Cover") != std::string::npos)
      further.push_back(cx.theme.get_string("OptionNames", "Cover"));
    else
      further.push_back(word);
  }
  // With no perspective among the options the line still names one, so Overhead is filled in.
  if (perspectives.empty()) perspectives.emplace_back("Overhead");
  line.insert(line.end(), perspectives.begin(), perspectives.end());
  if (in.mini && !in.mini->empty() && *in.mini != "0%") line.push_back(*in.mini + " Mini");
  line.insert(line.end(), further.begin(), further.end());
  // The small tolerance keeps a rate that differs from 1 only by floating-point error off the
  // line, while 1.05 is shown.
  if (in.rate && std::abs(*in.rate - 1) > 0.001)
    line.push_back(FormatNumber(*in.rate) + "x " +
                   cx.theme.get_string("OptionTitles", "MusicRate"));
  return line;
}

std::vector<std::string> PlayerModsWords(const PlayLinksContext& cx, PlayerNumber pn) {
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  return ModsWords(cx, {.kind = mods.SpeedModType,
                        .speed = mods.SpeedMod,
                        .mini = mods.Mini,
                        .options = cx.options.player_options_words(pn, ModsLevel::Preferred),
                        .rate = cx.global().ActiveModifiers.MusicRate()});
}

// Starts from the default modifiers and replaces only what the settings file gives in a usable
// form, so a missing file or section still produces a full line.
std::vector<std::string> ProfileModsWords(const PlayLinksContext& cx,
                                          const std::string& profile_id) {
  ProfileWordsCache& cache = cx.part<PlayLinkModule>().profile_words;
  const double now = cx.clock.seconds();
  // The cache holds a single profile. Asking for another one, or waiting a second, reads the file
  // again, which matters because the card refreshes many times a second.
  if (cache.filled && cache.id == profile_id && now - cache.at < 1) return cache.words;
  const ActiveModifiers defaults{};
  ModsInput in{.kind = defaults.SpeedModType,
               .speed = defaults.SpeedMod,
               .mini = defaults.Mini,
               .options = {},
               .rate = 1};
  const std::string path = SettingsPath(cx.system, online::ProfileDir(profile_id));
  if (const auto text = cx.files.read(path)) {
    if (const auto section = FindSettingsSection(*text, cx.theme.display_name())) {
      std::map<std::string, Value, std::less<>> settings(section->begin(), section->end());
      const Value kind = settings["SpeedModType"], speed = settings["SpeedMod"];
      // Kind and number are accepted together or not at all; otherwise a letter from the file
      // could be paired with the default's number.
      if (kind.is_text() &&
          (kind.as_text() == "X" || kind.as_text() == "C" || kind.as_text() == "M") &&
          speed.is_number()) {
        in.kind = kind.as_text();
        in.speed = speed.as_number();
      }
      if (const Value mini = settings["Mini"]; mini.is_text()) in.mini = mini.as_text();
      if (const Value words = settings["PlayerOptionsString"]; words.is_text()) {
        std::string item;
        // Trims spaces and tabs and skips blank items, so "Mirror, , 50% Mini" yields "Mirror" and
        // "50% Mini"; ModsWords later drops the second.
        auto flush = [&] {
          const auto first = item.find_first_not_of(" \t");
          const auto last = item.find_last_not_of(" \t");
          if (first != std::string::npos)
            in.options.push_back(item.substr(first, last - first + 1));
          item.clear();
        };
        for (char c : words.as_text()) {
          if (c == ',')
            flush();
          else
            item += c;
        }
        // The last item has no comma after it, so it is added here.
        flush();
      }
    }
  }
  // Stored even when nothing could be read, so a missing file isn't tried again on each refresh.
  cache = {profile_id, now, ModsWords(cx, in), true};
  return cache.words;
}

// Chooses whose modifiers the card shows. Live modifiers of a joined side come first, then the
// profile's file, and the defaults are the last resort.
std::vector<std::string> ModsFor(const PlayLinksContext& cx, const PlayLinkState& st) {
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  if (st.Who) {
    const PlayLinkWho& who = *st.Who;
    if (who.Kind == "joined" && who.Player && cx.players.is_human_player(*who.Player))
      return PlayerModsWords(cx, *who.Player);
    if (who.Kind == "profile") {
      // If the profile is already in use on a joined side, that side's current modifiers are
      // shown, as they may differ from the saved file.
      for (PlayerNumber pn : humans)
        if (ProfileOf(cx, pn) == who.ProfileId) return PlayerModsWords(cx, pn);
      if (!who.ProfileId.empty()) return ProfileModsWords(cx, who.ProfileId);
    }
    // A guest can be matched to a side only when exactly one player is joined and that side isn't
    // signed in; with two players the defaults are shown.
    if (who.Kind == "guest" && humans.size() == 1 && !SideSignedIn(cx, humans.front()))
      return PlayerModsWords(cx, humans.front());
  }
  return ModsWords(cx, {});
}

// With two players joined, the words are those of the first in the list; with none there is no
// answer.
std::optional<std::vector<std::string>> ModsNow(const PlayLinksContext& cx) {
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  if (humans.empty()) return std::nullopt;
  return PlayerModsWords(cx, humans.front());
}

// After-play data takes precedence over the service's state. A state that none of the branches
// knows gives a card with only its heading and the state, without buttons or a back action.
PlayLinkCardContent CardContentOf(const PlayLinksContext& cx, const PlayLinkState& st,
                                  const std::optional<AfterPlay>& after) {
  PlayLinkCardContent content;
  content.heading = Str(cx, "Heading");
  content.st = st;
  // This must be tested before the plain after-play case below, which would otherwise catch it
  // too. Here the game is set up again, so the card offers to start and shows the current
  // modifiers.
  if (after && after->Ready) {
    content.song = true;
    content.sentence = after->Who;
    content.mods = ModsNow(cx).value_or(std::vector<std::string>{});
    content.note = after->Note;
    AddButton(cx, content, "Play", "primary", "again");
    AddButton(cx, content, "Options", "neutral", "options_again");
    AddButton(cx, content, "Cancel", "neutral", "done");
    content.back = "done";
    return content;
  }
  if (after) {
    content.song = true;
    AddButton(cx, content, "PlayAgain", "primary", "again");
    if (!after->play.SongUrl.empty()) AddButton(cx, content, "SongPage", "neutral", "page");
    AddButton(cx, content, "Done", "neutral", "done");
    content.back = "done";
    return content;
  }
  const std::string& state = st.State;
  // Called last in its branches, so Cancel ends up after the other buttons and is also what going
  // back does.
  auto cancel_only = [&] {
    AddButton(cx, content, "Cancel", "neutral", "cancel");
    content.back = "cancel";
  };
  if (state == "asking") {
    content.sentence = Str(cx, "Asking");
    content.waiting = true;
    cancel_only();
  } else if (state == "who") {
    content.song = st.HasSong;
    // A choice is offered only between two or more profiles. With one or none, the card suggests
    // signing in instead, and playing as a guest is possible either way.
    if (st.Profiles.size() > 1) {
      content.sentence = Str(cx, "WhoPlays");
      content.chooser = st.Profiles;
      AddButton(cx, content, "Play", "primary", "choose");
    } else {
      content.sentence = Str(cx, "SignInToKeep");
      AddButton(cx, content, "SignIn", "primary", "sign_in");
    }
    AddButton(cx, content, "Guest", "neutral", "guest");
    cancel_only();
  } else if (state == "confirm") {
    content.song = true;
    content.sentence = AskDownload(cx, st.AskBytes);
    AddButton(cx, content, "Download", "primary", "download");
    cancel_only();
  } else if (state == "signing_in") {
    content.song = st.HasSong;
    content.sentence = Str(cx, "SigningIn");
    content.waiting = true;
    cancel_only();
  } else if (state == "loading" || state == "ready") {
    // Both states share the song, player and modifier lines; they differ in that loading may show
    // progress while ready offers Play and Options.
    content.song = true;
    content.sentence = WhoLine(cx, st);
    content.mods = ModsFor(cx, st);
    content.note = ChosenNote(cx, st).value_or("");
    if (state == "loading") {
      // No progress is shown when the state's Own flag is set. Unknown sizes start at 0.
      if (!st.Own) content.progress = CardProgress{st.Bytes.value_or(0), st.TotalBytes.value_or(0)};
    } else {
      AddButton(cx, content, "Play", "primary", "start");
      AddButton(cx, content, "Options", "neutral", "options");
    }
    cancel_only();
  } else if (state == "refused") {
    RefusalCard(cx, st, content);
  } else if (state == "offer") {
    content.sentence =
        st.KeptTitle.empty() ? Str(cx, "OfferNoTitle") : Fmt(cx, "Offer", {Value(st.KeptTitle)});
    AddButton(cx, content, "Play", "primary", "play");
    AddButton(cx, content, "NotNow", "neutral", "not_now");
    content.back = "not_now";
  }
  return content;
}

// Also refreshes the remembered answer in the module. While the top screen has no name, the last
// answer stands, and before any named screen was seen it is false.
bool CardUp(const PlayLinksContext& cx) {
  PlayLinkModule& module = cx.part<PlayLinkModule>();
  const std::string& top = cx.screens.top_screen_name();
  if (!top.empty()) module.up = top.starts_with(kCardScreen);
  return module.up.value_or(false);
}

// Stricter than the opposite of CardUp: it is also false while a play or sign-in is in progress,
// while the top screen is unnamed, and during gameplay. Calling CardUp first brings the remembered
// answer up to date.
bool CardGone(const PlayLinksContext& cx) {
  if (CardUp(cx)) return false;
  const PlayLinkModule& module = cx.part<PlayLinkModule>();
  if (module.play || module.signing_in) return false;
  const std::string& top = cx.screens.top_screen_name();
  if (top.empty()) return false;
  return !top.starts_with(kScreenGameplay);
}

}  // namespace qlv::playlinks
