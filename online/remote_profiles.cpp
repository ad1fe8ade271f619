/*
 * Brings an account's profile on this machine in step with the service's, and keeps small state
 * files beside it so that work cut short can be picked up. Fetch waits for a running upload, asks
 * the service, settles a pending upload against the answer, then has Take merge or replace the
 * copy. A Line names one copy's files and StateOf reads them back. The upload table, keyed by the
 * version file's path, holds work back while a run is under way. Base/ is what both sides last had
 * in common, from which merges count.
 */
#include "online/remote_profiles.hpp"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "online/accounts.hpp"
#include "online/kept_profiles.hpp"
#include "online/profile_swap.hpp"
#include "online/requests.hpp"
#include "online/sign_in.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/online_client.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"

namespace qlv::online::remote {
namespace {

constexpr const char* kAdding = "Adding what you played on this device\u2026";
constexpr const char* kDownloading = "Downloading your profile\u2026";
constexpr const char* kCouldNotRead = "Your profile couldn't be read.";
constexpr const char* kDidNotDownload = "Your profile didn't download. Try again.";
constexpr const char* kCouldNotUnpack = "Your profile couldn't be unpacked.";
// The most an archive from the service may be as it downloads.
constexpr std::size_t kMostArchiveBytes = std::size_t{32} << 20;

// The switch as this run knows it: none at start, then true or false.
struct RememberedSwitch {
  std::optional<bool> on;
};

// The upload runs under way, by the path of each copy's version file.
struct SendingRuns {
  // WhenIdle tells a lost run by its start time in the clock's seconds. The waiting calls are made
  // in order when the run ends, and the generation tells the run from a later one for the same
  // copy.
  struct Run {
    double since = 0;
    std::vector<std::function<void()>> waiting;
    std::uint64_t generation = 0;
  };
  std::uint64_t last = 0;  // the generation of the run recorded last
  std::map<std::string, Run> runs;
};

bool Exists(const OnlineContext& cx, const std::string& path) {
  return cx.files.exists(path);
}

void RemoveFile(const OnlineContext& cx, const std::string& path) {
  if (cx.files.exists(path)) cx.files.remove(path);
}

void RemoveFolder(const OnlineContext& cx, const std::string& dir) {
  if (cx.files.exists(dir)) cx.files.remove_tree(dir);
}

// A whole decimal number and nothing else but blanks and line ends around it.
std::optional<long long> WholeNumber(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return std::nullopt;
  std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
  long long v = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + end;
  const auto [at, ec] = std::from_chars(first, last, v);
  // "12" with a line end gives 12. "12a" stops before the end, "-3" is below 0 and a number too
  // long for the type is out of range, so each of these gives nothing.
  if (ec != std::errc() || at != last || v < 0) return std::nullopt;
  return v;
}

// The switch file's word: true for exactly "1"; nothing when there is no file.
std::optional<bool> SwitchFile(const OnlineContext& cx, const char* path) {
  if (!cx.files.exists(path)) return std::nullopt;
  const std::optional<std::string> text = cx.files.read(path);
  // A file that is there but can't be read counts as false, not as a missing file.
  return text && *text == "1";
}

void WriteSwitch(const OnlineContext& cx, const char* path, bool on) {
  if (!cx.files.write(path, on ? "1" : "0"))
    cx.log.warn(std::string(path) + " couldn't be written");
}

// The answer's `data`, read once into its record.
RemoteProfileAnswer ReadAnswer(const nlohmann::json& data) {
  RemoteProfileAnswer a;
  if (const auto v = data.find("version"); v != data.end()) {
    // JSON numbers of 0 and up are read as unsigned. They are held to 2^62 so that the cast can't
    // turn a huge one negative; a negative number or a fraction leaves the record's default.
    if (v->is_number_unsigned())
      a.version =
          static_cast<long long>(std::min<std::uint64_t>(v->get<std::uint64_t>(), 1ull << 62));
    else if (v->is_number_integer() && v->get<long long>() > 0)
      a.version = v->get<long long>();
  }
  if (const auto s = data.find("sha256"); s != data.end() && s->is_string()) {
    const std::string& text = s->get_ref<const std::string&>();
    // A SHA-256 takes 64 hex digits, so a much longer text is not kept, and Settle then finds no
    // match for it.
    if (text.size() <= 128) a.sha256 = text;
  }
  if (const auto r = data.find("signatures_required"); r != data.end() && r->is_boolean()) {
    a.signatures_required = r->get<bool>();
    a.signatures_given = true;
  }
  return a;
}

// Used on the digest in the pending file, so that a line end there doesn't spoil the comparison.
std::string Stripped(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The base a merge counts from: Base/ when the copy is not in doubt and Base/ holds a profile.
std::string BaseFor(const OnlineContext& cx, const Line& line, const CopyState& state) {
  return !state.doubt && Has(cx, line.base) ? line.base : std::string();
}

// Base/ becomes the archive's content; when that fails no base is left, so that a later merge
// adds no counts from a base that is not what the two last had in common.
void SetBase(const OnlineContext& cx, const Line& line, const std::string& zip) {
  if (!Unpack(cx, zip, line.base)) RemoveFolder(cx, line.base);
}

}  // namespace

// Entries that belong to this device and not to the account. Replace carries them over into the
// new profile, and Take has the merge leave them out.
const std::vector<std::string>& LeaveOut() {
  static const std::vector<std::string> names = {
      "Quorlavine.ini", "GrooveStats.ini", "LastGood",    "Unreadable",
      "Screenshots",    "Edits",           "EditCourses", "Songs"};
  return names;
}

// The folder must end with a slash. For "A/", a one-game copy gets "A/version.txt" and "A/Base/",
// a kept profile "A/kept-version.txt" and "A/KeptBase/", so both can lie in one account's folder
// without touching each other's state.
Line::Line(const std::string& account_folder, bool kept_profile)
    : folder(account_folder), kept(kept_profile) {
  const std::string file = folder + (kept ? "kept-" : "");
  const std::string dir = folder + (kept ? "Kept" : "");
  version = file + "version.txt";
  unsent = file + "unsent.txt";
  pending = file + "pending.txt";
  pending_zip = file + "pending.zip";
  pending_merged = file + "pending-merged.zip";
  doubt = file + "doubt.txt";
  untrusted = file + "untrusted.txt";
  take_zip = file + "take.zip";
  base = dir + "Base/";
  synced = dir + "Synced/";
  incoming = dir + "Incoming/";
  work = dir + "Work/";
}

// Editable.ini is what makes a folder count as a profile, here as in SwapInProfile. The folder's
// path must end with a slash.
bool Has(const OnlineContext& cx, const std::string& dir) {
  return !dir.empty() && cx.files.exists(dir + "Editable.ini");
}

// Read afresh from the files at each call, so a state taken before a Mark, Settle or Take doesn't
// show what that changed.
CopyState StateOf(const OnlineContext& cx, const Line& line) {
  CopyState s;
  if (Exists(cx, line.version)) {
    const std::optional<std::string> text = cx.files.read(line.version);
    s.version = text ? WholeNumber(*text) : std::nullopt;
    // A version file that is there but doesn't read: what the two copies had in common can't
    // be told.
    s.version_unreadable = !s.version;
  }
  s.unsent = Exists(cx, line.unsent);
  s.pending = Exists(cx, line.pending);
  // Settle fills Synced/ from a merged upload and Take removes it, so a profile there is one still
  // to be brought into the copy.
  s.diverged = Has(cx, line.synced);
  // An unreadable version counts as doubt too, which keeps the next merge from using the base.
  s.doubt = Exists(cx, line.doubt) || s.version_unreadable;
  s.untrusted = Exists(cx, line.untrusted);
  return s;
}

// The file's being there is the mark; StateOf doesn't look at what it holds.
void Mark(const OnlineContext& cx, const std::string& path, bool on) {
  if (on) {
    if (!cx.files.write(path, "1")) cx.log.warn(path + " couldn't be written");
  } else {
    RemoveFile(cx, path);
  }
}

bool WriteVersion(const OnlineContext& cx, const Line& line, long long version) {
  const bool ok = cx.files.write(line.version, std::to_string(version) + "\n");
  if (!ok) cx.log.warn(line.version + " couldn't be written");
  return ok;
}

// Online, the service's feature decides, and the file is written only when the answer differs from
// what this run remembers. Offline, the remembered answer holds, or else the file's; with neither,
// the switch is off.
bool RemoteProfilesOn(const OnlineContext& cx) {
  std::optional<bool>& remembered = cx.part<RememberedSwitch>().on;
  if (Quorlavine(cx.system).IsOnline()) {
    const bool on = Feature(cx, "remote_profiles");
    if (remembered != on) {
      remembered = on;
      WriteSwitch(cx, kRemoteProfilesOnFile, on);
    }
    return on;
  }
  if (!remembered) remembered = SwitchFile(cx, kRemoteProfilesOnFile).value_or(false);
  return *remembered;
}

bool Required(const OnlineContext& cx, const RemoteProfileAnswer* data) {
  const std::optional<bool> file = SwitchFile(cx, kSignedProfilesFile);
  // Without an answer from the service, the last requirement written to the file still holds.
  if (!data) return file.value_or(false);
  const bool required = data->signatures_required;
  // A missing file counts as false, so a first answer of false writes nothing.
  if (required != file.value_or(false)) WriteSwitch(cx, kSignedProfilesFile, required);
  return required;
}

// The result decides how Take treats the copy: false bars a merge, so the service's archive
// replaces it.
bool Trusted(const OnlineContext& cx, const Line& line, const std::string& dir, bool required) {
  if (!required) {
    Mark(cx, line.untrusted, false);
    return true;
  }
  // A refusal lasts between runs through its file. It ends when signatures are no longer required,
  // when Take replaces the copy, or when Forget clears the state.
  if (Exists(cx, line.untrusted)) return false;
  if (!Has(cx, dir) || !cx.profiles || !cx.profiles->has(ProfileAddition::GetProfileDirSignature))
    return true;
  const std::string word = cx.profiles->GetProfileDirSignature(dir);
  if (word == profile_signature::kSigned || word == profile_signature::kNone) return true;
  cx.log.info("Quorlavine: the profile in " + dir + " isn't as the game saved it (" + word + ")");
  Mark(cx, line.untrusted, true);
  return false;
}

bool CanMerge(const OnlineContext& cx) {
  return cx.profiles && cx.profiles->has(ProfileAddition::MergeProfileDirInto);
}

std::string SiteAddress(const OnlineContext& cx) {
  const std::string server = Quorlavine(cx.system).GetServer();
  return ShortUrl(server.empty() ? std::string(kDefaultServer) : server);
}

HttpHeaders RemoteHeaders(const OnlineContext& cx, const std::string& token) {
  HttpHeaders headers = {{"Accept", "application/json"}, {"Authorization", "Bearer " + token}};
  for (auto& h : ClientHeaders(cx)) headers.push_back(std::move(h));
  return headers;
}

// Calls done with a record and an empty message, or with no record and a sentence to show: the
// service's own error message when it sent one, else that the site didn't answer.
void Ask(const OnlineContext& cx, const std::string& token, AskDone done) {
  const std::string no_answer = SiteAddress(cx) + " didn't answer.";
  if (!cx.http) return done(std::nullopt, no_answer);
  HttpRequest r;
  r.url = Api(cx, "me/remote-profile");
  r.headers = RemoteHeaders(cx, token);
  r.connect_timeout = 10;
  r.transfer_timeout = 30;
  r.max_body = std::size_t{1} << 20;
  cx.http->send(std::move(r), [no_answer, done = std::move(done)](const HttpOutcome& o) {
    if (o.failure) return done(std::nullopt, no_answer);
    // The HTTP status isn't looked at, because an error answer can also carry a JSON body with a
    // message to show.
    const nlohmann::json body = ParseOutsideJson(o.body);
    if (!body.is_object()) return done(std::nullopt, no_answer);
    const auto success = body.find("success");
    const auto data = body.find("data");
    if (success == body.end() || !success->is_boolean() || !success->get<bool>() ||
        data == body.end() || !data->is_object()) {
      const auto error = body.find("error");
      if (error != body.end() && error->is_object()) {
        const auto message = error->find("message");
        if (message != error->end() && message->is_string() &&
            !message->get_ref<const std::string&>().empty())
          return done(std::nullopt, message->get<std::string>());
      }
      return done(std::nullopt, no_answer);
    }
    done(ReadAnswer(*data), "");
  });
}

// Takes the first run of digits, whatever stands around it: W/"17-x" gives 17, and a tag without
// digits gives nothing.
std::optional<long long> EtagVersion(const std::string& etag) {
  const std::size_t start = etag.find_first_of("0123456789");
  if (start == std::string::npos) return std::nullopt;
  std::size_t end = etag.find_first_not_of("0123456789", start);
  if (end == std::string::npos) end = etag.size();
  // A run too long for a number is no version.
  return WholeNumber(etag.substr(start, end - start));
}

void Download(const OnlineContext& cx, const std::string& token, const std::string& username,
              DownloadDone done) {
  // The username names no path: only an account whose folder name is safe is downloaded.
  if (!cx.http || !AccountFolder(username)) return done(std::nullopt, std::nullopt);
  const std::string path =
      std::string(kDownloadsFolder) + "Quorlavine profile " + username + ".zip";
  HttpRequest r;
  r.url = Api(cx, "me/remote-profile/archive");
  r.headers = RemoteHeaders(cx, token);
  r.connect_timeout = 10;
  r.transfer_timeout = kArchiveTransfer;
  r.download_to = path;
  r.max_body = kMostArchiveBytes;
  cx.http->send(std::move(r), [path, done = std::move(done)](const HttpOutcome& o) {
    // Anything but a plain 200 is a failure, so that an error page saved to the path isn't taken
    // for the archive.
    if (o.failure || o.status != 200) return done(std::nullopt, std::nullopt);
    const std::optional<std::string> etag = Header(o.headers, "ETag");
    done(path, etag ? EtagVersion(*etag) : std::nullopt);
  });
}

void DropPending(const OnlineContext& cx, const Line& line) {
  // The pending file goes first: without it Settle returns at once, so an archive left behind by a
  // stop here is not taken for a pending upload.
  RemoveFile(cx, line.pending);
  RemoveFile(cx, line.pending_zip);
  RemoveFile(cx, line.pending_merged);
}

// Finds out what became of a pending upload. If its digest is the one the service reports, the
// archive arrived and becomes the base. If not, the versions decide: with the copy and the service
// both at 4 nothing has changed, while a service at 5 puts the copy in doubt.
void Settle(const OnlineContext& cx, const Line& line, const RemoteProfileAnswer& data) {
  if (!Exists(cx, line.pending)) return;
  // A pending file that can't be read matches nothing.
  const std::optional<std::string> text = cx.files.read(line.pending);
  const std::string digest = text ? Stripped(*text) : std::string();
  if (!digest.empty() && digest == data.sha256 && Exists(cx, line.pending_zip)) {
    SetBase(cx, line, line.pending_zip);
    // A merged archive is set aside in Synced/, from which Fetch can take it without a download.
    // Without one, an old Synced/ must go, or the copy would still count as diverged.
    if (Exists(cx, line.pending_merged)) {
      if (!Unpack(cx, line.pending_merged, line.synced)) RemoveFolder(cx, line.synced);
    } else {
      RemoveFolder(cx, line.synced);
    }
    WriteVersion(cx, line, data.version);
  } else {
    const CopyState state = StateOf(cx, line);
    // A copy without a version counts as 0, the same as a service that has no profile yet.
    if (data.version != state.version.value_or(0)) Mark(cx, line.doubt, true);
  }
  DropPending(cx, line);
}

// Here `from` is the unpacked profile and zip the same content as an archive: the merge reads the
// folder, while a replacement and the new base are unpacked from the archive. The last field of
// the result tells whether the copy was changed.
TakeResult Take(const OnlineContext& cx, const Line& line, const std::string& dir,
                const std::string& from, const std::string& zip, long long version, bool trusted,
                const Progress& progress) {
  const CopyState state = StateOf(cx, line);
  bool merged = false;
  // A merge is needed only where the copy may hold something that the service lacks. With nothing
  // unsent, no divergence, no doubt and a base in place, the archive simply replaces it.
  if (Has(cx, dir) && trusted && CanMerge(cx) &&
      (state.unsent || state.diverged || state.doubt || !Has(cx, line.base))) {
    if (progress) progress(kAdding);
    // Chosen from the state read before the doubt mark below is written; a state read after it
    // would rule out the base.
    const std::string base = BaseFor(cx, line, state);
    // Written first, so that a merge cut short is never done over from the same base.
    Mark(cx, line.doubt, true);
    const ProfileDirMerge m = cx.profiles->MergeProfileDirInto(dir, from, base, LeaveOut());
    if (m.ok) {
      // The unsent mark is left as it was, since the merged copy can still hold plays that the
      // service hasn't got.
      merged = true;
    } else if (m.why == profile_merge::kUnreadableThere) {
      cx.log.info("Quorlavine: the profile from " + SiteAddress(cx) +
                  " doesn't read; keeping this device's");
      // Nothing was merged, so a base that was usable before still is, and the mark set above
      // goes. An empty base means that the copy was in doubt already or had none, and the doubt
      // stays.
      if (!base.empty()) Mark(cx, line.doubt, false);
      Mark(cx, line.unsent, true);
      // Recorded although nothing was taken, so that the next Fetch doesn't download the same
      // unreadable version again.
      WriteVersion(cx, line, version);
      return {true, "", false};
    }
  }
  if (!merged) {
    if (!Replace(cx, dir, zip)) return {false, kCouldNotUnpack, false};
    // The copy now holds the archive's profile, so nothing in it waits to be sent and an earlier
    // signature refusal no longer applies.
    Mark(cx, line.unsent, false);
    Mark(cx, line.untrusted, false);
  }
  SetBase(cx, line, zip);
  RemoveFolder(cx, line.synced);
  WriteVersion(cx, line, version);
  // Cleared last: if the program stops during the steps after a merge, the mark remains and the
  // next merge counts from no base.
  Mark(cx, line.doubt, false);
  return {true, "", true};
}

// The work runs through WhenIdle, so it may start only after an upload of the same copy has ended,
// and done may be called long after this returns. Everything it needs is therefore held by value,
// apart from the context.
void Fetch(const OnlineContext& cx, const std::string& token, const std::string& username,
           const Line& line, const std::string& dir, Progress progress, FetchDone done) {
  auto step = [&cx, token, username, line, dir, progress = std::move(progress),
               done = std::move(done)]() mutable {
    if (progress) progress("Looking for your profile on " + SiteAddress(cx) + "\u2026");
    Ask(cx, token,
        [&cx, token, username, line, dir, progress, done](
            const std::optional<RemoteProfileAnswer>& data, const std::string& message) {
          if (!data) return done({false, message, 0, false});
          // Must come before the checks below, because it can change the version, the base and
          // Synced/, on which they depend.
          Settle(cx, line, *data);
          long long version = data->version;
          const bool trusted = Trusted(cx, line, dir, Required(cx, &*data));
          // The service has no profile to take. The copy is left alone here; Copy decides whether
          // an old one goes.
          if (version == 0) return done({true, "", 0, false});
          const CopyState state = StateOf(cx, line);
          // With both at version 7 and nothing in Synced/, there is nothing to do. With a profile
          // in Synced/, that one is taken without a download, zipped first because Take needs an
          // archive too.
          if (state.version == version && Has(cx, dir) && trusted) {
            if (!state.diverged) return done({true, "", version, false});
            if (!Zip(cx, line.synced, line.take_zip, {}))
              return done({false, kCouldNotRead, version, false});
            const TakeResult t =
                Take(cx, line, dir, line.synced, line.take_zip, version, trusted, progress);
            RemoveFile(cx, line.take_zip);
            return done({t.ok, t.message, version, t.changed});
          }
          if (progress) progress(kDownloading);
          Download(
              cx, token, username,
              [&cx, line, dir, progress, done, version, trusted](
                  const std::optional<std::string>& path, std::optional<long long> given) mutable {
                if (!path) return done({false, kDidNotDownload, version, false});
                // The service may have moved on between the answer and the download, so the
                // version given with the archive itself wins over the one asked for.
                if (given) version = *given;
                if (!Unpack(cx, *path, line.incoming)) {
                  RemoveFile(cx, *path);
                  RemoveFolder(cx, line.incoming);
                  return done({false, kCouldNotUnpack, version, false});
                }
                const TakeResult t =
                    Take(cx, line, dir, line.incoming, *path, version, trusted, progress);
                // Take has already unpacked what it needs into the copy and the base, so the
                // download goes whether it succeeded or not.
                RemoveFile(cx, *path);
                RemoveFolder(cx, line.incoming);
                done({t.ok, t.message, version, t.changed});
              });
        });
  };
  WhenIdle(cx, line, std::move(step));
}

std::optional<CopyRecord> Copy(const OnlineContext& cx, const std::string& username,
                               long long version) {
  const std::optional<std::string> folder = AccountFolder(username);
  if (!folder) return std::nullopt;
  CopyRecord record{*folder, *folder + "Profile/", Line(*folder, false)};
  const CopyState state = StateOf(cx, record.line);
  if (state.version_unreadable) {
    // Never taken as no version: the copy and its file stay as they are.
    cx.log.warn(record.line.version + " doesn't read; the profile beside it is kept as it is");
    return record;
  }
  // A missing version file counts as -1, so at version 0 a copy with no version or with version 5
  // is cleared, while one already recorded at 0 stays with what was played on it.
  if (version == 0 && state.version.value_or(-1) != 0) {
    RemoveFolder(cx, record.profile_dir);
    Forget(cx, record.line);
  }
  WriteVersion(cx, record.line, version);
  return record;
}

// Leaves the version file and the profile itself alone; Copy removes the profile before this call
// and writes the version after it.
void Forget(const OnlineContext& cx, const Line& line) {
  RemoveFolder(cx, line.base);
  RemoveFolder(cx, line.synced);
  RemoveFolder(cx, line.incoming);
  RemoveFolder(cx, line.work);
  Mark(cx, line.unsent, false);
  Mark(cx, line.doubt, false);
  Mark(cx, line.untrusted, false);
  RemoveFile(cx, line.take_zip);
  DropPending(cx, line);
}

// Without a profiles service this fails, as Replace and Zip do, and doesn't crash.
bool Unpack(const OnlineContext& cx, const std::string& zip, const std::string& dir) {
  return cx.profiles && cx.profiles->UnzipProfile(zip, dir, {});
}

bool Replace(const OnlineContext& cx, const std::string& dir, const std::string& zip) {
  return cx.profiles && SwapInProfile(cx.files, *cx.profiles, dir, zip, LeaveOut());
}

bool Zip(const OnlineContext& cx, const std::string& dir, const std::string& zip,
         const std::vector<std::string>& leave_out) {
  return cx.profiles && cx.profiles->ZipProfileDir(dir, zip, leave_out);
}

std::optional<std::string> Sha256(const OnlineContext& cx, const std::string& path) {
  return cx.files.sha256(path);
}

void WhenIdle(const OnlineContext& cx, const Line& line, std::function<void()> fn) {
  auto& runs = cx.part<SendingRuns>().runs;
  auto it = runs.find(line.version);
  // A run whose end is never reported would hold its waiting calls for good, so past kRunLost
  // seconds it is ended here.
  if (it != runs.end() && cx.clock.seconds() - it->second.since > kRunLost) {
    FinishSending(cx, line);
    // Looked up again, because FinishSending erased the entry and one of the calls it made may
    // have begun a new run.
    it = runs.find(line.version);
  }
  if (it != runs.end()) {
    it->second.waiting.push_back(std::move(fn));
    return;
  }
  fn();
}

void BeginSending(const OnlineContext& cx, const Line& line) {
  SendingRuns& table = cx.part<SendingRuns>();
  // A run already in the table keeps its start time, its waiting calls and its generation.
  // Generations start at 1, which leaves 0 to mean that no run is under way.
  const auto [it, made] =
      table.runs.try_emplace(line.version, SendingRuns::Run{cx.clock.seconds(), {}});
  if (made) it->second.generation = ++table.last;
}

std::uint64_t SendingGeneration(const OnlineContext& cx, const Line& line) {
  const auto& runs = cx.part<SendingRuns>().runs;
  const auto it = runs.find(line.version);
  return it == runs.end() ? 0 : it->second.generation;
}

void FinishSending(const OnlineContext& cx, const Line& line, std::uint64_t generation) {
  // Keeps a late end from closing a successor: if run 3 was given up as lost and run 4 has begun,
  // an end reported for 3 does nothing.
  if (generation != 0 && SendingGeneration(cx, line) == generation) FinishSending(cx, line);
}

void FinishSending(const OnlineContext& cx, const Line& line) {
  auto& runs = cx.part<SendingRuns>().runs;
  const auto it = runs.find(line.version);
  if (it == runs.end()) return;
  // The calls are moved out and the run erased before any is made, since a call may use WhenIdle
  // or BeginSending for the same copy; it must find no old run, nor change the list being walked.
  std::vector<std::function<void()>> waiting = std::move(it->second.waiting);
  runs.erase(it);
  for (auto& fn : waiting) fn();
}

// True only for failures that come before a request can leave this machine. After any other, such
// as a timeout, the service may have received it.
bool NeverSent(const HttpOutcome& response) {
  if (!response.failure) return false;
  const std::string& kind = response.failure->kind;
  return kind == http_failure::kCannotConnect || kind == http_failure::kCannotCreateSocket ||
         kind == http_failure::kUrlMalformed || kind == http_failure::kBlocked;
}

void InstallRemoteProfiles(const OnlineContext& cx) {
  // Runs left from an earlier load are dropped, and their waiting calls are never made.
  cx.part<SendingRuns>().runs.clear();
  cx.functions.define(fn::RemoteProfilesOn, [&cx] { return RemoteProfilesOn(cx); });
}

}  // namespace qlv::online::remote
