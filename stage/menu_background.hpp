#pragma once
// The background behind every menu screen, song selection and the results: the live menu stage,
// the black veil each screen darkens (the look's shared stage eases it to the top screen's
// StageDim), and, where the platform renders to textures, the screenshot target with which the
// results take a picture of the screen they show.
//
// The picture: the results broadcast "ScreenshotCurrentScreen" once a screenshot file is saved;
// the target queues "Render" on itself (the picture is taken after the message, not inside it),
// which with a screen on top creates its texture the first time (DisplayHeight tall and
// DisplayHeight x DisplayAspectRatio wide, never resized), points its proxy at the top screen,
// draws once, puts the texture's name in TL.Global.ScreenshotTexture and queues
// "AnimateScreenshot" on the top screen's overlay layer. The background draws the picture from
// outside the screen, as a screen cannot draw itself into a texture that is part of it.

#include <memory>

namespace qlv {
struct StageContext;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Stage {

// The screenshot target's texture name.
inline constexpr const char* kScreenshotTexture = "QLV Screenshot";

std::unique_ptr<scene::Frame> MenuBackground(const StageContext& cx,
                                             std::weak_ptr<const void> alive);

// Defines the look's shared stage as this background.
void DefineMenuBackground(const StageContext& cx);

}  // namespace qlv::Stage
