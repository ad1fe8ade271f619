#pragma once
// Putting a profile that came as an archive in a folder's place so that the folder never holds
// less than one whole profile, whenever the program stops: the archive is unpacked into a new
// folder beside it and checked, this device's own entries are shared into it, and the two
// folders swap names in one step; only then does the old profile go. A refused or failed archive
// leaves the folder as it was.

#include <string>
#include <vector>

namespace qlv {
class FileSystem;
class Profiles;
}  // namespace qlv

namespace qlv::online {

// The folder beside dir that an archive is unpacked into ("<dir>.incoming/").
std::string StagingFolder(const std::string& dir);

// Puts the profile of the archive `zip` in dir's place; the top-level entries of dir named in
// keep (any case) stay. False, with dir untouched, when the archive is refused, holds no profile
// or can't be put in place.
bool SwapInProfile(FileSystem& files, Profiles& profiles, const std::string& dir,
                   const std::string& zip, const std::vector<std::string>& keep);

}  // namespace qlv::online
