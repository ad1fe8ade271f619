#pragma once
// Where the song's build-up and bow meet the gameplay screen: a song's start (not a screen
// reloading) begins the build and sets the show on the plain beat until the song's own cues
// are heard; the screen leaves through the bow (its leaving transition), cleared or failed by
// everyone, and hands the show back to whatever music the engine plays next.

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

// The gameplay screens' behaviours for the build-up and the bow.
void InstallSongSeams(const StageContext& cx);

}  // namespace qlv::Stage
