#pragma once
// Profiles kept on the service: the machine's copies of an account's profile, each with the
// bookkeeping that keeps it in step with the service's copy, the two switches remembered between
// starts, the two reading requests, the settling of an upload that got no answer, when a copy is
// trusted, and how the service's copy is taken into a local one (merged or in its place).
//
// Every account has one folder under "/Save/Quorlavine/RemoteProfiles/", named by a safe form of
// the username (`AccountFolder`, online/kept_profiles.hpp: nothing for one that is not a plain
// name): the one-game copy ("Profile/"), "kept.txt" and the bookkeeping
// of two copies, the one-game copy's and the kept local profile's (`Line`). Every file written
// here is written atomically; a bookkeeping file that cannot be read is never taken as empty.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/context.hpp"
#include "platform/http.hpp"

namespace qlv::online::remote {

inline constexpr const char* kRemoteProfilesOnFile = "/Save/Quorlavine/remote-profiles-on.txt";
inline constexpr const char* kSignedProfilesFile = "/Save/Quorlavine/signed-profiles.txt";
inline constexpr const char* kDownloadsFolder = "/Downloads/";
// An upload run that began longer ago than this counts as over (its answer was lost).
inline constexpr double kRunLost = 300;
inline constexpr double kArchiveTransfer = 120;  // seconds, the archive's download and upload

// The names that stay on the machine and never travel (`LEAVE_OUT`), matched against a profile
// folder's top-level entries without regard to case.
const std::vector<std::string>& LeaveOut();

// One copy's bookkeeping inside its account folder. For the kept profile every file name takes
// the prefix "kept-" and every folder name the prefix "Kept".
struct Line {
  Line() = default;
  Line(const std::string& folder, bool kept);
  std::string folder;  // the account folder, ending in "/"
  bool kept = false;
  std::string version;         // "version.txt": the service's version this copy last met
  std::string unsent;          // "unsent.txt": saved since it last went up
  std::string pending;         // "pending.txt": the digest of an upload that got no answer
  std::string pending_zip;     // "pending.zip": the copy as zipped for that upload
  std::string pending_merged;  // "pending-merged.zip": what went when the copy had diverged
  std::string doubt;           // "doubt.txt": what the two have in common can't be told
  std::string untrusted;       // "untrusted.txt": not as the game saved it
  std::string take_zip;        // "take.zip": scratch archive
  std::string base;            // "Base/": the service's copy as it was when the two agreed
  std::string synced;          // "Synced/": a newer service copy this one has not taken yet
  std::string incoming;        // "Incoming/": a download being taken
  std::string work;            // "Work/": scratch folder for merging before an upload
};

// A folder holds a profile when its "Editable.ini" exists.
bool Has(const OnlineContext& cx, const std::string& dir);

// A copy's states as its Line reads them.
struct CopyState {
  std::optional<long long> version;  // none: no version file (or no number in it)
  // The version file is there but doesn't read as a number: never taken as no version, and
  // counted as doubt (a merge then adds no counts).
  bool version_unreadable = false;
  bool unsent = false;
  bool pending = false;
  bool diverged = false;  // Synced/ holds a profile
  bool doubt = false;
  bool untrusted = false;
};
CopyState StateOf(const OnlineContext& cx, const Line& line);
// Writes a mark ("1") or removes it.
void Mark(const OnlineContext& cx, const std::string& path, bool on);
// Writes the version file ("<n>\n").
bool WriteVersion(const OnlineContext& cx, const Line& line, long long version);

// The service's account answer (the envelope's data of "me/remote-profile"), read once.
struct RemoteProfileAnswer {
  long long version = 0;  // 0: the account has no profile on the service
  std::string sha256;
  bool signatures_required = false;  // exactly true in the answer
  bool signatures_given = false;     // the answer said either way
};

// Whether players can sign in and play with a profile kept on the service (`QLV.RemoteProfilesOn`).
bool RemoteProfilesOn(const OnlineContext& cx);
// Whether the service takes only profiles as the game saved and signed them; data may be absent.
bool Required(const OnlineContext& cx, const RemoteProfileAnswer* data);
// Whether the copy in dir may be merged and sent (marks it untrusted when it may not).
bool Trusted(const OnlineContext& cx, const Line& line, const std::string& dir, bool required);
// The engine can merge profile folders (`CanMerge`).
bool CanMerge(const OnlineContext& cx);

// The service's site address as shown in texts and log lines (a setting).
std::string SiteAddress(const OnlineContext& cx);
// The headers of every remote-profile request (the client headers, "Accept" and the bearer).
HttpHeaders RemoteHeaders(const OnlineContext& cx, const std::string& token);

using AskDone =
    std::function<void(const std::optional<RemoteProfileAnswer>& data, const std::string& message)>;
// GET "me/remote-profile": done(data, "") or done(nothing, a whole sentence).
void Ask(const OnlineContext& cx, const std::string& token, AskDone done);
using DownloadDone =
    std::function<void(const std::optional<std::string>& path, std::optional<long long> version)>;
// GET "me/remote-profile/archive" into "/Downloads/Quorlavine profile <username>.zip":
// done(path, the ETag's version when it has one) or done(nothing).
void Download(const OnlineContext& cx, const std::string& token, const std::string& username,
              DownloadDone done);
// The first run of decimal digits in an ETag; nothing without one.
std::optional<long long> EtagVersion(const std::string& etag);

// Settles an upload that got no answer by the service's answer.
void Settle(const OnlineContext& cx, const Line& line, const RemoteProfileAnswer& data);

using Progress = std::function<void(const std::string& text)>;
struct TakeResult {
  bool ok = false;
  std::string message;  // a whole sentence when not ok
  bool changed = false;
};
// Takes the service's copy (`from` unpacked, `zip` the same as an archive) into the local copy
// in dir: merged when it can be, else in its place.
TakeResult Take(const OnlineContext& cx, const Line& line, const std::string& dir,
                const std::string& from, const std::string& zip, long long version, bool trusted,
                const Progress& progress);

struct FetchResult {
  bool ok = false;
  std::string message;
  long long version = 0;  // the service's version (0: it has none)
  bool changed = false;   // dir's files changed
};
using FetchDone = std::function<void(const FetchResult& result)>;
// Brings the local copy in dir, kept in step by line, up to what the service has.
void Fetch(const OnlineContext& cx, const std::string& token, const std::string& username,
           const Line& line, const std::string& dir, Progress progress, FetchDone done);

// The one-game copy of an account: its folder, its "Profile/" and its Line (`Copy`).
struct CopyRecord {
  std::string folder;
  std::string profile_dir;
  Line line;
};
// Records the service's version for the one-game copy (deleting it when the service's profile
// is gone); nothing for a username that can't name a folder.
std::optional<CopyRecord> Copy(const OnlineContext& cx, const std::string& username,
                               long long version);
// Forgets what a copy and the service's had in common (`Forget`).
void Forget(const OnlineContext& cx, const Line& line);
// Removes the three pending files.
void DropPending(const OnlineContext& cx, const Line& line);

// Deletes dir and unpacks the archive into it afresh; nothing is touched when it is refused.
bool Unpack(const OnlineContext& cx, const std::string& zip, const std::string& dir);
// Puts the archive in dir's place, the entries named in LeaveOut() staying.
bool Replace(const OnlineContext& cx, const std::string& dir, const std::string& zip);
// Zips dir into zip leaving out `leave_out` (none: nothing left out).
bool Zip(const OnlineContext& cx, const std::string& dir, const std::string& zip,
         const std::vector<std::string>& leave_out);
// The SHA-256 of a file, lower-case hexadecimal; nothing when it can't be read.
std::optional<std::string> Sha256(const OnlineContext& cx, const std::string& path);

// Upload runs, in memory only, keyed by the copy's version file.
void WhenIdle(const OnlineContext& cx, const Line& line, std::function<void()> fn);
void BeginSending(const OnlineContext& cx, const Line& line);
void FinishSending(const OnlineContext& cx, const Line& line);
// Each run recorded has a generation of its own (0: none recorded): a run that a waiting fetch
// declared lost, or that the table forgot as the scripts ran again, no longer holds the copy, and
// finishing it by its generation leaves a later run alone.
std::uint64_t SendingGeneration(const OnlineContext& cx, const Line& line);
void FinishSending(const OnlineContext& cx, const Line& line, std::uint64_t generation);
// The request never reached the service, so what it carried cannot have arrived.
bool NeverSent(const HttpOutcome& response);

// Defines `QLV.RemoteProfilesOn` and empties the table of upload runs (a load step).
void InstallRemoteProfiles(const OnlineContext& cx);

}  // namespace qlv::online::remote
