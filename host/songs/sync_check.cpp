/*
 * Keeps one sync reading per song and turns the readings into per-song results, a pack-wide
 * suggestion and an edit of the pack's Pack.ini. Asking for a song only queues its folder;
 * update() later reads the queued songs' sync.txt files, a few per call, and broadcasts that
 * results changed. Get() and GetPack() combine the stored readings with the pack's setting, which
 * they read from disk on every call. ApplyPack() writes the setting that GetPack() suggests, so it
 * has nothing to apply until enough songs of the pack have been measured.
 */
#include "host/songs/sync_check.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "host/text/text_util.hpp"
#include "platform/files.hpp"
#include "platform/messages.hpp"

namespace qlv::host {
namespace {

constexpr double kItgMs = 9;
// The two bands meet at 4.5 ms: null covers -4.5 to 4.5 and itg 4.5 to 13.5. ParadigmOf() tests
// null first, so exactly 4.5 is null.
constexpr double kBand = 4.5;  // a reading this close to 0 or +9 ms is that sync
constexpr double kSureConfidence = 0.5;
constexpr int kSureBeats = 16;
constexpr double kCurveStart = -50, kCurveStep = 2.5;
// 41 points in steps of 2.5 from -50 end at +50, both ends included.
constexpr int kCurvePoints = 41;

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ParadigmOf(double bias) {
  if (std::abs(bias) <= kBand) return "null";
  if (std::abs(bias - kItgMs) <= kBand) return "itg";
  return "neither";
}

bool Sure(double confidence, int beats) {
  return confidence >= kSureConfidence && beats >= kSureBeats;
}

// "key value" or "key=value" lines; '#' starts a comment.
std::map<std::string, std::string> ReadPairs(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::string_view v = Trim(line);
    const auto split = v.find_first_of("= \t");
    // A line without a separator, such as "[Group]", gives no pair. Keys are lowercased, so
    // look-ups must use lower case, and a repeated key keeps its last value.
    if (split == std::string_view::npos) continue;
    out[Lower(std::string(Trim(v.substr(0, split))))] = std::string(Trim(v.substr(split + 1)));
  }
  return out;
}

std::optional<double> Number(const std::map<std::string, std::string>& pairs, const char* key) {
  const auto it = pairs.find(key);
  if (it == pairs.end()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(it->second.c_str(), &end);
  // Text that does not start with a number, and nan or inf, count as absent; trailing text is
  // ignored, so "8.2ms" gives 8.2.
  if (end == it->second.c_str() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::string WithSyncOffset(const std::string& text, const std::string& value) {
  std::istringstream in(text);
  std::string line, out;
  bool set = false;
  // One CRLF anywhere makes the whole output CRLF. The '\r' that getline leaves is stripped below
  // so that it is not doubled.
  bool crlf = text.find("\r\n") != std::string::npos;
  const char* eol = crlf ? "\r\n" : "\n";
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (std::string& l : lines) {
    const auto eq = l.find('=');
    if (eq != std::string::npos && Lower(std::string(Trim(l.substr(0, eq)))) == "syncoffset") {
      l = "SyncOffset=" + value;
      set = true;
      break;
    }
  }
  if (!set) {
    // After the [Group] section's header when there is one, else at the end.
    auto group = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return Lower(std::string(Trim(l))) == "[group]";
    });
    if (group != lines.end())
      lines.insert(group + 1, "SyncOffset=" + value);
    else {
      // Empty text becomes a "[Group]" header followed by the setting.
      if (lines.empty()) lines.push_back("[Group]");
      lines.push_back("SyncOffset=" + value);
    }
  }
  for (const std::string& l : lines) out += l + eol;
  return out;
}

void HostSyncCheck::ask(const Song& song) {
  // try_emplace adds a reading only for a folder not seen before, so a song is queued once, and
  // one that was measured or failed is not queued again.
  auto [it, fresh] = readings_.try_emplace(song.dir);
  if (fresh) waiting_.push_back(song.dir);
}

// The chart is ignored: a reading belongs to the song and is shared by all its charts.
void HostSyncCheck::Start(const Song& song, const Steps*) {
  ask(song);
}

void HostSyncCheck::StartPack(const std::string& pack) {
  for (const Song* song : pack_songs(pack)) ask(*song);
}

void HostSyncCheck::update(bool playing) {
  // No files are read during play; the queue keeps its place until a later call.
  if (playing || waiting_.empty()) return;
  const std::size_t n = std::min<std::size_t>(kPerFrame, waiting_.size());
  for (std::size_t i = 0; i < n; ++i) measure(waiting_[i]);
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
  messages_.broadcast(kSyncCheckedMessage);
}

void HostSyncCheck::measure(const std::string& dir) {
  Reading& r = readings_[dir];
  // Set before anything is read, so each early return below leaves the reading failed instead of
  // waiting.
  r.state = Reading::State::Failed;
  const std::optional<std::string> text = files_.read(songs_folder() + "/" + dir + "/sync.txt");
  if (!text) return;
  const auto pairs = ReadPairs(*text);
  const std::optional<double> bias = Number(pairs, "bias");
  const std::optional<double> beats = Number(pairs, "beats");
  if (!bias || !beats || *beats < 1) return;
  r.bias = *bias;
  r.beats = static_cast<int>(*beats);
  // A missing confidence counts as 0, so the reading is done but never sure.
  r.confidence = std::clamp(Number(pairs, "confidence").value_or(0), 0.0, 1.0);
  r.state = Reading::State::Done;
}

std::vector<const Song*> HostSyncCheck::pack_songs(const std::string& pack) const {
  std::vector<const Song*> out;
  for (const Song* s : songs_.songs())
    if (s->group == pack) out.push_back(s);
  return out;
}

std::string HostSyncCheck::pack_ini(const std::string& pack) const {
  return songs_folder() + "/" + pack + "/Pack.ini";
}

std::optional<std::string> HostSyncCheck::pack_sync(const std::string& pack, bool& present,
                                                    bool& readable) const {
  const std::string path = pack_ini(pack);
  present = files_.exists(path);
  readable = true;
  if (!present) return std::nullopt;
  const std::optional<std::string> text = files_.read(path);
  // A file holding a NUL byte is treated as unreadable, which makes ApplyPack() refuse to rewrite
  // it.
  if (!text || text->find('\0') != std::string::npos) {
    readable = false;
    return std::nullopt;
  }
  for (const auto& [key, value] : ReadPairs(*text)) {
    if (key != "syncoffset") continue;
    const std::string v = Lower(value);
    if (v == "itg") return "ITG";
    if (v == "null") return "NULL";
  }
  // Nothing is returned for an absent or unknown setting as well; callers take that as ITG.
  return std::nullopt;
}

std::optional<ChartSyncReading> HostSyncCheck::Get(const Song& song, const Steps*) const {
  const auto it = readings_.find(song.dir);
  if (it == readings_.end()) return std::nullopt;
  const Reading& r = it->second;
  ChartSyncReading out;
  bool present = false, readable = true;
  const bool itg = pack_sync(song.group, present, readable).value_or("ITG") == "ITG";
  out.PackPlaysAs = itg ? "itg" : "null";
  if (r.state == Reading::State::Waiting) {
    out.State = "measuring";
    return out;
  }
  if (r.state == Reading::State::Failed) {
    out.State = "failed";
    return out;
  }
  out.State = "done";
  out.BiasMs = r.bias;
  out.Paradigm = ParadigmOf(r.bias);
  // What remains once the pack's own offset is taken off: a bias of 9 gives 0 in an itg pack and 9
  // in a null one.
  out.EffectiveMs = r.bias - (itg ? kItgMs : 0);
  out.Confidence = r.confidence;
  out.Beats = r.beats;
  out.Sure = Sure(r.confidence, r.beats);
  out.CurveStartMs = kCurveStart;
  out.CurveStepMs = kCurveStep;
  for (int i = 0; i < kCurvePoints; ++i) {
    const double t = kCurveStart + i * kCurveStep;
    // The curve is drawn from the reading, not measured: a bell that peaks at the bias with the
    // confidence as its height, and falls to about 0.37 of that 6 ms away.
    out.Curve.push_back(r.confidence * std::exp(-std::pow((t - r.bias) / 6, 2)));
  }
  return out;
}

std::optional<PackSyncReading> HostSyncCheck::GetPack(const std::string& pack) const {
  const std::vector<const Song*> songs = pack_songs(pack);
  if (songs.empty()) return std::nullopt;
  PackSyncReading out;
  out.Songs = static_cast<int>(songs.size());
  out.Library = files_.exists(songs_folder() + "/" + pack + "/Quorlavine.library");
  int sure = 0;
  for (const Song* s : songs) {
    const auto it = readings_.find(s->dir);
    if (it == readings_.end()) {
      ++out.NotAsked;
      continue;
    }
    const Reading& r = it->second;
    if (r.state == Reading::State::Waiting) {
      ++out.Waiting;
    } else if (r.state == Reading::State::Failed) {
      ++out.Failed;
    } else {
      ++out.Measured;
      if (!Sure(r.confidence, r.beats)) {
        ++out.Unsure;
        continue;
      }
      ++sure;
      const std::string p = ParadigmOf(r.bias);
      ++(p == "null" ? out.Null : p == "itg" ? out.Itg : out.Neither);
    }
  }
  // The songs agree when every clear reading is one sync and at least half of those read are.
  if (sure > 0 && 2 * sure >= out.Measured) {
    // Equality with the sure count means no clear reading fell elsewhere; one dissenting song
    // leaves Suggest empty.
    if (out.Null == sure) out.Suggest = "NULL";
    if (out.Itg == sure) out.Suggest = "ITG";
  }
  bool readable = true;
  out.Current = pack_sync(pack, out.HasPackIni, readable).value_or("ITG");
  return out;
}

SyncApplyResult HostSyncCheck::ApplyPack(const std::string& pack) {
  const std::optional<PackSyncReading> reading = GetPack(pack);
  if (!reading || reading->Suggest.empty()) return {false, "NotAgreed"};
  if (reading->Library) return {false, "Library"};
  const std::string path = pack_ini(pack);
  bool present = false, readable = true;
  pack_sync(pack, present, readable);
  if (!readable) return {false, "Unreadable"};
  // Only an existing file can be already so. A pack without Pack.ini reports ITG as current, yet a
  // suggested ITG is still written out for it.
  if (present && reading->Suggest == reading->Current) return {false, "AlreadySo"};
  const std::string before = present ? files_.read(path).value_or("") : std::string();
  if (!files_.write(path, WithSyncOffset(before, reading->Suggest))) return {false, "Unwritable"};
  // The readings stay valid, since the bias does not depend on the pack's setting; listeners only
  // need to fetch the results again.
  messages_.broadcast(kSyncCheckedMessage);
  return {true, ""};
}

}  // namespace qlv::host
