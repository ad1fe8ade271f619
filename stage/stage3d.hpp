#pragma once
// The 3D stage behind the notes ("QLV Stage3D"): the set chosen for it, the song's picture on its
// big screen, the night behind, the truss of moving heads with their beams and pools, the
// lasers, the towers, the LED dance floor, the haze, the line of dancers and the crowd, seen by
// a camera that takes a new shot every 16 beats, flies in on the build and pulls back on the
// bow, all of it following the light show once a frame. The host's `Stage` display class draws
// the world; the gameplay screen's underlay builds it only where the engine has that class.

#include <memory>
#include <optional>
#include <string>

#include "scene/frame.hpp"
#include "scene/stage.hpp"

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

struct Stage3DParams {
  std::string quality = "Full";    // "Full" or "Lite" (anything but "Lite" is Full)
  std::optional<std::string> set;  // a listed set's id, else the current set
};

// The theme's folder of the glow's shaders (a graphic path).
inline constexpr const char* kBloomShaderFolder = "_Quorlavine/shaders/";
// The glow's three shaders, "bloom bright.frag", "bloom blur h.frag" and "bloom blur v.frag"
// from that folder; nothing unless all three read (the glow uses them together or not at all).
std::optional<scene::Stage::BloomShaders> ReadBloomShaders(const StageContext& cx);

// The stage's tree, or nothing where the engine has no `Stage` display class.
std::unique_ptr<scene::Frame> MakeStage3D(const StageContext& cx, const Stage3DParams& params);

// Defines the gameplay screen's stage with this one.
void DefineStage3D(const StageContext& cx);

}  // namespace qlv::Stage
