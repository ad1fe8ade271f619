#pragma once
// A list the host's services keep in a saved file as {"<key>": [...]}, read back as they start.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qlv::host {

class HostFileSystem;
class HostLog;

// The list's entries; none when the file is not there. A file that does not read as such a list
// is never written over: it is set aside as `aside`, the log saying so ("The <what> file <path>
// could not be read ..."), and none is given, so the list starts afresh.
std::optional<nlohmann::json> ReadKeptList(HostFileSystem& files, HostLog& log,
                                           const std::string& path, const char* key,
                                           const std::string& aside, const std::string& what);

}  // namespace qlv::host
