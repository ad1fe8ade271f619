/*
 * Plays a common sound through the current runtime's sound player, looked up at each call.
 */
#include "look/common_sound.hpp"

#include "platform/sound_objects.hpp"
#include "scene/runtime.hpp"

namespace qlv {

void PlayCommonSound(const char* name) {
  if (SoundPlayer* sounds = scene::Runtime::Current().sounds())
    sounds->play({"Common", name, {}, false});
}

}  // namespace qlv
