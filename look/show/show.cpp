/*
 * Routes the light show's calls through the system's function table, so a definition laid over the
 * stock one takes effect for callers here. The stock definitions forward to one BeatShow, which
 * writes into the same State that state and Record return.
 */
#include "look/show/show.hpp"

#include <memory>

#include "core/system.hpp"
#include "look/show/beat_show.hpp"

namespace qlv::Show {
namespace {

// The look's own show, made at the first load and kept across reloads.
struct KeptLookShow {
  std::unique_ptr<BeatShow> show;
};

}  // namespace

const State& Update(const System& sys) {
  return sys.functions.call(fn::Show::Update);
}

void UseMusic(const System& sys, const std::optional<std::string>& path) {
  sys.functions.call(fn::Show::UseMusic, path);
}

void UseCues(const System& sys, const std::optional<LightCueTrack>& cues) {
  sys.functions.call(fn::Show::UseCues, cues);
}

const State& state(const System& sys) {
  return Record(sys);
}

State& Record(const System& sys) {
  return sys.part<State>();
}

void DefineLightShow(System& sys) {
  KeptLookShow& slot = sys.part<KeptLookShow>();
  // Running this again defines the functions anew but keeps the show, so its beat count and music
  // carry on. The lambdas hold a bare pointer, which the kept slot must outlive.
  if (!slot.show) slot.show = std::make_unique<BeatShow>(sys, Record(sys));
  BeatShow* show = slot.show.get();
  sys.functions.define_default(fn::Show::Update,
                               [show]() -> const State& { return show->Update(); });
  sys.functions.define_default(
      fn::Show::UseMusic, [show](const std::optional<std::string>& path) { show->UseMusic(path); });
  sys.functions.define_default(
      fn::Show::UseCues, [show](const std::optional<LightCueTrack>& cues) { show->UseCues(cues); });
}

}  // namespace qlv::Show
