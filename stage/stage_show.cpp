#include "stage/stage_show.hpp"

#include <memory>

#include "core/system.hpp"
#include "look/show/show.hpp"
#include "look/song_card.hpp"
#include "results/later_subsystems.hpp"
#include "stage/cabinet_show.hpp"
#include "stage/light_patterns.hpp"
#include "stage/light_show.hpp"
#include "stage/song_intro.hpp"
#include "stage/title_card.hpp"

namespace qlv::Stage {
namespace {

struct Pieces {
  explicit Pieces(const System& sys) : show(sys, Show::Record(sys), cabinet), intro(sys) {}
  LightPatterns patterns;
  CabinetShow cabinet{patterns};
  LightShow show;
  SongIntro intro;
};

// Made at first use and kept across reloads.
struct KeptStagePieces {
  std::unique_ptr<Pieces> pieces;
};

Pieces& PiecesOf(const System& sys) {
  KeptStagePieces& slot = sys.part<KeptStagePieces>();
  if (!slot.pieces) slot.pieces = std::make_unique<Pieces>(sys);
  return *slot.pieces;
}

}  // namespace

LightShow& TheLightShow(const System& sys) {
  return PiecesOf(sys).show;
}
LightPatterns& Patterns(const System& sys) {
  return PiecesOf(sys).patterns;
}
CabinetShow& Cabinet(const System& sys) {
  return PiecesOf(sys).cabinet;
}
SongIntro& Intro(const System& sys) {
  return PiecesOf(sys).intro;
}

void DefineStageShow(System& sys) {
  Pieces* pieces = &PiecesOf(sys);
  Show::State* record = &Show::Record(sys);
  sys.functions.define(fn::Show::Update, [pieces, record]() -> const Show::State& {
    pieces->show.Update();
    // The build and the bow are laid over the state on every call, not once a frame.
    pieces->intro.LayOver(*record);
    return *record;
  });
  sys.functions.define(fn::Show::UseMusic, [pieces](const std::optional<std::string>& path) {
    pieces->show.UseMusic(path);
  });
  // The results' entrance calls the play out only when the stage has not just bowed.
  sys.functions.define(fn::Intro::JustBowed, [pieces] { return pieces->intro.JustBowed(); });
  // The song's card, for the screens before the stage that carry it.
  sys.functions.define(fn::Intro::TitleCard, [&sys] { return TitleCard::Make(sys); });
  sys.functions.define(fn::Show::UseCues, [pieces](const std::optional<Show::LightCueTrack>& cues) {
    pieces->show.UseCues(cues);
  });
}

}  // namespace qlv::Stage
