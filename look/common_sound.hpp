#pragma once
// The theme's common sounds ("start", "cancel", "value", ...), as every screen plays them.

namespace qlv {

// Plays the common sound of that name once, on the scene being updated; nothing where the
// scene has no sound player.
void PlayCommonSound(const char* name);

}  // namespace qlv
