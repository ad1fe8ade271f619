/*
 * Builds the bars, logo, background and decorations of menu screens, and finds pieces by name.
 * InstallScreenChrome fills a registry of factories kept on the System and hangs two layers on the
 * base menu screen, so it has to run before LoadGraphic can find these pieces. When the
 * decorations layer is built, it asks LoadGraphic for the header and footer, and the lookup walks
 * the screen's fallback chain until a factory yields an actor. Footer colour and header visibility
 * are settled on "Init", from the name of the top screen at that moment.
 */
#include "look/chrome.hpp"

#include <map>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/restyle.hpp"
#include "look/screen_settings.hpp"
#include "look/shared_stage.hpp"
#include "look/titles.hpp"
#include "scene/sprite.hpp"

namespace qlv::Look {
namespace {

constexpr const char* kTestPatterns = kScreenCRTTestPatterns;
constexpr const char* kCasualSelection = kScreenSelectMusicCasual;
constexpr const char* kSongSelection = kScreenSelectMusic;
constexpr const char* kForcedStyle = "Rarovovaz";
constexpr const char* kColorStyle = "ZUDI10";

// Positions and heights are in screen units, but kTitleWidest and kFlareWidth are shares of the
// screen width: at a width of 640 the title may be 268.8 wide, and the flare is 768, running 64
// past each edge.
constexpr double kTouchTitleLeft = 62, kTitleLeft = 14;
constexpr double kTitleMiddle = 18, kTitleWidest = 0.42;
constexpr double kLineHeight = 2, kFlareHeight = 26, kFlareWidth = 1.2;
constexpr int kFooterDrawOrder = 90;

struct GraphicsRegistry {
  std::map<std::string, GraphicFactory, std::less<>> factories;
};

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

std::string VisualStyle(const System& sys) {
  return ThemePrefText(sys, "VisualStyle");
}

Value TextParams(std::string text) {
  Value v = Value::table(true);
  v.as_table().set("text", std::move(text));
  return v;
}

}  // namespace

void DefineGraphic(System& sys, const std::string& name, GraphicFactory factory) {
  sys.part<GraphicsRegistry>().factories[name] = std::move(factory);
}

std::unique_ptr<scene::Actor> LoadGraphic(System& sys, const std::string& screen,
                                          const std::string& element) {
  const auto& factories = sys.part<GraphicsRegistry>().factories;
  // A factory may itself return null, which sends the search on to the next name just as an
  // undefined name does.
  const auto build = [&](const std::string& name) -> std::unique_ptr<scene::Actor> {
    auto it = factories.find(name);
    return it == factories.end() ? nullptr : it->second(sys);
  };
  // With a chain of "ScreenA" then "ScreenWithMenuElements", "Header" is tried as "ScreenA
  // Header", then "ScreenWithMenuElements Header", then plain "Header". The first actor built ends
  // the search, so a screen's own graphic overrides its fallback's.
  for (const std::string& name : ScreenConfigOf(sys).chain(screen))
    if (auto graphic = build(name + " " + element)) return graphic;
  return build(element);
}

double HeaderTextLeft(const System& sys) {
  return TouchFirst(sys) && !IsPortraitScreen(sys) ? kTouchTitleLeft : kTitleLeft;
}

std::string ScreenHeaderText(const System& sys, const std::string& screen) {
  if (!sys.svc.theme.has_string(screen, "HeaderText")) return {};
  return Capitals(sys.svc.theme.get_string(screen, "HeaderText"));
}

scene::Frame HeaderBar(System& sys) {
  const double w = sys.svc.display.width(), cx = w / 2;
  scene::Frame bar = scene::Frame::make().name("Header");
  bar.add(scene::Quad::make()
              .name("Bar")
              .size(w, kHeaderHeight)
              .xy(cx, kHeaderHeight / 2)
              .diffuse(WithAlpha(Colors.Night, 0.9)));
  bar.add(scene::Quad::make()
              .name("Line")
              .size(w, kLineHeight)
              .xy(cx, kHeaderHeight)
              .diffuse(WithAlpha(Colors.Cyan, 0.85)));
  bar.add(scene::Sprite::make(Texture(sys, "flare.png"))
              .name("Flare")
              .xy(cx, kHeaderHeight)
              .blend(scene::BlendMode::Add)
              .diffuse(WithAlpha(Colors.Cyan, 0.25)))
      .zoomto(kFlareWidth * w, kFlareHeight);

  const std::string& top = sys.svc.screens.top_screen_name();
  scene::Frame& title = bar.add(GlowText({.font = Fonts.Display22,
                                          .text = ScreenHeaderText(sys, top),
                                          .glow = Colors.Cyan,
                                          .maxwidth = kTitleWidest * w,
                                          .align = 0,
                                          .Name = "HeaderText"})
                                    .xy(HeaderTextLeft(sys), kTitleMiddle)
                                    .diffusealpha(0));
  title.on("On", [](scene::Actor& a) { a.sleep(0.1).decelerate(0.33).diffusealpha(1); });
  OnScreenEnd(title, [](scene::Actor& a) { a.accelerate(0.33).diffusealpha(0); });
  // The text is put in capitals here so that a replaced title matches the ones ScreenHeaderText
  // makes.
  title.on("SetHeaderText", [](scene::Actor& a, const Value& params) {
    a.playcommand("SetText", TextParams(Capitals(ParamText(params, "Text"))));
  });
  title.on("ResetHeaderText", [&sys](scene::Actor& a) {
    // The name is read when the command runs, not captured at build time, so the title follows
    // whichever screen is on top then. With no top screen the text stays as it was.
    const std::string screen = sys.svc.screens.top_screen_name();
    if (screen.empty()) return;
    a.playcommand("SetText", TextParams(ScreenHeaderText(sys, screen)));
  });
  // The bar is built with each screen, so it follows the top screen as it is put on one: the
  // operator's display test patterns show no header.
  bar.on("Init", [&sys](scene::Actor& a) {
    if (sys.svc.screens.top_screen_name() == kTestPatterns) a.visible(false);
  });
  return bar;
}

// The order of the tests decides ties: kColorStyle wins over dark UI, and dark UI wins over
// kForcedStyle, which is transparent here only while dark UI is off.
Color FooterColor(const System& sys) {
  const std::string style = VisualStyle(sys);
  if (style == kColorStyle) return sys.functions.call(fn::GetCurrentColor);
  if (DarkUI(sys)) return Color{0, 0, 0, 0.9};
  if (style == kForcedStyle) return Color{0, 0, 0, 0};
  return Color{0.65, 0.65, 0.65, 1};
}

// Later tests overwrite earlier ones, so the style rules beat the casual screen's black: casual
// selection under kColorStyle gets the current colour, and under kForcedStyle it turns
// transparent. Dark UI is not tested here; its colour lasts only by coming in as `now` and meeting
// no other rule.
Color FooterColorOn(const System& sys, const std::string& screen, Color now) {
  if (screen.empty()) return now;
  const std::string style = VisualStyle(sys);
  if (screen == kCasualSelection) now = Color{0, 0, 0, 0.9};
  if (style == kColorStyle) now = sys.functions.call(fn::GetCurrentColor);
  if (style == kForcedStyle) {
    const bool dark = screen == kSongSelection && !ThemePrefBool(sys, "RainbowMode");
    now = dark ? Color{0, 0, 0, 0.5} : Color{0, 0, 0, 0};
  }
  return now;
}

scene::Quad FooterBar(System& sys) {
  scene::Quad footer = scene::Quad::make()
                           .name("Footer")
                           .size(sys.svc.display.width(), kFooterHeight)
                           .valign(0)
                           .draworder(kFooterDrawOrder)
                           .diffuse(FooterColor(sys));
  footer.on("Init", [&sys](scene::Actor& a) {
    // The bar was built in one colour, so its top left corner stands for all of it.
    const Color now = a.state().corner(scene::Corner::TopLeft);
    a.diffuse(FooterColorOn(sys, sys.svc.screens.top_screen_name(), now));
  });
  footer.on("ColorSelected", [&sys](scene::Actor& a) {
    if (VisualStyle(sys) == kColorStyle) a.diffuse(sys.functions.call(fn::GetCurrentColor));
  });
  footer.on("VisualStyleSelected", [&sys](scene::Actor& a) {
    if (VisualStyle(sys) == kForcedStyle) a.diffuse(Color{0, 0, 0, 0});
  });
  return footer;
}

scene::Frame Nothing() {
  return scene::Frame::make().name("_nothing").visible(false);
}

scene::Frame Kb7Logo(System& sys) {
  // The picture's seven slots, in its pixels from its middle, and the wheel colour of each.
  struct Slot {
    double x;
    // Counts from 1, so 12 picks ColorWheel[11]; a 0 would wrap round to a huge index.
    std::size_t wheel;
  };
  constexpr Slot kSlots[] = {{-593, 12}, {-415, 2}, {-237, 4}, {0, 6},
                             {237, 7},   {415, 9},  {593, 11}};
  constexpr double kIconZoom = 0.09;
  scene::Frame logo = scene::Frame::make().name("_logos/kb7");
  scene::Sprite& picture = logo.add(scene::Sprite::make(Texture(sys, "kb7.png")).name("Logo"));
  const std::string icon =
      sys.svc.theme.graphic_path("_VisualStyles/" + VisualStyle(sys) + "/SelectColor.png");
  for (const Slot& slot : kSlots)
    logo.add(scene::Sprite::make(icon).x(slot.x).zoom(kIconZoom).diffuse(
        ColorFromHex(ColorWheel[slot.wheel - 1])));
  const double picture_width = picture.state().width;
  logo.on("Init", [picture_width](scene::Actor& a) {
    // The sibling is found through the parent, so the logo must be attached and the text present
    // before "Init" runs; otherwise the logo keeps the zoom it has.
    const scene::Frame* parent = a.parent();
    const scene::Actor* name = parent ? parent->child("Tessaline Text") : nullptr;
    if (!name || picture_width <= 0) return;
    // Zooming the whole frame keeps the icons on their slots. A 1400-wide picture beside text 350
    // wide at zoom 0.8 gets 350 * 0.8 / 1400 = 0.2, which puts the first icon 118.6 left of the
    // middle.
    a.zoom(name->state().width * name->state().zoom_x / picture_width);
  });
  return logo;
}

std::unique_ptr<scene::Frame> MenuBackground(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ScreenWithMenuElements background"));
  if (ThemePrefBool(sys, "RainbowMode"))
    root->add(scene::Quad::make().name("Rainbow").size(w, h).xy(w / 2, h / 2));
  root->add(SharedBackground(sys));
  return root;
}

std::unique_ptr<scene::Frame> MenuDecorations(System& sys) {
  const std::string screen = sys.svc.screens.top_screen_name();
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ScreenWithMenuElements decorations"));
  struct Element {
    const char* name;
    Point at;  // where it stands unless the screen says otherwise
  };
  // The footer hangs down from its origin, so its default y is the screen height less its own: on
  // a 640 by 480 screen it stands at (320, 448) and ends exactly at 480.
  for (const Element& e :
       {Element{"Header", {0, 0}}, Element{"Footer", {w / 2, h - kFooterHeight}}}) {
    std::unique_ptr<scene::Actor> piece = LoadGraphic(sys, screen, e.name);
    if (!piece) continue;
    const std::string name = e.name;
    // Renamed to the element whatever its factory called it, so a screen's own graphic is also
    // found as "Header" or "Footer".
    piece->name(name);
    const ScreenConfig config = ScreenConfigOf(sys);
    const Value x = config.value(screen, name + "X");
    const Value y = config.value(screen, name + "Y");
    // Each coordinate falls back by itself: a screen that sets only FooterY keeps the centred x.
    piece->xy(x.is_number() ? x.as_number() : e.at.x, y.is_number() ? y.as_number() : e.at.y);
    for (const char* command : {"On", "Off"}) {
      const std::string key = name + command + "Command";
      if (config.value(screen, key).is_nil()) continue;
      piece->on(command, ScreenCommand(sys, screen, key));
    }
    root->add(std::move(piece));
  }
  return root;
}

void InstallScreenChrome(System& sys) {
  const auto header = [](System& s) -> std::unique_ptr<scene::Actor> {
    return std::make_unique<scene::Frame>(HeaderBar(s));
  };
  const auto footer = [](System& s) -> std::unique_ptr<scene::Actor> {
    return std::make_unique<scene::Quad>(FooterBar(s));
  };
  // Each bar gets two names: the underscored one is for asking directly, while the kMenuScreen one
  // is met when LoadGraphic walks a chain that holds that screen.
  DefineGraphic(sys, "_header", header);
  DefineGraphic(sys, "_footer", footer);
  DefineGraphic(sys, std::string(kMenuScreen) + " Header", header);
  DefineGraphic(sys, std::string(kMenuScreen) + " Footer", footer);
  DefineGraphic(sys, "_logos/kb7", [](System& s) -> std::unique_ptr<scene::Actor> {
    return std::make_unique<scene::Frame>(Kb7Logo(s));
  });
  DefineGraphic(sys, "_nothing", [](System&) -> std::unique_ptr<scene::Actor> {
    return std::make_unique<scene::Frame>(Nothing());
  });
  // The builders hold `sys` by reference and run later, so they must not be called once this
  // system is gone.
  sys.keep(sys.svc.screens.add_layer(kMenuScreen, ScreenLayer::Background,
                                     [&sys] { return MenuBackground(sys); }));
  sys.keep(sys.svc.screens.add_layer(kMenuScreen, ScreenLayer::Decorations,
                                     [&sys] { return MenuDecorations(sys); }));
}

}  // namespace qlv::Look
