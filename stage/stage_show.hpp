#pragma once
// The stage's show for a system: the light show, its patterns and cabinet lamps, and the song's
// build-up and bow, one of each for the life of the system. The stage's load step defines the
// show's overridable `Update`, `UseMusic` and `UseCues` over the look's least show.

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

class LightShow;
class LightPatterns;
class CabinetShow;
class SongIntro;

LightShow& TheLightShow(const StageContext& cx);
LightPatterns& Patterns(const StageContext& cx);
CabinetShow& Cabinet(const StageContext& cx);
SongIntro& Intro(const StageContext& cx);

// Defines the stage's show over the look's: every caller of `Show::Update` now moves it, and
// hears the build or the bow while either lasts.
void DefineStageShow(const StageContext& cx);

}  // namespace qlv::Stage
