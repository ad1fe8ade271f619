/*
 * Turns engine state, theme files and player options into the lists, texts and numbers that
 * screens show. Rules that need only plain values, such as name tests, credits and course sums,
 * stand apart from the functions that read the System and pass those values in. Nothing is kept
 * between calls, so each answer reflects the state at the time of asking. Where there is nothing
 * to report, callers get an empty list, a null frame or -1, depending on the function; an unusable
 * music rate is logged and replaced by 1.
 */
#include "core/play_helpers.hpp"

#include <cctype>
#include <cmath>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "scene/frame.hpp"

namespace qlv {

namespace {

bool IsDigit(char c) {
  // A plain char may be negative for bytes above 127, as in UTF-8 names, and isdigit is undefined
  // for such values; hence the cast.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The length of a " <digits>x<digits>" run starting at `i`, or 0.
std::size_t FrameHintAt(std::string_view s, std::size_t i) {
  // Reads s[i] unchecked, so i must lie inside the string. In "Love 2x6.png" index 4 gives 4, the
  // space included; " 2x" without a second number gives 0.
  if (s[i] != ' ') return 0;
  std::size_t j = i + 1;
  const std::size_t digits_from = j;
  while (j < s.size() && IsDigit(s[j])) ++j;
  if (j == digits_from || j >= s.size() || s[j] != 'x') return 0;
  const std::size_t second_from = ++j;
  while (j < s.size() && IsDigit(s[j])) ++j;
  return j == second_from ? 0 : j - i;
}

void EraseAll(std::string& s, std::string_view what) {
  // The search resumes where the text was cut, so a match that the cut itself forms further left
  // stays: ".p.pngng" without ".png" becomes ".png". An empty `what` would loop forever.
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
    s.erase(at, what.size());
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // Resuming after the inserted text keeps a `to` that contains `from` from being replaced again.
  // `from` must not be empty.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

double UsableRate(const System& sys) {
  const double rate = sys.global().ActiveModifiers.MusicRate();
  // A NaN fails the first test and infinity the second, so callers can divide by the result.
  if (rate > 0 && std::isfinite(rate)) return rate;
  sys.svc.log.warn("Music rate " + FormatNumber(rate) + " cannot measure a course; using 1");
  return 1.0;
}

std::vector<double> TrailLastSeconds(const System& sys, PlayerNumber pn) {
  std::vector<double> seconds;
  if (const Trail* trail = sys.svc.selection.current_trail(pn))
    for (const TrailEntry& entry : trail->entries)
      seconds.push_back(entry.song ? entry.song->last_second : 0.0);
  return seconds;
}

}  // namespace

// ---- Graphic names and lists ---------------------------------------------------------------

std::string StripSpriteHints(std::string_view filename) {
  std::string out;
  out.reserve(filename.size());
  for (std::size_t i = 0; i < filename.size();) {
    // "Love 2x6 (doubleres).png" loses " 2x6" here, then the two fixed endings below, and comes
    // out as "Love". The hint is dropped wherever it stands in the name.
    if (std::size_t hint = FrameHintAt(filename, i)) {
      i += hint;
    } else {
      out.push_back(filename[i++]);
    }
  }
  EraseAll(out, " (doubleres)");
  EraseAll(out, ".png");
  return out;
}

bool IsSpriteSheet(std::string_view filename) {
  bool frames = false, extension = false;
  for (std::size_t i = 0; i < filename.size() && !(frames && extension); ++i) {
    if (!frames && FrameHintAt(filename, i)) frames = true;
    // A dot counts only with a letter after it, so neither "Love 2x6" nor "Love 2x6." passes. The
    // two tests are independent: their order in the name does not matter.
    if (!extension && filename[i] == '.' && i + 1 < filename.size() && IsLetter(filename[i + 1]))
      extension = true;
  }
  return frames && extension;
}

std::vector<std::string> JudgmentGraphicsFromListing(const std::vector<std::string>& names) {
  std::vector<std::string> front, rest;
  for (const std::string& name : names) {
    if (!IsSpriteSheet(name)) continue;
    if (StripSpriteHints(name) == "Tessa") {
      // Inserting at the front reverses several sheets that share this name; the others keep the
      // listing's order.
      front.insert(front.begin(), name);
    } else {
      rest.push_back(name);
    }
  }
  front.insert(front.end(), rest.begin(), rest.end());
  // Added last and without a condition, so the list is not empty even when no sheet was found.
  front.push_back("None");
  return front;
}

bool IsComboFontFolder(std::string_view folder, const std::vector<std::string>& files) {
  bool sheet = false, ini = false;
  for (const std::string& file : files) {
    if (!sheet && IsSpriteSheet(file) && StripSpriteHints(file) == folder) sheet = true;
    if (!ini && file.find(".ini") != std::string::npos) {
      std::string stem = file;
      EraseAll(stem, ".ini");
      // An .ini file with another stem leaves the flag false, and the search goes on. A folder
      // "Bold" needs, for example, both "Bold 5x3.png" and "Bold.ini".
      ini = stem == folder;
    }
  }
  return sheet && ini;
}

std::vector<std::string> OrderComboFonts(const std::vector<std::string>& fonts) {
  std::vector<std::string> ordered;
  bool darid = false, cursed = false;
  for (const std::string& font : fonts) {
    if (font == "Darid") {
      darid = true;
    } else if (font == "Darid (Cursed)") {
      cursed = true;
    } else {
      ordered.push_back(font);
    }
  }
  // The flags are applied after the loop, so a repeated special name appears once, while other
  // repeats are kept.
  if (darid) ordered.insert(ordered.begin(), "Darid");
  if (cursed) ordered.push_back("Darid (Cursed)");
  return ordered;
}

std::vector<std::string> GetJudgmentGraphics(const System& sys) {
  return JudgmentGraphicsFromListing(
      sys.svc.files.list(sys.svc.theme.folder_path() + "/Graphics/_judgments"));
}

std::vector<std::string> GetHoldJudgments(const System& sys) {
  std::vector<std::string> sheets;
  for (std::string& name :
       sys.svc.files.list(sys.svc.theme.folder_path() + "/Graphics/_HoldJudgments"))
    if (IsSpriteSheet(name)) sheets.push_back(std::move(name));
  return sheets;
}

std::vector<std::string> GetComboFonts(const System& sys) {
  const FileSystem& files = sys.svc.files;
  const std::string root = sys.svc.theme.folder_path() + "/Fonts/_Combo Fonts";
  std::vector<std::string> fonts;
  for (std::string& name : files.list(root)) {
    const std::string dir = root + "/" + name;
    // The directory test comes first, so plain files beside the font folders are not listed as
    // directories.
    if (files.is_dir(dir) && IsComboFontFolder(name, files.list(dir)))
      fonts.push_back(std::move(name));
  }
  return OrderComboFonts(fonts);
}

std::string ComboFontPath(const System& sys, const std::string& name) {
  // The path ends in the folder name twice and has no extension, matching the same-name files that
  // IsComboFontFolder demands.
  return sys.svc.theme.folder_path() + "/Fonts/_Combo Fonts/" + name + "/" + name;
}

// ---- Modifier text and the player's frame --------------------------------------------------

std::string GetPlayerOptionsString(const System& sys, PlayerNumber pn, ModsLevel level) {
  const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  std::vector<std::string> parts;
  // The engine leaves a 1x speed out of its list.
  if (mods.SpeedModType == "X" && mods.SpeedMod == 1) parts.push_back("1x");
  for (const std::string& word : sys.svc.options.player_options_words(pn, level)) {
    // The fail words must match exactly, but "Lights" drops a word that merely contains it.
    if (word == "FailAtEnd" || word == "FailImmediateContinue" || word == "FailImmediate" ||
        word.find("Lights") != std::string::npos)
      continue;
    if (word.find("Mini") != std::string::npos) {
      // The amount comes from the stored modifier, not from the engine's word: a stored "50%"
      // reads "50% Mini".
      parts.push_back(mods.Mini + " Mini");
    } else if (word.find("Cover") != std::string::npos) {
      parts.push_back(sys.svc.theme.get_string("OptionNames", "Cover"));
    } else {
      parts.push_back(word);
    }
  }
  if (const double scale = EnginePrefNumber(sys, "TimingWindowScale", 1); scale != 1) {
    // The screen's own text, else the one every screen shares.
    std::string section = sys.svc.screens.top_screen_name();
    // The screen name can be empty, in which case the gameplay section is tried before "Common".
    if (section.empty()) section = kScreenGameplay;
    if (!sys.svc.theme.has_string(section, "TimingWindowScale")) section = "Common";
    // Rounded so that a scale such as 0.29 does not print as 28.
    const double percent = std::round(scale * 100 * 1e6) / 1e6;
    parts.push_back(
        FormatPrintf(sys.svc.theme.get_string(section, "TimingWindowScale"), {percent}));
  }
  std::string text;
  for (const std::string& part : parts) {
    // Compares addresses, not texts, so a later part equal to the first still gets its comma.
    if (&part != &parts.front()) text += ", ";
    text += part;
  }
  // The renaming runs on the joined text, so it also reaches a name inside a longer word.
  text = ReplaceAll(std::move(text), "SuperShuffle", "Blender");
  text = ReplaceAll(std::move(text), "HyperShuffle", "Random");
  text = ReplaceAll(std::move(text), "LRMirror", "LR-Mirror");
  return ReplaceAll(std::move(text), "UDMirror", "UD-Mirror");
}

scene::Frame* GetPlayerAF(const System& sys, PlayerNumber pn) {
  const ScreenManager& screens = sys.svc.screens;
  const scene::Frame* screen = screens.top_frame();
  if (!screen) {
    sys.svc.log.error(
        "GetPlayerAF: the player's frame was not found because there is no screen "
        "yet");
    return nullptr;
  }
  // Tests the screen's class, so an edit screen under another name takes this path too.
  if (screens.screen_class(screens.top_screen_name()) == kScreenEdit) {
    // The edit screen's player frames have no names: the ones holding a note field, in order.
    scene::Frame* fields[2] = {nullptr, nullptr};
    std::size_t found = 0;
    for (std::size_t i = 0; i < screen->child_count() && found < 2; ++i) {
      scene::Actor* child = screen->child_at(i);
      if (!child->name().empty()) continue;
      auto* frame = dynamic_cast<scene::Frame*>(child);
      if (frame && frame->child("NoteField")) fields[found++] = frame;
    }
    // A lone field belongs to whoever is asked for, since player 2 alone would also sit at index
    // 0. With none found, the line below returns null.
    if (found == 1) return fields[0];
    return fields[pn == PlayerNumber::P1 ? 0 : 1];
  }
  return screen->child_as<scene::Frame>(pn == PlayerNumber::P1 ? "PlayerP1" : "PlayerP2");
}

// ---- Credits and filters -------------------------------------------------------------------

CreditsRecord CreditsFor(int coins, int coins_per_credit) {
  const int per = CoinsPerCredit(coins_per_credit);
  // With 3 coins per credit, 7 coins give 2 credits and 1 left over. Rounding down keeps the
  // remainder from going negative, even for a negative coin count.
  const int credits = static_cast<int>(std::floor(static_cast<double>(coins) / per));
  return {credits, coins - credits * per, per};
}

CreditsRecord GetCredits(const System& sys) {
  const double n = EnginePrefNumber(sys, "CoinsPerCredit", 1);
  // Written as a negation so that a NaN is reported as well; n < 1 would let it pass.
  if (!(n >= 1))
    sys.svc.log.warn("CoinsPerCredit is " + FormatNumber(n) + "; counting 1 coin per credit");
  return CreditsFor(sys.svc.machine.coins(), CoinsPerCredit(n));
}

std::map<std::string, double, std::less<>> BackgroundFilterValues() {
  // The map iterates by name (Dark, Darker, Darkest, Off), not by value.
  return {{"Off", 0}, {"Dark", 50}, {"Darker", 75}, {"Darkest", 95}};
}

// ---- Course lengths ------------------------------------------------------------------------

double CourseLength(const std::vector<double>& last_seconds, double rate) {
  double total = 0;
  // The rate must not be 0. Songs of 120 and 90 seconds at rate 1.5 take 80 + 60 = 140 seconds.
  for (double s : last_seconds) total += s / rate;
  return total;
}

double CourseLengthPlayed(const std::vector<double>& last_seconds, double rate,
                          std::optional<double> death_second) {
  if (!death_second) return -1;
  double total = 0;
  for (double s : last_seconds) {
    total += s / rate;
    // The song in which the player failed counts in full: with songs of 120, 90 and 100 seconds at
    // rate 1 and a death at 150, the sum stops at 210. The death second is compared with
    // rate-scaled time.
    if (total > *death_second) break;
  }
  return total;
}

double TotalCourseLength(const System& sys, PlayerNumber pn) {
  return CourseLength(TrailLastSeconds(sys, pn), UsableRate(sys));
}

double TotalCourseLengthPlayed(const System& sys, PlayerNumber pn) {
  const auto& stats = sys.player(pn).Stages.Stats;
  auto it = stats.find(sys.global().Stages.PlayedThisGame + 1);
  // Leaving here, before UsableRate, means a player who has not failed causes no rate warning.
  if (it == stats.end() || !it->second.DeathSecond) return -1;
  return CourseLengthPlayed(TrailLastSeconds(sys, pn), UsableRate(sys), it->second.DeathSecond);
}

// ---- Chart author texts --------------------------------------------------------------------

std::vector<std::string> GetStepsCredit(const System& sys, PlayerNumber pn) {
  std::vector<std::string> texts;
  if (sys.svc.style.is_course_mode()) {
    if (const Trail* trail = sys.svc.selection.current_trail(pn)) {
      for (const TrailEntry& entry : trail->entries) {
        std::string text;
        if (entry.steps)
          text = !entry.steps->description.empty() ? entry.steps->description
                                                   : entry.steps->author_credit;
        // Empty texts are kept in a course, so text i belongs to entry i. Outside a course the
        // empty ones are left out, and positions carry no meaning.
        texts.push_back(std::move(text));
      }
    }
    return texts;
  }
  if (const Steps* steps = sys.svc.selection.current_steps(pn)) {
    for (const Text* text : {&steps->author_credit, &steps->description, &steps->chart_name})
      if (!text->empty()) texts.push_back(*text);
  }
  return texts;
}

// ---- Date tests ----------------------------------------------------------------------------

bool HolidayCheer(const System& sys) {
  return EnginePrefBool(sys, "EasterEggs") && sys.svc.calendar.today().month == 12;
}

bool DarkUI(const System& sys) {
  // While the engine switches games it runs its fallback theme, whose preferences are not ours.
  if (sys.svc.theme.current_theme() != EnginePrefText(sys, "Theme")) return false;
  // In December the second test can turn this on even while "RainbowMode" is off.
  return ThemePrefBool(sys, "RainbowMode") || HolidayCheer(sys);
}

bool IsSpooky(const System& sys) {
  return EnginePrefBool(sys, "EasterEggs") && sys.svc.calendar.today().month == 10 &&
         ThemePrefText(sys, "VisualStyle") == "Spooky";
}

}  // namespace qlv
