#pragma once
// The engine's screenshots: a picture of the whole screen as it stands, saved for a player.

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class Screenshots {
 public:
  virtual ~Screenshots() = default;
  // Saves a picture of the screen under the screenshots folder of the player's profile when the
  // player plays on a kept one, else under the machine's. `prefix` is where under that folder
  // and how the name begins ("Folder/Sub/Name_"): folders and name of letters, digits, "_" and
  // "-" only; any other prefix is refused. The folders are made as needed, and the name is
  // completed with the date, the time and the picture's extension; an existing file is never
  // written over. `lossy` allows lossy compression, `sign` asks for a signature beside the
  // file. Answers whether the picture was written.
  virtual bool save_screenshot(std::optional<PlayerNumber> pn, const std::string& prefix,
                               bool lossy, bool sign) = 0;
};

}  // namespace qlv
