#pragma once
// The downloads line: one small line under the header of every screen saying what the library
// downloads in the background, from the system layer over every screen. It shows nothing while
// nothing downloads, and stays hidden during gameplay and in the editor, on the online library
// screen (which shows the downloads itself), on the start-up and logo screens, and while a play
// link's card stands.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qlv::scene {
class Frame;
}

namespace qlv::library {

struct LibraryContext;

// Whether the line stays hidden over the screen of this name (none on top: "").
bool HidesDownloadsLine(std::string_view screen);

// The line's tree: a frame named "QuorlavineDownloads".
std::unique_ptr<scene::Frame> DownloadsLineTree(const LibraryContext& cx);
// Hands the line to the system layer (a load step).
void InstallDownloadsLine(const LibraryContext& cx);

}  // namespace qlv::library
