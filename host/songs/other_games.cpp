/*
 * Turns the preference's text into games, lists the packs and noteskins in their folders, and
 * mounts the packs of games the player said yes to. GetSongsQuestion offers one unanswered game at
 * a time. AnswerSongs saves the answer and on a yes mounts the packs at once, queuing their songs
 * in to_read_ until ReadSongs hands them to the song library. At the next start, start() mounts
 * the yes games again from the saved answers. Each method that uses answers_ calls read_answers
 * first, since the file is loaded on first use.
 */
#include "host/songs/other_games.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "host/songs/song_library.hpp"
#include "platform/json.hpp"
#include "platform/preferences.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Empty pieces are dropped, so doubled or trailing separators do no harm: "/a||/b" split on '|'
// ends pieces at 2, 3 and 6 and gives "/a" and "/b". An empty text gives an empty list.
std::vector<std::string> SplitOn(const std::string& text, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(by, start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A folder's own sub-folders by name, in name order. Links are not followed (a link may lead
// anywhere on the computer): each one met is named to the log and left out.
// `what` names them in the log ("Other games' songs").
std::vector<std::string> Folders(const fs::path& dir, std::error_code& ec, HostLog& log,
                                 std::string_view what = "Other games' songs") {
  std::vector<std::string> out;
  // An error ends the loop with the names met so far, so a caller has to look at `ec` before it
  // takes the list as complete.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code own;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // The entry itself is asked about, not what it leads to; a plain status() would report a link
    // to a folder as a folder and let it through.
    const fs::file_status status = fs::symlink_status(it->path(), own);
    if (fs::is_symlink(status))
      log.warn(std::string(what) + ": " + it->path().string() + " is a link; it is not followed");
    else if (fs::is_directory(status))
      out.push_back(name);
  }
  // Directory order is arbitrary. Sorting keeps the result the same from run to run, which also
  // settles which songs fall under the counting limit in packs().
  std::sort(out.begin(), out.end());
  return out;
}

// A song folder's song.ini, when it is a file of the folder's own that can be read.
bool ReadableSong(const fs::path& file, HostLog& log) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  // A missing song.ini is no fault worth a log line: the folder is just not a song.
  if (ec || !fs::exists(status)) return false;
  if (!fs::is_regular_file(status)) {
    log.warn("Other games' songs: " + file.string() + " is not a plain file; the song is left out");
    return false;
  }
  if (::access(file.c_str(), R_OK) != 0) {
    log.warn("Other games' songs: " + file.string() + " cannot be read; the song is left out");
    return false;
  }
  return true;
}

// The name becomes one part of a "/Songs/<name>" mount path, so separators and control characters
// are refused, as is a leading dot, which rules out "..". Bytes from 0x80 up pass, so names in
// other scripts are kept.
bool PlainGroup(const std::string& name) {
  return !name.empty() && name.size() <= 200 && name.front() != '.' &&
         std::none_of(name.begin(), name.end(), [](char c) {
           return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
         });
}

constexpr std::string_view kNoteSkinsLog = "Other games' noteskins";

// A noteskin's name, or its kind's, that names one folder and reads plainly: ASCII letters,
// digits, " ", "-", "_" and "." (a letter or digit first), at most 64 of them.
bool PlainNoteSkinName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && std::isalnum(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' ||
                  c == '.';
         });
}

// A path as the log shows it: whatever is not printable ASCII as "?".
std::string Shown(const fs::path& path) {
  std::string out = path.string();
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return out;
}

// Compares the paths as text only, so both have to be resolved beforehand. Against "/g/dance/a",
// "/g/dance/a/x" gives "x" and is inside, while "/g/dance/b" gives "../b" and is not.
bool Within(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// Whether every link in a noteskin's folder leads to something inside it. At most kMostEntries
// entries kMostDepth levels down are looked at; a folder larger or deeper than that is not
// vouched for. Links are looked at, never followed. Why not goes to the log.
constexpr std::size_t kMostEntries = 4096;
constexpr int kMostDepth = 4;
bool KeepsWithin(const fs::path& folder, HostLog& log) {
  std::error_code ec;
  // Link targets are compared with the resolved folder, because the path leading to it may itself
  // run through links.
  const fs::path real = fs::canonical(folder, ec);
  if (ec) return false;
  std::size_t seen = 0;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // The folder's direct entries have depth 0, so entries at depths 0 to 3 are accepted and the
    // first one at depth 4 refuses the whole noteskin, as does the 4097th entry.
    if (++seen > kMostEntries || it.depth() >= kMostDepth) {
      log.warn(std::string(kNoteSkinsLog) + ": " + Shown(folder) +
               " holds too much; it is skipped");
      return false;
    }
    std::error_code own;
    if (!it->is_symlink(own)) continue;
    const fs::path target = fs::weakly_canonical(it->path(), own);
    if (own || !Within(target, real)) {
      log.warn(std::string(kNoteSkinsLog) + ": " + Shown(it->path()) +
               " is a link out of its noteskin; the noteskin is skipped");
      return false;
    }
  }
  // The loop also ends on an error, and a folder seen only in part may hold a link that was not
  // checked.
  if (ec) {
    log.warn(std::string(kNoteSkinsLog) + ": " + Shown(folder) +
             " cannot be read: " + ec.message());
    return false;
  }
  return true;
}

}  // namespace

// The walk is game, song folder, kind, noteskin. The answers about songs play no part here: a
// game's noteskins are listed whether it was answered yes, no or not at all.
std::vector<HostOtherGames::NoteSkin> HostOtherGames::noteskins() const {
  std::vector<NoteSkin> out;
  for (const Game& game : games())
    for (const std::string& songs : game.folders) {
      // Only a song folder named "Songs" says where the game's own folder is.
      const fs::path songs_folder = fs::path(songs).lexically_normal();
      // A path written with a trailing slash has an empty filename: "/g/Songs/" is taken back to
      // "/g/Songs", so both spellings lead to "/g/NoteSkins".
      const fs::path named =
          songs_folder.has_filename() ? songs_folder : songs_folder.parent_path();
      if (named.filename() != "Songs") continue;
      const fs::path root = named.parent_path() / "NoteSkins";
      std::error_code ec;
      // Folders() checks the entries of a folder but not the folder it is given, so the root is
      // checked here.
      if (fs::is_symlink(fs::symlink_status(root, ec))) {
        p_.log.warn(std::string(kNoteSkinsLog) + ": " + Shown(root) +
                    " is a link; it is not followed");
        continue;
      }
      const std::vector<std::string> kinds = Folders(root, ec, p_.log, kNoteSkinsLog);
      if (ec) {
        // Many games have no NoteSkins folder; that is passed over without a word.
        if (ec != std::errc::no_such_file_or_directory)
          p_.log.warn(std::string(kNoteSkinsLog) + ": " + Shown(root) +
                      " cannot be read: " + ec.message());
        continue;
      }
      for (const std::string& kind : kinds) {
        if (!PlainNoteSkinName(kind)) {
          p_.log.warn(std::string(kNoteSkinsLog) + ": " + Shown(root / kind) +
                      " is not a plain name; it is skipped");
          continue;
        }
        std::error_code inner;
        for (const std::string& name : Folders(root / kind, inner, p_.log, kNoteSkinsLog)) {
          const fs::path folder = root / kind / name;
          if (!PlainNoteSkinName(name)) {
            p_.log.warn(std::string(kNoteSkinsLog) + ": " + Shown(folder) +
                        " is not a plain name; it is skipped");
            continue;
          }
          if (KeepsWithin(folder, p_.log)) out.push_back({game.name, kind, name, folder});
        }
        // Unlike a failure on the root, this one keeps the noteskins of this kind that were listed
        // before it.
        if (inner)
          p_.log.warn(std::string(kNoteSkinsLog) + ": " + Shown(root / kind) +
                      " cannot be read: " + inner.message());
      }
    }
  return out;
}

// Parsed afresh from the preference at each call. "A=/x|/y;B=/z" gives A with two folders and B
// with one. An entry without "=", without a name or without a folder is dropped; only the first
// "=" divides, so a folder's path may contain others.
std::vector<HostOtherGames::Game> HostOtherGames::games() const {
  std::vector<Game> out;
  const Value setting = p_.prefs.get(kSetting);
  for (const std::string& entry : SplitOn(setting.is_text() ? setting.as_text() : "", ';')) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    Game g{entry.substr(0, eq), SplitOn(entry.substr(eq + 1), '|')};
    if (!g.folders.empty()) out.push_back(std::move(g));
  }
  return out;
}

// Asks the mounts made here as well as the file system, so a pack's name is taken once, by
// whichever came first.
bool HostOtherGames::here(const std::string& pack) const {
  return mounted_.contains(pack) || p_.files.is_dir("/Songs/" + pack);
}

// Either pointer may be null. `more` is only ever set to true, so the caller starts it at false;
// `uncounted` is written each time, and is true when not one of the game's folders could be
// listed.
std::vector<HostOtherGames::Pack> HostOtherGames::packs(const Game& game, bool* more,
                                                        bool* uncounted) const {
  std::vector<Pack> out;
  std::int64_t counted = 0;
  bool any_read = false;
  for (const std::string& folder : game.folders) {
    std::error_code ec;
    const std::vector<std::string> names = Folders(folder, ec, p_.log);
    if (ec) {
      // A folder that is gone is only not there; one that is there but refuses is said.
      if (ec != std::errc::no_such_file_or_directory)
        p_.log.warn("Other games' songs: " + folder + " cannot be read: " + ec.message());
      continue;
    }
    any_read = true;
    for (const std::string& name : names) {
      if (!PlainGroup(name)) continue;
      Pack pack{name, (fs::path(folder) / name).string(), {}};
      std::error_code inner;
      const std::vector<std::string> songs = Folders(pack.folder, inner, p_.log);
      if (inner) {
        p_.log.warn("Other games' songs: " + pack.folder + " cannot be read: " + inner.message());
        continue;
      }
      for (const std::string& song : songs) {
        // The count runs across all of the game's folders. With 4990 counted, a pack of 30 songs
        // keeps its first 10. The break leaves only this pack: later ones stop at their first song
        // folder and, being empty, are not returned.
        if (counted >= kMostCounted) {
          if (more) *more = true;
          break;
        }
        if (!ReadableSong(fs::path(pack.folder) / song / "song.ini", p_.log)) continue;
        pack.songs.push_back(song);
        ++counted;
      }
      if (!pack.songs.empty()) out.push_back(std::move(pack));
    }
  }
  if (uncounted) *uncounted = !any_read;
  return out;
}

// Returns the first game in the preference's order that has no answer. A game passed over for
// having no songs stays unanswered, so it is asked about once songs turn up.
std::optional<OtherGamesQuestion> HostOtherGames::GetSongsQuestion() {
  read_answers();
  for (const Game& game : games()) {
    if (answers_.contains(game.name)) continue;
    OtherGamesQuestion q;
    q.Game = game.name;
    const std::vector<Pack> found = packs(game, &q.MoreSongs, &q.Uncounted);
    for (const Pack& pack : found) {
      // Songs counts the songs of every pack found, Packs only the packs that would be new here.
      q.Songs += static_cast<std::int64_t>(pack.songs.size());
      if (!here(pack.name)) ++q.Packs;
    }
    // A game whose folders hold no songs at all is not worth a question.
    if (q.Songs == 0 && !q.Uncounted) continue;
    return q;
  }
  return std::nullopt;
}

// Returns how many packs were newly mounted. Calling it again is harmless, as packs already in
// place are skipped; the check is made pack by pack, so a name met twice within one game is
// mounted once.
int HostOtherGames::put_in_place(const Game& game) {
  int placed = 0;
  for (const Pack& pack : packs(game, nullptr, nullptr)) {
    if (here(pack.name)) continue;
    p_.files.mount("/Songs/" + pack.name, pack.folder);
    mounted_[pack.name] = pack.folder;
    for (const std::string& song : pack.songs) to_read_.push_back(pack.name + "/" + song);
    ++placed;
  }
  return placed;
}

int HostOtherGames::AnswerSongs(const std::string& game, bool yes) {
  read_answers();
  // Saved before anything is mounted, and kept even when the preference names no such game; then
  // nothing is mounted and the result is 0.
  answers_[game] = yes ? "yes" : "no";
  write_answers();
  if (!yes) return 0;
  for (const Game& g : games())
    if (g.name == game) return put_in_place(g);
  return 0;
}

std::vector<OtherGameSongs> HostOtherGames::GetSongs() const {
  read_answers();
  std::vector<OtherGameSongs> out;
  for (const Game& game : games()) {
    const auto it = answers_.find(game.name);
    out.push_back({game.name, it == answers_.end() ? "" : it->second});
  }
  return out;
}

// Only records the choice: nothing is mounted or unmounted now, and start() acts on it the next
// time.
void HostOtherGames::SetSongs(const std::string& game, bool on) {
  read_answers();
  answers_[game] = on ? "yes" : "no";
  write_answers();
}

void HostOtherGames::ReadSongs() {
  // The list is taken out before the first reread, so SongsToRead() is already false while the
  // songs are read. The clear() is needed because a moved-from vector's content is unspecified.
  const std::vector<std::string> songs = std::move(to_read_);
  to_read_.clear();
  for (const std::string& song : songs) p_.songs.reread(song);
}

void HostOtherGames::start() {
  read_answers();
  for (const Game& game : games()) {
    const auto it = answers_.find(game.name);
    if (it != answers_.end() && it->second == "yes") put_in_place(game);
  }
  // The songs are read with every other song as the game starts: none waits to be read.
  to_read_.clear();
}

// Const, with mutable fields, so that GetSongs can load on first use. The flag is set before the
// read: a missing or damaged file is not tried again, and answers changed in memory are not
// overwritten by the file's.
void HostOtherGames::read_answers() const {
  if (answers_read_) return;
  answers_read_ = true;
  const std::optional<std::string> text = p_.files.read(kAnswersFile);
  if (!text) return;
  std::string why;
  const json kept = ParseOutsideJson(*text, &why);
  const json* answers = kept.is_object() ? JsonObject(kept, "answers") : nullptr;
  if (!answers) {
    // Never written over: set aside, and every game is asked about again.
    const std::string aside = "/Save/Quorlavine/other_games.unreadable.json";
    p_.files.rename(kAnswersFile, aside);
    p_.log.warn(std::string("The other games' answers in ") + kAnswersFile +
                " could not be read; they were kept as " + aside);
    return;
  }
  // Answers that are not text are dropped, and those games are asked about again. Any text counts
  // as an answer, but only "yes" mounts packs at the start.
  for (const auto& [game, answer] : answers->items())
    if (answer.is_string()) answers_[game] = answer.get<std::string>();
}

// Writes the whole map, including games the preference no longer names, so read_answers must have
// run or the earlier answers would be lost. After a failed write the answers still hold in memory
// for this run.
void HostOtherGames::write_answers() const {
  json answers = json::object();
  for (const auto& [game, answer] : answers_) answers[game] = answer;
  if (!p_.files.write(kAnswersFile, json{{"answers", answers}}.dump(2) + "\n"))
    p_.log.warn(std::string("The other games' answers could not be saved in ") + kAnswersFile);
}

}  // namespace qlv::host
