/*
 * Draws the touch service's corner buttons and the light's question card. TouchButtons decides
 * whether there is anything to draw and mounts Buttons, whose Update runs each frame: it matches
 * the reported buttons to its drawings by name, then places, lights or hides them. When the torch
 * button says it is being asked about, Update also shows the Card and keeps its highlight current.
 * Taps on the card's answers go straight back to the touch service, and the card closes only once
 * the report stops asking.
 */
#include "look/touch_buttons.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

constexpr const char* kStrings = "QLVTouch";
// These must equal the names the touch service reports, since Update looks buttons up by them.
// TintOf and AddIcon treat a name they do not test for as the torch, so a new entry needs a branch
// in both.
constexpr const char* kNames[] = {"Back", "MenuButtons", "Torch"};

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

Color TintOf(const std::string& name) {
  if (name == "Back") return Colors.Cyan;
  if (name == "MenuButtons") return Colors.Violet;
  return Colors.Gold;
}

scene::Quad Square(double side, const Color& c) {
  return scene::Quad::make().size(side, side).diffuse(c);
}

// A registered Caps function takes precedence over the built-in capitals.
std::string Caps(const System& sys, const std::string& text) {
  if (const auto* caps = sys.functions.find(fn::MoneyMatch::Caps)) return (*caps)(text);
  return Look::AllCapitals(text);
}

std::string String(const System& sys, const std::string& key) {
  return sys.svc.theme.get_string(kStrings, key);
}

// The question's card under the asked switch ("Question"): a widget of its own.
class Card final : public Widget {
 public:
  explicit Card(System& sys) : Widget(sys) {}

  bool shown() const { return shown_; }

  // place() comes first because it works out y_, which the motion here starts 8 above and ends on.
  // Layout happens only at this point, so a card already up does not follow a button that moves.
  void show(const TouchButton& torch) {
    shown_ = true;
    place(torch);
    root()
        .finishtweening()
        .visible(true)
        .diffusealpha(0)
        .y(y_ - 8)
        .decelerate(0.15)
        .diffusealpha(1)
        .y(y_);
  }

  // shown_ drops at once, before the fade has run, so answer() ignores a tap that lands on the
  // fading card.
  void hide() {
    shown_ = false;
    root().finishtweening().linear(0.1).diffusealpha(0).visible(false);
  }

  // Marks the answer that is currently preferred: Yes is solid gold with dark letters when
  // takes_yes is set, otherwise a dimmer gold outline on the panel colour. No looks the same in
  // both cases.
  void light(bool takes_yes) {
    Answer& yes = answers_[0];
    Answer& no = answers_[1];
    no.edge->diffuse(Colors.Dim);
    no.fill->diffuse(Colors.Panel);
    no.label->diffuse(Colors.Dim);
    yes.edge->diffuse(Alpha(Colors.Gold, takes_yes ? 1 : 0.6));
    yes.fill->diffuse(takes_yes ? Colors.Gold : Colors.Panel);
    yes.label->diffuse(takes_yes ? Colors.Night : Colors.Gold);
  }

 private:
  // The edge is a full-size quad with a slightly smaller fill on top, so what remains visible of
  // it is the border. The edge is also the part that takes the touches.
  struct Answer {
    Part<scene::Quad> edge, fill;
    Part<scene::Text> label;
  };

  void Build() override {
    root().visible(false);
    notch_ = add(scene::Mesh::make(scene::MeshMode::Triangles).name("Notch"));
    // An upward triangle with its tip at -7 and its base at 6. place() sets it 5 above the card's
    // top edge, so the tip reaches 12 above the card and the base overlaps it by 1.
    std::span<scene::Vertex> v = notch_->vertices(3);
    v[0] = {0, -7, 0, Colors.Gold};
    v[1] = {-9, 6, 0, Colors.Gold};
    v[2] = {9, 6, 0, Colors.Gold};
    PanelParams p;
    p.color = Colors.Gold;
    p.glow = true;
    p.fill = 0;
    p.Name = "Panel";
    panel_ = add(Panel(sys(), p));
    // The body and the answers' edges take the touches that land on them: nothing under the
    // card acts on them.
    body_ = add(scene::Quad::make().name("Body").diffuse(Alpha(Colors.Panel, 0.95)));
    on(*body_, "TouchDown", [] {});
    line_ = add(scene::Text::make("Common Normal").name("Line").diffuse(Colors.Text));
    for (std::size_t i = 0; i < 2; ++i) {
      Answer& a = answers_[i];
      a.edge = add(scene::Quad::make().name(i == 0 ? "YesEdge" : "NoEdge"));
      on(*a.edge, "TouchDown", [] {});
      on(*a.edge, "Tapped", [this, yes = i == 0] { answer(yes); });
      a.fill = add(scene::Quad::make().name(i == 0 ? "YesFill" : "NoFill"));
      a.label = add(scene::Text::make(Fonts.Wide16).name(i == 0 ? "Yes" : "No"));
    }
  }

  // A tap on an answer's edge, while the card is shown.
  void answer(bool yes) {
    // Guards against taps on a card that has been hidden or not yet shown.
    if (!shown_) return;
    TouchControls* touch = sys().svc.touch;
    if (touch && touch->offers("AnswerTorchLights")) touch->AnswerTorchLights(yes);
  }

  // Lays the card out from the top down around the height of the wrapped question, so the text
  // must be set before anything below it is measured. Children are placed relative to the card's
  // centre.
  void place(const TouchButton& torch) {
    const System& sys = this->sys();
    const double W = sys.svc.display.width();
    const bool portrait = IsPortraitScreen(sys);
    const double k = portrait ? 1.2 : 1;
    // An answer is at least 32 high, and taller where a fingertip needs more.
    const double bh = std::max(32.0, Fingertip(sys));
    const double w = std::min(W - 16, portrait ? 440.0 : 380.0);
    const double zoom = 0.9 * k;
    const std::string key = torch.Light == "Lid"       ? "TorchAskLid"
                            : torch.Light == "Keys"    ? "TorchAskKeys"
                            : torch.Light == "LidKeys" ? "TorchAskLidKeys"
                                                       : "TorchAsk";
    // The wrap width is divided by the zoom because the text is wrapped before it is scaled: 344
    // on screen at zoom 0.9 means wrapping at about 382.
    line_->zoom(zoom).wrapwidthpixels((w - 36) / zoom).settext(String(sys, key));
    const double th = line_->height() * zoom;
    // Top margin, question, gap, answers and bottom margin. In landscape a question 20 high over
    // answers 32 high gives 16 + 20 + 14 + 32 + 16 = 98.
    const double h = 16 * k + th + 14 * k + bh + 16;
    const double top = torch.Bottom + 14;
    // The card's right edge stays 8 from the screen's right edge, whatever its width.
    const double cx = W - 8 - w / 2;
    y_ = top + h / 2;
    root().x(cx);
    TouchControls* touch = sys.svc.touch;
    // The reported rectangle begins 12 above the card so that it takes in the notch.
    if (touch && touch->offers("SetTorchQuestionArea"))
      touch->SetTorchQuestionArea(W - 8 - w, top - 12, W - 8, top + h);
    panel_->playcommand("Resize", Size(w, h));
    body_->size(w - 8, h - 8);
    line_->y(-h / 2 + 16 * k + th / 2);
    // The button's centre is in screen units; subtracting cx turns it into the card's own, so the
    // notch points at the switch even though the card is not centred under it.
    notch_->xy((torch.Left + torch.Right) / 2 - cx, -h / 2 - 5);
    // The border is 1.25 real pixels but no thinner than 1.5 units. On a display 480 units high,
    // 1080 pixels give 0.56 and so 1.5, while 240 pixels give 2.5. The inner maximum keeps a pixel
    // height of zero from dividing.
    const double line = std::max(
        1.5, 1.25 * sys.svc.display.height() / std::max(1.0, sys.svc.display.pixel_height()));
    // Leaves 18 at both sides and 12 between the answers: a card 380 wide has answers 166 wide,
    // centred at -89 and 89.
    const double aw = (w - 36 - 12) / 2;
    const double label_zoom = portrait ? 0.96 : 0.8;
    for (std::size_t i = 0; i < 2; ++i) {
      Answer& a = answers_[i];
      const double ax = (i == 0 ? -1 : 1) * (aw / 2 + 6);
      const double ay = h / 2 - 16 - bh / 2;
      a.edge->size(aw, bh).xy(ax, ay);
      a.fill->size(aw - 2 * line, bh - 2 * line).xy(ax, ay);
      a.label->xy(ax, ay)
          .zoom(label_zoom)
          .maxwidth((aw - 16) / label_zoom)
          .settext(Caps(sys, String(sys, i == 0 ? "TorchOn" : "TorchNotNow")));
    }
  }

  static Value Size(double w, double h) {
    Value v = Value::table(true);
    v.as_table().set("w", w);
    v.as_table().set("h", h);
    return v;
  }

  Part<scene::Mesh> notch_;
  Part<scene::Frame> panel_;
  Part<scene::Quad> body_;
  Part<scene::Text> line_;
  // Index 0 is Yes and 1 is No; Build, light and place all count on that order.
  std::array<Answer, 2> answers_;
  bool shown_ = false;
  // The card's resting centre on screen, written by place() and read by show().
  double y_ = 0;
};

// Answers false when no function is registered. The screen test after it keeps the corner Back
// visible outside gameplay, even if the function still says true there.
bool GameplayBackUp(const System& sys) {
  const std::function<bool()>* shown = sys.functions.find(fn::HudBackShown);
  if (!shown || !(*shown)()) return false;
  const std::string& top = sys.svc.screens.top_screen_name();
  const std::string cls = top.empty() ? std::string() : sys.svc.screens.screen_class(top);
  return cls == "gameplay" || cls == kScreenGameplay;
}

// The corner buttons the engine reports, drawn every frame, and the light's question: a widget
// that keeps each button's drawing as its parts.
class Buttons final : public Widget {
 public:
  explicit Buttons(System& sys) : Widget(sys) {}

 private:
  // One drawn button and its parts.
  struct Drawing {
    std::string name;
    Part<scene::Frame> frame{};
    Part<scene::Quad> glow{}, lit{}, full{};
    Part<scene::Frame> icon{};
  };

  // The card's frame is handed to this widget's root and only a weak reference is kept, so Update
  // has to lock it before use. The drawings must exist before the frame callback starts using
  // them.
  void Build() override {
    auto [card_root, card] = Mount<Card>(sys(), "Question");
    card_ = card;
    add(root_part(), std::move(card_root));
    for (const char* name : kNames) drawings_.push_back(AddDrawing(name));
    every_frame(root(), [this](scene::Actor&, double) { Update(); });
  }

  // Everything is built for a button of side 1 around its centre, so Update can fit the whole
  // drawing with one zoom. The frame stays hidden until its button is reported.
  Drawing AddDrawing(const std::string& name) {
    const Color tint = TintOf(name);
    Drawing d{.name = name};
    d.frame = add(scene::Frame::make().name(name).visible(false));
    d.glow =
        add(d.frame, Square(1.34, Alpha(tint, 0.16)).name("Glow").blend(scene::BlendMode::Add));
    d.frame->add(Square(1, Alpha(Colors.Night, 0.88)).name("Glass"));
    d.lit = add(d.frame, Square(0.94, Alpha(tint, 0)).name("Lit").blend(scene::BlendMode::Add));
    d.full = add(d.frame, Square(0.95, Alpha(tint, 0)).name("Full"));
    scene::Frame& rim = d.frame->add(scene::Frame::make().name("Rim"));
    rim.add(scene::Quad::make().size(1, 0.025).y(-0.49).diffuse(tint));
    rim.add(scene::Quad::make().size(1, 0.025).y(0.49).diffuse(tint));
    rim.add(scene::Quad::make().size(0.025, 1).x(-0.49).diffuse(tint));
    rim.add(scene::Quad::make().size(0.025, 1).x(0.49).diffuse(tint));
    d.icon = add(d.frame, scene::Frame::make().name("Icon"));
    AddIcon(*d.icon, name);
    return d;
  }

  // The icon, white, at a size of 1.
  static void AddIcon(scene::Frame& icon, const std::string& name) {
    if (name == "Back") {
      // Two strokes leaving the tip at 45 degrees, up and down to the right.
      for (double dir : {-1.0, 1.0}) {
        // For the upper stroke the angle is -45, and half its length carries the quad's centre
        // from the tip to about (0.046, -0.132). The 0.026 offset sets the two strokes slightly
        // apart at the tip.
        const double angle = dir * 45, length = 0.3;
        const double rad = angle * 3.14159265358979323846 / 180;
        const double tip_x = -0.06, tip_y = dir * 0.026;
        icon.add(scene::Quad::make()
                     .size(length, 0.075)
                     .xy(tip_x + std::cos(rad) * length / 2, tip_y + std::sin(rad) * length / 2)
                     .rotationz(angle));
      }
    } else if (name == "MenuButtons") {
      icon.add(scene::Quad::make().size(0.5, 0.15));
      icon.add(scene::Quad::make().size(0.15, 0.5));
    } else {
      // A bolt of two four-cornered shapes.
      const std::array<std::array<double, 8>, 2> shapes{{
          {0.09, -0.31, -0.2, 0.05, -0.02, 0.05, 0.05, -0.07},
          {-0.02, 0.05, -0.09, 0.31, 0.2, -0.05, 0.02, -0.05},
      }};
      scene::Mesh& bolt = icon.add(scene::Mesh::make(scene::MeshMode::Fan));
      std::span<scene::Vertex> v = bolt.vertices(8);
      // Two fans would need two meshes; the shapes are drawn as one list of quads instead.
      bolt.drawmode(scene::MeshMode::Quads);
      // Each row holds four x, y pairs: the first shape fills vertices 0 to 3 and the second 4 to
      // 7. They are white so that the diffuse set in Update decides the colour.
      for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t i = 0; i < 4; ++i)
          v[s * 4 + i] = scene::Vertex{shapes[s][2 * i], shapes[s][2 * i + 1], 0, {1, 1, 1, 1}};
    }
  }

  void Update() {
    const System& sys = this->sys();
    // No null check is needed here, because TouchButtons mounts this widget only when the service
    // exists and offers GetButtons.
    const std::vector<TouchButton>& reported = sys.svc.touch->GetButtons();
    const bool hud_back = GameplayBackUp(sys);
    const TouchButton* asked = nullptr;
    for (Drawing& d : drawings_) {
      const auto it = std::find_if(reported.begin(), reported.end(),
                                   [&key = d.name](const TouchButton& b) { return b.Name == key; });
      // A button missing from the report is hidden and skipped. If that is the torch, asked stays
      // null and its card closes below.
      if (it == reported.end() || (d.name == "Back" && hud_back)) {
        d.frame->visible(false);
        continue;
      }
      const TouchButton& b = *it;
      const bool full = d.name == "Torch" && b.On;
      // A press outranks the on state. A torch that is on gets no such tint, since its solid fill
      // shows the state instead.
      const double lit = b.Held > 0 ? 0.45 : (b.On && !full ? 0.32 : 0);
      // A button from (10, 5) to (70, 55) is centred at (40, 30) and drawn 50 across, its shorter
      // side, so the drawing stays square.
      d.frame->visible(true)
          .xy((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2)
          .zoom(std::min(b.Right - b.Left, b.Bottom - b.Top));
      d.lit->diffusealpha(lit);
      d.full->diffusealpha(full ? 0.92 : 0);
      d.icon->diffuse(full ? Colors.Night : Color{1, 1, 1, 1});
      // Full, the glow beats with the music.
      d.glow->diffusealpha(full ? 0.3 + 0.5 * Pulse(MusicBeat(sys), 5) : lit > 0 ? 0.32 : 0.16);
      // Points into the reported list, so it is used only within this call.
      if (d.name == "Torch" && b.Asked) asked = &b;
    }
    const std::shared_ptr<Card> card = card_.lock();
    if (!card) return;
    // show() runs just once per question, on the frame it first appears, while the highlight is
    // refreshed for as long as it lasts.
    if (asked && !card->shown()) card->show(*asked);
    // A report that does not say which answer is preferred counts as Yes.
    if (asked) card->light(asked->TakesYes.value_or(true));
    if (!asked && card->shown()) card->hide();
  }

  std::weak_ptr<Card> card_;
  std::vector<Drawing> drawings_;
};

}  // namespace

// The caller gets a frame of the same name either way, so it need not know whether touch is
// present.
std::unique_ptr<scene::Frame> TouchButtons(System& sys) {
  TouchControls* touch = sys.svc.touch;
  if (!touch || !touch->offers("GetButtons"))
    return std::make_unique<scene::Frame>(scene::Frame::make().name("QLV Touch Buttons"));
  if (touch->offers("SetThemeDrawsButtons")) touch->SetThemeDrawsButtons(true);
  return Widget::Mount<Buttons>(sys, "QLV Touch Buttons").first;
}

}  // namespace qlv::Look
