#pragma once
// The host's screen manager over the screen configuration ("screens.ini" of the theme): each
// screen section names its Class, NextScreen, PrevScreen and, for stand-ins that go on by
// themselves, AutoNext (seconds). "[Common] FirstScreen" is where start() begins.
//
// NextScreen and PrevScreen are screen names or expressions; an expression (anything holding
// a "." or equal to "SelectMusicOrCourse") is handed to the step resolver.
//
// Leaving a screen: go_next()/go_back() evaluate the screen's expression once, and the screen
// is then leaving: presses, updates, AutoNext and further go_next()/go_back() calls do nothing
// more on it, and the next update() begins the screen it leaves for. A resolver answer of
// nothing, or an unknown screen name, is logged as an error and the screen stays.
//
// add_screen_on_top() lays a screen over the top one (platform/screens.hpp): the one beneath is
// frozen, its time on screen standing still, and is drawn under the laid one while the laid
// one's "ShowsScreenBeneath" is not false. The laid screen leaves by go_next()/go_back() as any
// screen does, its Off or Cancel and its transition played, and then goes: the one beneath is on
// top again, asks for its music as it did when it began, and is told by the resume listeners
// and "ScreenChanged". Any switch to a named screen
// ends every screen beneath too, the top one first.
//
// set_new_screen() switches at once. Called while a screen is beginning (from a begin listener
// or from the screen's own begin), the switch is queued and completes right after that begin;
// go_to() and go_next() called then make the screen leave as soon as it has begun, however it
// came on.
// Screens that are left are kept alive until the next update(), so a screen's own handler may
// safely cause a switch.
//
// A screen's behaviours (registered by screen name, without regard to case) run after its
// class's own begin and update and before it ends; input goes to the top screen's input
// callbacks, then its behaviours, then, unless one took it or its player's input is redirected,
// to the class's own handling of first presses. Input reaches no screen that is leaving. Before
// all of them, a first press that enters one of the screen's codes (host/codes.hpp) is
// broadcast as "CodeMessage" {Name, PlayerNumber}; the press then goes on as any other.
//
// A screen is assembled as it begins, after its class's own begin: its layers and its class's
// content hang on the screen's scene, which makes messages reach them; then its behaviours
// begin and every tree but the transitions gets "On" (the in-transition too). A layer of some
// kind is the one registered under the screen's name (without regard to case), else the one
// the screen's configuration names ("InLayer", "OutLayer", "CancelLayer", "BackgroundLayer",
// "UnderlayLayer", "OverlayLayer", "DecorationsLayer": a layer registered under that name, of
// that kind or else of any; several names split by commas are built into one frame, in that
// order), else its "Fallback" screen's, and so on; the chain ends with
// the layers registered under "Screen", every screen's defaults. A factory may give nothing.
// Everything but the background hangs under the screen's own frame (named after it), which the
// whole-screen motions move. Leaving forward plays "Off" on the trees and "On" on the
// out-transition, going back "Cancel" and the cancel-transition's "On" (or, for a screen whose
// "CancelThroughOut" is true, the out-transition's "On" and then its "Cancel"); the next screen
// begins once that transition's own tweens are done, on the first update after. As the screen
// ends its trees are taken off its scene. The system layer hangs on a scene of its own above
// every screen, built once, Init only; the sync overlay's layer on one of its own under it.
//
// Listeners, resolvers, behaviours and layers are held by the handles that added them. What a
// scenario scripts for the screens (songs, judgments, failing, the style) is the Scripting part's,
// which the stand-in screens read.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/listener_list.hpp"
#include "host/text/text_util.hpp"
#include "platform/choice_screen.hpp"
#include "platform/game_state.hpp"
#include "platform/music.hpp"
#include "platform/screen_config.hpp"
#include "platform/screens.hpp"
#include "platform/typed_value.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"

namespace qlv::host {

class ModalLayer;

class HostDialogs;
class HostDisplay;
class HostGameState;
class HostPreferences;
class HostGameplay;
class HostProfiles;
class HostOptionRowService;
class HostLog;
class HostMusic;
class HostMusicWheel;
class HostOtherGames;
class HostSongLibrary;
class HostThemeResources;
class HostTouchControls;
class HostSyncOverlay;
class Scripting;
class HostScreen;
class TickClock;

class HostScreenManager : public ScreenManager {
 public:
  // What the screen manager and its screens use of the host; each screen is handed what it
  // uses of these as it is made (host/screens/make_screen.cpp).
  struct Parts {
    HostThemeResources& theme;
    HostGameState& game;
    HostSongLibrary& songs;
    Scripting& scripting;
    TickClock& clock;
    HostLog& log;
    MessageBus& messages;
    HostDisplay& display;
    HostGameplay& gameplay;
    HostMusicWheel& wheel;
    HostProfiles& profiles;             // what the profile screens load and save
    HostOptionRowService& option_rows;  // where the options screens get their rows
    HostMusic& music;                   // what plays each screen's music as it begins
    HostTouchControls& touch;           // the touch Back a gameplay screen moves and hears
    HostSyncOverlay& sync;              // the song's sync, reported to the sync overlay's layer
    HostDialogs& dialogs;               // what a screen opens over itself
    HostPreferences& prefs;             // the engine preferences a screen sets and saves
    HostOtherGames& othergames;         // the other games' songs a reading screen reads
  };
  explicit HostScreenManager(Parts parts);
  ~HostScreenManager() override;
  // The screens and the system layer go, with everything their trees hold, while the host's
  // services their objects may call on the way out are still there (as the host goes).
  void close_all();

  const std::string& top_screen_name() const override;
  scene::Frame* top_frame() const override;
  scene::Frame* top_screen_frame() const override;
  scene::Actor* top_layer(ScreenLayer kind) const override;
  const ScreenAbilities* top_abilities() const override;
  std::string screen_class(const std::string& screen) const override;
  void set_new_screen(const std::string& screen) override;
  void go_next() override;
  void go_back() override;
  std::string previous_screen_name() const override;
  std::string next_screen_name() const override;
  void go_to(const std::string& screen) override;
  void go_back_to(const std::string& screen) override;
  void add_screen_on_top(const std::string& screen) override;
  bool top_is_laid() const override { return top_ && !beneath_.empty(); }
  // How many screens stand frozen beneath the top one.
  std::size_t screens_beneath() const { return beneath_.size(); }
  // Called as a laid screen has gone and the one beneath is on top again, with its name.
  [[nodiscard]] Subscription add_screen_resume_listener(ScreenListener listener);
  [[nodiscard]] Subscription set_step_resolver(StepResolver resolver) override;
  // Asked as the top screen leaves forward for another (go_next, go_to): the screen to go to in
  // its place, or nothing. The gate set last is asked; a screen that is not configured is not
  // gone to.
  using ScreenGate = std::function<std::optional<std::string>(const std::string& to)>;
  [[nodiscard]] Subscription set_screen_gate(ScreenGate gate);
  [[nodiscard]] Subscription add_screen_begin_listener(ScreenListener listener) override;
  [[nodiscard]] Subscription add_screen_end_listener(ScreenEndListener listener) override;
  [[nodiscard]] Subscription add_behaviour(const std::string& screen,
                                           ScreenBehaviour behaviour) override;
  [[nodiscard]] Subscription add_element(const std::string& name, LayerFactory factory) override;
  // The layer of that kind a screen of that name has (as it would be built for the screen);
  // null when it has none. A screen drawn over the top screen is dressed with it.
  std::unique_ptr<scene::Frame> layer_for(const std::string& screen, ScreenLayer kind) const {
    return build_layer(screen, kind);
  }
  // A new copy of the element of that name; null when none was given.
  std::unique_ptr<scene::Frame> element(const std::string& name) const;
  [[nodiscard]] Subscription add_layer(const std::string& screen, ScreenLayer layer,
                                       LayerFactory factory) override;
  [[nodiscard]] Subscription set_system_layer(LayerFactory factory) override;
  [[nodiscard]] Subscription add_choice_scroller(const std::string& screen,
                                                 ChoiceScroller scroller) override;
  // The choice scroller of that screen; null when the system gives none.
  std::shared_ptr<ChoiceScroller> choice_scroller(const std::string& screen) const;
  // Leaves the top screen for the screen its configuration value `key` names (a screen name or
  // an expression, evaluated once), as go_next() does for "NextScreen"; going back for
  // "PrevScreen". An absent value, an expression without an answer or an unknown screen is
  // logged as an error and the screen stays.
  void go_by(const std::string& key);
  [[nodiscard]] Subscription add_input_callback(InputCallback callback) override;
  [[nodiscard]] Subscription redirect_input(PlayerNumber pn) override;
  bool input_redirected(PlayerNumber pn) const override;

  // Begins the first screen.
  void start();
  // Called once, as the first screen is about to begin.
  void set_before_first_screen(std::function<void()> before) { before_first_ = std::move(before); }
  // The frame's screen step: completes a pending switch, else advances the top screen.
  void update(double dt);
  // The frame's tween step: the top screen's trees and the system layer.
  void update_trees(double dt);

  // What a picture of the screen shows, bottom to top: the screens beneath that show (each
  // one's background and frame), the top screen's background and its frame, the open dialog,
  // the sync overlay's layer, then the system layer.
  std::vector<const scene::Actor*> picture_trees() const;
  // Called once for every screen, with its name, when its entrance is over (or, for a screen
  // that goes before that, as it ends), to take its picture.
  void set_picture_taker(std::function<void(const std::string& screen)> taker) {
    picture_taker_ = std::move(taker);
  }
  // The host's start-up screen, shown before any screen (null: none). While no screen is on top
  // it is what a picture shows; take_start_up_picture hands it to the picture taker under that
  // name.
  void set_start_up_screen(const scene::Actor* tree) { start_up_ = tree; }
  void take_start_up_picture(const std::string& name);
  // The frame's picture step: the top screen's picture when it is due.
  void take_due_picture();
  // The top screen's picture now, unless it has one (as a session ends on it).
  void take_missing_picture();
  HostScreen* top() const { return top_.get(); }
  // The top screen's abilities by kind: top<OptionListScreen>() (platform/screens.hpp).
  using ScreenManager::top;
  // An input event for the top screen; whether something took it.
  bool input(const InputEvent& event);
  // A tap that lands on an object of the system layer with a "TouchDown" command is that
  // object's: the topmost such object (the last drawn) plays "TouchDown" and then "Tapped", and
  // nothing under it hears the tap. False when no object takes it.
  bool take_tap(double x, double y);
  // A first press of a game button ("Start", "Back", "Select", "MenuLeft", ...) by a player.
  void press(PlayerNumber pn, const std::string& button);

  // Whether a screen of this name is configured (a section with a Class).
  bool has_screen(const std::string& screen) const;
  // Whether the top screen is leaving, and for which screen.
  bool is_leaving() const { return pending_.has_value(); }
  std::optional<std::string> leaving_for() const { return pending_; }
  // Every screen begun, in order.
  const std::vector<std::string>& history() const { return history_; }
  // Next/previous expressions evaluated so far.
  int evaluations() const { return evaluations_; }

  // A screen's own configuration value; nil when absent.
  Value metric(const std::string& screen, const std::string& key) const;
  // A configuration value that may be an expression ("Branch.X"): the resolver's answer for
  // an expression (nothing without one), else the text as it stands; nothing for a value that
  // is not text. Not counted among the next and previous screens' evaluations.
  std::optional<std::string> metric_text(const std::string& screen, const std::string& key) const;
  // The screen configuration through the screens' Fallback chains; a wrong kind is warned once
  // per screen manager.
  ScreenConfig config() const;
  // A layer over the top screen (the open dialog) that takes input first, updates with the
  // screen's trees, is pictured over them and hears the screen end; null for none. Set after
  // construction, as the host's dialogs stand over the screen manager and go before it.
  void set_modal(ModalLayer* modal) { modal_ = modal; }
  bool modal_open() const;
  // The beat the effects of every scene the manager makes follow.
  void set_beat(const scene::BeatSource* beat) { beat_ = beat; }
  const scene::BeatSource* beat() const { return beat_; }
  // The runtime of every scene the manager makes, in scope while it begins screens, updates,
  // hands input on and pictures; null until the host sets it (then the one in scope is used).
  void set_runtime(scene::Runtime* runtime) { runtime_ = runtime; }
  scene::Runtime* runtime() const { return runtime_; }

 private:
  // Leaves the top screen for that screen; `returning`: a laid screen goes back to the one
  // beneath.
  void leave_for(const std::string& name, bool back, bool returning);
  // The top screen ends: its behaviours' end, the modal layer's, the end listeners; its trees
  // go off and it is retired.
  void end_top();
  // The screens beneath end too, the nearest first, as a switch leaves them all.
  void end_beneath();
  // The laid screen that left has gone: the one beneath is on top again.
  void resume_beneath();
  // Whether the screen of that name, laid over another, shows it.
  bool shows_beneath(const std::string& screen) const;
  // Whether a screen began.
  bool switch_to(const std::string& screen);
  void begin_one(const std::string& screen);
  // As a screen begins, and as a screen beneath a laid one is on top again, the engine asks the
  // theme for its music: the sound its "MusicName" names, else "<screen> music"; an answer that
  // is not playing already starts playing, and without an answer the music goes on as it was.
  void play_screen_music(const std::string& screen);
  // Whether that screen is no longer on top or is leaving.
  bool moved_on(const HostScreen* screen) const;
  // The top screen's codes a first press enters, each broadcast as "CodeMessage".
  void broadcast_codes(const InputEvent& event);
  // The behaviours of that screen, in the order added.
  template <typename Visit>
  bool behaviours_of(const std::string& screen, Visit&& visit) const;

  std::shared_ptr<LayerFactory> factory(const std::string& name, ScreenLayer kind) const;
  std::shared_ptr<LayerFactory> named_factory(const std::string& name, ScreenLayer kind) const;
  std::unique_ptr<scene::Frame> build_named(const std::string& names, ScreenLayer kind) const;
  std::unique_ptr<scene::Frame> build_layer(const std::string& screen, ScreenLayer kind) const;
  void refresh_system_layer();
  // The sync overlay's layer (the system's overlay of "ScreenSyncOverlay") over every screen,
  // built anew when its registration changes, Init only, as the system layer is.
  void refresh_sync_layer();
  void take_picture(HostScreen& screen);
  // The top screen's transition as it leaves, when it has one.
  scene::Actor* leaving_transition() const;
  // Whether the top screen's leaving transition (when it has one) has played out.
  bool transition_done() const;

  Parts parts_;
  mutable BadValueReports reports_;
  ListenerList<StepResolver> resolvers_;
  ListenerList<ScreenGate> gates_;
  ListenerList<ScreenListener> listeners_;
  ListenerList<ScreenEndListener> end_listeners_;
  // By screen name in lower case.
  ListenerLists<std::string, ScreenBehaviour, CaseLess> behaviours_;
  ListenerLists<std::pair<std::string, ScreenLayer>, LayerFactory> layers_;
  ListenerLists<std::string, LayerFactory> elements_;
  ListenerLists<std::string, ChoiceScroller, CaseLess> scrollers_;
  ListenerList<LayerFactory> system_layer_factories_;
  std::shared_ptr<LayerFactory> system_layer_factory_;  // the one system_layer_ was built from
  std::unique_ptr<scene::Scene> system_layer_;
  const std::pair<std::string, ScreenLayer> sync_key_;  // made once: a frame allocates nothing
  std::shared_ptr<LayerFactory> sync_layer_factory_;
  std::unique_ptr<scene::Scene> sync_layer_;
  std::function<void(const std::string&)> picture_taker_;
  std::function<void()> before_first_;
  const scene::Actor* start_up_ = nullptr;
  ModalLayer* modal_ = nullptr;
  bool leaving_back_ = false;
  std::unique_ptr<HostScreen> top_;
  std::string top_name_;
  // The screens the top one is laid over, the bottom one first; each frozen as it was.
  std::vector<std::unique_ptr<HostScreen>> beneath_;
  bool returning_ = false;  // the laid top screen is leaving for the one beneath
  ListenerList<ScreenListener> resume_listeners_;
  std::vector<std::unique_ptr<HostScreen>> retired_;
  std::optional<std::string> pending_;  // leaving for this screen
  bool in_begin_ = false;
  const scene::BeatSource* beat_ = nullptr;
  scene::Runtime* runtime_ = nullptr;
  std::optional<std::string> queued_;  // set_new_screen during a begin
  std::vector<std::string> history_;
  int evaluations_ = 0;
};

}  // namespace qlv::host
