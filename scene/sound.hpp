#pragma once
// A sound a screen plays: a theme sound by section and name, or a file, through the sound player
// of its runtime (scene/runtime.hpp): its scene's, else the one in scope (silent without one).
// It is stopped through the player that played it. An "action sound" is one the player mutes while
// actions are muted.

#include <string_view>

#include "platform/sound_objects.hpp"
#include "scene/actor.hpp"

namespace qlv::scene {

class Sound : public Chained<Sound> {
 public:
  static Sound make() { return Sound(); }
  Sound() : Chained<Sound>(Kind::Sound) {}

  Sound& load_theme(std::string_view section, std::string_view name) &;
  QLV_SCENE_RVALUE_SETTER(Sound, load_theme)
  Sound& load_file(std::string_view path) &;
  QLV_SCENE_RVALUE_SETTER(Sound, load_file)
  Sound& action(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Sound, action)
  // Where the next plays are heard: -1 left only, 0 both sides, 1 right only.
  Sound& balance(double where) &;
  QLV_SCENE_RVALUE_SETTER(Sound, balance)
  // Plays from the start (again, if it is playing); nothing happens while nothing is loaded.
  Sound& play() &;
  QLV_SCENE_RVALUE_SETTER(Sound, play)
  Sound& stop() &;
  QLV_SCENE_RVALUE_SETTER(Sound, stop)

  const SoundRequest& request() const { return request_; }
  bool loaded() const { return !request_.file.empty() || !request_.name.empty(); }
  // The player's handle of the last play; 0 when stopped or never played.
  SoundPlayer::Handle handle() const { return handle_; }

 private:
  SoundRequest request_;
  SoundPlayer::Handle handle_ = 0;
  SoundPlayer* player_ = nullptr;  // the one that played handle_
};

}  // namespace qlv::scene
