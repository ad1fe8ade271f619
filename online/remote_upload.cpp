#include "online/remote_upload.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "online/kept_profiles.hpp"
#include "online/requests.hpp"
#include "platform/api_envelope.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"
#include "platform/log.hpp"
#include "platform/players.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"

namespace qlv::online {
namespace {

using remote::Line;

constexpr int kMostSends = 3;  // sends in one run
constexpr std::size_t kMostAnswer = std::size_t{64} << 10;

// The version an answered upload reports: a whole number above 0, else nothing.
std::optional<long long> AnsweredVersion(const nlohmann::json& data) {
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find("version");
  if (it == data.end() || !it->is_number_integer()) return std::nullopt;
  const long long v = it->get<long long>();
  if (v <= 0) return std::nullopt;
  return v;
}

struct UploadRun;

// The runs under way; their transfers stop with the system.
struct UploadRuns {
  std::set<std::shared_ptr<UploadRun>> live;
  ~UploadRuns();
};

struct UploadRun : std::enable_shared_from_this<UploadRun> {
  UploadRun(const OnlineContext& c, RemoteSide r) : cx(c), record(std::move(r)) {}

  const OnlineContext& cx;
  RemoteSide record;
  std::uint64_t generation = 0;
  int tries = 0;
  int saves_at = 0;  // the record's saves as the archive was made
  bool merged = false;
  std::shared_ptr<HttpTransfer> transfer;

  const Line& line() const { return record->line; }
  std::string username() const { return record->username; }

  // The run still holds its copy: nothing took the copy over since it began.
  bool holds() const { return remote::SendingGeneration(cx, line()) == generation; }

  void begin() {
    record->uploading = true;
    remote::BeginSending(cx, line());
    generation = remote::SendingGeneration(cx, line());
    if (!remote::StateOf(cx, line()).pending) return send();
    // An earlier upload got no answer: the service settles what became of it first.
    auto self = shared_from_this();
    remote::Ask(cx, record->token,
                [self](const std::optional<remote::RemoteProfileAnswer>& data, const std::string&) {
                  if (!self->holds()) return self->end();
                  if (!data) {
                    self->record->again = false;
                    return self->end();
                  }
                  remote::Settle(self->cx, self->line(), *data);
                  if (const auto v = remote::StateOf(self->cx, self->line()).version)
                    self->record->version = *v;
                  self->send();
                });
  }

  // The pending files go and the run ends.
  void drop_and_end() {
    remote::DropPending(cx, line());
    end();
  }

  void send() {
    if (!holds()) return end();
    ++tries;
    saves_at = record->saves;
    merged = false;
    const Line& l = line();
    if (!remote::Zip(cx, record->profile_dir, l.pending_zip, remote::LeaveOut())) return end();
    cx.files.remove(l.pending_merged);
    std::string what = l.pending_zip;
    if (remote::StateOf(cx, l).diverged) {
      // Another device's newer copy waits in Synced/: the two go up merged.
      std::optional<ProfileDirMerge> outcome;
      if (remote::CanMerge(cx) && remote::Unpack(cx, l.pending_zip, l.work)) {
        const remote::CopyState state = remote::StateOf(cx, l);
        const std::string base = !state.doubt && remote::Has(cx, l.base) ? l.base : "";
        outcome = cx.profiles->MergeProfileDirInto(l.work, l.synced, base, remote::LeaveOut());
        if (outcome->ok && remote::Zip(cx, l.work, l.pending_merged, remote::LeaveOut())) {
          what = l.pending_merged;
          merged = true;
        } else if (outcome->ok) {
          outcome->ok = false;
          outcome->why.clear();
        }
      }
      cx.files.remove_tree(l.work);
      const bool unreadable_there =
          outcome && !outcome->ok && outcome->why == profile_merge::kUnreadableThere;
      if (!merged && !unreadable_there) {
        cx.log.warn("Quorlavine: " + username() +
                    "'s profile couldn't be merged with the one saved on another device; this "
                    "copy waits");
        return drop_and_end();
      }
    }
    const std::optional<std::string> archive = cx.files.read(what);
    if (!archive || archive->empty()) return drop_and_end();
    const std::optional<std::string> digest = remote::Sha256(cx, what);
    if (!digest || !cx.files.write(l.pending, *digest + "\n")) return drop_and_end();

    HttpRequest r;
    r.method = "PUT";
    r.url = Api(cx, "me/remote-profile/archive?replaces=" + std::to_string(record->version));
    r.headers = remote::RemoteHeaders(cx, record->token);
    r.headers.emplace_back("Content-Type", "application/zip");
    r.body = *archive;
    r.connect_timeout = 10;
    r.transfer_timeout = remote::kArchiveTransfer;
    r.max_body = kMostAnswer;
    if (!cx.http)
      return answered(HttpOutcome{HttpFailure{http_failure::kCannotConnect, ""}, 0, {}, {}});
    auto self = shared_from_this();
    transfer = cx.http->send(std::move(r), [self](const HttpOutcome& o) {
      self->transfer.reset();
      self->answered(o);
    });
  }

  void answered(const HttpOutcome& o) {
    const Line& l = line();
    const ApiAnswer a = ReadEnvelope(o);
    if (a.cancelled) return end();
    const std::optional<long long> version =
        o.status == 200 && a.ok ? AnsweredVersion(a.data) : std::nullopt;
    if (!holds()) {
      // A fetch took the copy over while this answer travelled: what the two copies have in
      // common is no longer told by the bookkeeping, so the next merge adds no counts.
      if (version) remote::Mark(cx, l.doubt, true);
      return end();
    }
    if (version) {
      // What went up is what the copy and the service's now have in common.
      remote::Unpack(cx, l.pending_zip, l.base);
      if (merged)
        remote::Unpack(cx, l.pending_merged, l.synced);
      else
        cx.files.remove_tree(l.synced);
      record->version = *version;
      remote::WriteVersion(cx, l, *version);
      remote::Mark(cx, l.doubt, false);
      if (record->saves == saves_at) remote::Mark(cx, l.unsent, false);
      return drop_and_end();
    }
    if (o.status == 409) {
      remote::DropPending(cx, l);
      return newer();
    }
    if (o.status >= 400 && o.status <= 499) {
      cx.log.warn("Quorlavine: " + remote::SiteAddress(cx) + " didn't take the profile (" +
                  std::to_string(o.status) + ")");
      record->again = false;
      return drop_and_end();
    }
    // No answer, or not one that says the upload was taken: it may have arrived all the same,
    // unless it never left.
    if (remote::NeverSent(o)) remote::DropPending(cx, l);
    const std::string why = o.failure ? o.failure->kind : std::to_string(o.status);
    cx.log.warn("Quorlavine: the profile didn't upload (" + why + ")");
    record->again = false;
    end();
  }

  // After a refusal because another device saved since: its copy comes into Synced/ and the
  // send runs again, now merged.
  void newer() {
    if (!remote::CanMerge(cx) || tries >= kMostSends) {
      cx.log.warn("Quorlavine: " + username() +
                  "'s profile was saved on another device; this copy waits for the next sign-in");
      record->again = false;
      return end();
    }
    auto self = shared_from_this();
    remote::Ask(cx, record->token,
                [self](const std::optional<remote::RemoteProfileAnswer>& data, const std::string&) {
                  if (!data || !self->holds()) return self->end();
                  const Line& l = self->line();
                  if (data->version == 0) {
                    // The service's profile is gone: this copy goes up as its first.
                    self->cx.files.remove_tree(l.synced);
                    self->cx.files.remove_tree(l.base);
                    self->record->version = 0;
                    remote::WriteVersion(self->cx, l, 0);
                    return self->send();
                  }
                  const long long asked = data->version;
                  remote::Download(self->cx, self->record->token, self->username(),
                                   [self, asked](const std::optional<std::string>& path,
                                                 std::optional<long long> version) {
                                     if (!path) return self->end();
                                     const Line& l = self->line();
                                     const bool unpacked =
                                         self->holds() && remote::Unpack(self->cx, *path, l.synced);
                                     self->cx.files.remove(*path);
                                     if (!self->holds()) return self->end();
                                     if (!unpacked) {
                                       self->cx.files.remove_tree(l.synced);
                                       return self->end();
                                     }
                                     self->record->version = version.value_or(asked);
                                     remote::WriteVersion(self->cx, l, self->record->version);
                                     self->send();
                                   });
                });
  }

  void end() {
    record->uploading = false;
    remote::FinishSending(cx, line(), generation);
    std::shared_ptr<UploadRun> self = shared_from_this();
    cx.part<UploadRuns>().live.erase(self);
    if (record->again) {
      record->again = false;
      UploadRemoteRecord(cx, record);
    }
  }
};

UploadRuns::~UploadRuns() {
  for (const std::shared_ptr<UploadRun>& run : live)
    if (run->transfer) run->transfer->cancel();
}

}  // namespace

void UploadRemoteRecord(const OnlineContext& cx, const RemoteSide& record) {
  if (!record) return;
  if (record->uploading) {
    record->again = true;
    return;
  }
  // A copy that isn't as the game saved it never goes up.
  if (remote::StateOf(cx, record->line).untrusted) return;
  auto run = std::make_shared<UploadRun>(cx, record);
  cx.part<UploadRuns>().live.insert(run);
  run->begin();
}

void UploadRemoteProfile(const OnlineContext& cx, PlayerNumber pn) {
  UploadRemoteRecord(cx, RemoteSides(cx)[static_cast<std::size_t>(pn)]);
}

void RemoteProfileSaved(const OnlineContext& cx, const std::string& dir) {
  bool followed = false;
  for (PlayerNumber pn : kPlayers) {
    RemoteSide& record = RemoteSides(cx)[static_cast<std::size_t>(pn)];
    if (!record) continue;
    if (!SlotHolds(cx, pn, record->profile_dir)) {
      record.reset();  // the side plays another profile now
      continue;
    }
    if (!SameFolder(dir, record->profile_dir)) continue;
    followed = true;
    ++record->saves;
    remote::Mark(cx, record->line.unsent, true);
    UploadRemoteProfile(cx, pn);
  }
  // A kept profile played while its account wasn't signed in here is merged, not overwritten,
  // the next time it meets the service's copy.
  if (!followed)
    if (const std::optional<remote::Line> line = LineOf(cx, dir))
      remote::Mark(cx, line->unsent, true);
}

void InstallRemoteUpload(const OnlineContext& cx) {
  cx.functions.define(fn::RemoteProfileSaved,
                      [&cx](const std::string& dir) { RemoteProfileSaved(cx, dir); });
}

}  // namespace qlv::online
