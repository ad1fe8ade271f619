/*
 * Builds the frames that play as one screen gives way to the next, and registers them with the
 * screen manager. One table, Entries, pairs a name with the kind of layer and its builder;
 * InstallTransitionLayers turns its rows into factories, and Layer builds one straight from its
 * name. A builder makes a named frame, adds its quads or sounds, and leaves the motion to commands
 * such as "On", so the state of the hand-over is read when the screen plays and not when the layer
 * is built. Black passes between screens through the system: a fade out calls LeftBlack, and the
 * in layer of the next screen asks TakeBlack or PassBlack.
 */
#include "look/transitions_layers.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "core/system.hpp"
#include "look/chrome.hpp"
#include "look/look.hpp"
#include "look/play_link.hpp"
#include "look/shared_stage.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"

namespace qlv::Transitions {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
// How much of the screen the in layer's black covers: it still covers a screen drawn smaller.
constexpr double kInCover = 1.2;
constexpr double kFadeFastSeconds = 0.2, kFadeNormalSeconds = 0.4, kFadeOutNormalWait = 0.1;
constexpr double kDarkBackground = 0.65;
constexpr double kPromptWait = 0.3, kPromptUnderlay = 0.9, kPromptUnderlaySeconds = 0.3;
constexpr double kWaitSeconds = 0.4;

using Frame = scene::Frame;
using Actor = scene::Actor;

// Held by the system: the layers' handlers do nothing once the system is gone, as the host's
// screens may outlive it.
struct Alive {
  // Nothing reads the value; what counts is its lifetime. Handlers hold weak pointers to it, which
  // expire when the system drops this part.
  std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
};

// A handler that needs the system, called only while the system lives.
template <typename Fn>
std::function<void(Actor&)> WithSystem(System& sys, Fn fn) {
  // Weak on purpose: a shared copy inside the handler would keep the token alive, and the test
  // below would pass after the system had gone.
  std::weak_ptr<const bool> alive = sys.part<Alive>().token;
  System* system = &sys;
  // The system is captured as a plain pointer and used only after the token has been tested, so
  // the order inside this handler matters.
  return [alive, system, fn](Actor& self) {
    if (!alive.expired()) fn(*system, self);
  };
}

// The frame is put on the heap before any part is added, so the pointers to parts that the
// builders capture belong to the frame that is handed out.
std::unique_ptr<Frame> Named(std::string_view name) {
  return std::make_unique<Frame>(Frame::make().name(std::string(name)));
}

// A quad over the whole screen (or `cover` times it), of that colour.
scene::Quad& Cover(const System& sys, Frame& layer, const Color& c, double cover = 1) {
  // The display's size is read once, as the layer is built. The quad is centred, so a larger cover
  // spills over evenly: 1.2 on a width of 1280 gives 1536, which is 128 beyond each side.
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  return layer.add(
      scene::Quad::make().name("Cover").size(cover * w, cover * h).xy(w / 2, h / 2).diffuse(c));
}

// Keeps the colour and drops the alpha, so a cover starts unseen and a later tween has nothing but
// the alpha to move.
Color Transparent(Color c) {
  c.a = 0;
  return c;
}

// The black a screen takes over from one that ended on black, fading away.
void FadeBlackAway(Actor& quad) {
  // The first alpha applies at once, since the queue has just been emptied; the second is the
  // target of the linear tween. Without the stop, a tween still running would delay the jump to
  // full black.
  quad.stoptweening().diffusealpha(1).linear(InSeconds).diffusealpha(0);
}

// Fades the screen itself in and, after a black ending, lifts a black cover at the same time. The
// cover is the oversized one, so that no edge shows while the screen is drawn smaller.
std::unique_ptr<Frame> ScreenIn(System& sys, std::string_view name) {
  auto layer = Named(name);
  Actor* black = &Cover(sys, *layer, Transparent(kBlack), kInCover);
  layer->on("On", WithSystem(sys, [black](System& sys, Actor& self) {
              // Asked once and kept, because both the screen's own fade and the cover depend on
              // the answer. It is asked before the screen is looked up, so the black is taken over
              // even where no screen is found.
              const bool under_black = TakeBlack(sys);
              if (Actor* screen = ScreenOf(&self)) FadeIn(sys, *screen, under_black);
              if (under_black) FadeBlackAway(*black);
            }));
  return layer;
}

std::unique_ptr<Frame> PassBlackOn(System& sys, std::string_view name) {
  auto layer = Named(name);
  Actor* black = &Cover(sys, *layer, Transparent(kBlack), kInCover);
  layer->on("On", WithSystem(sys, [black](System& sys, Actor& self) {
              if (PassBlack(sys)) {
                // Set with no tween, so the black is there from the first frame and the layer adds
                // no wait. The return skips the screen's fade in, which would play behind an
                // opaque cover.
                black->stoptweening().diffusealpha(1);
                return;
              }
              if (Actor* screen = ScreenOf(&self)) FadeIn(sys, *screen, false);
            }));
  return layer;
}

// Holds no parts: going on is left to GoOut, while "Cancel" just records the leaving. The last
// argument of Leaving tells the direction, true for going back, as in ScreenCancel, and false for
// going on, as in HoldLeaving.
std::unique_ptr<Frame> ScreenOut(System& sys, std::string_view name) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [](System& sys, Actor& self) { GoOut(sys, self); }));
  // Going back through the out layer.
  layer->on("Cancel",
            WithSystem(sys, [](System& sys, Actor& self) { Leaving(sys, ScreenOf(&self), true); }));
  return layer;
}

std::unique_ptr<Frame> ScreenCancel(System& sys, std::string_view name) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [](System& sys, Actor& self) {
              Actor* screen = ScreenOf(&self);
              // The leaving is recorded even if no screen was found; only the fade needs one.
              Leaving(sys, screen, true);
              if (screen) FadeOut(sys, *screen, true);
              // The fade moves the screen and not this layer, so the layer needs a tween of its
              // own to hold the screen until the fade has played.
              self.sleep(OutSeconds);
            }));
  return layer;
}

std::unique_ptr<Frame> InParts(System& sys, std::string_view name) {
  auto layer = Named(name);
  // The plain cover size is enough, as this layer sets off no motion of the screen itself.
  Actor* black = &Cover(sys, *layer, Transparent(kBlack));
  layer->on("On", WithSystem(sys, [black](System& sys, Actor&) {
              if (TakeBlack(sys)) FadeBlackAway(*black);
            }));
  return layer;
}

// The motion is put on the screen and the layer gets no tween, so the dialog can be used while it
// is still popping up.
std::unique_ptr<Frame> DialogInLayer(System& sys, std::string_view name) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [](System& sys, Actor& self) {
              if (Actor* screen = ScreenOf(&self)) DialogIn(sys, *screen);
            }));
  return layer;
}

// Shared by the two out layers below. The sleep stands outside the test, so the wait is the same
// whether or not a screen was found to move.
void DialogGoes(const System& sys, Actor& self) {
  if (Actor* screen = ScreenOf(&self)) DialogOut(sys, *screen);
  self.sleep(DialogOutSeconds);
}

std::unique_ptr<Frame> DialogOutLayer(System& sys, std::string_view name) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [](System& sys, Actor& self) { DialogGoes(sys, self); }));
  return layer;
}

std::unique_ptr<Frame> PlayLinkOut(System& sys, std::string_view name) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [](System& sys, Actor& self) {
              // The card held on its way to the song: the screen stays dark until the song's own
              // dark.
              if (PlayLink::Holding(sys))
                Leaving(sys, ScreenOf(&self), false);
              else
                DialogGoes(sys, self);
            }));
  return layer;
}

// The cover is part of this layer, so its own tween sets how long the screen waits: 0.1 + 0.4 =
// 0.5 s for the normal fade, 0.2 s for the fast one.
std::unique_ptr<Frame> FadeOutTo(System& sys, std::string_view name, double wait, double seconds) {
  auto layer = Named(name);
  Actor* black = &Cover(sys, *layer, Transparent(kBlack));
  layer->on("On", WithSystem(sys, [black, wait, seconds](System& sys, Actor&) {
              // Recorded as the fade starts, so the mark is already there when the next screen's
              // in layer asks for it.
              LeftBlack(sys);
              black->stoptweening();
              if (wait > 0) black->sleep(wait);
              black->linear(seconds).diffusealpha(1);
            }));
  return layer;
}

std::unique_ptr<Frame> FadeInFrom(System& sys, std::string_view name, double seconds) {
  auto layer = Named(name);
  // The quad's own colour: opaque white.
  Actor* white = &Cover(sys, *layer, Color{1, 1, 1, 1});
  // No guard for the system is needed here: the handler touches nothing but a quad of its own
  // layer.
  layer->on("On",
            [white, seconds](Actor&) { white->stoptweening().linear(seconds).diffusealpha(0); });
  return layer;
}

std::unique_ptr<Frame> Black(System& sys, std::string_view name) {
  auto layer = Named(name);
  Cover(sys, *layer, kBlack);
  return layer;
}

std::unique_ptr<Frame> DarkBackground(System& sys, std::string_view name) {
  auto layer = Named(name);
  // Added before the black quad, so that the quad is drawn over it and dims it.
  layer->add(Look::MenuBackground(sys));
  Color dark = kBlack;
  dark.a = kDarkBackground;
  Cover(sys, *layer, dark);
  return layer;
}

std::unique_ptr<Frame> PromptIn(std::string_view name, double wait) {
  auto layer = Named(name);
  auto* sound =
      &layer->add(scene::Sound::make().name("Sound").load_theme("", "_prompt").action(true));
  layer->on("On", [sound, wait](Actor& self) {
    sound->play();
    // The sleep is put on the frame, which is what makes the screen wait. At a wait of 0 no tween
    // is queued and the sound plays on by itself.
    if (wait > 0) self.sleep(wait);
  });
  return layer;
}

std::unique_ptr<Frame> PromptUnderlay(System& sys, std::string_view name) {
  auto layer = Named(name);
  Actor* night = &Cover(sys, *layer, Transparent(Look::Colors.Night));
  layer->on("On", [night](Actor&) {
    // Any tween still queued is run to its end first, so this one starts from a settled state.
    night->finishtweening().accelerate(kPromptUnderlaySeconds).diffusealpha(kPromptUnderlay);
  });
  // A screen may end by either command, and the quad has to go in both cases. It goes at once,
  // with no tween that would hold the screen.
  for (const char* end : {"Off", "Cancel"})
    layer->on(end, [night](Actor&) { night->stoptweening().diffusealpha(0); });
  return layer;
}

// The system is not used; the parameter is there to match the builder type in LayerEntry.
std::unique_ptr<Frame> Wait(System&, std::string_view name) {
  return Hold(std::string(name), kWaitSeconds);
}

// Every screen's defaults are registered under this screen name, the others under their own.
constexpr std::string_view kEveryScreen = "Screen";

// One row of the table. The builder is given the row's name, so that one function can serve
// several rows and still name its frame rightly.
struct LayerEntry {
  std::string_view name;
  ScreenLayer kind;
  std::function<std::unique_ptr<Frame>(System&, std::string_view)> build;
};

// Made on the first call and kept until the program ends. The vector is const, so its rows stay at
// their addresses, and InstallTransitionLayers relies on that when its factories keep pointers to
// them.
const std::vector<LayerEntry>& Entries() {
  using K = ScreenLayer;
  static const std::vector<LayerEntry> entries{
      {"Screen in", K::In, ScreenIn},
      {"Screen out", K::Out, ScreenOut},
      {"Screen cancel", K::Cancel, ScreenCancel},
      {"_in parts", K::In, InParts},
      {"_dialog in", K::In, DialogInLayer},
      {"_dialog out", K::Out, DialogOutLayer},
      {"_playlink out", K::Out, PlayLinkOut},
      {"_fade out fast", K::Out,
       [](System& sys, std::string_view n) { return FadeOutTo(sys, n, 0, kFadeFastSeconds); }},
      {"_fade out normal", K::Out,
       [](System& sys, std::string_view n) {
         return FadeOutTo(sys, n, kFadeOutNormalWait, kFadeNormalSeconds);
       }},
      {"_fade in fast", K::In,
       [](System& sys, std::string_view n) { return FadeInFrom(sys, n, kFadeFastSeconds); }},
      {"_fade in normal", K::In,
       [](System& sys, std::string_view n) { return FadeInFrom(sys, n, kFadeNormalSeconds); }},
      {"_black", K::Background, Black},
      {"_dark bg", K::Background, DarkBackground},
      {"_prompt in instant", K::In, [](System&, std::string_view n) { return PromptIn(n, 0); }},
      {"_prompt in normal", K::In,
       [](System&, std::string_view n) { return PromptIn(n, kPromptWait); }},
      {"_prompt underlay", K::Underlay, PromptUnderlay},
      {"_wait", K::In, Wait},
      {"_pass black", K::In, PassBlackOn},
      {"_shared background", K::Background,
       [](System& sys, std::string_view) { return Look::SharedBackground(sys); }},
  };
  return entries;
}

}  // namespace

// Looks names up as the table spells them, so the defaults are found as "Screen in" and not as
// "Screen".
std::unique_ptr<scene::Frame> Layer(System& sys, const std::string& name) {
  for (const LayerEntry& e : Entries())
    if (e.name == name) return e.build(sys, e.name);
  return nullptr;
}

void InstallTransitionLayers(System& sys) {
  for (const LayerEntry& e : Entries()) {
    const LayerEntry* entry = &e;
    // Three rows begin with "Screen" and are all registered under that one name; their kinds (in,
    // out and cancel) keep them apart.
    const bool default_layer = e.name.starts_with(kEveryScreen);
    // The factory refers to the system and runs later, each time a layer is wanted. What add_layer
    // returns is handed to the system to keep, which ties the registration to the system it refers
    // to.
    sys.keep(sys.svc.screens.add_layer(std::string(default_layer ? kEveryScreen : e.name), e.kind,
                                       [&sys, entry] { return entry->build(sys, entry->name); }));
  }
}

// The sleep is the layer's whole effect. It needs no system, so the handler goes without the guard
// that HoldLeaving has.
std::unique_ptr<scene::Frame> Hold(const std::string& name, double seconds) {
  auto layer = Named(name);
  layer->on("On", [seconds](Actor& self) { self.sleep(seconds); });
  return layer;
}

std::unique_ptr<scene::Frame> HoldLeaving(System& sys, const std::string& name, double seconds) {
  auto layer = Named(name);
  layer->on("On", WithSystem(sys, [seconds](System& sys, Actor& self) {
              Leaving(sys, ScreenOf(&self), false);
              self.sleep(seconds);
            }));
  return layer;
}

}  // namespace qlv::Transitions
