/*
 * Builds one widget tree that outlasts screen changes and keeps itself current by listening to
 * broadcast messages. The layer's handlers work out text and visibility afresh from the system's
 * services each time, so it stores no copy of players, coins or screens. The message strip is
 * mounted as a child widget and does keep state, since a message may have to wait for a play
 * link's card to close. Modules must be registered before the layer is built, because the registry
 * is read once, during the build. The text rules at the end are free functions that take all they
 * need as arguments.
 */
#include "look/system_layer.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/chrome.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/play_link.hpp"
#include "look/touch_buttons.hpp"
#include "look/widget.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

constexpr const char* kLayer = "ScreenSystemLayer";
constexpr double kDefaultShow = 3.33;
constexpr int kStackedLines = 19;

// A list and not a map, so that modules load in the order they were registered.
struct ModuleRegistry {
  std::vector<std::pair<std::string, ModuleLoader>> files;
};

std::string LayerString(const System& sys, const char* key) {
  return sys.svc.theme.get_string(kLayer, key);
}

const char* Side(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "P1" : "P2";
}

bool OnResults(const std::string& screen) {
  return screen == kScreenEvaluationStage || screen == kScreenEvaluationNonstop ||
         screen == "ScreenEvaluationEmbed";
}

// The engine's own credit message for a corner.
std::string StockCreditMessage(const System& sys, PlayerNumber pn) {
  // A side that has not joined reads as empty. A joined side without a profile name gets the
  // insert-card text, which CornerCredit may still exchange for the guest text.
  if (!sys.svc.players.is_side_joined(pn)) return "";
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  if (profile && !profile->display_name.empty()) return profile->display_name;
  return LayerString(sys, "CreditsInsertCard");
}

// ---- The message strip

// The strip: a widget of its own, named "SystemMessage", that takes the messages, holds the
// latest while a play link's card is up and shows it once the card closes onto a menu.
class Strip final : public Widget {
 public:
  explicit Strip(System& sys) : Widget(sys) {}

 private:
  void Build() override {
    System& sys = this->sys();
    const double w = sys.svc.display.width(), h = sys.svc.display.height();
    // On touch systems the text starts further in, by a margin that grows with the shorter screen
    // side: at 854 by 480 it is 56 * 480 / 480 + 10 = 66, against 10 elsewhere.
    const double m = TouchFirst(sys) ? 56 * std::min(w, h) / 480 + 10 : 10;
    scale_ = TL_WideScale(sys, 0.8, 1);
    backing_ =
        add(scene::Quad::make().name("Backing").align(0, 0).size(w, 30).diffuse(Color{0, 0, 0, 0}));
    // The width limit is divided by the zoom so that the zoomed text still ends 10 short of the
    // right edge. With a width of 640, a margin of 10 and a zoom of 0.8, 620 becomes 775. The
    // floor of 1 keeps the limit positive on a very narrow display.
    text_ = add(scene::Text::make("Common Normal")
                    .name("Text")
                    .align(0, 0)
                    .xy(m, 10)
                    .zoom(scale_)
                    .maxwidth(std::max(1.0, (w - m - 10) / scale_))
                    .diffusealpha(0));
    scene::Frame& frame = root();
    on(frame, "StripHide", [this] { hide(std::nullopt); });
    on(frame, "SystemMessage",
       [this](scene::Actor&, const Value& p) { arrive(StripMessage::From(p)); });
    on(frame, "HideSystemMessage", [this] { finish(); });
    on(frame, "PlayLinkCard", [this] { apply_hold(); });
    every_frame(frame, [this](scene::Actor&, double) { apply_hold(); });
  }

  // Takes a new message, or the kept one when apply_hold plays it again. While a card is up the
  // message only replaces the kept one, so of several that come in that time the last survives.
  void arrive(StripMessage m) {
    if (PlayLink::CardUp(sys())) {
      kept_ = std::move(m);
      return;
    }
    const double now = sys().svc.clock.seconds();
    showing_until_ = ShowingUntil(m, now);
    showing_ = m;
    if (m.stack) {
      std::string text = m.text;
      // The old text has to be read before settext replaces it. It is joined on only while a
      // stacked message is still waiting to fade; otherwise the new text stands alone.
      if (displaying_) {
        const std::string current = text_->text();
        finish();
        text = StackLines(current, m.text);
      }
      text_->settext(text);
      show();
      // The wait sits on the root and not on the two parts, so the text and backing stay fully
      // shown until "StripHide" queues their fades.
      root().sleep(m.duration.value_or(kDefaultShow + 0.25)).queuecommand("StripHide");
      return;
    }
    text_->settext(m.text);
    show();
    hide(m.duration);
  }

  // Every frame, and at once when a card comes or goes.
  void apply_hold() {
    const double now = sys().svc.clock.seconds();
    if (PlayLink::CardUp(sys())) {
      // The card has just come up over a message that is still on show: it is kept for later,
      // unless a newer one is already waiting, and taken off the screen at once.
      if (showing_ && now < showing_until_) {
        if (!kept_) kept_ = showing_;
        finish();
      }
      // Forgotten after the first pass, so the following frames under the same card don't keep the
      // message again or clear the strip again.
      showing_.reset();
      return;
    }
    // Waits for CardGone and not merely for CardUp to turn false. The kept message then starts
    // over with its whole duration, not with what was left of it.
    if (kept_ && PlayLink::CardGone(sys())) {
      StripMessage m = std::move(*kept_);
      // Emptied before arrive is called, as arrive may fill it again if a card is up; clearing it
      // afterwards would lose that message.
      kept_.reset();
      arrive(std::move(m));
    }
  }

  // The pending fades complete at once: the strip disappears.
  void finish() {
    root().finishtweening();
    backing_->finishtweening().diffusealpha(0);
    text_->finishtweening().diffusealpha(0);
    displaying_ = false;
  }

  void show() {
    // Drops a "StripHide" still queued by an earlier stacked message, which would otherwise hide
    // the new text too soon.
    root().stoptweening();
    backing_->finishtweening();
    text_->finishtweening();
    // The height comes from the text, so settext must have run before this. A text 24 high at a
    // scale of 0.8 gives (24 + 16) * 0.8 = 32.
    backing_->diffusealpha(0.85).setheight((text_->height() + 16) * scale_);
    text_->diffusealpha(1);
    displaying_ = true;
  }

  void hide(std::optional<double> d) {
    // Without a duration the backing fades from 3.33 to 3.58 seconds and the text from 3 to 3.5,
    // so the text is gone before its backing. Both fades are queued after the state set by show().
    backing_->sleep(d.value_or(kDefaultShow)).linear(0.25).diffusealpha(0);
    text_->sleep(d.value_or(3)).linear(0.5).diffusealpha(0);
    // Cleared as soon as the fades are queued, not when they end, so a stacked message that
    // follows a plain one replaces it instead of joining its lines.
    displaying_ = false;
  }

  Part<scene::Quad> backing_;
  Part<scene::Text> text_;
  double scale_ = 1;
  // The message waiting for a card to close, and the one last put on show. The second counts only
  // until showing_until_, as nothing resets it when its fade ends.
  std::optional<StripMessage> kept_, showing_;
  double showing_until_ = 0;
  bool displaying_ = false;
};

// ---- Credits

bool CreditsShown(const System& sys) {
  const std::string& top = sys.svc.screens.top_screen_name();
  return top.empty() || MetricBool(sys, top, "ShowCreditDisplay", true);
}

// On the results screens a corner shows just for a joined side, whatever the screen's metric says.
// Before there is a top screen it is shown, and elsewhere the metric decides.
void CheckCorner(const System& sys, scene::Text& text, PlayerNumber pn) {
  const std::string& top = sys.svc.screens.top_screen_name();
  if (top.empty()) {
    text.visible(true);
  } else if (OnResults(top)) {
    text.visible(sys.svc.players.is_side_joined(pn));
  } else {
    text.visible(MetricBool(sys, top, "ShowCreditDisplay", true));
  }
}

void UpdateAvatar(System& sys, scene::Sprite& sprite, PlayerNumber pn) {
  const std::optional<std::string> path = GetPlayerAvatarPath(sys, pn);
  // Whatever was under way stops first, so the picture goes (or comes) at once and only the
  // fade-in is a motion.
  if (!path || path->empty()) {
    // Unloading also empties the texture path, so the same picture is loaded and faded in again if
    // it comes back.
    if (!sprite.texture_path().empty())
      sprite.stoptweening().load("").diffusealpha(0).visible(false);
    return;
  }
  // Shown or hidden before any fade is queued, so it holds at once.
  const std::string& top = sys.svc.screens.top_screen_name();
  if (!top.empty()) {
    // A screen without this metric follows its credit setting, so avatars and credits hide
    // together unless the theme separates them.
    const Value avatar = sys.svc.theme.metric(top, "ShowPlayerAvatar");
    sprite.visible(avatar.is_nil() ? MetricBool(sys, top, "ShowCreditDisplay", true)
                                   : avatar.truthy());
  }
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  // An unchanged picture is left alone, so a screen change doesn't make it fade in again.
  if (sprite.texture_path() != *path) {
    sprite.stoptweening().load(*path).zoomto(32, 32).valign(1).y(h);
    if (pn == PlayerNumber::P1)
      sprite.halign(0).x(0);
    else
      sprite.halign(1).x(w);
    sprite.diffusealpha(0).linear(0.075).diffusealpha(1);
  }
}

// The layer: a widget that keeps the avatars, the corner credits and the credit line, and
// follows the screens, the coins and the players through their handlers.
class Layer final : public Widget {
 public:
  explicit Layer(System& sys) : Widget(sys) {}

 private:
  void Build() override {
    for (PlayerNumber pn : kPlayers) AddAvatar(pn);
    // The theme's own graphic is optional; an empty frame takes its place when there is none.
    if (std::unique_ptr<scene::Actor> aux = LoadGraphic(sys(), "", "ScreenSystemLayer aux"))
      root().add(std::move(aux));
    else
      add(scene::Frame::make().name("Aux"));
    for (PlayerNumber pn : kPlayers) AddCorner(pn);
    AddCreditLine();
    AddModules();
    add(root_part(), Mount<Strip>(sys(), "SystemMessage").first);
    for (const char* name : {"_modules/Quorlavine Service", "_modules/QLV Touch Buttons",
                             "_modules/Quorlavine Downloads", "_modules/QLV MoneyMatch Notice"})
      if (std::unique_ptr<scene::Actor> piece = LoadGraphic(sys(), "", name))
        root().add(std::move(piece));
  }

  // A side's avatar, made again as the screen changes and as a player of its side joins,
  // leaves or takes a profile.
  void AddAvatar(PlayerNumber pn) {
    const Part<scene::Sprite> avatar =
        add(scene::Sprite::make().name(std::string("Avatar") + Side(pn)).visible(false));
    on(*avatar, "AvatarUpdate", [this, avatar, pn] { UpdateAvatar(sys(), *avatar, pn); });
    on(*avatar, "ScreenChanged", [avatar] { avatar->queuecommand("AvatarUpdate"); });
    for (const char* message : {"PlayerJoined", "PlayerUnjoined", "PlayerProfileSet"})
      on(*avatar, message, [avatar, pn](scene::Actor&, const Value& p) {
        const Value player = p.get("Player");
        // A message that names no player refreshes both sides. Otherwise the name may come short
        // or long: "P1" and "PlayerNumber_P1" both match the first side.
        if (player.is_nil() || player.to_plain_text() == Side(pn) ||
            player.to_plain_text() == std::string("PlayerNumber_") + Side(pn))
          avatar->queuecommand("AvatarUpdate");
      });
  }

  // A side's corner credit text, at the configured place.
  void AddCorner(PlayerNumber pn) {
    System& sys = this->sys();
    const double w = sys.svc.display.width(), h = sys.svc.display.height();
    const std::string name = std::string("Credits") + Side(pn);
    const bool p1 = pn == PlayerNumber::P1;
    // Each coordinate falls back by itself when its metric is not a number. On a 640 by 480
    // display the defaults are 16, 464 for the first player and 624, 464 for the second.
    const Value x = sys.svc.theme.metric(kLayer, name + "X");
    const Value y = sys.svc.theme.metric(kLayer, name + "Y");
    const Part<scene::Text> text = add(scene::Text::make("Common Normal")
                                           .name(name)
                                           .halign(p1 ? 0 : 1)
                                           .zoom(0.5)
                                           .xy(x.is_number() ? x.as_number() : (p1 ? 16 : w - 16),
                                               y.is_number() ? y.as_number() : h - 16)
                                           .diffuse(Color{1, 1, 1, 1})
                                           .visible(false));
    // Text and visibility are refreshed apart, so a message that affects one of them leaves the
    // other as it was.
    const auto take = [this, text, pn] { text->settext(CornerCredit(this->sys(), pn)); };
    const auto check = [this, text, pn] { CheckCorner(this->sys(), *text, pn); };
    const auto both = [take, check] {
      take();
      check();
    };
    on(*text, "Init", both);
    for (const char* message : {"ScreenChanged", "CoinsChanged", "CoinModeChanged", "PlayerJoined",
                                "PlayerUnjoined", "PlayerProfileSet"})
      on(*text, message, both);
    on(*text, kMoneyMatchChanged, take);
    on(*text, "VisualStyleSelected", check);
    on(*text, "CornerCheck", check);
    on(*text, "PlayLinkCard", [text] {
      // Checks the visibility twice, about 0.05 and 0.45 seconds after the message.
      text->sleep(0.05).queuecommand("CornerCheck").sleep(0.4).queuecommand("CornerCheck");
    });
  }

  void AddCreditLine() {
    const double w = sys().svc.display.width(), h = sys().svc.display.height();
    const Part<scene::Text> line = add(scene::Text::make("Common Footer")
                                           .name("CreditLine")
                                           .zoom(0.5)
                                           .xy(w / 2, h - 16)
                                           .diffuse(Color{1, 1, 1, 1}));
    const auto refresh = [this, line] {
      const System& sys = this->sys();
      // With no top screen yet there is no metric to ask, so the visibility stays as it is and
      // only the text is set.
      if (!sys.svc.screens.top_screen_name().empty()) line->visible(CreditsShown(sys));
      line->settext(CreditLine(sys)).diffuse(Color{1, 1, 1, 1});
    };
    on(*line, "Init", refresh);
    for (const char* message :
         {"ScreenChanged", "CoinModeChanged", "CoinsChanged", "VisualStyleSelected"})
      on(*line, message, refresh);
  }

  // The modules: loaded once, each file's objects in one frame per screen.
  void AddModules() {
    System& sys = this->sys();
    std::map<std::string, Part<scene::Frame>> frames;
    const std::string folder = sys.svc.theme.folder_path() + "/Modules/";
    // A module that fails is skipped and the rest still load. Two modules with objects for one
    // screen share its frame, in registration order.
    for (const auto& [file, loader] : sys.part<ModuleRegistry>().files) {
      std::optional<ModuleObjects> objects = RunModule(folder + file, loader);
      if (!objects) continue;
      for (auto& [screen, list] : *objects) {
        // A reference into the map, so the frame made on the next line is found again by later
        // modules.
        Part<scene::Frame>& frame = frames[screen];
        if (!frame) frame = AddModuleFrame(screen);
        for (std::unique_ptr<scene::Actor>& object : list)
          if (object) frame->add(std::move(object));
      }
    }
  }

  // A module's objects, or nothing when it fails to load or to run (the error logged).
  std::optional<ModuleObjects> RunModule(const std::string& path, const ModuleLoader& loader) {
    System& sys = this->sys();
    sys.svc.log.info("Loading module: " + path);
    ModuleRun run;
    try {
      // Loading and running are caught separately so that the log tells which of them failed. A
      // loader that returns an empty function counts as a module without objects, not as a
      // failure.
      run = loader(sys);
    } catch (const std::exception& e) {
      sys.svc.log.error("Error loading module: " + path + " with error:\n    " + e.what());
      return std::nullopt;
    }
    ModuleObjects objects;
    try {
      if (run) objects = run(sys);
    } catch (const std::exception& e) {
      sys.svc.log.error("Error executing module: " + path + " with error:\n    " + e.what());
      return std::nullopt;
    }
    return objects;
  }

  // The hidden frame of a screen's module objects, shown (and played "Module") while that
  // screen is on top.
  Part<scene::Frame> AddModuleFrame(const std::string& screen) {
    const Part<scene::Frame> frame =
        add(scene::Frame::make().name("Module " + screen).visible(false));
    on(*frame, "ScreenChanged", [this, frame, screen] {
      // The name must match exactly. "Module" is queued on each change to this screen, so a
      // module's objects get it again on every return.
      const bool here = sys().svc.screens.top_screen_name() == screen;
      frame->visible(here);
      if (here) frame->queuecommand("Module");
    });
    return frame;
  }
};

}  // namespace

// Registering a file name a second time replaces its loader but keeps its place in the loading
// order.
void AddModule(System& sys, const std::string& file, ModuleLoader loader) {
  auto& files = sys.part<ModuleRegistry>().files;
  auto it =
      std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == file; });
  if (it != files.end())
    it->second = std::move(loader);
  else
    files.emplace_back(file, std::move(loader));
}

StripMessage StripMessage::From(const Value& params) {
  StripMessage m;
  const Value message = params.get("Message");
  m.text = message.is_nil() ? "" : message.to_plain_text();
  Value duration = params.get("Duration"), stack = params.get("Stack");
  // Senders that give the two the other way round.
  if (stack.is_number()) std::swap(duration, stack);
  // A negative duration becomes 0. An infinite one, or one that is not a number, is dropped, so
  // the defaults apply and the strip can't stay up for ever.
  if (duration.is_number() && std::isfinite(duration.as_number()))
    m.duration = std::max(0.0, duration.as_number());
  m.stack = stack.truthy();
  m.no_animate = params.get("NoAnimate");
  return m;
}

double ShowingUntil(const StripMessage& m, double now) {
  // The added 0.25 is the backing's fade: a plain message that came at 10 with a duration of 2
  // counts until 12.25.
  return now + m.duration.value_or(kDefaultShow) + 0.25;
}

std::string StackLines(const std::string& current, const std::string& message) {
  std::vector<std::string> lines;
  std::istringstream in(current + "\n" + message);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  // With 19 lines on the strip and 2 new ones, first is 2, so the two oldest go. The comparison
  // comes before the subtraction because the unsigned difference would wrap round on a short list.
  const std::size_t first = lines.size() > kStackedLines ? lines.size() - kStackedLines : 0;
  std::string out;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (!out.empty()) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string CreditLine(const System& sys) {
  const CoinMode mode = sys.svc.machine.coin_mode();
  // Event mode takes precedence over pay and free play, but not over home mode, which shows
  // nothing.
  if (EnginePrefBool(sys, "EventMode") && mode != CoinMode::Home)
    return LayerString(sys, "EventMode");
  switch (mode) {
    case CoinMode::Pay: {
      const Value pref = sys.svc.prefs.get("CoinsPerCredit");
      // The divisor below, so it has to be at least 1. With 7 coins at 3 a credit the line shows 2
      // credits and then "1/3"; at 1 a credit there is no remainder to show.
      const int per =
          CoinsPerCredit(pref.is_number() ? std::optional(pref.as_number()) : std::nullopt);
      const int coins = sys.svc.machine.coins();
      const std::string credits =
          LayerString(sys, "CreditsCredits") + "     " + std::to_string(coins / per);
      if (per > 1)
        return credits + "     " + std::to_string(coins % per) + "/" + std::to_string(per);
      return credits;
    }
    case CoinMode::Free:
      return LayerString(sys, "FreePlay");
    case CoinMode::Home:
      break;
  }
  return "";
}

std::string CornerCredit(const System& sys, PlayerNumber pn) {
  std::string text = StockCreditMessage(sys, pn);
  if (text == LayerString(sys, "CreditsInsertCard") && !EnginePrefBool(sys, "MemoryCards"))
    text = LayerString(sys, "CreditsGuest");
  // Asked last, so a match name replaces whatever was chosen above, even the empty text of a side
  // that has not joined. No registered function, or no name from it, leaves the text alone.
  if (const auto* name = sys.functions.find(fn::MoneyMatch::FooterName))
    if (std::optional<std::string> match = (*name)(pn)) text = *match;
  return text;
}

std::unique_ptr<scene::Frame> SystemLayer(System& sys) {
  return Widget::Mount<Layer>(sys, "SystemLayer").first;
}

void InstallSystemLayer(System& sys) {
  // The screen manager gets a function that builds the layer, not a finished tree. It holds the
  // system by reference, so the system must outlive it; what the registration returns is handed to
  // the system to keep.
  sys.keep(sys.svc.screens.set_system_layer([&sys] { return SystemLayer(sys); }));
}

}  // namespace qlv::Look
