/*
 * Turns the service's pack lists into songs on the wheel and brings their files down one at a
 * time. Sync asks for the signed-in players' lists; take keeps and mounts new packs, list writes
 * their markers, queue_missing fills queue_ and next starts the front job. The transfer's answer
 * ends in finished, which clears current_ and calls next again, so the chain carries itself on.
 * Route puts a chosen song's missing files into the same queue, marked as play jobs. Jobs point
 * into packs_ by index, so a kept pack's songs and files must not be reordered or removed.
 */
#include "host/net/library.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/net/http_client.hpp"
#include "host/net/json_fields.hpp"
#include "host/screen_manager.hpp"
#include "host/songs/song_library.hpp"
#include "platform/api_envelope.hpp"
#include "platform/http.hpp"
#include "platform/json.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/plain_path.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kSongFile = "song.ini";

// Raises only an ASCII small letter: "it could not be written" becomes "It could not be written",
// while empty text or any other first byte passes unchanged.
std::string UpperFirst(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  return text;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

HostLibrary::HostLibrary(Parts parts) : p_(std::move(parts)) {
  // gate_ holds the subscription whose callback uses this object. It is the last member declared,
  // so it is destroyed before the members Route reads.
  gate_ = p_.screens.set_screen_gate([this](const std::string& to) { return Route(to); });
}

HostLibrary::~HostLibrary() {
  // The callbacks of these transfers use this object, so whatever is still held is cancelled
  // before it goes.
  if (under_way_) under_way_->cancel();
  for (auto& read : reads_)
    if (read) read->cancel();
}

std::vector<HostLibrary::Pack> HostLibrary::ReadPacks(const std::string& body, std::string* why) {
  HttpOutcome outcome;
  // read_library has already checked the real status; the body is wrapped as a 200 answer so that
  // ReadEnvelope can take it apart like any other.
  outcome.status = 200;
  outcome.body = body;
  const ApiAnswer answer = ReadEnvelope(outcome);
  std::vector<Pack> packs;
  const json* list = answer.ok ? JsonField(answer.data, "packs") : nullptr;
  if (!list || !list->is_array()) {
    // An empty result has two meanings: with a reason in `why` the answer was unusable, with `why`
    // untouched it held no usable pack.
    if (why) *why = answer.error ? answer.error->message : "the library's answer is not a list";
    return packs;
  }
  std::size_t files = 0;
  for (const json& p : *list) {
    Pack pack;
    const double id = JsonNumber(p, "id", 0);
    // The id arrives as a double. 9e15 lies below 2^53 (about 9.007e15), so whole ids up to it are
    // exact; a missing id reads as 0 and drops the pack.
    if (id < 1 || id > 9e15) continue;
    pack.id = static_cast<std::int64_t>(id);
    pack.title = JsonText(p, "title");
    // The group becomes a folder name under /Songs, so a title that is not a plain name gives way
    // to the id, as in "Pack 12".
    pack.group = PlainName(pack.title) ? pack.title : "Pack " + std::to_string(pack.id);
    const json* songs = JsonField(p, "songs");
    if (!songs || !songs->is_array()) continue;
    for (const json& s : *songs) {
      RemoteSong song;
      song.folder = JsonText(s, "folder");
      song.music = JsonText(s, "music");
      if (!PlainName(song.folder)) continue;
      const json* named = JsonField(s, "files");
      if (!named || !named->is_array()) continue;
      for (const json& f : *named) {
        RemoteFile file{JsonText(f, "path"), JsonText(f, "url"), JsonText(f, "sha256"),
                        static_cast<std::int64_t>(JsonNumber(f, "size", -1))};
        // A missing size reads as -1 and is refused with the negative ones. The marker's name is
        // refused because list writes and removes that file itself. A refused file is left out
        // alone: its song stays as long as song.ini is among the rest.
        if (!PlainPath(file.path) || file.path == kMarker || !Sha256Digest(file.sha256) ||
            file.size < 0 || file.size > kMostFileBytes ||
            !(file.url.starts_with("http://") || file.url.starts_with("https://")))
          continue;
        // The count runs over the whole answer; it is not started again for each pack or song.
        if (++files > kMostFiles) break;
        song.files.push_back(std::move(file));
      }
      const bool has_song_file =
          std::any_of(song.files.begin(), song.files.end(),
                      [](const RemoteFile& f) { return f.path == kSongFile; });
      if (has_song_file) pack.songs.push_back(std::move(song));
    }
    packs.push_back(std::move(pack));
  }
  return packs;
}

std::optional<std::string> HostLibrary::OnDevice(std::int64_t id) const {
  const auto it = packs_.find(id);
  if (it == packs_.end()) return std::nullopt;
  // "listed" means known but not put on this device. "here" asks only for the wanted files, so in
  // on_play mode a pack can be "here" while its music has yet to come.
  if (!installed_.contains(id) || !installed_.at(id)) return "listed";
  return complete(it->second) ? "here" : "coming";
}

void HostLibrary::SetDownloads(const std::string& mode) {
  // Each setter reads the kept choices before changing one: write_state writes the whole file from
  // memory, and without this read it would replace them with defaults.
  ensure_state();
  if (mode != "on_play" && mode != "all") return;
  mode_ = mode;
  write_state();
  queue_missing();
  ++changes_;
}

void HostLibrary::SetInstalled(std::int64_t id, bool on) {
  ensure_state();
  // Taking a pack off stores false instead of erasing the entry, which is why readers test the
  // value as well as the key.
  installed_[id] = on;
  write_state();
  if (!on) {
    // The pack's music and pictures go; its song files stay listed.
    const auto it = packs_.find(id);
    if (it != packs_.end()) {
      // The pack's queued jobs go before its files do, or next would fetch again what is deleted
      // below.
      queue_.erase(
          std::remove_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.pack == id; }),
          queue_.end());
      for (const RemoteSong& song : it->second.songs)
        for (const RemoteFile& file : song.files)
          if (file.path != kSongFile) p_.files.remove(song_dir(it->second, song) + "/" + file.path);
      // Must follow the removal, so that the markers name the removed files as missing.
      list(it->second);
    }
  }
  queue_missing();
  changed();
}

bool HostLibrary::IsWhole(std::int64_t id) const {
  const auto it = whole_.find(id);
  return it != whole_.end() && it->second;
}

void HostLibrary::SetWhole(std::int64_t id, bool whole) {
  ensure_state();
  whole_[id] = whole;
  write_state();
  queue_missing();
  ++changes_;
}

void HostLibrary::Sync() {
  ensure_state();
  running_ = true;
  problem_.clear();
  // These reads answer later, through take. The queue_missing below already takes up packs known
  // from an earlier Sync, such as those whose jobs Stop threw away.
  for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) read_library(pn);
  queue_missing();
  changed();
}

void HostLibrary::Stop() {
  running_ = false;
  // The songs about to be played go on downloading.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [](const Job& j) { return !j.play; }),
               queue_.end());
  // current_ is cleared along with the transfer because next starts nothing while it is set. With
  // running_ false, the next call at the end takes up play jobs only.
  if (current_ && !current_->play) {
    if (under_way_) under_way_->cancel();
    under_way_.reset();
    current_.reset();
  }
  changed();
  next();
}

LibraryState HostLibrary::GetState() const {
  LibraryState s;
  // running_ stays true after the last file has come, so the answer also asks whether any job is
  // left.
  s.Running = running_ && (current_ || !queue_.empty());
  s.Problem = problem_;
  const auto here =
      std::count_if(installed_.begin(), installed_.end(), [](const auto& e) { return e.second; });
  if (here > 0)
    s.Summary = std::to_string(here) + (here == 1 ? " pack" : " packs") + " on this device";
  return s;
}

std::string HostLibrary::GetStatusText() const {
  return status_;
}

LibraryDownload HostLibrary::GetDownload() const {
  LibraryDownload d;
  d.Songs = static_cast<int>(play_.songs.size());
  d.Song = play_.title;
  // Finished files plus the part of the one under way: 5,000 bytes finished and 1,200 received
  // give 6,200. When a play file succeeds, finished adds its size to bytes_done and zeroes
  // received, so it is not counted twice.
  d.Bytes = play_.bytes_done + play_.received;
  d.TotalBytes = play_.total_bytes;
  d.Done = play_.done;
  d.Total = play_.total;
  d.Finished = play_.finished;
  d.Problem = play_.problem;
  d.Next = play_.next;
  return d;
}

// Returning nothing lets the screen change go ahead as asked. That happens for other screens,
// without a current song, for a song of no known pack, and once every file is on disk, music
// included, whatever the download mode.
std::optional<std::string> HostLibrary::Route(const std::string& to) {
  if (!to.starts_with("ScreenGameplay")) return std::nullopt;
  const Song* song = p_.game.current_song();
  if (!song) return std::nullopt;
  const std::string dir = "/Songs/" + std::string(song->dir);
  for (const auto& [id, pack] : packs_)
    for (std::size_t s = 0; s < pack.songs.size(); ++s) {
      const RemoteSong& remote = pack.songs[s];
      const std::string here = song_dir(pack, remote);
      if (dir != here && dir != here + "/") continue;
      const auto& in = pack;  // a structured binding is not captured by a lambda (clang 14)
      const bool whole = std::all_of(remote.files.begin(), remote.files.end(),
                                     [&](const RemoteFile& f) { return on_disk(in, remote, f); });
      if (whole) return std::nullopt;
      // Jobs of a song chosen earlier are dropped before play_ is replaced; left in the queue,
      // they would hold back play_left for this song.
      drop_play_jobs();
      play_ = PlayDownload{};
      play_.active = true;
      play_.songs = {{id, s}};
      play_.title = std::string(song->title);
      play_.next = to;
      for (const RemoteFile& f : remote.files)
        if (!on_disk(pack, remote, f)) {
          // Only files missing at this moment count: of four files with three on disk, the total
          // is 1 and its size is all of total_bytes.
          ++play_.total;
          play_.total_bytes += f.size;
        }
      queue_play();
      return kSongDownloadScreen;
    }
  return std::nullopt;
}

void HostLibrary::CancelDownload() {
  play_.active = false;
  // Jobs the background also wants stay queued without their play mark, and next goes on with them
  // if the current transfer was dropped.
  drop_play_jobs();
  changed();
  next();
}

void HostLibrary::RetryDownload() {
  // Only a failed download has a problem text, so this does nothing otherwise. The totals and
  // finished counts stand; queue_play looks at the disk again, so files that already came are not
  // fetched twice.
  if (play_.problem.empty()) return;
  play_.problem.clear();
  play_.active = true;
  queue_play();
}

void HostLibrary::queue_play() {
  // Every file the songs miss, ahead of the background's, in the songs' order.
  std::vector<Job> jobs;
  for (const auto& [id, s] : play_.songs) {
    const auto it = packs_.find(id);
    if (it == packs_.end() || s >= it->second.songs.size()) continue;
    const RemoteSong& song = it->second.songs[s];
    for (std::size_t f = 0; f < song.files.size(); ++f)
      if (!on_disk(it->second, song, song.files[f])) jobs.push_back({id, s, f, true});
  }
  // Walked backwards because each job goes to the front: for files A, B, C the pushes are C, B, A
  // and the queue then begins A, B, C. A file already being fetched is only marked, not started
  // again.
  for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
    if (current_ && current_->same(*job)) {
      current_->play = true;
      continue;
    }
    // The background may have queued the same file; that entry goes first, so the file is not
    // fetched twice.
    queue_.erase(
        std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.same(*job); }),
        queue_.end());
    queue_.push_front(*job);
  }
  // With nothing missing there will be no transfer to report the end, so it is set here.
  play_.finished = jobs.empty();
  changed();
  next();
}

bool HostLibrary::play_left() const {
  return (current_ && current_->play) ||
         std::any_of(queue_.begin(), queue_.end(), [](const Job& j) { return j.play; });
}

void HostLibrary::drop_play_jobs() {
  // What the background still wants stays queued as its own.
  std::deque<Job> kept;
  for (Job job : queue_) {
    // Jobs are made from entries of packs_ and no entry is ever erased, so this lookup finds its
    // pack.
    const Pack& pack = packs_.at(job.pack);
    const RemoteSong& song = pack.songs[job.song];
    // In on_play mode the music of a pack not marked whole is dropped here, while its song.ini
    // stays queued as long as running_ is set.
    if (job.play && !(running_ && wanted(pack, song, song.files[job.file]))) continue;
    job.play = false;
    kept.push_back(job);
  }
  queue_ = std::move(kept);
  if (current_ && current_->play) {
    const Pack& pack = packs_.at(current_->pack);
    const RemoteSong& song = pack.songs[current_->song];
    if (running_ && wanted(pack, song, song.files[current_->file])) {
      // The background wants this file too, so the transfer runs on and only loses its mark.
      current_->play = false;
    } else {
      // What came of the file stays beside it, to be taken up again.
      if (under_way_) under_way_->cancel();
      under_way_.reset();
      current_.reset();
    }
  }
  play_.received = 0;
}

void HostLibrary::ensure_state() {
  if (state_read_) return;
  // Set before reading, so the file is tried once in this object's life, even when it is missing
  // or unreadable.
  state_read_ = true;
  read_state();
}

void HostLibrary::read_state() {
  const std::optional<std::string> text = p_.files.read(kStateFile);
  if (!text) return;
  std::string why;
  const json state = ParseOutsideJson(*text, &why);
  if (state.is_discarded() || !state.is_object()) {
    // Never written over: set aside, said once, and the kept choices start afresh.
    if (!state_unreadable_) {
      state_unreadable_ = true;
      const std::string aside = "/Save/Quorlavine/library.unreadable.json";
      p_.files.rename(kStateFile, aside);
      p_.log.warn(std::string("The library's file ") + kStateFile + " could not be read (" +
                  (why.empty() ? "not an object" : why) + "); it was kept as " + aside);
    }
    return;
  }
  const std::string mode = JsonText(state, "downloads");
  // A missing or unknown mode leaves the default, "on_play", in place.
  if (mode == "on_play" || mode == "all") mode_ = mode;
  if (const json* packs = JsonField(state, "packs"); packs && packs->is_object())
    for (const auto& [key, value] : packs->items()) {
      std::int64_t id = 0;
      // stoll throws on a key that starts with no number or is too large for it; that entry is
      // passed over and the others are still read.
      try {
        id = std::stoll(key);
      } catch (...) {
        continue;
      }
      if (const json* on = JsonField(value, "installed"); on && on->is_boolean())
        installed_[id] = on->get<bool>();
      if (const json* whole = JsonField(value, "whole"); whole && whole->is_boolean())
        whole_[id] = whole->get<bool>();
    }
}

void HostLibrary::write_state() {
  json packs = json::object();
  // The two maps meet under one key per pack: pack 7, installed but not whole, becomes "7":
  // {"installed": true, "whole": false}. A pack found in one map gets only that field.
  for (const auto& [id, on] : installed_) packs[std::to_string(id)]["installed"] = on;
  for (const auto& [id, whole] : whole_) packs[std::to_string(id)]["whole"] = whole;
  const json state = {{"downloads", mode_}, {"packs", packs}};
  if (!p_.files.write(kStateFile, state.dump(2) + "\n"))
    p_.log.warn(std::string("The library's choices could not be saved in ") + kStateFile);
}

void HostLibrary::read_library(PlayerNumber pn) {
  // A side without a session has no library to ask for and is passed over without a problem text.
  const std::optional<std::string> token = p_.online.GetSessionToken(pn);
  if (!token) return;
  HttpRequest request;
  request.url = p_.online.GetServer() + "/api/v1/library/files";
  request.headers = {{"Authorization", "Bearer " + *token}};
  request.transfer_timeout = 60;
  reads_.push_back(p_.http.send(std::move(request), [this](const HttpOutcome& out) {
    if (out.failure || out.status != 200) {
      problem_ =
          "The library could not be read: " +
          (out.failure ? out.failure->text : "the server answered " + std::to_string(out.status));
      changed();
      return;
    }
    std::string why;
    std::vector<Pack> packs = ReadPacks(out.body, &why);
    if (!why.empty()) problem_ = "The library could not be read: " + why;
    // Called with an empty list too, so that a problem found in the answer still reaches the
    // listeners through changed.
    take(std::move(packs));
  }));
}

void HostLibrary::take(std::vector<Pack> packs) {
  for (Pack& pack : packs) {
    // Copied out because the pack is moved into packs_ below.
    const std::int64_t id = pack.id;
    // The first reading of a pack stays, also when both players own it: queued jobs hold song and
    // file indexes into the kept one.
    if (packs_.contains(id)) continue;
    // The pack's group stands in a folder of its own under the save folder.
    const std::optional<fs::path> save = p_.files.real_path("/Save");
    if (!save) continue;
    // The folder is named by the id and the title appears only in the mount. The mount must come
    // before list, which writes the markers through /Songs paths.
    const fs::path real = *save / "Library" / std::to_string(id);
    std::error_code ec;
    fs::create_directories(real, ec);
    p_.files.mount("/Songs/" + pack.group, real);
    const Pack& kept = packs_.emplace(id, std::move(pack)).first->second;
    list(kept);
    // Songs brought by an earlier run go on the wheel again.
    for (const RemoteSong& song : kept.songs)
      if (const std::optional<std::string> text =
              p_.files.read(song_dir(kept, song) + "/" + kSongFile))
        p_.songs.add_song_text(*text, kept.group, song.folder);
  }
  queue_missing();
  changed();
  p_.messages.broadcast(kQuorlavinePlayerLibraryChanged);
}

void HostLibrary::list(const Pack& pack) {
  // A song is on the wheel once its song file is here; its marker names what is still to come.
  for (const RemoteSong& song : pack.songs) {
    // Holds every file not on disk, also music that the download mode does not want yet. Once
    // nothing is missing the marker goes.
    json missing = json::array();
    for (const RemoteFile& file : song.files)
      if (!on_disk(pack, song, file))
        missing.push_back(
            {{"path", file.path}, {"url", file.url}, {"sha256", file.sha256}, {"size", file.size}});
    const std::string marker = song_dir(pack, song) + "/" + kMarker;
    if (missing.empty())
      p_.files.remove(marker);
    else
      p_.files.write(marker, json{{"music", song.music}, {"files", missing}}.dump() + "\n");
  }
}

// The order of the tests matters. A song file is wanted even for a pack not put on this device,
// since it lists the song; everything else needs the pack installed, and music also needs the
// "all" mode or the pack's whole flag.
bool HostLibrary::wanted(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const {
  if (file.path == kSongFile) return true;
  if (!installed_.contains(pack.id) || !installed_.at(pack.id)) return false;
  if (file.path != song.music) return true;  // pictures and the rest come at once
  return mode_ == "all" || IsWhole(pack.id);
}

bool HostLibrary::on_disk(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const {
  const std::optional<std::uint64_t> size =
      p_.files.file_size(song_dir(pack, song) + "/" + file.path);
  // Size alone is compared, which keeps this cheap enough for the repeated walks over all packs.
  // The digest is checked in next before a download takes this name.
  return size && static_cast<std::int64_t>(*size) == file.size;
}

bool HostLibrary::complete(const Pack& pack) const {
  for (const RemoteSong& song : pack.songs)
    for (const RemoteFile& file : song.files)
      if (wanted(pack, song, file) && !on_disk(pack, song, file)) return false;
  return true;
}

std::string HostLibrary::song_dir(const Pack& pack, const RemoteSong& song) const {
  return "/Songs/" + pack.group + "/" + song.folder;
}

void HostLibrary::queue_missing() {
  // While stopped, the background adds nothing; play jobs come in through queue_play.
  if (!running_) return;
  for (const auto& [id, pack] : packs_)
    for (std::size_t s = 0; s < pack.songs.size(); ++s)
      for (std::size_t f = 0; f < pack.songs[s].files.size(); ++f) {
        const RemoteFile& file = pack.songs[s].files[f];
        if (!wanted(pack, pack.songs[s], file) || on_disk(pack, pack.songs[s], file)) continue;
        const Job job{id, s, f};
        const auto same = [&job](const Job& j) {
          return j.pack == job.pack && j.song == job.song && j.file == job.file;
        };
        // This walk runs again after many changes, so a file already queued or under way must not
        // be added a second time.
        if ((current_ && same(*current_)) || std::any_of(queue_.begin(), queue_.end(), same))
          continue;
        // Song files first: they put the songs on the wheel.
        if (file.path == kSongFile)
          queue_.push_front(job);
        else
          queue_.push_back(job);
      }
  next();
}

void HostLibrary::next() {
  // One transfer at a time: this returns while current_ is set, and finished calls it again after
  // clearing it. While stopped, only a play job at the front may start.
  if (current_ || queue_.empty() || !(running_ || queue_.front().play)) return;
  current_ = queue_.front();
  queue_.pop_front();
  const Job job = *current_;
  const Pack& pack = packs_.at(job.pack);
  const RemoteSong& song = pack.songs[job.song];
  const RemoteFile& file = song.files[job.file];
  // The temporary file is a dot, the digest and ".download" in the target's own folder, so for
  // "gfx/bg.png" it stands inside "gfx".
  const std::string target = song_dir(pack, song) + "/" + file.path;
  // Named after the file's digest alone: a download cut short (or a game killed in the middle)
  // is taken up where it stopped, and only by the same file.
  const std::string temporary =
      target.substr(0, target.rfind('/') + 1) + "." + file.sha256 + ".download";
  HttpRequest request;
  request.url = file.url;
  request.connect_timeout = 15;
  request.transfer_timeout = 600;
  request.download_to = temporary;
  request.max_body = static_cast<std::size_t>(file.size);
  if (job.play) {
    play_.received = 0;
    request.progress = [this](std::int64_t received, std::int64_t) {
      // A report may come after the job was dropped or handed to the background; it must not count
      // toward the song being waited for.
      if (!current_ || !current_->play) return;
      play_.received = received;
      ++changes_;
    };
  }
  under_way_ = p_.http.send_resumable(
      std::move(request),
      [this, job, target, temporary, sha = file.sha256](const HttpOutcome& out) {
        // Cleared before finished is called: finished runs next, which may put a new transfer
        // here, and clearing afterwards would lose it.
        under_way_.reset();
        // A resumed file's rest comes as 206: the client put the whole file together.
        if (out.failure || out.status < 200 || out.status >= 300) {
          p_.files.remove(temporary);
          finished(job, false,
                   out.failure ? out.failure->text
                               : "the server answered " + std::to_string(out.status));
          return;
        }
        // The old file stays until the checked one takes its name.
        if (p_.files.sha256(temporary) != sha) {
          p_.files.remove(temporary);
          finished(job, false, "it did not match its checksum");
          return;
        }
        if (!p_.files.rename(temporary, target)) {
          p_.files.remove(temporary);
          finished(job, false, "it could not be written");
          return;
        }
        finished(job, true, "");
      });
  // The line names the file's pack from now on.
  changed();
}

void HostLibrary::finished(const Job& job, bool ok, const std::string& why) {
  // Read from current_ and not from the job, whose copy dates from the start: queue_play or
  // drop_play_jobs may have changed the mark since.
  const bool play = current_ && current_->play;
  current_.reset();
  const auto it = packs_.find(job.pack);
  if (it != packs_.end()) {
    const Pack& pack = it->second;
    const RemoteSong& song = pack.songs[job.song];
    const RemoteFile& file = song.files[job.file];
    // Done on success and failure alike, and before any reread, so that the marker matches the
    // disk by then.
    list(pack);
    if (!ok) {
      const std::string sentence =
          "Couldn't download " + FileName(file.path) + " of " + song.folder + ": " + why;
      p_.log.warn("Library: " + sentence);
      if (play) {
        // The songs about to be played wait for a retry; the background goes on.
        play_.problem = UpperFirst(why) + ".";
        play_.received = 0;
        // The remaining play jobs leave the queue, while play_ keeps its songs for RetryDownload.
        // The failed file is not queued again here, so a server that keeps failing causes no
        // endless loop.
        drop_play_jobs();
      } else {
        problem_ = sentence;
      }
    } else {
      if (file.path == kSongFile || (play && song.music == file.path))
        p_.songs.reread(pack.group + "/" + song.folder);
      if (play) {
        ++play_.done;
        play_.bytes_done += file.size;
        play_.received = 0;
      }
    }
  }
  // current_ is already empty here, so play_left looks at the queue alone: this was the last play
  // file.
  if (play && ok && !play_left()) {
    // Everything is here: the song is read again with all its files.
    play_.finished = true;
    const Song* current = p_.game.current_song();
    const std::string playing = current ? std::string(current->dir) : std::string();
    for (const auto& [id, s] : play_.songs)
      if (const auto pack = packs_.find(id); pack != packs_.end()) {
        // Same form as the names given to add_song_text and reread: group, slash, folder, without
        // "/Songs/".
        const std::string dir = pack->second.group + "/" + pack->second.songs[s].folder;
        p_.songs.reread(dir);
        // The song about to be played is the one read with every file.
        if (dir == playing)
          if (const Song* read = p_.songs.find(dir)) p_.game.set_current_song(read);
      }
  }
  changed();
  next();
}

void HostLibrary::changed() {
  // The line's sentence is made here, once a change, never as it is read.
  status_.clear();
  // Only background work gets a sentence; a play job is told through GetDownload.
  if (running_ && current_ && !current_->play)
    if (const auto it = packs_.find(current_->pack); it != packs_.end()) {
      // The 1 is the file under way: with two more of its pack queued the line reads "3 files to
      // go". Other packs' jobs and play jobs are not counted.
      const std::size_t left = 1 + static_cast<std::size_t>(std::count_if(
                                       queue_.begin(), queue_.end(), [this](const Job& j) {
                                         return !j.play && j.pack == current_->pack;
                                       }));
      status_ = "Downloading " + it->second.title + ": " + std::to_string(left) +
                (left == 1 ? " file" : " files") + " to go";
    }
  // Counted after the sentence is made and before the broadcast, so a listener finds both up to
  // date.
  ++changes_;
  p_.messages.broadcast(kQuorlavineDownloads);
}

}  // namespace qlv::host
