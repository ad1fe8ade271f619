#include "stage/stage_show.hpp"

#include <memory>

#include "look/show/show.hpp"
#include "look/song_card.hpp"
#include "results/later_subsystems.hpp"
#include "stage/cabinet_show.hpp"
#include "stage/context.hpp"
#include "stage/light_patterns.hpp"
#include "stage/light_show.hpp"
#include "stage/song_intro.hpp"
#include "stage/title_card.hpp"

namespace qlv::Stage {
namespace {

struct Pieces {
  explicit Pieces(const StageContext& cx) : show(cx, Show::Record(cx.system), cabinet), intro(cx) {}
  LightPatterns patterns;
  CabinetShow cabinet{patterns};
  LightShow show;
  SongIntro intro;
};

// Made at first use and kept across reloads.
struct KeptStagePieces {
  std::unique_ptr<Pieces> pieces;
};

Pieces& PiecesOf(const StageContext& cx) {
  KeptStagePieces& slot = cx.part<KeptStagePieces>();
  if (!slot.pieces) slot.pieces = std::make_unique<Pieces>(cx);
  return *slot.pieces;
}

}  // namespace

LightShow& TheLightShow(const StageContext& cx) {
  return PiecesOf(cx).show;
}
LightPatterns& Patterns(const StageContext& cx) {
  return PiecesOf(cx).patterns;
}
CabinetShow& Cabinet(const StageContext& cx) {
  return PiecesOf(cx).cabinet;
}
SongIntro& Intro(const StageContext& cx) {
  return PiecesOf(cx).intro;
}

void DefineStageShow(const StageContext& cx) {
  Pieces* pieces = &PiecesOf(cx);
  Show::State* record = &Show::Record(cx.system);
  cx.functions.define(fn::Show::Update, [pieces, record]() -> const Show::State& {
    pieces->show.Update();
    // The build and the bow are laid over the state on every call, not once a frame.
    pieces->intro.LayOver(*record);
    return *record;
  });
  cx.functions.define(fn::Show::UseMusic, [pieces](const std::optional<std::string>& path) {
    pieces->show.UseMusic(path);
  });
  // The results' entrance calls the play out only when the stage has not just bowed.
  cx.functions.define(fn::Intro::JustBowed, [pieces] { return pieces->intro.JustBowed(); });
  // The song's card, for the screens before the stage that carry it.
  cx.functions.define(fn::Intro::TitleCard, [&cx] { return TitleCard::Make(cx); });
  cx.functions.define(fn::Show::UseCues, [pieces](const std::optional<Show::LightCueTrack>& cues) {
    pieces->show.UseCues(cues);
  });
}

}  // namespace qlv::Stage
