/*
 * Shows a small preview of each player's current choice beside certain option rows. AddPreviews
 * puts hidden, named objects into the screen's overlay, and RowGraphic builds row backgrounds
 * holding one proxy per human player. TellProxies broadcasts each player's values; a proxy that
 * recognises its player and row looks the object up by name in the overlay and draws it. The two
 * sides meet only through those names, so both must build them alike, with TargetName and
 * StripSpriteHints, and the previews must be in the overlay before a broadcast can find them.
 */
#include "players/row_previews.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "look/option_style.hpp"
#include "platform/option_rows.hpp"
#include "players/noteskin_list.hpp"
#include "players/noteskin_preview.hpp"
#include "scene/all.hpp"

namespace qlv::RowPreviews {

namespace {

constexpr std::array<const char*, 6> kRows{"NoteSkin",  "NoteSkinVariant", "JudgmentGraphic",
                                           "ComboFont", "HoldJudgment",    "MusicRate"};
constexpr double kCountStep = 0.025;
// How far left of a lone player's choices their preview stands, at 640 and 854 wide.
constexpr std::pair<double, double> kLoneGap{80, 85};
// The most a judgment graphic's preview takes, before the proxy's zoom.
constexpr struct { double w, h; } kJudgmentRoom{120, 60};

// Linear between a at 640 wide and b at 854, and not clamped outside them: ByWidth(747, 30, 40) is
// 35.
double ByWidth(double w, double a, double b) {
  return a + (b - a) * (w - 640) / (854 - 640);
}

std::string Short(PlayerNumber pn) {
  return std::string(ShortName(pn));
}

std::vector<PlayerNumber> Humans(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

const OptionListScreen* TopList(const System& sys) {
  return sys.svc.screens.top<OptionListScreen>();
}

// False as well when no option list is on top or the page lacks the row, so callers need no check
// of their own.
bool OnRow(const System& sys, PlayerNumber pn, std::optional<std::size_t> index) {
  const OptionListScreen* list = TopList(sys);
  return index && list && list->current_row(pn) == *index;
}

// A sheet's first cell, not animating.
scene::Sprite FirstCell(const System& sys, const std::string& path, double shift) {
  // The shift is a share of the cell's width: 0.4 of a cell 100 wide moves it 40 to the right.
  scene::Sprite s = scene::Sprite::make(sys.svc.theme.graphic_path(path));
  s.setstate(0).animate(false);
  s.x(shift * s.state().width);
  return s;
}

// The counting of a player's combo-font texts: one more a beat while the player's cursor is on
// the row.
struct Count {
  // Shared by one player's font texts, so they all show the same number. The count is kept when
  // the cursor leaves the row and goes on from there later.
  int shown = 1;
  std::optional<long> beat;
  bool running = false;
  scene::Stopwatch wait;
  std::vector<scene::Text*> texts;
  scene::Sound* nice = nullptr;
};

void CountStep(System& sys, Count& c, PlayerNumber pn, std::optional<std::size_t> index) {
  if (!OnRow(sys, pn, index)) {
    c.running = false;
    return;
  }
  // floor keeps beats before zero apart: a plain cast would put -0.5 and 0.5 both on beat 0.
  const long beat = static_cast<long>(std::floor(sys.svc.position.song_beat()));
  if (!c.beat || *c.beat != beat) {
    // The first step only records the beat. Starting at 12.3 shows 1, 12.9 changes nothing, and
    // 13.0 shows 2; a jump of several beats still adds one.
    if (c.beat) ++c.shown;
    c.beat = beat;
    for (scene::Text* t : c.texts) t->settext(std::to_string(c.shown));
    // Inside the beat change, so it happens once when the count arrives here and not at every poll
    // during that beat.
    if (c.shown == 69 && ThemePrefNumber(sys, "nice") == 2) {
      if (sys.svc.music) sys.svc.music->dim(EnginePrefNumber(sys, "SoundVolume", 1), 1.3);
      if (c.nice) c.nice->play();
    }
  }
}

}  // namespace

bool PreviewRow(const std::string& row) {
  for (const char* r : kRows)
    if (row == r) return true;
  return false;
}

// Combo fonts and the music rate need an object per player, because each shows that player's own
// count or range; the other rows share one object between both sides.
std::string TargetName(const std::string& row, PlayerNumber pn, const std::string& value) {
  if (row == "ComboFont" || row == "MusicRate") return Short(pn) + "_" + row + "_" + value;
  return row + "_" + value;
}

// At 640 wide this gives 310 for P1 and 510 for the other side; at 854 it gives 387 and 627.
double ProxyX(double w, PlayerNumber pn) {
  const double base = w / 2 - ByWidth(w, 30, 40);
  return base + (pn == PlayerNumber::P1 ? ByWidth(w, 20, 0) : ByWidth(w, 220, 240));
}

std::optional<std::size_t> LineIndex(const std::string& line_names, const std::string& name) {
  std::size_t index = 0, start = 0;
  // "<=" lets the empty entry after a trailing comma count too. Empty entries take up an index: in
  // "A,,B" the entry B has index 2. Only spaces are trimmed.
  while (start <= line_names.size()) {
    std::size_t comma = line_names.find(',', start);
    if (comma == std::string::npos) comma = line_names.size();
    std::string entry = line_names.substr(start, comma - start);
    entry.erase(0, entry.find_first_not_of(' '));
    entry.erase(entry.find_last_not_of(' ') + 1);
    if (entry == name) return index;
    ++index;
    start = comma + 1;
  }
  return std::nullopt;
}

// The index is compared with the cursor's row in OnRow, so it holds only while the page's rows
// follow the order of LineNames.
std::optional<std::size_t> PageRowIndex(const System& sys, const std::string& name) {
  const Value names = sys.svc.theme.metric(kScreenPlayerOptions, "LineNames");
  return names.is_text() ? LineIndex(names.as_text(), name) : std::nullopt;
}

void AddPreviews(System& sys, scene::Frame& overlay) {
  const std::vector<std::string> skins = NoteSkinChoices(sys);
  for (const std::string& skin : skins) overlay.add(NoteSkinPreview(sys, {skin}));
  for (const std::string& skin : skins) {
    // The skin itself is added beside its variants, because TellProxies sends the skin's name as
    // NoteSkinVariant when no variant is set.
    overlay.add(NoteSkinPreview(sys, {skin, std::nullopt, true}));
    if (sys.svc.noteskins)
      for (const std::string& v : sys.svc.noteskins->variants(skin))
        overlay.add(NoteSkinPreview(sys, {v, std::nullopt, true}));
  }
  for (const std::string& file : GetJudgmentGraphics(sys)) {
    const std::string name = "JudgmentGraphic_" + StripSpriteHints(file);
    if (file == "None") {
      // An empty object under the expected name lets the proxy switch to showing nothing. Without
      // it the lookup would fail and the proxy would keep its former target.
      overlay.add(scene::Frame::make().name(name).visible(false));
      continue;
    }
    scene::Frame f = scene::Frame::make().name(name).visible(false);
    const scene::Sprite& cell = f.add(FirstCell(sys, "_judgments/" + file, 0));
    // A judgment's word is far wider than a tap note: fitted into the room beside the choice
    // texts, it stands clear of them.
    const double w = cell.state().width * cell.state().zoom_x;
    const double h = cell.state().height * cell.state().zoom_y;
    // The tighter side decides, and small graphics are not enlarged. A cell of 240 by 200 first
    // gets 0.5 for its width; its height would still be 100, so the zoom becomes 60 / 200 = 0.3.
    double fit = 1;
    if (w > kJudgmentRoom.w) fit = kJudgmentRoom.w / w;
    if (h * fit > kJudgmentRoom.h) fit = kJudgmentRoom.h / h;
    f.zoom(fit);
    overlay.add(std::move(f));
  }
  const std::optional<std::size_t> combo_row = PageRowIndex(sys, "ComboFont");
  const std::optional<std::size_t> rate_row = PageRowIndex(sys, "MusicRate");
  // The handlers hold sys by reference and outlive this call, so each tests the token before
  // touching sys.
  auto alive = AliveToken(sys);
  for (PlayerNumber pn : Humans(sys)) {
    auto count = std::make_shared<Count>();
    for (const std::string& font : GetComboFonts(sys)) {
      const std::string name = TargetName("ComboFont", pn, font);
      if (font == "None") {
        overlay.add(scene::Frame::make().name(name).visible(false));
        continue;
      }
      // The font as gameplay draws the combo in it.
      scene::Text& text = overlay.add(
          scene::Text::make(ComboFontPath(sys, font)).name(name).settext("1").visible(false));
      // Plain pointers to children of the overlay: they rely on the overlay keeping its children
      // in place as more are added.
      count->texts.push_back(&text);
    }
    if (!count->texts.empty()) {
      count->nice =
          &overlay.add(scene::Sound::make().name(Short(pn) + "_Nice").load_theme("", "nice"));
      // Only the first text listens and polls; CountStep then sets all of them. With handlers on
      // each text the shared stopwatch would advance several times a frame.
      scene::Text* first = count->texts.front();
      first->on("OptionRowChanged", [&sys, pn, count, combo_row, alive](scene::Actor&) {
        if (alive.expired() || !OnRow(sys, pn, combo_row)) return;
        // A start while counting replaces the pending step.
        count->running = true;
        count->wait.reset();
        CountStep(sys, *count, pn, combo_row);
      });
      first->set_update_function([&sys, pn, count, combo_row, alive](scene::Actor&, double dt) {
        // CountStep clears running once the cursor has left the row, which ends the polling until
        // the next OptionRowChanged on that row.
        if (alive.expired() || !count->running) return;
        count->wait.advance(dt);
        if (!count->wait.reached(kCountStep)) return;
        count->wait.reset();
        CountStep(sys, *count, pn, combo_row);
      });
    }
  }
  for (const std::string& file : GetHoldJudgments(sys)) {
    scene::Frame f =
        scene::Frame::make().name("HoldJudgment_" + StripSpriteHints(file)).visible(false);
    scene::Sprite& held = f.add(FirstCell(sys, "_HoldJudgments/" + file, -0.4));
    scene::Sprite& let_go = f.add(FirstCell(sys, "_HoldJudgments/" + file, 0.4));
    held.setstate(0);
    // The sheet's second cell stands right of the first. Both references must be used before the
    // frame is moved into the overlay.
    let_go.setstate(1);
    overlay.add(std::move(f));
  }
  const double w = sys.svc.display.width();
  for (PlayerNumber pn : Humans(sys)) {
    // Hidden like every preview object: drawn only through the music-rate row's proxies.
    scene::Text& text = overlay.add(scene::Text::make("Common Normal")
                                        .name(TargetName("MusicRate", pn, ""))
                                        .zoom(2)
                                        .x(TL_WideScale(w, -222, -238))
                                        .visible(false));
    text.on("RefreshBPMRange", [pn](scene::Actor& a, const Value& texts) {
      // The message carries the texts by player, 1 for P1 and 2 for the other; anything but a text
      // clears the display.
      const Value t = texts.at(pn == PlayerNumber::P1 ? 1 : 2);
      static_cast<scene::Text&>(a).settext(t.is_text() ? t.as_text() : "");
    });
    text.on("OptionRowChanged", [&sys, pn, rate_row, alive](scene::Actor& a) {
      if (alive.expired()) return;
      a.diffuse(OnRow(sys, pn, rate_row) ? Color{1, 1, 1, 1} : Color{0.5, 0.5, 0.5, 1});
    });
  }
}

namespace {

// One player's proxy in a row background.
scene::Proxy PreviewProxy(System& sys, PlayerNumber pn) {
  scene::Proxy proxy = scene::Proxy::make().name("Preview" + Short(pn));
  auto alive = AliveToken(sys);
  // Put to sleep for good outside the six rows; hidden for a while is another matter (the
  // music-rate row's proxies hide while both players' ranges agree, and still follow).
  auto asleep = std::make_shared<bool>(false);
  // The row is the frame in the screen's row container that holds the background.
  auto row_of = [&sys](scene::Actor& a) -> std::string {
    const OptionListScreen* list = TopList(sys);
    const scene::Frame* container = list ? list->container() : nullptr;
    // Climbs until a frame sits directly in the container. The container test matters because a
    // topmost frame has a null parent, which would equal a missing container.
    for (scene::Frame* f = a.parent(); f; f = f->parent())
      if (f->parent() == container && container) return f->name();
    return {};
  };
  proxy.on("On", [&sys, pn, row_of, alive, asleep](scene::Actor& a) {
    if (alive.expired()) return;
    const std::string row = row_of(a);
    // An empty name from row_of ends here too, so "On" has to arrive when the background is
    // already inside the container of the list on top.
    if (!PreviewRow(row)) {
      // Asleep for good: drawn no more, deaf to every message.
      *asleep = true;
      a.visible(false);
      return;
    }
    const double w = sys.svc.display.width();
    double x = ProxyX(w, pn);
    // A lone player's choices stand in the middle of the row, where the place above would put
    // the preview over them: the preview stands left of them instead.
    if (Humans(sys).size() == 1)
      if (scene::Frame* row_frame = a.parent() ? a.parent()->parent() : nullptr)
        if (scene::Actor* item = row_frame->child("Item" + Short(pn)))
          x = item->state().x - ByWidth(w, kLoneGap.first, kLoneGap.second);
    a.xy(x, 0).zoom(0.4);
  });
  proxy.on("RefreshActorProxy", [&sys, pn, row_of, alive, asleep](scene::Actor& a, const Value& p) {
    if (alive.expired() || *asleep) return;
    const Value player = p.get("Player"), name = p.get("Name"), value = p.get("Value");
    // Every proxy hears every broadcast, so messages for the other player or another row are
    // sorted out here.
    if (!player.is_text() || ParsePlayer(player.as_text()) != pn || !name.is_text() ||
        value.is_nil())
      return;
    const std::string row = row_of(a);
    if (name.as_text() != row || !PreviewRow(row)) return;
    const OptionListScreen* list = TopList(sys);
    scene::Frame* overlay = list ? list->overlay() : nullptr;
    scene::Actor* target =
        overlay ? overlay->child(TargetName(row, pn, value.to_plain_text())) : nullptr;
    // An unknown value leaves the former target in place.
    if (target) static_cast<scene::Proxy&>(a).settarget(target);
  });
  proxy.on("RefreshBPMRange", [&sys, row_of, alive, asleep](scene::Actor& a, const Value& texts) {
    if (alive.expired() || *asleep || row_of(a) != "MusicRate") return;
    int humans = 0;
    for (PlayerNumber p : kPlayers) humans += sys.svc.players.is_human_player(p) ? 1 : 0;
    // A lone player's proxy is hidden, as are both when the two ranges agree.
    a.visible(humans >= 2 && !(texts.at(1) == texts.at(2)));
  });
  return proxy;
}

// A player's cursor piece.
std::unique_ptr<scene::Frame> CursorPiece(System& sys, PlayerNumber pn, const std::string& piece) {
  // The handlers below keep references to the frame's children, so the pieces must stay in this
  // frame for as long as it can receive messages.
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  const Color tint = Options::TintFor(sys, pn);
  const std::optional<std::size_t> stepchart = PageRowIndex(sys, "Stepchart");
  const bool p1 = pn == PlayerNumber::P1;
  auto alive = AliveToken(sys);
  if (piece == "Middle") {
    scene::Quad& fill = root->add(
        scene::Quad::make().name("CursorFill").size(1, 24).diffuse(tint).diffusealpha(0.2));
    root->add(scene::Quad::make().name("CursorTop").size(1, 2).y(-12).diffuse(tint));
    scene::Quad& bottom =
        root->add(scene::Quad::make().name("CursorBottom").size(1, 2).y(12).diffuse(tint));
    (void)fill;
    root->on("OptionRowChanged", [&sys, pn, stepchart, &bottom, alive](scene::Actor&) {
      if (!alive.expired()) bottom.y(OnRow(sys, pn, stepchart) ? 16 : 12);
    });
  } else {
    scene::Quad& edge = root->add(scene::Quad::make()
                                      .name(piece == "Left" ? "CursorLeft" : "CursorRight")
                                      .size(2, 26)
                                      .y(0)
                                      .diffuse(tint));
    root->on("OptionRowChanged", [&sys, pn, p1, stepchart, &edge, alive](scene::Actor&) {
      if (alive.expired()) return;
      const bool on = OnRow(sys, pn, stepchart);
      // The cursor grows downwards on the Stepchart row. P1's edge spans -14 to 12 normally and
      // -14 to 16 there: the centre moves by 2 while the height gains 4, so the top stays put.
      edge.size(2, on ? 30 : 26).y(on ? (p1 ? 1 : 3) : (p1 ? -1 : 1));
    });
  }
  return root;
}

}  // namespace

void TellProxies(System& sys) {
  for (PlayerNumber pn : Humans(sys)) {
    const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
    // NoteSkin is empty after a load unless the player chose one, so the engine's preferred skin
    // stands in.
    const std::string skin =
        mods.NoteSkin.value_or(sys.svc.options.player_options(pn, ModsLevel::Preferred).noteskin);
    // The music-rate row's preview is the player's range, whatever the rate: its value is empty.
    const std::array<std::pair<const char*, std::string>, 6> values{{
        {"NoteSkin", skin},
        {"NoteSkinVariant", mods.NoteSkinVariant.value_or(skin)},
        {"JudgmentGraphic", StripSpriteHints(mods.JudgmentGraphic)},
        {"HoldJudgment", StripSpriteHints(mods.HoldJudgment)},
        {"ComboFont", mods.ComboFont},
        {"MusicRate", ""},
    }};
    for (const auto& [row, value] : values) {
      Value params = Value::table(true);
      params.as_table().set("Player", Value(EngineName(pn)));
      params.as_table().set("Name", Value(row));
      params.as_table().set("Value", Value(value));
      sys.svc.messages.broadcast("RefreshActorProxy", params);
    }
  }
}

std::unique_ptr<scene::Frame> RowGraphic(System& sys, const std::string& name) {
  const double w = sys.svc.display.width();
  // At 640 wide the row starts at 12 and is 582 - 24 = 558 wide; at 854 it starts at 28 and is 720
  // wide.
  Options::RowParams params;
  params.x = ByWidth(w, 12, 28);
  params.width = ByWidth(w, 582, 776) - 2 * params.x;
  params.height = 30;
  if (name == "OptionRow Frame") {
    params.title_width = 115;
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    root->add(Options::Row(sys, params));
    for (PlayerNumber pn : Humans(sys)) root->add(PreviewProxy(sys, pn));
    return root;
  }
  if (name == "OptionRowExit Frame") {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    root->add(Options::Row(sys, params));
    return root;
  }
  // Cursor pieces are built for either side, human or not, unlike the proxies. A name that matches
  // nothing returns null.
  for (PlayerNumber pn : kPlayers)
    for (const char* piece : {"Left", "Middle", "Right"})
      if (name == "OptionsCursor" + Short(pn) + " " + piece) return CursorPiece(sys, pn, piece);
  return nullptr;
}

void InstallRowGraphics(System& sys) {
  // The callback holds sys by reference and may run long after this call, so sys must outlive it.
  if (OptionRowService* service = sys.svc.option_rows)
    sys.keep(service->set_row_graphics(
        [&sys](const std::string& name) { return RowGraphic(sys, name); }));
}

}  // namespace qlv::RowPreviews
