#pragma once
// The online library's Characters page: who dances on the 3D stage, in a list beside a big
// preview of the focused one dancing. The mannequin comes with the game; characters are packages
// of kind "character" of the package service, or folders dropped onto the device by hand
// ("/Characters/<Name>/<Name>.gltf"). Choosing a character makes it lead the stage's dancers
// (the theme preference "StageCharacter", saved at once); choosing the mannequin gives the stage
// back to the mannequins. A character is removed only from the lead: choose it, choose it again
// to be asked, and a third time to remove it.
//
// The preview is centred on its own origin, the box's size given in the page's arguments.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/online_library/page.hpp"
#include "platform/packages.hpp"

namespace qlv::scene {
class Frame;
}  // namespace qlv::scene

namespace qlv::library {

struct LibraryContext;

// The mannequin's model, among the theme's graphics.
inline constexpr const char* kMannequinModel = "_Quorlavine/models/Dancer.gltf";

// One character as the page lists it, keyed by its exact name (letter case counts).
struct CharacterEntry {
  std::string name;
  bool here = false;                        // "/Characters/<name>/<name>.gltf" is on the device
  std::optional<InstalledPackage> package;  // the managed package of kind "character" bringing it
  std::optional<PackageOffer> offer;        // the offer of kind "character" of this title
};

// Gathered from the device, then the installed packages, then the offers (those with an empty
// title are passed over), sorted by name in plain character order (upper case first). Without
// the package service only the device's characters.
std::vector<CharacterEntry> CharacterEntries(const LibraryContext& cx);

// The model a character's preview dances: its own file for a plain character name (a capital
// letter, then letters only), and the mannequin's for any other name, which never becomes a path.
std::string CharacterPreviewModel(const LibraryContext& cx, std::string_view name);

// The name of a model's showcase: its path with every character but an ASCII letter or digit
// made "_".
std::string ShowcaseKey(std::string_view model_path);

// The dances a showcase picks from, each loop of the mannequin's and every character's model.
inline constexpr std::array<std::string_view, 6> kShowcaseDances{
    "Gangnam", "Shuffle", "RunningMan", "Robot", "KickStep", "Snake"};
// A new dance every so many seconds, blended in from the last over so many.
inline constexpr double kShowcaseDanceSeconds = 6;
inline constexpr double kShowcaseBlend = 0.4;

// A character showcase: `name` names its frame, `model` is the model file it dances, and
// `height` alone sizes it (`width` is the room beside).
struct CharacterShowcaseArgs {
  std::string name;
  std::string model;
  double width = 0;
  double height = 0;
};

// The model dancing in a 3D world of its own (a 28-degree view, its own light from the front
// and above), standing `height` / 2 below the frame's centre at the zoom that makes a 1.9 m
// character 0.92 x `height` tall, turned a little; it dances one of kShowcaseDances picked at
// random at once and every kShowcaseDanceSeconds. The world is drawn through a render target of
// the showcase's size, shown where the frame stands; without the engine's 3D stage or render
// targets the frame stays empty.
std::unique_ptr<scene::Frame> MakeCharacterShowcase(const LibraryContext& cx,
                                                    const CharacterShowcaseArgs& args);

// The page, made once as the library screen is made; its rows are worked afresh at every build.
LibraryPage MakeCharactersPage(const LibraryContext& cx, const PageBrowserArgs& args);

}  // namespace qlv::library
