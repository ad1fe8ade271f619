#pragma once
// Every save of a profile that came from an account's copy goes back to the service. Each save
// of a followed side's profile counts, marks the copy unsent and starts an upload run, which zips
// the profile, names the version this machine last met and sends it. When another device saved
// the profile since, the service refuses it; its newer copy is fetched into Synced/ and what goes
// up next is the two merged. Uploads never speak to the player: they write log lines and leave
// the copy's bookkeeping so that the next upload or fetch settles what happened.
//
// A run holds its copy's upload-run record (`remote::BeginSending`) by its generation: a fetch
// that waited past the record's time limit takes the copy over, and the run then stops at its
// next step without touching the bookkeeping again (an answer it still hears marks the copy in
// doubt, so no later merge counts twice what went up).

#include <string>

#include "online/context.hpp"
#include "online/remote_sides.hpp"
#include "platform/types.hpp"

namespace qlv::online {

// Starts an upload run for the side's record, or asks the run under way for one more.
void UploadRemoteProfile(const OnlineContext& cx, PlayerNumber pn);
// The same for a record (a run that asked for one more starts over with its record).
void UploadRemoteRecord(const OnlineContext& cx, const RemoteSide& record);
// The save hook's call after every profile save (`QLV.RemoteProfileSaved`).
void RemoteProfileSaved(const OnlineContext& cx, const std::string& dir);

// Defines `QLV.RemoteProfileSaved` (a load step).
void InstallRemoteUpload(const OnlineContext& cx);

}  // namespace qlv::online
