#pragma once
// A song's preview music on song selection.

namespace qlv {

class System;

// Plays the current song's preview: from its sample start for its sample length, fading in
// over 0.5 s and out over 1.5 s, looping when SampleMusicLoops is on, at the music rate, the
// volume back at SoundVolume. In course mode nothing; without a song or any of the three,
// stop_music.
void play_sample_music(System& sys);
// Ends any preview (an empty part of music).
void stop_music(System& sys);

}  // namespace qlv
