/*
 * Reads the whole file, parses it and hands back a copy of the array under the key; an absent file
 * and one just set aside both give nullopt.
 */
#include "host/net/kept_list.hpp"

#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "platform/json.hpp"

namespace qlv::host {

std::optional<nlohmann::json> ReadKeptList(HostFileSystem& files, HostLog& log,
                                           const std::string& path, const char* key,
                                           const std::string& aside, const std::string& what) {
  const std::optional<std::string> text = files.read(path);
  if (!text) return std::nullopt;
  std::string why;
  const nlohmann::json state = ParseOutsideJson(*text, &why);
  const nlohmann::json* list = state.is_object() ? JsonField(state, key) : nullptr;
  if (!list || !list->is_array()) {
    files.rename(path, aside);
    // An empty `why` is taken to mean the shape was wrong, as in {"<key>": 5}.
    log.warn("The " + what + " file " + path + " could not be read (" +
             (why.empty() ? "not a list" : why) + "); it was kept as " + aside);
    return std::nullopt;
  }
  // `list` points into the local `state`, so the array is copied out; an empty array is still a
  // value.
  return *list;
}

}  // namespace qlv::host
