/*
 * Builds a frame of nine panel sprites and recolours them on command. "Set" works out a layout
 * from the game and style fixed when the icon was made and from whether the side is joined at that
 * moment, then hands it to "Reassess", which only paints. The panels get no on or off colour until
 * one of these commands runs, so code that makes an icon has to play one.
 */
#include "players/pad_icon.hpp"

#include <map>
#include <vector>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "look/chrome.hpp"
#include "look/look.hpp"
#include "scene/all.hpp"

namespace qlv::PadIcon {

namespace {

constexpr const char* kGraphic = "ScreenSelectStyle underlay/pad";
// Degrees for each panel, row by row from the top left: the top middle spider stands at 0, the
// bottom middle one at 180.
constexpr std::array<double, 9> kSpiderTurns{315, 0, 45, 270, 0, 90, 225, 180, 135};

// The text needs at least nine characters; anything but X is an unused panel.
constexpr Layout L(const char* rows) {
  Layout out{};
  for (std::size_t i = 0; i < 9; ++i) out[i] = rows[i] == 'X';
  return out;
}

const Layout kDance = L(".X.X.X.X.");
const Layout kSolo = L("XXXX.X.X.");
const Layout kInactive = L(".........");

const Layout& GameLayout(const std::string& game) {
  // Built on the first call and kept, so the returned reference stays valid. An unknown or empty
  // game name gets dance's layout.
  static const std::map<std::string, Layout> table{{"dance", kDance},
                                                   {"pump", L("X.X.X.X.X")},
                                                   {"techno", L("XXXX.XXXX")},
                                                   {"vpx", L(".X.XXX.X.")}};
  const auto it = table.find(game);
  return it == table.end() ? kDance : it->second;
}

Value LayoutValue(const Layout& layout) {
  std::vector<Value> flags;
  for (bool flag : layout) flags.emplace_back(flag);
  return Value::list(std::move(flags));
}

}  // namespace

Layout LayoutFor(const std::string& game, const std::string& style,
                 std::optional<bool> player_joined) {
  // Tested before the layouts, so a side not joined is dark in solo too. With no player given the
  // test is skipped.
  if (player_joined && !*player_joined && style != "double") return kInactive;
  if (game == "dance" && style == "solo") return kSolo;
  return GameLayout(game);
}

std::unique_ptr<scene::Frame> MakePadIcon(System& sys, const Args& args) {
  const Color on = args.on.value_or(Color{1, 1, 1, 1});
  const Color off =
      args.off.value_or(DarkUI(sys) ? Color{0.25, 0.25, 0.25, 1} : Color{1, 1, 1, 0.3});
  const std::string game = sys.svc.style.current_game().value_or("");
  std::string style;
  if (args.style)
    style = *args.style;
  else if (const Style* s = sys.svc.style.current_style())
    style = s->name;

  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("PadIcon" + std::to_string(args.pad)));
  const double zoom = TL_WideScale(sys, 0.435, 0.525);
  std::vector<scene::Sprite*> panels;
  std::vector<scene::Sprite*> spiders;
  for (int i = 0; i < 9; ++i) {
    scene::Sprite& panel =
        root->add(scene::Sprite::make(Look::Texture(sys, "rounded-square.png")).zoom(zoom));
    const double pw = panel.state().width * zoom, ph = panel.state().height * zoom;
    // Column and row come from i: panel 0 stands at (-pw, -2 ph) and panel 7, the bottom middle,
    // at (0, 0).
    panel.xy((i % 3 - 1) * pw, (i / 3 - 2) * ph);
    panels.push_back(&panel);
  }
  if (IsSpooky(sys)) {
    for (int i = 0; i < 9; ++i) {
      const scene::Sprite& under = *panels[static_cast<std::size_t>(i)];
      scene::Sprite& spider =
          root->add(scene::Sprite::make(
                        sys.svc.theme.graphic_path("_VisualStyles/Spooky/ExtraSpooky/Spider.png"))
                        .xy(under.state().x, under.state().y)
                        .rotationz(kSpiderTurns[static_cast<std::size_t>(i)])
                        .visible(false));
      // The panel's state holds its unzoomed size, so the zoom is applied again to match the size
      // drawn.
      spider.zoomto(under.state().width * zoom, under.state().height * zoom);
      spider.on("On", [](scene::Actor& a) {
        a.diffuse(Color{0, 0, 0, 1})
            .diffuseshift()
            .effectcolor1(Color{0, 0, 0, 1})
            .effectcolor2(Color{1, 1, 1, 1})
            .effectclock(scene::EffectClock::BeatNoOffset)
            .effectperiod(1);
      });
      spiders.push_back(&spider);
    }
  }
  root->on("Reassess", [panels, spiders, on, off](scene::Actor&, const Value& layout) {
    for (std::size_t i = 0; i < panels.size(); ++i) {
      // The list counts from 1, so panel 0 reads flag 1. Anything but a table turns every panel
      // off.
      const bool used = layout.is_table() && layout.at(i + 1).truthy();
      panels[i]->diffuse(used ? on : off);
      if (i < spiders.size()) spiders[i]->visible(used);
    }
  });
  root->on("Set", [&sys, game, style](scene::Actor& a, const Value& params) {
    std::optional<bool> joined;
    const Value p = params.is_table() ? params.get("Player") : Value();
    // A missing or unreadable Player leaves joined empty, which LayoutFor takes as no side to
    // test.
    if (const auto pn = p.is_text() ? ParsePlayer(p.as_text()) : std::nullopt)
      joined = sys.svc.players.is_side_joined(*pn);
    a.playcommand("Reassess", LayoutValue(LayoutFor(game, style, joined)));
  });
  return root;
}

void InstallPadIcon(System& sys) {
  Look::DefineGraphic(sys, kGraphic, [](System& s) -> std::unique_ptr<scene::Actor> {
    auto icon = MakePadIcon(s, {});
    // Played without a Player, so the icon is already painted with the game's layout when it is
    // handed over.
    icon->playcommand("Set");
    return icon;
  });
}

}  // namespace qlv::PadIcon
