#pragma once
// The base of the host's screens, and the plain stand-in: Start goes to the configured next
// screen, Back to the previous one, and AutoNext (when configured) goes next after that many
// seconds. Time on a screen is counted in clock ticks from its beginning.
//
// A screen is made of trees: its layers (from the system, by screen name) and its class's own
// content, which for a stand-in draws the screen's name, big and centred, what the players can
// do, and what the class shows (details()), light on a dark night-blue ground. Everything but
// the background hangs under one frame named after the screen, the screen itself, which the
// whole-screen motions move; the background stands apart under it, so a stage shared by
// screens never fades with one. Both hang on the screen's own scene while the screen is up, so
// messages reach them; as the screen ends they are taken off it and hear nothing more.
//
// A screen holds its input callbacks and its players' input redirections: both end with it.
// What it can do for the system beyond its trees it offers as abilities (platform/
// screen_abilities.hpp), each class the ones it implements, as it is made.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/listener_list.hpp"
#include "platform/screen_abilities.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"

namespace qlv::host {

class HostDisplay;
class HostScreenManager;
class TickClock;

class HostScreen {
 public:
  // What every screen uses: the screen manager it goes on or back through and reads its
  // configuration from, the clock its time counts by, the display's size, the messages its
  // scene hears and the beat its scene's effects follow (null: none). A class of its own takes
  // these and what else it uses, as it is made.
  struct Parts {
    HostScreenManager& screens;
    const TickClock& clock;
    const HostDisplay& display;
    MessageBus& messages;
    const scene::BeatSource* beat;
  };
  HostScreen(std::string name, Parts parts);
  virtual ~HostScreen();
  HostScreen(const HostScreen&) = delete;
  HostScreen& operator=(const HostScreen&) = delete;
  const std::string& screen_name() const { return screen_name_; }

  // The class's own behaviour: as the screen begins, every frame, and the engine's own
  // handling of a first press of a game button by a player.
  virtual void begin() {}
  virtual void update(double dt);
  virtual void press(PlayerNumber pn, const std::string& button);
  // A tap on the screen that nothing before the class took; whether the class took it.
  virtual bool tap(double /*x*/, double /*y*/) { return false; }
  // A finger's drag on the screen (its begin, each move and its end, in screen coordinates);
  // whether the class took it.
  virtual bool drag(TouchEvent::Kind /*kind*/, double /*x*/, double /*y*/) { return false; }
  // The screen's menu timer ran out: a stand-in goes on, as when Start is pressed.
  virtual void timer_ran_out();

  // ---- Trees
  // Builds the content and hangs every tree on the screen's scene, bottom to top: the
  // background, then the screen frame holding the underlay layer, the content, the overlay,
  // decorations and transitions. `layer` gives a layer's tree or null; it is asked once a kind.
  void assemble(const std::function<std::unique_ptr<scene::Frame>(ScreenLayer)>& layer);
  // Plays a command on every tree but the transitions ("On" as the screen starts, "Off" as it
  // leaves, "Cancel" as it goes back).
  void play_on_trees(scene::CommandName command);
  // The transition layer, when the screen has one.
  scene::Actor* layer(ScreenLayer kind) const;
  // The layers and the content as drawn, bottom to top; empty once the screen has ended.
  std::vector<const scene::Actor*> trees() const;
  // What a picture draws, bottom to top: the background and the screen frame.
  std::vector<const scene::Actor*> roots() const;
  // The screen frame; null once the screen has ended.
  scene::Frame* root() const { return root_; }
  // The class's own content under the screen frame, where its named parts hang ("PlayerP1",
  // "Banner"); null before the screen is assembled and once it has ended.
  scene::Frame* content() const { return content_; }
  // The frame's time for the trees: tweens, effects, queued commands, update functions.
  void update_trees(double dt);
  // Takes the trees off the screen (as the screen ends): they hear no message any more.
  void take_trees_off();

  // ---- Beneath another
  // A screen is laid over this one: its time on screen stands still until it resumes.
  void freeze();
  // The screen over it went; its time goes on from where it stood.
  void resume();

  // ---- Abilities
  const ScreenAbilities& abilities() const { return abilities_; }

  // ---- Input
  Subscription add_input_callback(ScreenManager::InputCallback callback);
  // Whether some callback took the event.
  bool offer_to_callbacks(const InputEvent& event) const;
  Subscription redirect(PlayerNumber pn);
  bool redirected(PlayerNumber pn) const;

  // ---- Picture
  // Whether the entrance is over: half a second on the screen, the in-transition's tweens
  // done and the screen's own motion over.
  bool entered() const;
  bool pictured = false;

 protected:
  // Seconds of the clock since the screen was made, less those it stood beneath another.
  double elapsed() const;
  // What the players can do here, shown under the name.
  virtual std::string hint() const;
  // What the class shows, a line each; asked again every frame.
  virtual std::vector<std::string> details() const { return {}; }
  // Adds what the class draws beyond the name, hint and details; w and h are the screen's.
  virtual void build(scene::Frame& /*content*/, double /*w*/, double /*h*/) {}
  // What the class draws under every layer of the screen frame (a gameplay screen's song
  // background); w and h are the screen's.
  virtual void build_beneath(scene::Frame& /*root*/, double /*w*/, double /*h*/) {}
  // Whether the content starts with the stand-in's ground, name, hint and details; a screen
  // class in working form draws only what build() adds.
  virtual bool draws_stand_in() const { return true; }

  // Offers one of the class's abilities to the system, named as its interface.
  template <ScreenAbilityInterface A>
  void offer(std::type_identity_t<A>& ability) {
    abilities_.offer<A>(ability);
  }

  HostScreenManager& manager_;
  const TickClock& clock_;
  const HostDisplay& display_;
  MessageBus& messages_;

 private:
  struct InputState {
    ListenerList<ScreenManager::InputCallback> callbacks;
    std::array<int, 2> redirections{0, 0};
  };
  // Over a background or underlay the ground only darkens what is under it.
  void build_content(scene::Frame& content, bool over_layers);
  std::vector<scene::Actor*> layer_trees() const;
  void refresh_details();

  std::string screen_name_;
  std::int64_t begin_tick_;
  std::optional<std::int64_t> frozen_tick_;  // while a screen is laid over it
  bool auto_fired_ = false;
  std::shared_ptr<InputState> input_;
  std::unique_ptr<scene::Scene> scene_;
  scene::Frame* root_ = nullptr;
  scene::Frame* content_ = nullptr;
  ScreenAbilities abilities_;
  std::array<scene::Actor*, std::size(kScreenLayers)> layers_{};
  std::vector<std::unique_ptr<scene::Actor>> taken_off_;  // trees of an ended screen
  scene::Text* details_ = nullptr;
  std::string shown_details_;
};

}  // namespace qlv::host
