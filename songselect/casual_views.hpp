#pragma once
// Casual selection's views: the items of its three kinds of wheel (the group folders, the song
// pictures, an option row's choices) and the overlay that holds every piece of the screen.

#include <memory>

#include "look/list_wheel.hpp"
#include "look/widget.hpp"
#include "songselect/casual_model.hpp"

namespace qlv::casual {

inline constexpr double kRowSpacing = 62, kBoxWidth = 200, kBoxHeight = 28;

std::unique_ptr<Look::ListWheelItem> MakeGroupItem(Run& run, scene::Frame& frame);
std::unique_ptr<Look::ListWheelItem> MakeSongItem(Run& run, scene::Frame& frame);
std::unique_ptr<Look::ListWheelItem> MakeChoiceItem(SideRows& side, int row, scene::Frame& frame);

// The notice of a game with no song to offer.
std::unique_ptr<scene::Frame> NoValidSongs(System& sys);

// The whole screen: the song band, the wheels, the header and footer, the option rows and the
// start button, over the visit's model, which it owns.
class CasualOverlay final : public Look::Widget {
 public:
  CasualOverlay(System& sys, CasualSetup setup);
  Run& run() { return run_; }

 private:
  void Build() override;
  // The pieces, each answering the focus messages on its own.
  std::unique_ptr<scene::Frame> PlayerOptionsShared();
  std::unique_ptr<scene::Frame> Header();
  std::unique_ptr<scene::Text> FooterHelpText();
  std::unique_ptr<scene::Frame> StartButton();
  static std::unique_ptr<scene::Frame> SoundEffects();
  std::unique_ptr<scene::Frame> OptionRowFrame(PlayerNumber pn, int row, const std::string& help);
  void AddOptionsWheels(scene::Frame& root);
  void AddSongBand();
  void AddBandLines(Part<scene::Frame> band);
  void AddBandArrows(Part<scene::Frame> band);
  void AddSongFacts(Part<scene::Frame> band);
  // What the start's fill would have told the pieces, told once they are on screen.
  void AnnounceStart();
  void WatchTimer(scene::Actor& root);

  Run run_;
};

}  // namespace qlv::casual
