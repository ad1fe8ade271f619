/*
 * Turns scenario text into commands, checks them against the disk and plays them on a session.
 * ParseScenario splits lines into words and looks each command up in one syntax table, stopping at
 * the first bad line. CheckScenarioFiles then looks for what the text alone cannot show: songs,
 * courses, offsets files and dump targets. RunScenario takes the commands in order, starts the
 * game at the first that is not set-up, counts failures and goes on. The three must be called in
 * that order, because the run reads arguments without testing them again.
 */
#include "app/scenario.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/device_world.hpp"
#include "app/scenario_library.hpp"
#include "app/scenario_money_matches.hpp"
#include "app/scenario_neighbours.hpp"
#include "app/scenario_play_links.hpp"
#include "app/session.hpp"
#include "app/state_dump.hpp"
#include "core/game_mode.hpp"
#include "core/theme_prefs.hpp"
#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/scripting.hpp"
#include "host/songs/song_library.hpp"
#include "host/text/text_util.hpp"
#include "look/rows_list.hpp"
#include "platform/gameplay.hpp"
#include "platform/json.hpp"
#include "players/option_by_name.hpp"
#include "stage/context.hpp"
#include "stage/stage_sets.hpp"
#include "tests/support/account_pages_service.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/outside_event_service.hpp"
#include "tests/support/rankings_demo.hpp"

namespace qlv::app {

// Gives the form file:line: message, for example "demo:12: unknown command: jump". Where builds
// the same prefix for failures during the run.
std::string ParseError::text() const {
  return file + ":" + std::to_string(line) + ": " + message;
}

namespace {

// Splits a line into words; double quotes keep blanks inside a word; "#" outside quotes
// starts a comment.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
  std::string word;
  // in_word is kept apart from the word's text so that a word can exist while empty: a pair of
  // quotes with nothing between them gives an empty argument, not none.
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        // Closing a quote does not end the word, so quoted and plain text that touch are joined:
        // ab"c d"e becomes the one word abc de.
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    // Reached only outside quotes. The # also ends a word it touches: "wait#x" gives the word
    // wait, which is added after the loop.
    if (c == '#') break;
    if (c == '"') {
      quoted = true;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // The exchange hands over the finished word and leaves an empty one for the next. Counting
      // the carriage return as a blank lets files with Windows line ends give the same words.
      if (in_word) words.push_back(std::exchange(word, {}));
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  // A quote cannot run on into the next line. Words found before it are left in the list, so the
  // caller must look at the result first.
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (in_word) words.push_back(word);
  return true;
}

// A finite number.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  // from_chars ignores the locale, so a decimal point is a point everywhere. It stops at the first
  // character that does not fit, and comparing p with the end refuses "1.5x"; it also accepts
  // "inf" and "nan", which is why the result is tested for being finite.
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  // A number too large for int gives an error code and not a wrapped value, and "3.0" is refused
  // because the scan stops at the point. On failure out keeps its old value, so callers that
  // ignore the result set it beforehand.
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// A value as a scenario writes it: a number, true or false, else text.
Value ParseValue(const std::string& s) {
  // The number is tried first, so "1" becomes the number 1 and never true; only the exact
  // lower-case words give a boolean, and "True" stays text.
  double d;
  if (ParseDouble(s, d)) return d;
  if (s == "true") return true;
  if (s == "false") return false;
  return s;
}

bool ParseDate(const std::string& s, Date& d) {
  // The widths in the format are upper limits, so the length test does the rest: "2026-1-5" is too
  // short, and "2026-12-25x" is too long although its three numbers were read.
  return std::sscanf(s.c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day) == 3 && d.month >= 1 &&
         d.month <= 12 && d.day >= 1 && d.day <= 31 && s.size() == 10;
}

bool ParseSize(const std::string& s, double& w, double& h) {
  auto x = s.find('x');
  // Splits at the first x: "854x480" gives 854 and 480. The test for npos must come first, because
  // the two substrings are cut at that position. Fractions are accepted, zero and negative sides
  // are not.
  return x != std::string::npos && ParseDouble(s.substr(0, x), w) &&
         ParseDouble(s.substr(x + 1), h) && w > 0 && h > 0;
}

// A song folder as written in the songs folder: no doubled or trailing slashes, no "./".
std::string NormaliseSongName(const std::string& name) {
  // The leading slash is kept, not tidied away, so that CheckScenarioFiles can still see an
  // absolute path and refuse it. "Group//Song/./" becomes "Group/Song", and a ".." part stays in
  // for the same later refusal.
  std::string out = name.starts_with("/") ? "/" : "";
  std::size_t pos = 0;
  while (pos <= name.size()) {
    // When no slash is left, find gives npos, the largest value, and min turns it into the end of
    // the name. The last part is then handled like the others, and pos moves past the size, which
    // ends the loop.
    std::size_t end = std::min(name.find('/', pos), name.size());
    std::string_view part(name.data() + pos, end - pos);
    if (!part.empty() && part != ".") {
      if (!out.empty() && out.back() != '/') out += '/';
      out += part;
    }
    pos = end + 1;
  }
  return out;
}

// Judges the text of the name alone and does not look at the disk, so it can run while the
// scenario is parsed. DumpTarget repeats it and then resolves the real paths.
std::string DumpNameProblem(const std::string& name) {
  const std::filesystem::path path(name);
  if (path.is_absolute() ||
      std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; }))
    return "dump file must stay inside the output folder: " + name;
  // Refuses names that lead to a folder: "pages/" has no last part, and "." normalises to itself.
  // An empty name ends here too.
  if (!path.lexically_normal().has_filename() || path.lexically_normal() == ".")
    return "dump file needs a file name: " + name;
  return "";
}

// A picture's name: letters, digits, "-", "_" and "." (not first), so that it stays one file
// in the pictures folder.
std::string SnapshotNameProblem(const std::string& name) {
  const bool good =
      !name.empty() && name.size() <= 100 && name[0] != '.' &&
      std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127; the cast keeps such bytes in range.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
      });
  return good ? "" : "a snapshot name is letters, digits, - _ and . (not first): " + name;
}

// The judgments `judge P1 ...` scripts: a stream of results with counts, or `offsets FILE`, a
// file beside the scenario (never outside its folder) with one offset a line.
std::optional<host::JudgmentScript> JudgeScript(const Command& c, const std::string& scenario_file,
                                                std::string& problem) {
  namespace fs = std::filesystem;
  // args[0] is the player, so the script starts at args[1]. Called once before the run only for
  // its problem and again during the run for the script, so an offsets file is read both times.
  if (c.args.size() >= 2 && c.args[1] == "offsets") {
    if (c.args.size() != 3) {
      problem = "judge P1 offsets FILE takes one file";
      return std::nullopt;
    }
    const fs::path name(c.args[2]);
    if (name.is_absolute() ||
        std::any_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; })) {
      problem = "an offsets file must lie in the scenario's folder: " + c.args[2];
      return std::nullopt;
    }
    // A scenario named without a folder has an empty parent path, and the file is then looked for
    // in the working directory.
    const fs::path file = fs::path(scenario_file).parent_path() / name;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. An empty file makes the insertion fail on text but not on
    // in, so it goes to the parser as empty text and is not reported as unreadable.
    if (!in) {
      problem = "cannot read the offsets file " + file.string();
      return std::nullopt;
    }
    return host::ParseJudgmentOffsets(text.str(), problem);
  }
  std::string stream;
  // Puts the words back together with single blanks, since the tokenizer has split them: W1 x260,
  // W2 x40 arrives as four words and leaves as one text.
  for (std::size_t i = 1; i < c.args.size(); ++i) stream += (i > 1 ? " " : "") + c.args[i];
  return host::ParseJudgmentStream(stream, problem);
}

// One command's form. The counts leave out the command's own one or two words, and ParseScenario
// tests them before it calls check, so a check may read the first min_args arguments without
// asking for the size.
struct Syntax {
  int min_args;
  int max_args;  // -1: any
  // Checks the arguments; an empty text means they are good.
  std::function<std::string(const std::vector<std::string>&)> check;
};

// The longest stretch of game time one command may run: a day.
constexpr double kMaxSeconds = 24 * 60 * 60;
// Where `service clock fixed` stands: 2026-12-25 12:00:00 UTC, the scenarios' own date.
constexpr std::time_t kFixedServiceClock = 1798200000;

// Zero is allowed and the upper end is included: 86400 passes, 86401 does not. Several entries of
// the table below share this check for their time argument.
std::string NeedSeconds(const std::string& s) {
  double d;
  return ParseDouble(s, d) && d >= 0 && d <= kMaxSeconds
             ? ""
             : "seconds must be a number from 0 to " + FormatNumber(kMaxSeconds) + ": " + s;
}

// A point on the screen, in theme units; the screen is never wider or taller than this.
constexpr double kMaxCoordinate = 100000;

std::string NeedCoordinate(const std::string& s) {
  double d;
  return ParseDouble(s, d) && std::abs(d) <= kMaxCoordinate
             ? ""
             : "a screen coordinate must be a number from -" + FormatNumber(kMaxCoordinate) +
                   " to " + FormatNumber(kMaxCoordinate) + ": " + s;
}

std::string NeedPlayer(const std::string& s) {
  return ParsePlayer(s) ? "" : "expected P1 or P2: " + s;
}

// The check of a money-match command's words.
std::function<std::string(const std::vector<std::string>&)> MoneyProblem(const char* name) {
  // The lambda keeps the pointer, not a copy of the text, and lives in a static table. The name
  // must therefore be a string literal or something else that lasts as long.
  return [name](const std::vector<std::string>& a) { return MoneyMatchCommandProblem(name, a); };
}

// The largest generated library a scenario may ask for (about 2 KB of files a song).
constexpr int kMostGeneratedSongs = 50000;

// Built at the first call and kept for the rest of the program. A command exists for the parser
// only if it has an entry here; a two-word command also needs its second word in ParseScenario's
// list, and one that must not start the game needs to be in IsSetup.
const std::map<std::string, Syntax>& Syntaxes() {
  static const std::map<std::string, Syntax> syntaxes{
      {"size",
       {1, 1,
        [](const auto& a) {
          double w, h;
          // The two sides are thrown away here. RunScenario parses the same text again without
          // looking at the result, which works because this check let it through.
          return ParseSize(a[0], w, h) ? "" : "size must be WxH: " + a[0];
        }}},
      {"platform", {1, 1, nullptr}},
      {"date",
       {1, 1,
        [](const auto& a) {
          Date d;
          return ParseDate(a[0], d) ? "" : "date must be YYYY-MM-DD: " + a[0];
        }}},
      {"pref", {2, 2, nullptr}},
      {"themepref", {2, 2, nullptr}},
      {"coinmode",
       {1, 1,
        [](const auto& a) {
          return ParseCoinMode(a[0]) ? "" : "coin mode must be home, pay or free: " + a[0];
        }}},
      {"premium",
       {1, 1,
        [](const auto& a) {
          // Only these three words may pass: RunScenario tests for off and double and takes
          // whatever remains as 2players.
          return a[0] == "off" || a[0] == "double" || a[0] == "2players"
                     ? ""
                     : "premium must be off, double or 2players: " + a[0];
        }}},
      {"coins",
       {1, 1,
        [](const auto& a) {
          int n;
          return ParseInt(a[0], n) && n >= 0 ? "" : "coins must be a whole number: " + a[0];
        }}},
      {"press", {2, 2, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"softkeyboard",
       {1, 2,
        [](const auto& a) {
          double covered = 0;
          if (a[0] != "on" && a[0] != "off") return "softkeyboard needs on or off: " + a[0];
          if (a.size() > 1 && (!ParseDouble(a[1], covered) || covered < 0 || covered > 1))
            return "the covered share must be from 0 to 1: " + a[1];
          // A lambda with a deduced return type must return one type throughout, so the empty
          // answer is spelled as a std::string to match the messages above.
          return std::string();
        }}},
      {"touchactive",
       {1, 1,
        [](const auto& a) {
          return a[0] == "on" || a[0] == "off" ? "" : "touchactive needs on or off: " + a[0];
        }}},
      {"can",
       {2, 2,
        [](const auto& a) {
          return a[1] == "on" || a[1] == "off" ? "" : "can needs on or off: " + a[1];
        }}},
      {"key",
       {2, 2,
        [](const auto& a) {
          return a[0] == "down" || a[0] == "up" ? "" : "key needs down or up: " + a[0];
        }}},
      {"tap",
       {2, 2,
        [](const auto& a) {
          std::string x = NeedCoordinate(a[0]);
          return x.empty() ? NeedCoordinate(a[1]) : x;
        }}},
      {"drag",
       {5, 5,
        [](const auto& a) {
          // The first four arguments are coordinates and the fifth a time. The first problem found
          // is the one reported.
          for (std::size_t i = 0; i < 4; ++i) {
            std::string problem = NeedCoordinate(a[i]);
            if (!problem.empty()) return problem;
          }
          return NeedSeconds(a[4]);
        }}},
      {"rows", {1, 1, [](const auto& a) { return DumpNameProblem(a[0]); }}},
      {"button",
       {5, 5,
        [](const auto& a) {
          // Starts at 1 because the first argument is the button's name and not a coordinate.
          for (std::size_t i = 1; i < 5; ++i) {
            std::string problem = NeedCoordinate(a[i]);
            if (!problem.empty()) return problem;
          }
          return std::string();
        }}},
      {"hold", {2, 2, [](const auto& a) { return NeedSeconds(a[1]); }}},
      {"touch",
       {2, 2,
        [](const auto& a) {
          return a[1] == "down" || a[1] == "up" ? "" : "touch needs down or up: " + a[1];
        }}},
      {"pause",
       {1, 1,
        [](const auto& a) {
          return a[0] == "on" || a[0] == "off" ? "" : "pause needs on or off: " + a[0];
        }}},
      {"wait", {1, 1, [](const auto& a) { return NeedSeconds(a[0]); }}},
      {"until screen", {1, 2, [](const auto& a) { return a.size() > 1 ? NeedSeconds(a[1]) : ""; }}},
      {"until beat",
       {1, 2,
        [](const auto& a) {
          double b;
          if (!ParseDouble(a[0], b) || !std::isfinite(b)) return "beat must be a number: " + a[0];
          return a.size() > 1 ? NeedSeconds(a[1]) : std::string();
        }}},
      {"expect screen", {1, 1, nullptr}},
      {"expect state",
       {2, 2,
        [](const auto& a) {
          // The pointer is built only to see whether the constructor throws. Text that is neither
          // empty nor begins with a slash is refused here, so P1/Name is a mistake of the file and
          // not a failed expectation later.
          try {
            (void)nlohmann::json::json_pointer(a[0]);
          } catch (const std::exception&) {
            return "not a JSON pointer: " + a[0];
          }
          return std::string();
        }}},
      {"expect message", {1, 1, nullptr}},
      {"dump state", {1, 1, [](const auto& a) { return DumpNameProblem(a[0]); }}},
      {"dump lamps", {1, 1, [](const auto& a) { return DumpNameProblem(a[0]); }}},
      {"engine family", {1, 1, nullptr}},
      {"engine version", {1, 1, nullptr}},
      {"game", {1, 1, nullptr}},
      {"select", {1, 2, nullptr}},
      {"course", {1, 2, nullptr}},
      {"style", {1, 1, nullptr}},
      {"gamemode",
       {1, 1,
        [](const auto& a) {
          return a[0] == "ITG" || a[0] == "Casual" || a[0] == "FA+"
                     ? ""
                     : "gamemode needs ITG, Casual or FA+: " + a[0];
        }}},
      {"rate",
       {1, 1,
        [](const auto& a) {
          double r;
          return ParseDouble(a[0], r) && r > 0 ? "" : "rate must be a positive number: " + a[0];
        }}},
      {"fail", {1, 1, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"judge", {2, -1, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"profile",
       {2, 2,
        [](const auto& a) {
          const std::string p = NeedPlayer(a[0]);
          // The player's problem goes first. An empty name can reach this point because a pair of
          // quotes counts as an argument, so the count alone does not rule it out.
          return p.empty() && a[1].empty() ? "a profile needs a name" : p;
        }}},
      {"option", {3, 3, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"reload", {0, 0, nullptr}},
      {"goto", {1, 1, nullptr}},
      {"plainsignin", {0, 0, nullptr}},
      {"stageset", {1, 1, nullptr}},
      {"type",
       {1, 1,
        [](const auto& a) {
          // Text typed in one command is queued as key presses: a bounded few.
          constexpr std::size_t kMaxTyped = 256;
          return a[0].size() <= kMaxTyped
                     ? std::string()
                     : "typed text is at most " + std::to_string(kMaxTyped) +
                           " characters: this is " + std::to_string(a[0].size());
        }}},
      {"card",
       {2, 2,
        [](const auto& a) {
          const std::string p = NeedPlayer(a[0]);
          return p.empty() && a[1].empty() ? "a card needs a code" : p;
        }}},
      {"snapshot", {1, 1, [](const auto& a) { return SnapshotNameProblem(a[0]); }}},
      // ---- The songs
      {"songs generated",
       {1, 1,
        [](const auto& a) {
          int n;
          return ParseInt(a[0], n) && n >= 0 && n <= kMostGeneratedSongs
                     ? ""
                     : "songs generated takes a count from 0 to " +
                           std::to_string(kMostGeneratedSongs) + ": " + a[0];
        }}},
      // ---- Playing together
      {"together",
       {1, 3,
        [](const auto& a) {
          int n;
          if (!ParseInt(a[0], n) || n < 2 || n > 8)
            return std::string("together takes a count of devices from 2 to 8: ") + a[0];
          // Starts behind the count and takes the words in either order; RunScenario looks for
          // them by value, not by place.
          for (std::size_t i = 1; i < a.size(); ++i)
            if (a[i] != "plain" && a[i] != "options")
              return std::string("together takes plain and options after the count: ") + a[i];
          return std::string();
        }}},
      // ---- The local test service
      {"service start",
       {0, 1,
        [](const auto& a) {
          // The empty test must stand first, because this command may have no argument and a[0]
          // would then not exist.
          return a.empty() || a[0] == "stored" ? std::string() : "service start [stored]";
        }}},
      {"service account", {1, 3, nullptr}},
      {"service feature",
       {3, 3,
        [](const auto& a) {
          return a[2] == "on" || a[2] == "off" ? "" : "a feature is on or off: " + a[2];
        }}},
      {"service config",
       {2, 2,
        [](const auto& a) {
          return a[1] == "on" || a[1] == "off" ? "" : "a feature is on or off: " + a[1];
        }}},
      {"service rankings", {0, 0, nullptr}},
      {"service event", {3, 3, nullptr}},
      {"service link",
       {3, 3,
        [](const auto& a) {
          return a[1] == "groovestats" || a[1] == "arrowcloud"
                     ? ""
                     : "the service is groovestats or arrowcloud: " + a[1];
        }}},
      {"service boards", {2, 2, nullptr}},
      {"service clock",
       {1, 1,
        [](const auto& a) {
          return a[0] == "fixed" || a[0] == "real" ? "" : "the clock is fixed or real: " + a[0];
        }}},
      {"service down", {0, 0, nullptr}},
      {"service minversion", {1, 1, nullptr}},
      {"service hold", {1, 2, nullptr}},
      {"service held", {1, 1, nullptr}},
      {"service release", {1, 1, nullptr}},
      {"service rooms",
       {1, 1,
        [](const auto& a) {
          return a[0] == "none" || a[0] == "refuse" || a[0] == "gone"
                     ? ""
                     : "service rooms is none, refuse or gone: " + a[0];
        }}},
      {"service up", {0, 0, nullptr}},
      {"service approve", {2, 2, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"service deny", {1, 1, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"service expire", {1, 1, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"expect account", {2, 2, [](const auto& a) { return NeedPlayer(a[0]); }}},
      {"remoteprofiles",
       {1, 1,
        [](const auto& a) {
          return a[0] == "on" || a[0] == "off" ? "" : "remoteprofiles needs on or off: " + a[0];
        }}},
      {"wifi", {1, 5, [](const auto& a) { return CheckDeviceCommand("wifi", a); }}},
      {"theme", {1, 3, [](const auto& a) { return CheckDeviceCommand("theme", a); }}},
      {"lightbox", {1, 2, [](const auto& a) { return CheckDeviceCommand("lightbox", a); }}},
      {"bluetooth", {1, 6, [](const auto& a) { return CheckDeviceCommand("bluetooth", a); }}},
      {"stick", {2, 5, [](const auto& a) { return CheckDeviceCommand("stick", a); }}},
      // Play links and the website's embedded game (app/scenario_play_links.hpp).
      {"playlinks", {0, 0, nullptr}},
      // The host's session service, for the Play Together screen.
      {"rooms",
       {0, 1,
        [](const auto& a) {
          return a.empty() || a[0] == "plain" ? "" : "rooms [plain]: " + a[0];
        }}},
      // The host's package service, for the downloads screen and the services menu.
      {"packages", {0, 0, nullptr}},
      // Where the songs-folder hook says songs go: a folder, or "files <device>".
      {"songsfolder", {1, 2, nullptr}},
      // Goes from the top screen to that screen, as a menu's choice would.
      {"open", {1, 1, nullptr}},
      // Other devices on this network (app/scenario_neighbours.hpp).
      {"neighbour", {2, 3, Neighbours::CommandProblem}},
      {"roomnet", {1, 1, Neighbours::NetworkProblem}},
      {"roomwait", {1, 1, Neighbours::WaitProblem}},
      {"playlink", {1, 4, [](const auto& a) { return PlayLinkCommandProblem("playlink", a); }}},
      {"embed", {1, 3, [](const auto& a) { return PlayLinkCommandProblem("embed", a); }}},
      // Money matches (app/scenario_money_matches.hpp).
      {"money challenge", {3, 5, MoneyProblem("money challenge")}},
      {"money screen", {0, 1, MoneyProblem("money screen")}},
      {"money accept", {2, 2, MoneyProblem("money accept")}},
      {"money decline", {2, 2, MoneyProblem("money decline")}},
      {"money withdraw", {2, 2, MoneyProblem("money withdraw")}},
      {"money forfeit", {2, 2, MoneyProblem("money forfeit")}},
      {"money play", {2, 2, MoneyProblem("money play")}},
      {"money pick", {2, 2, MoneyProblem("money pick")}},
      {"service challenge", {3, 3, MoneyProblem("service challenge")}},
      {"service stage", {2, 2, MoneyProblem("service stage")}},
      {"service accept", {1, 1, MoneyProblem("service accept")}},
      {"service stake", {2, 2, MoneyProblem("service stake")}},
      {"service signout", {2, 2, MoneyProblem("service signout")}},
      {"service live", {1, 1, MoneyProblem("service live")}},
      {"service play", {4, 4, MoneyProblem("service play")}},
      {"service settle", {2, 2, MoneyProblem("service settle")}},
      {"service cancel", {2, 2, MoneyProblem("service cancel")}},
      {"service uncounted", {2, 2, MoneyProblem("service uncounted")}},
      {"service finish", {1, 1, MoneyProblem("service finish")}},
      {"service friends", {2, 2, nullptr}},
      // The players' online libraries (app/scenario_library.hpp).
      {"service pack",
       {4, 5, [](const auto& a) { return LibraryCommandProblem("service pack", a); }}},
      {"service fault",
       {2, 2, [](const auto& a) { return LibraryCommandProblem("service fault", a); }}},
      {"service catalog",
       {4, 6, [](const auto& a) { return LibraryCommandProblem("service catalog", a); }}},
      {"library", {1, 3, [](const auto& a) { return LibraryCommandProblem("library", a); }}},
      {"service offer",
       {3, 4, [](const auto& a) { return LibraryCommandProblem("service offer", a); }}},
      {"service refuse",
       {2, 2, [](const auto& a) { return LibraryCommandProblem("service refuse", a); }}},
      {"downloads", {2, 2, [](const auto& a) { return LibraryCommandProblem("downloads", a); }}},
      {"service archive",
       {3, 6, [](const auto& a) { return LibraryCommandProblem("service archive", a); }}},
      {"archive", {1, 3, [](const auto& a) { return LibraryCommandProblem("archive", a); }}},
      {"service noteskin",
       {3, 3, [](const auto& a) { return LibraryCommandProblem("service noteskin", a); }}},
      {"service balance", {2, 2, MoneyProblem("service balance")}},
      {"restart", {0, 0, nullptr}},
      // Another dance game's song folders, made in the output folder (NAME PACKS SONGS-A-PACK),
      // and its dance noteskins (NOTESKINS, none when not given).
      {"othergame",
       {3, 4,
        [](const auto& a) {
          int n = 0;
          // n is reused only to learn whether each text is a whole number. The size test before
          // a[3] stops the condition when no fourth argument was given.
          return ParseInt(a[1], n) && ParseInt(a[2], n) && (a.size() < 4 || ParseInt(a[3], n))
                     ? ""
                     : "othergame takes NAME PACKS SONGS [NOTESKINS]";
        }}},
  };
  return syntaxes;
}

// Commands that set up the machine act before the system loads when they come first; the
// first command that needs the game running starts it.
bool IsSetup(const std::string& name) {
  // Asked in two places that must agree: ParseScenario uses it to find the line that starts the
  // game, RunScenario to decide whether to start it. In "size", "date", "profile" the third starts
  // the game, as it is not listed. A listed command can run before the System is loaded, so its
  // code must not need one unless it asks whether the session has started.
  return name == "size" || name == "platform" || name == "date" || name == "pref" ||
         name == "coinmode" || name == "premium" || name == "engine family" ||
         name == "engine version" || name == "game" || name == "themepref" ||
         name == "service start" || name == "service account" || name == "service feature" ||
         name == "service config" || name == "service rankings" || name == "service friends" ||
         name == "service event" || name == "service link" || name == "service clock" ||
         name == "service balance" || name == "remoteprofiles" || name == "service pack" ||
         name == "service fault" || name == "service offer" || name == "service refuse" ||
         name == "service catalog" || name == "service archive" || name == "service noteskin" ||
         name == "playlinks" || name == "songs generated" || name == "rooms" ||
         name == "together" || name == "othergame" || name == "packages" || name == "songsfolder" ||
         name == "plainsignin" || name == "service down" || name == "service up" ||
         name == "service minversion" || name == "service hold" || name == "service rooms";
}

// Set-up commands that act only before the game starts; after the first other command they
// are a mistake of the file.
bool OnlyBeforeTheStart(const std::string& name) {
  // These names are also in IsSetup. One that was not would itself start the game when it came
  // first, before its own code ran.
  return name == "service start" || name == "playlinks" || name == "songs generated" ||
         name == "rooms" || name == "together" || name == "packages" || name == "plainsignin";
}

}  // namespace

std::variant<Scenario, ParseError> ParseScenario(std::string_view text, const std::string& file) {
  Scenario scenario{file, {}};
  // Doubles as the flag: 0 means that no command so far starts the game. The number is quoted
  // later to tell the writer which line did.
  int started = 0;  // the line of the first command that starts the game
  host::LineReader lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const int line_no = lines.number();
    std::vector<std::string> words;
    std::string error;
    if (!Tokenize(line, words, error)) return ParseError{file, line_no, error};
    // Lines that are blank or hold only a comment end here, but the reader has counted them, so
    // the reported numbers match the file.
    if (words.empty()) continue;
    Command cmd{line_no, words[0], {}};
    std::size_t first_arg = 1;
    // First words that are no command by themselves, with the second words they accept. A pair
    // listed here but absent from the syntax table is still refused further down as unknown.
    static const std::map<std::string, std::vector<std::string>> two_word{
        {"until", {"screen", "beat"}},
        {"expect", {"screen", "state", "message", "account"}},
        {"service",
         {"start",   "account", "feature", "config",    "rankings", "down",      "up",
          "approve", "deny",    "expire",  "stake",     "live",     "settle",    "cancel",
          "finish",  "friends", "balance", "challenge", "stage",    "accept",    "clock",
          "play",    "pack",    "fault",   "offer",     "refuse",   "catalog",   "event",
          "link",    "boards",  "archive", "noteskin",  "signout",  "uncounted", "minversion",
          "hold",    "held",    "release", "rooms"}},
        {"money",
         {"challenge", "screen", "accept", "decline", "withdraw", "forfeit", "play", "pick"}},
        {"dump", {"state", "lamps"}},
        {"engine", {"family", "version"}},
        {"songs", {"generated"}}};
    if (auto it = two_word.find(words[0]); it != two_word.end()) {
      bool known = words.size() > 1 &&
                   std::find(it->second.begin(), it->second.end(), words[1]) != it->second.end();
      if (!known) return ParseError{file, line_no, "unknown command: " + std::string(line)};
      // The two words become one name: "until beat 48 40" is stored as the command "until beat"
      // with the arguments 48 and 40.
      cmd.name += " " + words[1];
      first_arg = 2;
    }
    const auto& syntaxes = Syntaxes();
    auto syntax = syntaxes.find(cmd.name);
    if (syntax == syntaxes.end()) return ParseError{file, line_no, "unknown command: " + cmd.name};
    cmd.args.assign(words.begin() + static_cast<long>(first_arg), words.end());
    int n = static_cast<int>(cmd.args.size());
    // The lower limit is tested for every command, the upper one only when it is not negative, so
    // judge, with -1, takes any number of further words.
    if (n < syntax->second.min_args ||
        (syntax->second.max_args >= 0 && n > syntax->second.max_args))
      return ParseError{file, line_no, "wrong number of arguments for " + cmd.name};
    // An entry without a check is held to its counts alone; calling an empty std::function would
    // throw.
    if (syntax->second.check) {
      std::string problem = syntax->second.check(cmd.args);
      if (!problem.empty()) return ParseError{file, line_no, problem};
    }
    // Done before the command is stored, so that CheckScenarioFiles looks up the same name that
    // the run later preselects.
    if (cmd.name == "select") cmd.args[0] = NormaliseSongName(cmd.args[0]);
    if (started && OnlyBeforeTheStart(cmd.name))
      return ParseError{file, line_no,
                        cmd.name + " must come before the game starts (line " +
                            std::to_string(started) + " starts it)"};
    if (!started && !IsSetup(cmd.name)) started = line_no;
    scenario.commands.push_back(std::move(cmd));
  }
  return scenario;
}

// Gives the full path a dump may be written to, or nothing and the reason in problem. Called
// before the run for every dump and rows command, and again when each is written, so that links
// are resolved as they stand at that moment.
std::optional<std::filesystem::path> DumpTarget(const std::string& name, const std::string& out_dir,
                                                const std::string& save_dir, std::string& problem) {
  namespace fs = std::filesystem;
  problem = DumpNameProblem(name);
  if (!problem.empty()) return std::nullopt;
  // Compared as resolved, so that links inside the output folder lead nowhere else.
  auto resolved = [](const fs::path& p) {
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and tidies the rest as
    // text, so a target that has not been written yet can be resolved as well.
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec).lexically_normal();
    // A path with a trailing slash has an empty last part. Dropping it makes "out/" and "out"
    // equal in the comparisons below.
    return r.has_filename() ? r : r.parent_path();
  };
  const fs::path out = resolved(out_dir);
  const fs::path target = resolved(fs::path(out_dir) / name);
  // The second test is needed because the output folder itself must not become the target, even
  // where it counts as lying within itself.
  if (!host::PathWithin(target, out) || target == out) {
    problem = "dump file must stay inside the output folder: " + name;
    return std::nullopt;
  }
  // The save folder lies inside the output folder by default, so the test above lets "Save/a.json"
  // through and this one has to refuse it.
  if (host::PathWithin(target, resolved(save_dir))) {
    problem = "dump file must not be in the save folder: " + name;
    return std::nullopt;
  }
  // Both sides are resolved paths, so a longer spelling such as "./state.json" or a link to one of
  // these files is recognised too.
  for (const char* own : {"flow.log", "state.json", "messages.log", "log.txt"}) {
    if (target == out / own) {
      problem = "dump file would replace the session's own " + std::string(own);
      return std::nullopt;
    }
  }
  return target;
}

// Runs before the session is made and writes nothing. It stops at the first command with a
// problem, in the order of the file.
std::optional<ParseError> CheckScenarioFiles(const Scenario& scenario,
                                             const SessionOptions& options) {
  namespace fs = std::filesystem;
  const std::string songs_dir = options.songs_dir_or_default();
  // The songs as the session will load them, read only when a command names one.
  std::optional<host::HostFileSystem> files;
  host::HostLog log;
  // Stays empty until the first select that needs it and is then kept, so a scenario without songs
  // reads none and one with many reads the folder once.
  std::optional<host::HostSongLibrary> library;
  // The groups the service's packs put on the wheel once they are read.
  std::set<std::string> pack_groups;
  for (const Command& c : scenario.commands) {
    // Gathered as the loop goes, so a pack's group is known only to the select commands after it.
    if (const std::string group = LibraryPackGroup(c); !group.empty()) pack_groups.insert(group);
    if (c.name == "judge") {
      std::string problem;
      // The script itself is dropped; only whether it can be made matters here.
      if (!JudgeScript(c, scenario.file, problem))
        return ParseError{scenario.file, c.line, problem};
    }
    if (c.name == "dump state" || c.name == "dump lamps" || c.name == "rows") {
      std::string problem;
      if (!DumpTarget(c.args[0], options.out_dir, options.save_dir_or_default(), problem))
        return ParseError{scenario.file, c.line, problem};
    }
    if (c.name == "course") {
      // The mounted folder is reused by later course commands, while the courses are read again
      // for each.
      if (!files) files.emplace().mount("/Songs", songs_dir);
      host::HostCourses courses;
      courses.load(*files, log);
      if (courses.find(c.args[0])) continue;
      return ParseError{scenario.file, c.line, "no course " + c.args[0] + " in " + songs_dir};
    }
    if (c.name != "select") continue;
    const fs::path song(c.args[0]);
    // The first part of the name is the group. If a pack command named the group "Pack A", then
    // "Pack A/Song 1" is accepted without a look on the disk, as that song is not in the songs
    // folder yet. The empty test keeps begin() from being read on an empty path.
    if (!song.empty() && pack_groups.count(song.begin()->string())) continue;
    // A name that is absolute or holds "." or ".." parts is not looked up at all and falls through
    // to the last message of the loop.
    const bool inside =
        !song.is_absolute() && std::none_of(song.begin(), song.end(), [](const fs::path& part) {
          return part == ".." || part == ".";
        });
    if (inside && !library) {
      files.emplace().mount("/Songs", songs_dir);
      library.emplace(*files, log).load();
    }
    // library is filled whenever inside is true, by the block above, and && keeps it from being
    // read when inside is false.
    if (inside && library->find(c.args[0])) continue;
    // Tells a folder that is there but could not be loaded from one that is not there, so the
    // writer learns the reason and does not search for a spelling mistake.
    if (const std::string* why = inside ? library->load_error(c.args[0]) : nullptr)
      return ParseError{scenario.file, c.line, "the song " + c.args[0] + " did not load: " + *why};
    return ParseError{scenario.file, c.line, "no song folder " + c.args[0] + " in " + songs_dir};
  }
  return std::nullopt;
}

namespace {

nlohmann::json ExpectedJson(const std::string& text) {
  // Text that is not JSON is taken as a plain string: 3 becomes a number, true a boolean and DEMO
  // a string. The tokenizer has already removed double quotes, so "3" in the scenario also arrives
  // as the number.
  nlohmann::json value = ParseOutsideJson(text);
  if (value.is_discarded()) return text;
  return value;
}

// What the JSON holds at the pointer; null when nothing (an index too large for any integer
// type included).
const nlohmann::json* Find(const nlohmann::json& json, const std::string& pointer) {
  try {
    // at throws for an unknown key or index, which the handler turns into null. The result points
    // into the JSON passed in, so the caller must keep that object alive while it uses it.
    return &json.at(nlohmann::json::json_pointer(pointer));
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

// The local test service's commands and what the scenario expects of a side's sign-in; a
// problem to report, or nothing.
std::optional<std::string> RunServiceCommand(const Command& c, Session& session) {
  // Commands that need no service, or that have no first argument, are dealt with first, because
  // a[0] is read for all the rest. After that each block returns, and what is left at the end is
  // approve, deny or expire.
  const auto& a = c.args;
  host::Host& host = session.host();
  if (c.name == "service start") {
    // Any argument means stored, since the syntax check lets no other word through. A refusal
    // means that the game was already running.
    if (!session.start_service(!a.empty())) return "the service starts before the game does";
    return std::nullopt;
  }
  if (c.name == "remoteprofiles") {
    // The switch as the account page keeps it.
    const std::string path = "/Save/Quorlavine/remote-profiles-on.txt";
    if (!host.files.write(path, a[0] == "on" ? "1\n" : "0\n")) return "could not write " + path;
    return std::nullopt;
  }
  if (c.name == "service clock") {
    // Stands at the scenario's date, noon, so that every countdown reads the same each run.
    tests::LocalService::FixClock(a[0] == "fixed" ? std::optional<std::time_t>(kFixedServiceClock)
                                                  : std::nullopt);
    return std::nullopt;
  }
  if (c.name == "service rankings" || c.name == "service down" || c.name == "service up") {
    tests::LocalService* service = session.service();
    if (!service) return "no service: service start comes first";
    if (c.name == "service rankings")
      tests::ServeDemoRankings(*service);
    else
      service->set_down(c.name == "service down");
    return std::nullopt;
  }
  // The side the command names, for those that name one.
  const PlayerNumber pn = ParsePlayer(a[0]).value_or(PlayerNumber::P1);
  // Reads the account from the host and not from the service, so it stands before the test for a
  // service and works without one. A side that is not signed in is found as "none", which a
  // scenario can expect as well.
  if (c.name == "expect account") {
    const AccountState account = host.quorlavine.GetAccount(pn);
    const std::string found = account.SignedIn() ? account.Username : "none";
    if (found != a[1]) return "expected " + a[0] + " signed in as " + a[1] + ", found " + found;
    return std::nullopt;
  }
  tests::LocalService* service = session.service();
  if (!service) return "no service: service start comes first";
  if (c.name == "service account") {
    tests::LocalService::Account account{a[0], a.size() > 1 ? a[1] : std::string(), {}};
    // Set outright so that an account given no features still holds an empty object. Names left
    // empty in the list are skipped.
    account.features = nlohmann::json::object();
    if (a.size() > 2)
      for (const std::string& key : host::SplitNames(a[2]))
        if (!key.empty()) account.features[key] = true;
    service->add_account(std::move(account));
    return std::nullopt;
  }
  if (c.name == "service feature") {
    service->set_feature(a[0], a[1], a[2] == "on");
    return std::nullopt;
  }
  if (c.name == "service minversion") {
    // "none" becomes the empty text, as a blank is awkward to write in a scenario.
    service->set_min_version(a[0] == "none" ? std::string() : a[0]);
    return std::nullopt;
  }
  if (c.name == "service hold") {
    // The fields not named here keep their defaults. Without a second argument the method is the
    // empty text.
    service->set_fault(a[0], {.held = true, .method = a.size() > 1 ? a[1] : std::string()});
    return std::nullopt;
  }
  if (c.name == "service release") {
    service->release(a[0]);
    return std::nullopt;
  }
  if (c.name == "service held") {
    // The request is on its way off the frame loop: wait on the real clock, running no frame,
    // until the service holds its answer, so that the picture after it is the same every run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The count is read before the time, so an answer already held returns at once. Otherwise it
    // is asked again every 2 milliseconds until 5 seconds of real time have gone by, since game
    // time stands still meanwhile.
    while (service->held(a[0]) == 0) {
      if (std::chrono::steady_clock::now() > until) return "the service holds no answer on " + a[0];
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
  }
  if (c.name == "service rooms") {
    using Fault = tests::LocalService::PlayRoomsFault;
    service->set_play_rooms_fault(a[0] == "refuse" ? Fault::Refuse
                                  : a[0] == "gone" ? Fault::Gone
                                                   : Fault::None);
    return std::nullopt;
  }
  if (c.name == "service config") {
    service->set_config_feature(a[0], a[1] == "on");
    return std::nullopt;
  }
  if (c.name == "service event") {
    char* end = nullptr;
    const long year = std::strtol(a[0].c_str(), &end, 10);
    // *end is the first character strtol did not use, so "2026x" is refused. Empty text gives 0
    // and fails the lower limit.
    if (!end || *end || year < 2000 || year > 2100) return "not a year: " + a[0];
    service->outside_event().set_event(static_cast<int>(year), a[1], host::SplitNames(a[2]));
    return std::nullopt;
  }
  if (c.name == "service link") {
    service->account_pages().link(a[0], a[1], a[2]);
    return std::nullopt;
  }
  if (c.name == "service boards") {
    const Song* song = host.songs.find(a[0]);
    if (!song) return "no song " + a[0];
    for (const Steps& steps : song->steps)
      if (steps.steps_type == "StepsType_Dance_Single" &&
          steps.difficulty == "Difficulty_" + a[1]) {
        // The first matching chart is used and the search ends. Medium is compared as
        // "Difficulty_Medium", so the word must be written with the engine's own spelling and
        // capitals.
        service->outside_event().set_demo_boards(std::string(steps.hash));
        return std::nullopt;
      }
    return "no single " + a[1] + " chart of " + a[0];
  }
  // The phone's part on the code the side shows now.
  const AccountState account = host.quorlavine.GetAccount(pn);
  // The code exists only while the side waits for its answer, so the scenario has to bring the
  // player to that point before it approves, denies or expires.
  if (account.State != SignInState::Waiting || account.Code.empty())
    return "no code is shown for " + a[0];
  const bool done = c.name == "service approve" ? service->approve(account.Code, a[1])
                    : c.name == "service deny"  ? service->deny(account.Code)
                                                : service->expire(account.Code);
  if (!done) return "the service has no such code or account for " + a[0];
  return std::nullopt;
}

std::string Where(const Scenario& s, const Command& c) {
  return s.file + ":" + std::to_string(c.line) + ": ";
}

}  // namespace

// Plays commands that ParseScenario and CheckScenarioFiles have accepted. The report gets one line
// for each failure and the result counts them; a failed command does not end the run.
RunResult RunScenario(const Scenario& scenario, Session& session, std::ostream& report) {
  RunResult result;
  // A theme preference needs the System, which does not exist before the start. Those set earlier
  // wait here in the order of the file, so when one is named twice the later value wins.
  std::vector<std::pair<std::string, Value>> pending_theme_prefs;
  auto fail = [&](const Command& c, const std::string& what) {
    report << Where(scenario, c) << what << "\n";
    ++result.failures;
  };
  auto ensure_started = [&] {
    // Called before each command that is not set-up, so it must do nothing once the game runs.
    if (session.started()) return;
    session.start();
    if (!pending_theme_prefs.empty()) {
      for (const auto& [k, v] : pending_theme_prefs) SetThemePref(session.system(), k, v);
      // Saved once after the whole list has been set, not after each value.
      SaveThemePrefs(session.system());
    }
  };

  // Writes JSON to the command's file, inside the output folder.
  auto dump_text = [&](const Command& c, const std::string& text) {
    // A target refused at this point is told to the host's log as a failed write; it does not go
    // through fail and so is not counted among the failed expectations.
    std::string problem;
    auto target = DumpTarget(c.args[0], session.out_dir(), session.save_dir(), problem);
    if (!target)
      session.host().log.write_failed(Where(scenario, c) + problem);
    else
      session.write_file(target->string(), text);
  };
  auto dump = [&](const Command& c, const nlohmann::json& json) {
    dump_text(c, json.dump(2) + "\n");
  };

  // Both live outside the loop, so what one of their commands sets up is still there for the next.
  PlayLinkScenario play_links;
  Neighbours neighbours;
  for (const Command& c : scenario.commands) {
    const auto& a = c.args;
    // Taken for each command: a restart makes the host anew.
    host::Host& host = session.host();
    // Must come before any branch below, because those that are not set-up use session.system() or
    // a running screen without asking whether it exists.
    if (!IsSetup(c.name)) ensure_started();
    // This family and the next two are asked before the long chain, whose branch for names
    // beginning with "service " would otherwise take any such name that belongs to them.
    if (IsMoneyMatchCommand(c.name)) {
      if (auto problem = RunMoneyMatchCommand(c, session)) fail(c, *problem);
      continue;
    }
    if (Neighbours::Handles(c.name)) {
      if (auto problem = neighbours.run(c, session)) fail(c, *problem);
      continue;
    }
    if (IsPlayLinkCommand(c.name)) {
      if (auto problem = play_links.run(c, session)) fail(c, *problem);
      continue;
    }
    if (c.name == "size") {
      double w = 0, h = 0;
      // The result is not looked at because the syntax check has parsed the same text. This holds
      // for the other Parse calls in this chain, and for the dereferenced ParsePlayer and
      // ParseCoinMode results.
      ParseSize(a[0], w, h);
      host.display.set_size(w, h);
    } else if (c.name == "platform") {
      host.display.set_platform(a[0]);
    } else if (c.name == "date") {
      Date d;
      ParseDate(a[0], d);
      host.calendar.set(d);
    } else if (c.name == "pref") {
      if (!host.prefs.set(a[0], ParseValue(a[1]))) fail(c, "no engine preference named " + a[0]);
    } else if (c.name == "othergame") {
      int packs = 0, songs = 0;
      ParseInt(a[1], packs);
      ParseInt(a[2], songs);
      const std::filesystem::path game =
          std::filesystem::path(session.out_dir()) / "othergames" / a[0];
      const std::filesystem::path root = game / "Songs";
      int skins = 0;
      if (a.size() > 3) ParseInt(a[3], skins);
      // Each stands on the product's common art.
      for (int n = 1; n <= skins; ++n) {
        const std::filesystem::path dir =
            game / "NoteSkins" / "dance" / (a[0] + " " + std::to_string(n));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        session.write_file((dir / "noteskin.ini").string(),
                           "[Global]\nFallbackNoteSkin=quorlavine-common\n");
      }
      // Packs and songs are numbered from 1: 2 packs of 3 songs give six files, from "Pack 1/Song
      // 1" to "Pack 2/Song 3". A count of zero or less makes none.
      for (int p = 1; p <= packs; ++p)
        for (int n = 1; n <= songs; ++n) {
          const std::filesystem::path dir =
              root / ("Pack " + std::to_string(p)) / ("Song " + std::to_string(n));
          std::error_code ec;
          std::filesystem::create_directories(dir, ec);
          session.write_file((dir / "song.ini").string(),
                             "[Song]\nTitle=Song " + std::to_string(n) +
                                 "\nMusic=music.ogg\nMusicLength=60\nBPMs=0=120\n\n"
                                 "[Chart Easy]\nStepsType=dance-single\nMeter=2\n"
                                 "Notes=1000 0100 0010 0001;\n");
        }
      // The setting is a list that grows with each othergame command. The first leaves "A=" and
      // its Songs folder, a second adds ";B=" and its own, so earlier games stay in it. A value
      // that is not text counts as an empty list.
      const Value kept = host.prefs.get(host::HostOtherGames::kSetting);
      const std::string before = kept.is_text() ? kept.as_text() : "";
      host.prefs.set(host::HostOtherGames::kSetting,
                     Value(before + (before.empty() ? "" : ";") + a[0] + "=" + root.string()));
    } else if (c.name == "themepref") {
      // In a running game the value is set and saved at once; before the start it joins the list
      // that ensure_started works through.
      if (session.started()) {
        SetThemePref(session.system(), a[0], ParseValue(a[1]));
        SaveThemePrefs(session.system());
      } else {
        pending_theme_prefs.emplace_back(a[0], ParseValue(a[1]));
      }
    } else if (c.name == "coinmode") {
      host.prefs.set("CoinMode", std::string(EngineName(*ParseCoinMode(a[0]))));
      // Coin mode is a set-up command and may come before the game is loaded, so the message is
      // sent only to a running one.
      if (session.started()) host.messages.broadcast("CoinModeChanged");
    } else if (c.name == "premium") {
      const Premium premium = a[0] == "off"      ? Premium::Off
                              : a[0] == "double" ? Premium::DoubleFor1Credit
                                                 : Premium::TwoPlayersFor1Credit;
      host.prefs.set("Premium", std::string(EngineName(premium)));
    } else if (c.name == "coins") {
      int n = 0;
      ParseInt(a[0], n);
      host.game.insert_coins(n);
      // Needs no test for a running game, unlike the coin mode: coins is not a set-up command, so
      // the game has been started above.
      host.messages.broadcast("CoinsChanged");
    } else if (c.name == "press") {
      host.input.press(*ParsePlayer(a[0]), a[1]);
    } else if (c.name == "type") {
      host.input.type(a[0]);
    } else if (c.name == "card") {
      host.cards.present(*ParsePlayer(a[0]), a[1]);
    } else if (c.name == "key") {
      KeyEvent key;
      key.type = a[0] == "down" ? PressType::FirstPress : PressType::Release;
      // The key is named by what the scenario writes after down or up: "key down enter" gives
      // Key_enter and "key down /" gives Key_/.
      key.key = "Key_" + a[1];
      host.input.key(key);
    } else if (c.name == "tap") {
      double x = 0, y = 0;
      ParseDouble(a[0], x);
      ParseDouble(a[1], y);
      host.input.tap(x, y);
    } else if (c.name == "drag") {
      double p[5] = {};
      for (std::size_t i = 0; i < 5; ++i) ParseDouble(a[i], p[i]);
      // Only queues the movement, the last number being its time in seconds; the frames that carry
      // it out are run by the loop that follows.
      host.input.drag(p[0], p[1], p[2], p[3], p[4]);
      // The finger is lifted before the next command.
      while (host.input.dragging() || host.input.queued() > 0) session.frame();
    } else if (c.name == "button") {
      double r[4] = {};
      for (std::size_t i = 0; i < 4; ++i) ParseDouble(a[i + 1], r[i]);
      // The second and third numbers change places on the way: "button A 1 2 3 4" calls corner
      // with A, 1, 3, 2, 4.
      host.touch.set_button(host::HostTouchControls::corner(a[0], r[0], r[2], r[1], r[3]));
    } else if (c.name == "hold") {
      double s = 0;
      ParseDouble(a[1], s);
      // The control stays down while session.wait runs the game for s seconds, and is let go
      // afterwards. The touch command only sets one of the two states and leaves time to the
      // commands after it.
      host.touch.hold(a[0], true);
      session.wait(s);
      host.touch.hold(a[0], false);
    } else if (c.name == "touch") {
      host.touch.hold(a[0], a[1] == "down");
    } else if (c.name == "touchactive") {
      host.touch.set_active(a[0] == "on");
    } else if (c.name == "can") {
      host.engine.set_can(a[0], a[1] == "on");
    } else if (c.name == "softkeyboard") {
      double covered = 0;
      if (a.size() > 1) ParseDouble(a[1], covered);
      host.soft_keyboard.set_available(a[0] == "on", covered);
    } else if (c.name == "pause") {
      const ScreenManager& screens = host.screens;
      if (PlayingScreen* playing = screens.top<PlayingScreen>())
        playing->PauseGame(a[0] == "on");
      else
        fail(c, "no song is playing on " + host.screens.top_screen_name());
    } else if (c.name == "rows") {
      dump(c, ToJson(Look::RowsDump(session.system())));
    } else if (c.name == "wait") {
      double s = 0;
      ParseDouble(a[0], s);
      session.wait(s);
    } else if (c.name == "until screen") {
      // The limit when the scenario gives none, in seconds. A run that never reaches the screen
      // therefore goes on after this time with a counted failure.
      double limit = 600;
      if (a.size() > 1) ParseDouble(a[1], limit);
      if (!session.until_screen(a[0], limit))
        fail(c, "screen " + a[0] + " not reached; on " + host.screens.top_screen_name());
    } else if (c.name == "until beat") {
      double beat = 0, limit = 600;
      ParseDouble(a[0], beat);
      if (a.size() > 1) ParseDouble(a[1], limit);
      if (!session.until_beat(beat, limit))
        fail(c, "beat " + a[0] + " not reached; at " + FormatNumber(session.beat()));
    } else if (c.name == "expect screen") {
      std::string top = host.screens.top_screen_name();
      if (top != a[0]) fail(c, "expected screen " + a[0] + ", found " + top);
    } else if (c.name == "expect state") {
      // Kept in a named variable because found points into it; a temporary would be gone before
      // the comparison.
      const nlohmann::json state = StateJson(session.system());
      const nlohmann::json* found = Find(state, a[0]);
      nlohmann::json expected = ExpectedJson(a[1]);
      if (!found) {
        fail(c, "state has nothing at " + a[0]);
      } else if (*found != expected) {
        fail(c, "expected " + a[0] + " = " + expected.dump() + ", found " + found->dump());
      }
    } else if (c.name == "expect message") {
      bool seen = false;
      // Searches the recorded history and not only the message now on screen, so one that has
      // already faded, or came before an earlier command, counts as seen. Part of the text is
      // enough.
      for (const auto& [name, params] : host.messages.history())
        if (name == "SystemMessage" &&
            params.get("Message").to_plain_text().find(a[0]) != std::string::npos)
          seen = true;
      if (!seen) fail(c, "no system message containing: " + a[0]);
    } else if (c.name == "dump state") {
      dump(c, StateJson(session.system()));
    } else if (c.name == "dump lamps") {
      dump_text(c, host.lights.dump());
    } else if (c.name == "engine family") {
      host.engine.set_family(a[0]);
    } else if (c.name == "engine version") {
      host.engine.set_version(a[0]);
    } else if (c.name == "game") {
      host.game.set_current_game(a[0]);
    } else if (c.name == "select") {
      host.scripting.preselect(a[0],
                               a.size() > 1 ? std::optional<std::string>(a[1]) : std::nullopt);
    } else if (c.name == "course") {
      // A course, as the play-mode choice of a marathon sets it: course mode from now on, and
      // the next song selection starts the course.
      if (const host::HostCourse* course = host.courses.find(a[0])) {
        // A copy is played, so that filling in difficulties leaves the host's course as it was
        // loaded. Entries that name their own difficulty keep it; the second argument only fills
        // the gaps.
        host::HostCourse played = *course;
        if (a.size() > 1)
          for (host::HostCourse::Entry& entry : played.entries)
            if (!entry.difficulty) entry.difficulty = a[1];
        host.game.set_play_mode(PlayMode::Nonstop);
        host.game.set_course_mode(true);
        host.scripting.preselect_course(std::move(played));
      } else {
        fail(c, "no course " + a[0]);
      }
    } else if (c.name == "style") {
      host.scripting.choose_style(a[0]);
    } else if (c.name == "gamemode") {
      // As the play-mode screen's choice: the game mode, its preferences, the configuration
      // read again.
      System& sys = session.system();
      // The mode must be set first: the call after it is given only the System, and the metrics
      // are read again once the preferences are in place.
      sys.global().GameMode = a[0];
      SetGameModePreferences(sys);
      sys.svc.theme.reload_metrics();
    } else if (c.name == "rate") {
      double r = 1;
      ParseDouble(a[0], r);
      session.system().global().ActiveModifiers.SetMusicRate(r);  // the engine's song options
    } else if (c.name == "fail") {
      host.scripting.fail_next_stage(*ParsePlayer(a[0]));
    } else if (c.name == "stageset") {
      // As a choice of set before a song: the 3D stage is built around it from the next song.
      Stage::ChooseSet(session.system().context<StageContext>(), a[0]);
    } else if (c.name == "judge") {
      std::string problem;
      // The script is made anew here, so an offsets file that changed or vanished since the check
      // shows up as a failure of this line.
      if (auto script = JudgeScript(c, scenario.file, problem))
        host.scripting.script_judgments(*ParsePlayer(a[0]), std::move(*script));
      else
        fail(c, problem);
    } else if (c.name == "profile") {
      if (auto profile = host.profiles.find_or_create(a[1])) {
        // The side's default local profile too: profile selection opens on it.
        host.prefs.set("DefaultLocalProfileID" + std::string(ShortName(*ParsePlayer(a[0]))),
                       Value(profile->id));
        // The pointer is moved away in this call, so the id has to be read before it, as the
        // preference above does.
        host.profiles.choose(*ParsePlayer(a[0]), std::move(profile));
      } else
        fail(c, "no profile could be made for " + a[1]);
    } else if (c.name == "option") {
      if (auto problem = SetOptionByName(session.system(), *ParsePlayer(a[0]), a[1], a[2]))
        fail(c, *problem);
    } else if (c.name == "songs generated") {
      int n = 0;
      ParseInt(a[0], n);
      // The count lies between 0 and 50000 by the syntax check, so the cast loses nothing. A
      // refusal has two possible causes, and whether the session has started tells which to
      // report.
      if (!session.use_generated_songs(static_cast<std::size_t>(n)))
        fail(c, session.started() ? "songs generated must come before the game starts"
                                  : "could not write the generated songs");
    } else if (c.name == "rooms") {
      if (!session.offer_rooms(!a.empty())) fail(c, "rooms must come before the game starts");
    } else if (c.name == "together") {
      int n = 0;
      ParseInt(a[0], n);
      // Searches behind the count: "together 3 options" gives n = 3, plain false and options true.
      // The syntax demands at least one argument, so begin() + 1 is within the list or at its end.
      const auto has = [&a](const char* word) {
        return std::find(a.begin() + 1, a.end(), std::string(word)) != a.end();
      };
      if (!session.play_together(n, has("plain"), has("options")))
        fail(c, "together must come before the game starts");
    } else if (c.name == "packages") {
      if (!session.offer_packages()) fail(c, "packages must come before the game starts");
    } else if (c.name == "songsfolder") {
      SongsFolder folder;
      // The word files is kept for the files app: "files tablet" sets FilesApp and the device
      // tablet, while any other word is taken as the folder's path.
      if (a[0] == "files") {
        folder.FilesApp = true;
        folder.Device = a.size() > 1 ? a[1] : "";
      } else {
        folder.Path = a[0];
      }
      session.host().display.set_songs_folder(folder);
    } else if (c.name == "open") {
      session.host().screens.go_to(a[0]);
    } else if (c.name == "snapshot") {
      if (!session.snapshot(a[0])) fail(c, "could not write the picture " + a[0] + ".png");
    } else if (c.name == "reload") {
      session.system().reload();
    } else if (c.name == "plainsignin") {
      if (!session.use_plain_sign_in()) fail(c, "plainsignin must come before the game starts");
    } else if (c.name == "goto") {
      session.host().screens.go_to(a[0]);
    } else if (IsLibraryCommand(c.name)) {
      // Stands before the general service branch because some library commands, such as "service
      // pack", begin with the same word and RunServiceCommand has no block for them.
      if (auto problem = RunLibraryCommand(c, session)) fail(c, *problem);
    } else if (c.name.starts_with("service ") || c.name == "expect account" ||
               c.name == "remoteprofiles") {
      if (auto problem = RunServiceCommand(c, session)) fail(c, *problem);
    } else if (IsDeviceCommand(c.name)) {
      // Relative stick folders are looked up beside the scenario file. For the built-in demo,
      // whose name has no folder, this is the empty path.
      if (auto problem = RunDeviceCommand(
              host, c.name, a, std::filesystem::path(scenario.file).parent_path().string()))
        fail(c, *problem);
    }
  }
  // A scenario that is empty or holds only set-up commands has not started the game by now.
  // Starting it here applies the waiting theme preferences and gives the caller a started session
  // to write its outputs from.
  ensure_started();
  return result;
}

}  // namespace qlv::app
