/*
 * Builds one player's column as a frame whose message handlers share a single Column. A change of
 * song, style or chart fades the field out and starts a wait on a helper actor; when the wait runs
 * out, its Load command reads the player's chart afresh and fades the field back in. Column holds
 * bare pointers to actors the frame owns, and the handlers keep the Column alive, so the System
 * must outlive the frame.
 */
#include "songselect/chart_preview.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr double kColumnSpacing = 64;  // the note field's columns, in its own pixels

bool BothHuman(const System& sys) {
  return sys.svc.players.is_human_player(PlayerNumber::P1) &&
         sys.svc.players.is_human_player(PlayerNumber::P2);
}

struct Column {
  System* sys = nullptr;
  PlayerNumber pn = PlayerNumber::P1;
  double width = 0, height = 0;
  scene::Frame* frame = nullptr;
  scene::Frame* field = nullptr;
  NoteFieldPreview* preview = nullptr;
  scene::Actor* settle = nullptr;

  double zoom() const {
    const Style* style = sys->svc.style.current_style();
    return PreviewZoom(width, style ? style->columns_per_player : 4);
  }

  void place() { frame->x(PreviewX(sys->svc.display.width(), width, pn, BothHuman(*sys))); }

  void load() {
    const double z = zoom();
    // The draw distance is counted in the field's own pixels, so it is divided by the zoom and has
    // to be set again whenever the zoom changes.
    if (std::abs(field->state().zoom_x - z) > 0.0001) {
      field->zoom(z);
      preview->SetDrawDistance(40, std::floor((height - 46) / z));
    }
    const bool human = sys->svc.players.is_human_player(pn);
    const Song* song = sys->svc.selection.current_song();
    preview->LoadSteps(human && song ? sys->svc.selection.current_steps(pn) : nullptr);
    // Stopping the tweens also drops a Hide still queued by changed(), which would otherwise blank
    // the field just loaded.
    field->stoptweening().visible(true).diffusealpha(0).linear(0.2).diffusealpha(1);
    frame->visible(human);
  }

  void changed() {
    field->stoptweening().linear(0.1).diffusealpha(0).queuecommand("Hide");
    // Each change stops the sleep under way and starts it again, so a run of changes ends in one
    // Load after the last of them.
    settle->stoptweening().sleep(SETTLE_SECONDS).queuecommand("Load");
  }
};

}  // namespace

// 18 units of the width stay clear of the field. At width 200, four columns would allow 182 / 256
// = 0.71, so the cap gives 0.6; eight allow 182 / 512 = 0.36.
double PreviewZoom(double width, int columns) {
  return std::min(0.6, (width - 18) / (kColumnSpacing * std::max(1, columns)));
}

// On a screen 854 wide, a column of 200 is centred at 746, or at 108 for player 1 beside player 2;
// either way 8 units stay free at the screen's edge.
double PreviewX(double screen_width, double width, PlayerNumber pn, bool two_players) {
  if (two_players && pn == PlayerNumber::P1) return width / 2 + 8;
  return screen_width - width / 2 - 8;
}

std::unique_ptr<scene::Frame> ChartPreviewColumn(System& sys, PlayerNumber pn) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ChartPreview" + std::string(ShortName(pn))));
  const double w = SSMLayout::PreviewWidth(sys);
  if (w <= 0 || !sys.svc.notefield_previews) return root;
  MadeNoteFieldPreview made = sys.svc.notefield_previews->make();
  if (!made.object || !made.preview) return root;
  auto c = std::make_shared<Column>();
  c->sys = &sys;
  c->pn = pn;
  c->width = w;
  c->height = SSMLayout::PreviewHeight(sys);
  c->frame = root.get();
  c->preview = made.preview;
  const double h = c->height;
  const Color tint = Look::PlayerColor(pn);
  root->y(SSMLayout::PreviewTop(sys) + h / 2);
  c->place();

  c->settle = &root->add(scene::Frame::make().name("Settle"));
  c->settle->on("Load", [c](scene::Actor&) { c->load(); });
  root->add(Look::Panel(sys, {.w = w, .h = h, .color = tint, .glow = true, .fill = 0.78}));
  c->field = &root->add(std::move(made.object));
  // Zoom 0 differs from the zoom that load() works out, so the first load sets both the zoom and
  // the draw distance.
  c->field->name("Field").y(-h / 2 + 34).visible(false).diffusealpha(0).zoom(0);
  c->field->on("Init", [c](scene::Actor&) { c->preview->SetPlayer(c->pn); });
  c->field->on("Hide", [](scene::Actor& self) { self.visible(false); });
  root->add(scene::Quad::make()
                .name("Fade")
                .size(w - 16, 60)
                .y(h / 2 - 4 - 30)
                .diffuse(Look::Colors.Panel)
                .diffusealpha(0.95)
                .diffusetopedge(
                    Color{Look::Colors.Panel.r, Look::Colors.Panel.g, Look::Colors.Panel.b, 0}));
  root->add(Look::Panel(sys, {.w = w, .h = h, .color = tint, .glow = false, .fill = 0.0}));
  auto& dim = root->add(scene::Quad::make()
                            .name("Dim")
                            .size(w + 4, h + 4)
                            .diffuse(Look::Colors.Night)
                            .diffusealpha(0));

  root->visible(sys.svc.players.is_human_player(pn));
  root->on("On", [c](scene::Actor& self) {
    self.stoptweening().diffusealpha(0).linear(0.3).diffusealpha(1);
    c->load();
  });
  root->on("Off", [](scene::Actor& self) { self.stoptweening().linear(0.2).diffusealpha(0); });
  for (const char* message : {"CurrentSongChanged", "CurrentStyleChanged", StepsChangedMessage(pn)})
    root->on(message, [c](scene::Actor&) { c->changed(); });
  for (const char* message : {"PlayerJoined", "PlayerUnjoined"})
    root->on(message, [c](scene::Actor&) {
      // Player 1's column changes edge when player 2 joins or leaves, so the place is worked out
      // again before the reload.
      c->place();
      c->changed();
    });
  scene::Actor* dim_ptr = &dim;
  root->on("QLVMoneyMatchTurn", [pn, dim_ptr](scene::Actor&, const Value& params) {
    const Value v = params.get("Side");
    const std::optional<PlayerNumber> side = v.is_text() ? ParsePlayer(v.as_text()) : std::nullopt;
    // A missing or non-text Side clears the dim; a Side naming the other player darkens this
    // column to 0.6.
    dim_ptr->stoptweening().linear(0.15).diffusealpha(side && *side != pn ? 0.6 : 0);
  });
  return root;
}

}  // namespace qlv
