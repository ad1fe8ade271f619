/*
 * Decides how each noteskin element of each button is drawn: by a small script that builds it in
 * code, or as a plain sprite of one file. DrawProductNoteSkin picks a table by noteskin name,
 * fills a loader and calls the table's load. LoadElement then tries the blank set, asks the
 * table's redirect for a button and element, gives "Down" results to DownScript and falls back to
 * a sprite. The styles table only wraps the common redirect, so the same LoadElement serves both.
 */
#include "gameplay/noteskins/noteskin_bases.hpp"

#include <array>
#include <cctype>

#include "scene/sprite.hpp"

namespace qlv::NoteSkin {
namespace {

struct ArtColor {
  const char* art;
  Color color;
};
constexpr Color kPink{1, 0.22, 0.72, 1}, kYellow{1, 0.8, 0.12, 1}, kBlue{0.16, 0.62, 1, 1},
    kRed{1, 0.2, 0.22, 1}, kViolet{0.62, 0.38, 1, 1}, kGreen{0.22, 1, 0.55, 1};
// Keyed by the name Art returns, not the bare button, so "Center" is green, but yellow in pump,
// where it is looked up as "PumpCenter".
constexpr std::array<ArtColor, 12> kColors{{
    {"Left", kPink},
    {"Down", kYellow},
    {"Up", kBlue},
    {"Right", kRed},
    {"UpLeft", kViolet},
    {"UpRight", kViolet},
    {"Center", kGreen},
    {"PumpDownLeft", kBlue},
    {"PumpDownRight", kBlue},
    {"PumpUpLeft", kRed},
    {"PumpUpRight", kRed},
    {"PumpCenter", kYellow},
}};

// Elements sent to "Down" whatever the button. "Tap Explosion Dim" and "Roll Explosion" have no
// script in DownScript, so they end as the plain sprite of Down's file.
const std::set<std::string> kShared{"Receptor", "Tap Explosion Bright", "Tap Explosion Dim",
                                    "Tap Mine", "Hold Explosion",       "Roll Explosion"};
// Elements that show nothing. LoadElement tests them before any redirect, so a base above cannot
// bring them back through its redirect alone.
const std::set<std::string> kBlank{
    "Hold Topcap Active", "Hold Topcap Inactive", "Roll Topcap Active", "Roll Topcap Inactive",
    "Hold Tail Active",   "Hold Tail Inactive",   "Roll Tail Active",   "Roll Tail Inactive"};

bool Contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

Color Toward(const Color& c, double base) {
  return {base + (1 - base) * c.r, base + (1 - base) * c.g, base + (1 - base) * c.b, 1};
}

// Needs the loader's file lookup to be set, since calling an empty std::function throws. The
// scripts pass an empty button name for art that is the same for every direction.
std::unique_ptr<scene::Sprite> SpriteOf(const NoteSkinLoader& l, const std::string& button,
                                        const std::string& element) {
  return std::make_unique<scene::Sprite>(scene::Sprite::make(l.file(button, element)));
}

std::unique_ptr<scene::Actor> Receptor(const NoteSkinLoader& l) {
  const std::string art = Art(l.game, l.button);
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("Receptor"));
  frame->add(SpriteOf(l, art, "_receptor"));
  scene::Sprite& glow = frame->add(SpriteOf(l, art, "_glow"));
  glow.name("Glow")
      .blend(scene::BlendMode::Add)
      .diffuse(Toward(ButtonColor(l.game, l.button), 0.45));
  // Must follow the diffuse above, whose colour carries alpha 1 and would light the glow from the
  // start.
  glow.diffusealpha(0);
  // Both commands stop the running tween first, so a new press during the 0.1 s fade is not dimmed
  // by what is left of it.
  glow.on("Press", [](scene::Actor& a) { a.stoptweening().diffusealpha(1); })
      .on("Lift", [](scene::Actor& a) { a.stoptweening().linear(0.1).diffusealpha(0); });
  return frame;
}

// Both parts are lit from the start and take no commands here; showing and hiding the whole is
// left to whoever holds the frame.
std::unique_ptr<scene::Actor> HoldExplosion(const NoteSkinLoader& l) {
  const Color c = ButtonColor(l.game, l.button);
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("HoldExplosion"));
  scene::Sprite& holdglow = frame->add(SpriteOf(l, "", "_holdglow"));
  holdglow.name("HoldGlow").blend(scene::BlendMode::Add).diffuse(c).diffusealpha(0.8).zoom(1.15);
  scene::Sprite& glow = frame->add(SpriteOf(l, Art(l.game, l.button), "_glow"));
  glow.name("Glow").blend(scene::BlendMode::Add).diffuse(Toward(c, 0.5)).diffusealpha(0.9);
  return frame;
}

std::unique_ptr<scene::Actor> TapExplosionBright(const NoteSkinLoader& l) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("TapExplosionBright"));
  frame->add(SpriteOf(l, Art(l.game, l.button), "_glow")).name("Glow").blend(scene::BlendMode::Add);
  scene::Sprite& ring = frame->add(SpriteOf(l, "", "_ring"));
  ring.name("Ring").blend(scene::BlendMode::Add).diffusealpha(0);
  // Each name listed here must have a zoom in RingZoom, because the result is dereferenced
  // unchecked. W4 and W5 get no command, so the ring stays at alpha 0 for them.
  for (const char* judgment : {"W1", "W2", "W3", "Held"}) {
    const double to = *RingZoom(judgment);
    // The zoom is captured by value because the local ends with each pass of the loop. For W1 the
    // ring jumps to half size, then grows to 1.25 while it fades out over 0.3 s.
    ring.on(judgment, [to](scene::Actor& a) {
      a.stoptweening().zoom(0.5).diffusealpha(0.85).decelerate(0.3).diffusealpha(0).zoom(to);
    });
  }
  return frame;
}

std::unique_ptr<scene::Actor> TapMine(const NoteSkinLoader& l) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("TapMine"));
  frame->add(SpriteOf(l, "", "_mine"));
  return frame;
}

// Uses the button's own name, neither "Down" nor the name from Art, so each direction needs its
// own styled file.
std::unique_ptr<scene::Actor> StyledNote(const NoteSkinLoader& l) {
  const std::string& style = l.style;
  std::string element;
  // Rhythm "8th" gives "_note 8th", and an empty rhythm falls back to "_note 4th". A style other
  // than note and flat is put into the name as it stands.
  if (style == "note")
    element = "_note " + (l.rhythm.empty() ? std::string("4th") : l.rhythm);
  else if (style == "flat")
    element = "_flat";
  else
    element = "_" + style + " 1x8";  // vivid steps its frames; the others stay on the first
  auto sprite = SpriteOf(l, l.button, element);
  sprite->animate(style == "vivid");
  return sprite;
}

// The element scripts filed under "Down": each draws the button being loaded.
std::unique_ptr<scene::Actor> DownScript(const NoteSkinLoader& l, const std::string& element) {
  // Names are matched exactly. Null means there is no script, and LoadElement then draws the file
  // instead.
  if (element == "Receptor") return Receptor(l);
  if (element == "Hold Explosion") return HoldExplosion(l);
  if (element == "Tap Explosion Bright") return TapExplosionBright(l);
  if (element == "Tap Mine") return TapMine(l);
  if (element == "Styled Note") return StyledNote(l);
  return nullptr;
}

}  // namespace

std::string Art(const std::string& game, const std::string& button) {
  // The fifth character has to be a capital: "DownLeft" passes, plain "Down" does not. The cast is
  // needed because isupper is undefined for negative char values.
  const bool down_letter = button.size() > 4 && button.starts_with("Down") &&
                           std::isupper(static_cast<unsigned char>(button[4]));
  if (game == "pump" || (game == "techno" && down_letter)) return "Pump" + button;
  return button;
}

// Goes through Art, so the same button can differ by game: "UpLeft" is violet in techno but red in
// pump, where it is looked up as "PumpUpLeft".
Color ButtonColor(const std::string& game, const std::string& button) {
  const std::string art = Art(game, button);
  for (const ArtColor& c : kColors)
    if (art == c.art) return c.color;
  return Color{1, 1, 1, 1};
}

std::optional<double> RingZoom(const std::string& judgment) {
  if (judgment == "W1") return 1.25;
  if (judgment == "W2" || judgment == "Held") return 1.15;
  if (judgment == "W3") return 1.0;
  return std::nullopt;
}

std::unique_ptr<scene::Actor> LoadElement(const NoteSkinTable& table, const NoteSkinLoader& l) {
  // Tests the element as requested, before the redirect can rename it.
  if (table.blank.contains(l.element)) {
    // A caller that can only use a sprite gets a hidden one in place of an empty frame.
    if (!l.sprite_only) return std::make_unique<scene::Frame>(scene::Frame::make());
    auto blank = SpriteOf(l, "", "_blank");
    blank->visible(false);
    return blank;
  }
  // Asks the redirect of the table passed in, not the common one directly, so the replacement made
  // by StylesBase takes effect here.
  const Redirect to = table.redir(l, l.button, l.element);
  // "Down" may also be the real button: in dance, Down's "Tap Note" comes here, finds no script
  // and goes on to its sprite.
  if (to.button == "Down")
    if (std::unique_ptr<scene::Actor> drawn = DownScript(l, to.element)) return drawn;
  return SpriteOf(l, to.button, to.element);
}

// Replaces every entry of the table it is given, so nothing set lower in the chain stays in force.
NoteSkinTable CommonBase(NoteSkinTable table) {
  table.redir = [](const NoteSkinLoader& l, const std::string& button, std::string element) {
    // The order matters: heads and fakes become "Tap Note" first, then the shared names are
    // tested. In pump, a "Hold Head Active" for "UpLeft" ends as "Tap Note" of "PumpUpLeft".
    if (Contains(element, "Head") || element == "Tap Fake") element = "Tap Note";
    if (kShared.contains(element)) return Redirect{"Down", element};
    return Redirect{Art(l.game, button), element};
  };
  table.blank = kBlank;
  table.get_redirect = nullptr;
  table.load = LoadElement;
  table.common_load = LoadElement;
  return table;
}

NoteSkinTable StylesBase(NoteSkinTable common) {
  // Copied before the entry is overwritten. The new redirect holds the copy by value, so it can
  // still call the old one after this function returns.
  auto below = common.redir;
  common.redir = [below](const NoteSkinLoader& l, const std::string& button,
                         const std::string& element) {
    // Has to come before the call to the lower redirect, which would turn heads and fakes into the
    // plain "Tap Note" of the button's art.
    if (Contains(element, "Head") || element == "Tap Note" || element == "Tap Fake")
      return Redirect{"Down", "Styled Note"};
    // Bodies and bottom caps take one "Neutral" file, the same for every direction.
    if (Contains(element, "Body") || Contains(element, "Bottomcap"))
      return Redirect{"Neutral", element};
    return below(l, button, element);
  };
  return common;
}

std::unique_ptr<scene::Actor> DrawProductNoteSkin(const NoteSkins& noteskins,
                                                  const NoteSkinElement& e) {
  // Both tables are built on the first call and reused, as they hold nothing of a particular
  // noteskin; all of that goes into the loader.
  static const NoteSkinTable common = CommonBase();
  static const NoteSkinTable styles = StylesBase(CommonBase());
  NoteSkinLoader l;
  // Read before the table is chosen, because an empty style rules out the styles base.
  l.style = noteskins.setting(e.game, e.noteskin, "Global", "Style");
  const NoteSkinTable* table = nullptr;
  if (e.noteskin == "quorlavine")
    table = &common;
  else if (e.noteskin.starts_with("quorlavine-") && !l.style.empty())
    table = &styles;
  // A noteskin of its own (an installed package's) drawn on the product's base it names.
  if (!table) {
    const std::string base = noteskins.setting(e.game, e.noteskin, "Global", "FallbackNoteSkin");
    if (base == "quorlavine-common")
      table = &common;
    else if (base == "quorlavine-styles" && !l.style.empty())
      table = &styles;
  }
  if (!table) return nullptr;
  l.game = e.game;
  l.button = e.button;
  l.element = e.element;
  l.sprite_only = e.sprite_only;
  l.rhythm = e.rhythm;
  // Holds references to the arguments, which is enough because the loader is used only during this
  // call; the commands the scripts attach do not keep it.
  l.file = [&noteskins, &e](const std::string& button, const std::string& element) {
    return noteskins.element_file(e.game, e.noteskin, button, element);
  };
  return table->load(*table, l);
}

// The styles name stacks both bases itself, so a caller must not put the common base underneath
// first.
std::optional<NoteSkinTable> Base(const std::string& name, NoteSkinTable below) {
  if (name == "quorlavine-common") return CommonBase(std::move(below));
  if (name == "quorlavine-styles") return StylesBase(CommonBase(std::move(below)));
  return std::nullopt;
}

}  // namespace qlv::NoteSkin
