#pragma once
// Where the song's build-up and bow meet the gameplay screen: its entrance and its way out call
// the stage's build clock, song's card and bow (the functions of `fn::Intro`); as a gameplay
// screen begins the show plays the plain beat until the song's own cues are heard, and as it
// ends the show follows whatever music the engine plays next.

namespace qlv {
class System;
}

namespace qlv::Stage {

// Defines the gameplay screen's `fn::Intro` functions as the stage's.
void DefineSongSeams(System& sys);
// The gameplay screens' behaviours for the light show.
void InstallSongSeams(System& sys);

}  // namespace qlv::Stage
