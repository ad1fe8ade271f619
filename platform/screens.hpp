#pragma once
// The screen manager: moves between configured screens.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.hpp"
#include "platform/screen_abilities.hpp"
#include "platform/subscription.hpp"

namespace qlv {

namespace scene {
// The trees a screen is made of are the scene library's frames (scene/frame.hpp); the
// platform only hands them from the system to the screen manager.
class Actor;
class Frame;
}  // namespace scene

struct ChoiceScroller;  // platform/choice_screen.hpp

// The layers of a screen, drawn in this order (the screen class's own content sits between the
// underlay and the overlay; the transitions above everything of the screen). The gameplay
// screen's cover between the songs of a course (`NextCourseSong`) stands over the decorations,
// under the transitions, and starts and goes off with the screen.
enum class ScreenLayer {
  Background,
  Underlay,
  Overlay,
  Decorations,
  In,
  Out,
  Cancel,
  NextCourseSong
};
inline constexpr ScreenLayer kScreenLayers[] = {
    ScreenLayer::Background, ScreenLayer::Underlay,
    ScreenLayer::Overlay,    ScreenLayer::Decorations,
    ScreenLayer::In,         ScreenLayer::Out,
    ScreenLayer::Cancel,     ScreenLayer::NextCourseSong};

// Builds one layer's tree as a screen begins; null when the screen has no such layer.
using LayerFactory = std::function<std::unique_ptr<scene::Frame>()>;

// What a screen of some name does beside its class's own behaviour. Any part may be empty.
struct ScreenBehaviour {
  // As the screen begins, after its class's own beginning.
  std::function<void()> begin;
  // Every frame while it is the top screen, after its class's own update.
  std::function<void(double dt)> update;
  // An input event the screen's input callbacks left; true when it took the event, which then
  // goes no further (neither to later behaviours nor to the engine's own handling).
  std::function<bool(const InputEvent& event)> input;
  // As the screen ends, before the next one begins; whether it went back.
  std::function<void(bool went_back)> end;
};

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
  virtual const std::string& top_screen_name() const = 0;
  // The top screen's own frame: its class's content, whose named parts (a gameplay screen's
  // "PlayerP1", a song selection's "Banner") the system finds by name; null while no screen is
  // on top.
  virtual scene::Frame* top_frame() const = 0;
  // The top screen's whole frame (its layers but the background, and its content) and one of
  // its layers' trees; null while no screen is on top or it has no such layer.
  virtual scene::Frame* top_screen_frame() const { return nullptr; }
  virtual scene::Actor* top_layer(ScreenLayer /*kind*/) const { return nullptr; }
  // What the top screen offers (platform/screen_abilities.hpp); null while no screen is on top.
  virtual const ScreenAbilities* top_abilities() const = 0;
  // The top screen's ability of that kind: null when it does not offer it, or no screen is on
  // top. The answer holds while that screen stays on top.
  template <ScreenAbilityInterface A>
  std::remove_cv_t<A>* top() const {
    const ScreenAbilities* abilities = top_abilities();
    return abilities ? abilities->find<A>() : nullptr;
  }
  // The configured class of a screen ("ScreenEdit", ...).
  virtual std::string screen_class(const std::string& screen) const = 0;
  // Switches at once to the named screen: no transition, no fade.
  virtual void set_new_screen(const std::string& screen) = 0;
  // Leaves the top screen for its configured next (or previous) screen. The expression of
  // that screen is evaluated exactly once per visit.
  virtual void go_next() = 0;
  virtual void go_back() = 0;
  // The top screen's previous screen: the screen beneath a laid screen, else its configured one
  // when that is a screen name, or the screen it is going back to; empty when there is none or
  // it is an expression not asked yet.
  virtual std::string previous_screen_name() const { return {}; }
  // The screen the top screen is leaving for; empty while it is not leaving.
  virtual std::string next_screen_name() const { return {}; }
  // Leaves the top screen forward, as go_next() does, for the named screen in place of its
  // configured next screen (this visit only).
  virtual void go_to(const std::string& screen) = 0;
  // Leaves the top screen backward (its cancel way) for the named screen, which stands as both
  // its previous and its next screen this visit: a stage restarted into itself.
  virtual void go_back_to(const std::string& screen) = 0;
  // Lays the named screen over the top screen, which stays beneath it as it was: it takes no
  // input, neither it nor its trees update (their time stands), and its trees still hear
  // messages. The one beneath is drawn under the laid screen, which then builds no background
  // of its own, unless the laid screen's configuration says "ShowsScreenBeneath=false". The
  // laid screen leaving by its own ways (go_next, go_back) goes, and the one beneath is on top
  // again where it stood, no next screen asked; leaving for a named screen (go_to,
  // go_back_to) ends the screens beneath too. With no screen on top the screen just begins.
  virtual void add_screen_on_top(const std::string& screen) = 0;
  // Whether the top screen is laid over another.
  virtual bool top_is_laid() const = 0;
  // The resolver set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_step_resolver(StepResolver resolver) = 0;
  // Called as each screen begins, before its own start.
  [[nodiscard]] virtual Subscription add_screen_begin_listener(ScreenListener listener) = 0;
  // Called as each screen ends, before the next one begins.
  [[nodiscard]] virtual Subscription add_screen_end_listener(ScreenEndListener listener) = 0;

  // What the screens of that name (matched without regard to case) do; several behaviours of
  // one screen run in the order added.
  [[nodiscard]] virtual Subscription add_behaviour(const std::string& screen,
                                                   ScreenBehaviour behaviour) = 0;

  // A layer of the screens of that name (matched without regard to case). A later layer of the
  // same screen and kind stands over an earlier one while its handle lives.
  [[nodiscard]] virtual Subscription add_layer(const std::string& screen, ScreenLayer layer,
                                               LayerFactory factory) = 0;
  // The always-present system layer, above every screen; built at once (or as the first
  // screen begins) and kept across screens. Its objects get Init, never On.
  [[nodiscard]] virtual Subscription set_system_layer(LayerFactory factory) = 0;
  // The graphic element of that name ("ScreenMapControllers exit") that a screen of the engine
  // loads and drives by its commands; the latest one given holds.
  [[nodiscard]] virtual Subscription add_element(const std::string& /*name*/,
                                                 LayerFactory /*factory*/) {
    return {};
  }
  // What the choice screens of that name (matched without regard to case) show and where their
  // choices lead (platform/choice_screen.hpp); the one added last stands while its handle
  // lives. A build without choice screens keeps nothing.
  [[nodiscard]] virtual Subscription add_choice_scroller(const std::string& screen,
                                                         ChoiceScroller scroller);

  // Answers whether it took the event.
  using InputCallback = std::function<bool(const InputEvent& event)>;
  // A callback on the top screen: every input event reaches the callbacks in the order added
  // until one takes it. It ends with its handle or as that screen ends.
  [[nodiscard]] virtual Subscription add_input_callback(InputCallback callback) = 0;
  // Turns the engine's own handling of that player's buttons off on the top screen (its
  // callbacks and behaviours still get them) while the handle lives, at most until that
  // screen ends.
  [[nodiscard]] virtual Subscription redirect_input(PlayerNumber pn) = 0;
  // Whether some handle of redirect_input keeps the engine's own handling of that player's
  // buttons off on the top screen; false with no screen on top.
  virtual bool input_redirected(PlayerNumber /*pn*/) const { return false; }
};

// What the song-selection screen tells the flow as it is left.
class SongSelectionScreen {
 public:
  virtual ~SongSelectionScreen() = default;
  // Whether a player asked for the player options on the way out.
  virtual bool going_to_options() const = 0;
  // Moves the wheel to the song of that key ("<group>/<folder>") and chooses it, as Start on it
  // would (a song played together that another device picked); false when the wheel lists no
  // such song, or the screen is already leaving.
  virtual bool choose_song(const std::string& /*song*/) { return false; }
  // A two-part selection (the screen configuration's "TwoPartSelection" holds as the song is
  // chosen): the chosen song waits for each joined side's chart to be marked chosen, and the
  // screen meanwhile takes only Back.
  virtual bool choosing_charts() const { return false; }
  // Marks the side's chart chosen while the screen is choosing charts; once every joined side's
  // is, the screen goes on as with a song chosen at once.
  virtual void choose_chart(PlayerNumber /*pn*/) {}
};
QLV_SCREEN_ABILITY(SongSelectionScreen, SongSelection);

// A screen whose menu a remote party can read (an addition of some builds: ask the top screen
// for it before use). The reader answers the menu's state as JSON text whenever the remote
// party asks; a later reader replaces the earlier one.
class RemoteMenuScreen {
 public:
  virtual ~RemoteMenuScreen() = default;
  virtual void SetRemoteMenuReader(std::function<std::string()> reader) = 0;
};
QLV_SCREEN_ABILITY(RemoteMenuScreen, RemoteMenu);

// Whether the top screen is a song selection whose players asked for the player options.
inline bool TopScreenGoesToOptions(const ScreenManager& screens) {
  const auto* selection = screens.top<SongSelectionScreen>();
  return selection && selection->going_to_options();
}

}  // namespace qlv
