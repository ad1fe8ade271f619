#pragma once
// Sounds that display objects play: a theme sound by section and name, or a file.

#include <cstdint>
#include <string>

namespace qlv {

struct SoundRequest {
  std::string section, name;  // a theme sound ("Common", "start"), or
  std::string file;           // a file, when set
  bool action = false;        // an "action sound": silent while actions are muted
};

class SoundPlayer {
 public:
  using Handle = std::uint64_t;  // 0: nothing is playing
  virtual ~SoundPlayer() = default;
  virtual Handle play(const SoundRequest& request) = 0;
  virtual void stop(Handle handle) = 0;
};

}  // namespace qlv
