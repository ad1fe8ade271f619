#pragma once
// The display test patterns (`ScreenCRTTestPatterns`' underlay): full-screen pictures for
// checking a monitor's colours, convergence, gamma and shape, one at a time, each with its name
// and how to work the page shown for two seconds. MenuLeft and MenuRight step through them
// round; Back or Start leaves.

#include <array>
#include <string_view>
#include "core/screen_names.hpp"
#include "operator/context.hpp"

namespace qlv::TestPatterns {

inline constexpr const char* kScreen = kScreenCRTTestPatterns;

struct Pattern {
  std::string_view name;     // its language string in the screen's section
  std::string_view picture;  // in the folder "patterns" of the underlay's graphics
};
// The host reads PNG and JPEG pictures, so the colour bars and the convergence grid are PNG.
inline constexpr std::array<Pattern, 4> kPatterns{{
    {"SMPTEColorBars", "smpte-color-bars.png"},
    {"Convergence", "convergence.png"},
    {"Gamma", "gamma.png"},
    {"AspectRatio", "aspect-ratio.png"},
}};

// The place before and after `place` (1 to 4), round.
int Before(int place);
int After(int place);

void InstallTestPatterns(const OperatorContext& cx);

}  // namespace qlv::TestPatterns
