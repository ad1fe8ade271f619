#pragma once
// The screen manager: moves between configured screens.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene.hpp"
#include "platform/subscription.hpp"

namespace qlv {

class ScreenManager {
 public:
  // Turns a next-screen expression of the screen configuration ("Branch.AfterInit",
  // "SelectMusicOrCourse") into a screen name; nothing when it is not the system's.
  using StepResolver = std::function<std::optional<std::string>(const std::string& expression)>;
  using ScreenListener = std::function<void(const std::string& screen)>;
  // A screen that ends, and whether it went back (to its previous screen).
  using ScreenEndListener = std::function<void(const std::string& screen, bool went_back)>;

  virtual ~ScreenManager() = default;
  // Empty while no screen is on top.
  virtual std::string top_screen_name() const = 0;
  virtual Actor* top_screen() const = 0;
  // The configured class of a screen ("ScreenEdit", ...).
  virtual std::string screen_class(const std::string& screen) const = 0;
  // Switches at once to the named screen: no transition, no fade.
  virtual void set_new_screen(const std::string& screen) = 0;
  // Leaves the top screen for its configured next (or previous) screen. The expression of
  // that screen is evaluated exactly once per visit.
  virtual void go_next() = 0;
  virtual void go_back() = 0;
  // The resolver set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_step_resolver(StepResolver resolver) = 0;
  // Called as each screen begins, before its own start.
  [[nodiscard]] virtual Subscription add_screen_begin_listener(ScreenListener listener) = 0;
  // Called as each screen ends, before the next one begins.
  [[nodiscard]] virtual Subscription add_screen_end_listener(ScreenEndListener listener) = 0;
};

// What the song-selection screen tells the flow as it is left.
class SongSelectionScreen {
 public:
  virtual ~SongSelectionScreen() = default;
  // Whether a player asked for the player options on the way out.
  virtual bool going_to_options() const = 0;
};

// Whether the top screen is a song selection whose players asked for the player options.
inline bool TopScreenGoesToOptions(const ScreenManager& screens) {
  const auto* selection = dynamic_cast<const SongSelectionScreen*>(screens.top_screen());
  return selection && selection->going_to_options();
}

}  // namespace qlv
