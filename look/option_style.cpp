/*
 * Builds the pieces of the options screens and the dialogs, and works out where they go. Panel
 * places start from the top screen's row container: its zoom, position and row count, with a
 * Place, give the rectangle around the rows, and the information panel and the match band are
 * derived from that. Since the container must exist first, the panels stay hidden until a queued
 * "Layout" finds it. Number pad pieces all draw on one filled-in description, so that must be made
 * before them.
 */
#include "look/option_style.hpp"

#include <algorithm>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/dialogs.hpp"
#include "platform/option_rows.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Options {
namespace {

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// A straight line through a at width 640 and b at 854, not held at either end. Between 12 and 30,
// a width of 747 gives 21.
double ByWidth(const System& sys, double a, double b) {
  return a + (b - a) * (sys.svc.display.width() - 640) / (854 - 640);
}

Value Size(double w, double h) {
  Value v = Value::table(true);
  v.as_table().set("w", w);
  v.as_table().set("h", h);
  return v;
}

// Lets message handlers read a parameter without checking it first: a message that is no table, a
// missing key or a value that is no number gives the fallback.
double Number(const Value& params, const char* key, double fallback) {
  const Value v = params.is_table() ? params.get(key) : Value();
  return v.is_number() ? v.as_number() : fallback;
}

// The base theme's outline: four edges of that thickness around a rectangle centred on 0, 0.
void AddOutline(scene::Frame& frame, double w, double h, double t, const Color& c) {
  // The edges lie inside w by h: with h 44 and t 2 they are centred at -21 and 21 and end at -22
  // and 22.
  frame.add(scene::Quad::make().size(w, t).y(-(h - t) / 2).diffuse(c));
  frame.add(scene::Quad::make().size(w, t).y((h - t) / 2).diffuse(c));
  frame.add(scene::Quad::make().size(t, h).x(-(w - t) / 2).diffuse(c));
  frame.add(scene::Quad::make().size(t, h).x((w - t) / 2).diffuse(c));
}

// The row container of the top screen and how many rows it holds.
struct Container {
  double zoom = 1, x = 0, y = 0;
  int rows = 0;
};

std::optional<Container> TopContainer(const System& sys) {
  const ScreenManager& screens = sys.svc.screens;
  const scene::Frame* screen = screens.top_frame();
  if (!screen) return std::nullopt;
  // An options screen of the engine hands its row container over itself.
  if (const auto* list = screens.top<OptionListScreen>())
    if (const scene::Frame* frame = list->container()) {
      Container c;
      // Cursors share the frame with the rows, and counting them or hidden rows would make the
      // rectangle too tall.
      for (std::size_t i = 0; i < frame->child_count(); ++i)
        if (frame->child_at(i)->state().visible &&
            frame->child_at(i)->name().rfind("Cursor", 0) != 0)
          ++c.rows;
      c.zoom = frame->state().zoom_x;
      c.x = frame->state().x;
      c.y = frame->state().y;
      return c;
    }
  // Other screens are searched for a child named "Container", and there each of its children
  // counts as a row.
  const scene::Actor* container = screen->child("Container");
  if (!container) return std::nullopt;
  Container c;
  c.rows = static_cast<int>(container->child_count());
  c.zoom = container->state().zoom_x;
  c.x = container->state().x;
  c.y = container->state().y;
  return c;
}

}  // namespace

// The row's origin is its vertical middle, with p.x its left edge. It starts unlit and changes
// only on "Focus" {on}; a message without a table counts as off.
scene::Frame Row(const System& sys, const RowParams& p) {
  scene::Frame row = scene::Frame::make().name("OptionRow");
  if (p.title_width)
    row.add(scene::Quad::make()
                .name("TitleColumn")
                .halign(0)
                .x(p.x)
                .size(*p.title_width, p.height)
                .diffuse(Alpha(Look::Colors.Night, 0.35)));
  // One unit below the row's lower edge, so the wash, which is exactly p.height tall, does not
  // cover it.
  row.add(scene::Quad::make()
              .name("Hairline")
              .halign(0)
              .xy(p.x, p.height / 2 + 1)
              .size(p.width, 1)
              .diffuse(Alpha(Look::Colors.Blue, 0.25)));
  scene::Frame& focus = row.add(scene::Frame::make().name("Focus").diffusealpha(0));
  focus.add(scene::Quad::make()
                .name("Wash")
                .halign(0)
                .x(p.x)
                .size(p.width, p.height)
                .diffuseleftedge(Alpha(Look::Colors.Cyan, 0.26))
                .diffuserightedge(Alpha(Look::Colors.Cyan, 0.03)));
  focus.add(scene::Quad::make()
                .name("Bar")
                .halign(0)
                .x(p.x)
                .size(4, p.height)
                .diffuse(Look::Colors.Cyan));
  scene::Sprite& flare = focus.add(scene::Sprite::make(Look::Texture(sys, "flare.png"))
                                       .name("Flare")
                                       .x(p.x)
                                       .diffuse(Alpha(Look::Colors.Cyan, 0.4))
                                       .blend(scene::BlendMode::Add));
  flare.zoomto(60, 2 * p.height);
  scene::Sprite* chevron = nullptr;
  if (p.chevron) {
    chevron = &row.add(scene::Sprite::make(Look::Texture(sys, "chevron.png"))
                           .name("Chevron")
                           .x(p.x + p.width - 16)
                           .diffuse(Look::Colors.Dim));
    chevron->zoomto(22, 22);
  }
  // The handler keeps plain pointers to children of this row, so neither the focus layer nor the
  // chevron may be removed while the row can still receive "Focus". The chevron's is null when the
  // row has none.
  scene::Frame* layer = &focus;
  row.on("Focus", [layer, chevron](scene::Actor&, const Value& params) {
    const bool on = params.is_table() && params.get("on").truthy();
    layer->stoptweening().linear(0.08).diffusealpha(on ? 1 : 0);
    if (chevron)
      chevron->stoptweening().linear(0.08).diffuse(on ? Look::Colors.Cyan : Look::Colors.Dim);
  });
  return row;
}

// place.top is the middle of the first row, so the rectangle starts half a spacing above it and
// ends half a spacing below the last row shown. With top 100, spacing 32, 12 rows of which 10 are
// shown, no pad and zoom 1 it runs from 84 to 404, which is 10 times 32.
Rect RowsRect(const Place& place, double zoom, double x, double y, int rows) {
  const int shown = std::min(rows, place.shown.value_or(rows));
  const double p = place.pad;
  return {x + zoom * (place.left - p), y + zoom * (place.top - place.spacing / 2 - p),
          x + zoom * (place.left + place.width + p),
          y + zoom * (place.top + place.spacing * (shown - 0.5) + p)};
}

// Nothing when the top screen has no container or the container holds no rows; callers then leave
// their panel as it is.
std::optional<Rect> ListRect(const System& sys, const Place& place) {
  const std::optional<Container> c = TopContainer(sys);
  if (!c || c->rows == 0) return std::nullopt;
  return RowsRect(place, c->zoom, c->x, c->y, c->rows);
}

scene::Frame ListPanel(System& sys, PlaceSource place) {
  Look::PanelParams params;
  params.color = Look::Colors.Cyan;
  params.glow = true;
  params.fill = 0.82;
  params.Name = "ListPanel";
  scene::Frame panel = Look::Panel(sys, params);
  panel.visible(false);
  // Queued and not played at once, so that the screen's own start can put the rows in place before
  // they are measured.
  panel.on("On", [](scene::Actor& a) { a.queuecommand("Layout"); });
  panel.on("Layout", [&sys, place](scene::Actor& a) {
    // The place is asked for anew at each "Layout", so sending the message again moves the panel
    // to where the rows are by then.
    const std::optional<Rect> r = place ? ListRect(sys, place()) : std::nullopt;
    if (!r) return;
    a.xy((r->left + r->right) / 2, (r->top + r->bottom) / 2).visible(true);
    a.playcommand("Resize", Size(r->right - r->left, r->bottom - r->top));
  });
  return panel;
}

// Row titles may be broken over lines, but the heading has one: "\nSpeed\nMods" becomes "SPEED
// MODS". A title of blanks alone becomes empty.
std::string InfoHeading(const std::string& title) {
  std::string text = title;
  std::replace(text.begin(), text.end(), '\n', ' ');
  text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                 : text.find_first_not_of(' '));
  return Look::Capitals(text);
}

// In portrait the panel goes under the rows, between 140 and 300 tall, and stops 64 above the
// screen's end unless that would leave less than 140. On a screen 854 high with rows ending at 500
// it runs from 520 to 790. Otherwise it stands to the right of the rows, at least 240 tall.
Rect InfoRect(const System& sys, const Rect& r) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  if (IsPortraitScreen(sys)) {
    const double top = r.bottom + 20;
    return {r.left, top, w - r.left, std::max(top + 140, std::min(h - 64, top + 300))};
  }
  return {r.right + 18, r.top, w - 20, std::max(r.bottom, r.top + 240)};
}

namespace {

// The information panel: its glass, its heading and the row's explanation, laid out on the
// frame after its screen starts.
class Info final : public Look::Widget {
 public:
  Info(System& sys, InfoParams p) : Look::Widget(sys), p_(std::move(p)) {}

 private:
  // Control runs through messages: "On" queues "Layout", which sends "Resize" to the glass and
  // "Fit" to the texts; a row change goes to Show, which sends "Explain" and then "Update".
  void Build() override {
    scene::Frame& root = this->root();
    root.visible(false);
    Look::PanelParams params;
    params.color = p_.color_set ? p_.color : Look::Colors.Violet;
    params.glow = true;
    params.fill = 0.86;
    params.Name = "Panel";
    root.add(Look::Panel(sys(), params));
    AddHeading();
    AddExplanation();
    on(root, "On", [this] { this->root().queuecommand("Layout"); });
    on(root, "Layout", [this] { Layout(); });
    // The row's title and name ride on the message: {Title, Name}.
    on(root, "OptionRowChanged", [this](scene::Actor&, const Value& row) {
      // Showing a row measures the explanation, which has no place or wrap width before the first
      // layout. Until then only the newest row is kept, replacing an earlier one.
      if (!laid_out_) {
        pending_ = row;
        return;
      }
      Show(row);
    });
  }

  void AddHeading() {
    Look::GlowTextParams heading;
    heading.font = Look::Fonts.Display22;
    heading.color = Look::Colors.Text;
    heading.glow = Look::Colors.Cyan;
    heading.align = 0;
    heading.Name = "Heading";
    const Part<scene::Frame> head = add(Look::GlowText(heading));
    on(*head, "Fit", [](scene::Actor& a, const Value& f) {
      a.xy(Number(f, "left", 0), Number(f, "top", 0) + 11);
      // The limit counts unzoomed units, so a room of 200 at zoom 0.5 becomes 400. The lower bound
      // keeps a zoom of 0 from dividing by zero. Children that are not texts are passed over.
      for (std::size_t i = 0; i < a.child_count(); ++i)
        if (auto* t = dynamic_cast<scene::Text*>(a.child_at(i)))
          t->maxwidth(Number(f, "w", 0) / std::max(1e-9, t->state().zoom_x));
    });
    on(*head, "Update", [head](scene::Actor&, const Value& u) {
      head->playcommand("SetText", Look::SetTextParams(InfoHeading(Look::ParamText(u, "Title"))));
    });
  }

  void AddExplanation() {
    explanation_ = add(scene::Text::make("Common Normal")
                           .name("Explanation")
                           .align(0, 0)
                           .zoom(0.85)
                           .diffuse(Alpha(Look::Colors.Text, 0.92)));
    // Starts 30 under the top of the fitted area, which leaves the heading its line. The 0.85 is
    // the text's zoom and must change together with it, here and in Show.
    on(*explanation_, "Fit", [this](scene::Actor&, const Value& f) {
      explanation_->xy(Number(f, "left", 0), Number(f, "top", 0) + 30)
          .wrapwidthpixels(Number(f, "w", 0) / 0.85);
    });
    on(*explanation_, "Explain", [this](scene::Actor&, const Value& u) {
      const ThemeResources& theme = sys().svc.theme;
      const std::string name = Look::ParamText(u, "Name");
      // A row without a name or without an explanation in the theme clears the text, so the
      // previous row's does not stay.
      const bool has = !name.empty() && theme.has_string("OptionExplanations", name);
      explanation_->settext(has ? theme.get_string("OptionExplanations", name) : "");
    });
  }

  // Placed beside (or under) the rows once they are laid out; the latest row shown then.
  void Layout() {
    const std::optional<Rect> r = p_.rows ? ListRect(sys(), p_.rows()) : std::nullopt;
    if (!r) return;
    const Rect at = InfoRect(sys(), *r);
    const double w = at.right - at.left, h = at.bottom - at.top;
    scene::Frame& root = this->root();
    root.xy((at.left + at.right) / 2, (at.top + at.bottom) / 2).visible(true);
    root.playcommand("Resize", Size(w, h));
    // The root now sits at the panel's centre, so its children count from there, 14 in from each
    // edge: a panel of 300 by 240 gives left -136, top -106, w 272 and h 212.
    Value fit = Value::table(true);
    fit.as_table().set("left", -w / 2 + 14);
    fit.as_table().set("top", -h / 2 + 14);
    fit.as_table().set("w", w - 28);
    fit.as_table().set("h", h - 28);
    root.playcommand("Fit", fit);
    // Set only after "Fit" has placed and wrapped the explanation, because Show relies on both.
    laid_out_ = true;
    if (pending_) Show(*pending_);
  }

  void Show(const Value& row) {
    // Must come before the update is filled in, since "below" is taken from the height of the new
    // text.
    explanation_->playcommand("Explain", row);
    Value update = Value::table(true);
    update.as_table().set("Name", row.get("Name"));
    update.as_table().set("Title", row.get("Title"));
    // The explanation's lower edge, from the panel's centre: the text hangs from its top, and its
    // height is unzoomed.
    update.as_table().set("below", explanation_->state().y + explanation_->height() * 0.85);
    root().playcommand("Update", update);
  }

  InfoParams p_;
  Part<scene::Text> explanation_;
  std::optional<Value> pending_;  // the latest row with the cursor, until the panel is laid out
  bool laid_out_ = false;
};

}  // namespace

std::unique_ptr<scene::Frame> InfoPanel(System& sys, const InfoParams& p) {
  return Look::Widget::Mount<Info>(sys, "InfoPanel", p).first;
}

// Where the top screen's InputMode is "together" the colour is Cyan whoever the player is; in
// other modes, or with no top screen, it is the player's own.
Color TintFor(const System& sys, std::optional<PlayerNumber> player) {
  const std::string& top = sys.svc.screens.top_screen_name();
  if (!top.empty() && MetricText(sys, top, "InputMode", "") == "together") return Look::Colors.Cyan;
  return Look::PlayerColor(player);
}

void Tint(const System& sys, scene::Actor& piece, std::optional<PlayerNumber> player) {
  piece.diffuse(TintFor(sys, player));
}

// In landscape the margin grows from 12 at width 640 to 30 at 854.
double ServiceRowLeft(const System& sys) {
  return IsPortraitScreen(sys) ? 12 : ByWidth(sys, 12, 30);
}

double ServiceRowWidth(const System& sys) {
  return IsPortraitScreen(sys) ? sys.svc.display.width() / 1.1 - 24 : ByWidth(sys, 304, 460);
}

Place ServiceRows(const System& sys) {
  Place p;
  p.left = ServiceRowLeft(sys);
  p.width = ServiceRowWidth(sys);
  p.top = OptionsLayout::RowsTop(sys);
  p.spacing = 32;
  const std::string& top = sys.svc.screens.top_screen_name();
  const double shown = top.empty() ? 10 : MetricNumber(sys, top, "NumRowsShown", 10);
  // Clamped before the cast, because converting a double beyond int's range is undefined. The
  // number comes from the theme's metrics and may be anything.
  p.shown = static_cast<int>(std::clamp(shown, 0.0, 1000.0));
  return p;
}

// Nothing when the layout gives the band no height or the rows can't be measured yet, so callers
// must be ready to ask again later.
std::optional<BandRect> MatchBandRect(const System& sys) {
  if (OptionsLayout::MatchBand(sys) <= 0) return std::nullopt;
  const std::optional<Rect> rows = ListRect(sys, OptionsLayout::PlayerList(sys));
  if (!rows) return std::nullopt;
  BandRect b;
  b.left = rows->left;
  b.right = rows->right;
  b.top = 35.5;  // just under the header's line
  b.bottom = rows->top;
  // Three lines share the band less 4 units. With the rows' rectangle starting at 99.5 the pitch
  // is 20 and the lines are at 47.5, 67.5 and 87.5.
  const double pitch = (b.bottom - b.top - 4) / 3, middle = (b.top + b.bottom) / 2;
  const double corners = std::max(Look::BackButtonRight(sys), Look::TouchCornerBottom(sys));
  b.lines = {middle - pitch, middle, middle + pitch};
  // The larger corner is taken from both sides alike, which keeps the room symmetric: a band 400
  // wide with corners of 50 leaves 276.
  b.line_w = b.right - b.left - 24 - 2 * corners;
  return b;
}

NumPadFill FillNumPad(NumPad pad) {
  NumPadFill fill;
  // One of keys, rows or columns is enough to count as the caller's own layout; the keys then stay
  // as given and only a missing prompt place is filled in.
  const bool laid_out = !pad.keys.empty() || pad.rows || pad.columns;
  if (!laid_out) {
    // Twelve keys, row by row from the left: the first at -40, -40, the fourth at -40, 0 and the
    // last at 40, 80.
    for (double y : {-40.0, 0.0, 40.0, 80.0})
      for (double x : {-40.0, 0.0, 40.0}) pad.keys.push_back({x, y});
    pad.rows = 4;
    pad.columns = 3;
    if (!pad.value_pos) pad.value_pos = NumPadKey{0, -80};
    if (!pad.prompt_pos) pad.prompt_pos = NumPadKey{0, -108};
  } else if (!pad.prompt_pos) {
    pad.prompt_pos = NumPadKey{0, -72};
  }
  fill.cursor_color = pad.cursor_color.value_or(Color{0, 0, 0, 1});
  fill.key_color = pad.key_color.value_or(Color{1, 1, 1, 1});
  fill.prompt_color = pad.prompt_color.value_or(Color{1, 1, 1, 1});
  // Each piece takes its own font first, then the pad's, then "Common Normal".
  const std::string base = pad.font.empty() ? "Common Normal" : pad.font;
  fill.key_font = pad.key_font.empty() ? base : pad.key_font;
  fill.prompt_font = pad.prompt_font.empty() ? base : pad.prompt_font;
  // Moved last, since the colours and fonts above are still read from the pad.
  fill.pad = std::move(pad);
  return fill;
}

scene::Quad NumPadCursor(const NumPadFill& fill) {
  scene::Quad cursor = scene::Quad::make().name("Cursor").size(16, 24).diffuse(fill.cursor_color);
  // A coordinate the message leaves out keeps its present value, so {x} alone slides the cursor
  // sideways. z is set only when given.
  cursor.on("Move", [](scene::Actor& a, const Value& m) {
    a.stoptweening().linear(0.1).xy(Number(m, "x", a.state().x), Number(m, "y", a.state().y));
    if (m.is_table() && m.get("z").is_number()) a.z(m.get("z").as_number());
  });
  cursor.on("Fit", [](scene::Actor& a, const Value& f) {
    if (f.is_table() && f.get("width").is_number()) a.setwidth(f.get("width").as_number());
  });
  return cursor;
}

scene::Text NumPadKeyText(const NumPadFill& fill) {
  scene::Text key = scene::Text::make(fill.key_font).name("Key").diffuse(fill.key_color);
  key.on("Set", [](scene::Actor& a, const Value& s) {
    static_cast<scene::Text&>(a).settext(Look::ParamText(s, "text"));
  });
  // Stopping the earlier tween keeps quick moves over the keys from piling up zooms.
  key.on("GainFocus", [](scene::Actor& a) { a.stoptweening().linear(0.08).zoom(1.2); });
  key.on("LoseFocus", [](scene::Actor& a) { a.stoptweening().linear(0.08).zoom(1); });
  return key;
}

scene::Text NumPadPrompt(const NumPadFill& fill) {
  // A pad that went through FillNumPad has a prompt place already; the fallback serves a fill put
  // together by hand.
  const NumPadKey at = fill.pad.prompt_pos.value_or(NumPadKey{0, -72});
  scene::Text prompt = scene::Text::make(fill.prompt_font)
                           .name("Prompt")
                           .xy(at.x, at.y)
                           .diffuse(fill.prompt_color)
                           .settext(fill.pad.prompt_text);
  prompt.on("Set", [](scene::Actor& a, const Value& s) {
    static_cast<scene::Text&>(a).settext(Look::ParamText(s, "text"));
  });
  return prompt;
}

scene::Frame TextEntryUnderlay(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double cx = w / 2, cy = h / 2;
  scene::Frame root = scene::Frame::make().name("TextEntryUnderlay");
  root.add(scene::Quad::make()
               .name("Dim")
               .size(w, h)
               .xy(cx, cy)
               .diffuse(Color{0, 0, 0, 0})
               .on("On", [](scene::Actor& a) { a.accelerate(0.5).diffusealpha(0.5); })
               .on("Off", [](scene::Actor& a) { a.accelerate(0.5).diffusealpha(0); }));
  // The function may be undefined, and calling it unasked would then fail, so it is looked up
  // first and Blue stands in.
  const std::function<Color()>* current = sys.functions.find(fn::GetCurrentColor);
  const Color question_color = current ? (*current)() : Look::Colors.Blue;
  scene::Frame& question = root.add(scene::Frame::make().name("Question").xy(cx, cy - 40));
  question.add(scene::Quad::make().size(0.75 * w, 0.25 * h).diffuse(question_color));
  // Four units larger than the quad with edges of 2, so the outline lies just outside it and
  // covers none of it.
  AddOutline(question, 0.75 * w + 4, 0.25 * h + 4, 2, Color{1, 1, 1, 1});
  scene::Frame& answer = root.add(scene::Frame::make().name("Answer").xy(cx, cy + 16));
  answer.add(scene::Quad::make().size(0.75 * w, 40).diffuse(Color{0, 0, 0, 1}));
  AddOutline(answer, 0.75 * w + 4, 44, 2, Color{1, 1, 1, 1});
  return root;
}

scene::Frame PromptCursor(const System& sys) {
  scene::Frame root = scene::Frame::make().name("PromptCursor");
  scene::Sprite& flare = root.add(scene::Sprite::make(Look::Texture(sys, "flare.png"))
                                      .name("Flare")
                                      .diffuse(Alpha(Look::Colors.Cyan, 0.3))
                                      .blend(scene::BlendMode::Add));
  flare.zoomto(225, 92.4);
  root.add(scene::Quad::make().name("Wash").size(150, 42).diffuse(Alpha(Look::Colors.Cyan, 0.22)));
  scene::Frame& edges = root.add(scene::Frame::make().name("Outline"));
  // These edges are centred on the wash's border, at 21 and 75 from the middle, so half of each
  // lies over the wash.
  edges.add(scene::Quad::make().size(150, 2).y(-21).diffuse(Look::Colors.Cyan));
  edges.add(scene::Quad::make().size(150, 2).y(21).diffuse(Look::Colors.Cyan));
  edges.add(scene::Quad::make().size(2, 42).x(-75).diffuse(Look::Colors.Cyan));
  edges.add(scene::Quad::make().size(2, 42).x(75).diffuse(Look::Colors.Cyan));
  return root;
}

// False means no dialog could be opened, and `done` is then dropped without being called. True
// means the request was handed over and the answer comes through `done`.
bool NumPadEntry(System& sys, NumPad pad, const std::string& initial, std::size_t max_digits,
                 std::function<void(std::optional<std::string>)> done) {
  if (!sys.svc.dialogs) return false;
  // Read before the pad is moved into FillNumPad on the next line.
  const bool own_cursor = pad.has_cursor, own_key = pad.has_key, own_prompt = pad.has_prompt;
  const NumPadFill fill = FillNumPad(std::move(pad));
  NumPadRequest r;
  for (const NumPadKey& k : fill.pad.keys) r.keys.push_back({k.x, k.y});
  r.columns = fill.pad.columns.value_or(3);
  const NumPadKey value = fill.pad.value_pos.value_or(NumPadKey{0, -80});
  const NumPadKey prompt = fill.pad.prompt_pos.value_or(NumPadKey{0, -72});
  r.value_place = {value.x, value.y};
  r.prompt_place = {prompt.x, prompt.y};
  r.initial = initial;
  r.max_digits = max_digits;
  // Pieces the caller brought itself are the stock dialog's own plain ones here.
  auto frame_of = [](auto piece) {
    auto f = std::make_unique<scene::Frame>(scene::Frame::make());
    f->add(std::move(piece));
    return f;
  };
  // Each maker holds its own copy of the fill, because the dialog may call it after this function
  // has returned, and builds a new piece per call. For a piece of the caller's own the maker stays
  // unset.
  if (!own_cursor) r.cursor = [fill, frame_of] { return frame_of(NumPadCursor(fill)); };
  if (!own_key) r.key = [fill, frame_of] { return frame_of(NumPadKeyText(fill)); };
  if (!own_prompt) r.prompt = [fill, frame_of] { return frame_of(NumPadPrompt(fill)); };
  r.done = std::move(done);
  sys.svc.dialogs->numpad(std::move(r));
  return true;
}

void InstallDialogPieces(System& sys) {
  Dialogs* dialogs = sys.svc.dialogs;
  if (!dialogs) return;
  // The makers run when a dialog asks for its piece, so the underlay takes the screen size and
  // current colour of that moment. What set_piece returns is handed to the system to hold; the
  // captured system must outlive the makers.
  sys.keep(dialogs->set_piece(DialogPiece::TextEntryUnderlay, [&sys] {
    return std::make_unique<scene::Frame>(TextEntryUnderlay(sys));
  }));
  sys.keep(dialogs->set_piece(DialogPiece::PromptCursor, [&sys] {
    return std::make_unique<scene::Frame>(PromptCursor(sys));
  }));
}

}  // namespace qlv::Options
