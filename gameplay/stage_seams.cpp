/*
 * Gets the 3D stage from an overridable function when the quality preference allows one. The
 * default returns null, so GameplayStage can return null for either reason.
 */
#include "gameplay/stage_seams.hpp"

#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

std::unique_ptr<scene::Frame> GameplayStage(System& sys) {
  const std::string quality = EnginePrefText(sys, "StageQuality", "Off");
  if (quality != "Full" && quality != "Lite") return nullptr;
  std::unique_ptr<scene::Frame> stage = sys.functions.call(fn::Gameplay::Stage3D, quality);
  if (stage) stage->name("Stage");
  return stage;
}

void DefineGameplaySeams(System& sys) {
  sys.functions.define_default(
      fn::Gameplay::Stage3D,
      [](const std::string&) -> std::unique_ptr<scene::Frame> { return nullptr; });
}

}  // namespace qlv
