/*
 * Draws a play-link card from one content record and answers which button or chooser arrow lies
 * under a point. Each Draw asks for the content and the screen's measures and stops if neither has
 * changed; otherwise it makes the words block, whose height sets the card's, lays out the blocks
 * and builds the body anew. CardHeight and LayCard add up the same blocks with the same spaces, so
 * a change to one belongs in both. Hit tests read the boxes of the last draw and find nothing
 * before the first. Callers reach the card through the functions in CardHits, which hold it
 * weakly.
 */
#include "playlinks/card_layout.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/notefield.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/restyle.hpp"
#include "look/widget.hpp"
#include "moneymatch/text_fit.hpp"
#include "platform/display.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/module.hpp"
#include "scene/ease.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "scene/time.hpp"

namespace qlv::playlinks {
namespace {

constexpr const char* kBody = "Common Normal";
constexpr Color kBad = Look::Rgb(0xff6b6b);
// The gap between two buttons, and the room added to a label's width for both its sides together.
constexpr double kButtonSpace = 16, kLabelMargin = 30;

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// Sets the text on a throwaway actor with no width limit, so this is the natural width, not a
// squeezed one.
double Measure(const std::string& font, const std::string& text, double zoom) {
  scene::Text t = scene::Text::make(font);
  t.settext(text);
  return t.width() * zoom;
}

// A piece's width in the body font, unzoomed.
double BodyWidth(std::string_view text) {
  return Measure(kBody, std::string(text), 1);
}

// `a` is the distance from the centre to the tip and `side` the sign of the direction. With a = 9,
// side = 1 and sideways, the tip is at (9, 0) and the base at x = -3.6 from y = -9 to 9.
scene::Mesh Triangle(double a, int side, bool sideways, Color color) {
  std::vector<scene::Vertex> v(3);
  if (sideways) {
    v[0] = {side * a, 0, 0, color, 0, 0};
    v[1] = {-side * 0.4 * a, -a, 0, color, 0, 0};
    v[2] = {-side * 0.4 * a, a, 0, color, 0, 0};
  } else {
    v[0] = {0, side * a, 0, color, 0, 0};
    v[1] = {-a, -side * 0.4 * a, 0, color, 0, 0};
    v[2] = {a, -side * 0.4 * a, 0, color, 0, 0};
  }
  scene::Mesh mesh = scene::Mesh::make(scene::MeshMode::Triangles);
  mesh.set_vertices(std::move(v));
  return mesh;
}

// The space over the button row: less under a progress bar, more under words.
double RowSpace(const CardMeasures& m, const PlayLinkCardContent& content, double words_h,
                double air) {
  const double K = m.K;
  // Progress is asked first because the bar, when there is one, is the block right above the
  // buttons, even if the card has words too.
  if (content.progress) return m.portrait ? m.gap + 6 * K : m.gap;
  if (words_h > 0) return content.song ? air + (m.portrait ? 16 * K : 10 * K) : air + 4 * K;
  return m.gap + 4 * K;
}

// The runner's place along a track `len` long after `t` seconds: left end to right end and
// back, each way a smooth ease of 0.7 s.
double RunnerX(double len, double t) {
  constexpr double kWay = 0.7;
  const double phase = std::fmod(t, 2 * kWay) / kWay;  // 0..2
  // The second half of the phase is mirrored: 0.35 s gives 0.5 on the way out, and 1.05 s gives
  // 1.5, mirrored to 0.5 on the way back.
  const double along = scene::ApplyEase(scene::Ease::Smooth, phase <= 1 ? phase : 2 - phase);
  // The runner is 56 wide, so its centre keeps 28 from each end; on a track of 220 it travels from
  // -82 to 82.
  return -len / 2 + 28 + along * (len - 56);
}

}  // namespace

// Collects each size that depends on the screen in one value, which Draw compares to tell whether
// the card must be laid out again. Positions inside the card are from its centre, which stands at
// (cx, Y) on the screen.
CardMeasures CardMeasures::For(const PlayLinksContext& cx) {
  CardMeasures m;
  const double sw = cx.display.width(), sh = cx.display.height();
  m.portrait = IsPortraitScreen(cx.system);
  m.touch = Look::TouchFirst(cx.system);
  m.K = m.portrait ? 1.2 : 1;
  // Leaves at least 20 units free on either side of the card.
  m.W = std::min(sw - 40, m.portrait ? 580.0 : 660.0);
  m.cx = sw / 2;
  m.Y = m.portrait ? sh / 2 : sh / 2 + 4;
  m.rule = m.portrait ? 54 : 46;
  m.gap = 18 * m.K;
  m.air = 28 * m.K;
  m.foot = 14;
  // Never lower than 32, and higher where a fingertip needs more.
  m.button_h = std::max(32.0, Look::Fingertip(cx.system));
  m.banner_w = m.portrait ? std::min(m.W - 120, 400.0) : (m.W >= 640 ? 256 : 220);
  // Keeps the banner at 256 to 100, rounded to a whole unit: 220 wide gives 85.9, so 86.
  m.banner_h = std::floor(m.banner_w * 100 / 256 + 0.5);
  // In landscape this is the left edge of the text beside the banner: for W = 660, -330 + 28 + 256
  // + 22 = -24, which leaves 330 + 24 - 28 = 326 for the words. In portrait the text is centred
  // under the banner, hence 0.
  m.words_x = m.portrait ? 0 : -m.W / 2 + 28 + m.banner_w + 22;
  m.words_w = m.portrait ? m.W - 60 : m.W / 2 - m.words_x - 28;
  m.sentence_w = m.portrait ? m.W - 70 : m.W - 100;
  m.bar_w = m.portrait ? m.W - 100 : m.W - 160;
  m.min_w = m.portrait ? 132 : 120;
  m.label_zoom = m.portrait ? 0.96 : 0.8;
  m.sentence_zoom = 0.9 * m.K;
  m.note_zoom = 0.72 * m.K;
  return m;
}

// Returns widths and centres about 0, in the order of the labels. Equal widths are preferred, then
// each button's own width, then the widest ones are cut down until the row fits.
ButtonRow LayButtonRow(const std::vector<double>& label_widths, double W, double min_w) {
  ButtonRow row;
  const std::size_t n = label_widths.size();
  if (n == 0) return row;
  double widest = min_w;
  for (double w : label_widths) {
    row.widths.push_back(std::max(min_w, std::ceil(w + kLabelMargin)));
    widest = std::max(widest, row.widths.back());
  }
  // What the buttons themselves may fill after 20 at each end and the gaps: W = 660 with three
  // buttons leaves 660 - 40 - 32 = 588.
  const double room = W - 40 - kButtonSpace * static_cast<double>(n - 1);
  // Labels of 100, 150 and 90 with a minimum of 120 need 130, 180 and 120; three times 180 is 540,
  // within 588, so all become 180.
  if (widest * static_cast<double>(n) <= room)
    std::fill(row.widths.begin(), row.widths.end(), widest);
  auto total = [&] {
    double t = 0;
    for (double w : row.widths) t += w;
    return t;
  };
  // Takes one unit at a time from the widest, so short labels keep their room longest. Widths of
  // 330, 230 and 180 in a room of 588 end as 204, 204 and 180.
  while (total() > room) {
    auto it = std::max_element(row.widths.begin(), row.widths.end());
    // Ends the loop when the room is too small for any row; without it the widths would go on
    // shrinking below nothing.
    if (*it <= 1) break;
    *it -= 1;
  }
  double left = -(total() + kButtonSpace * static_cast<double>(n - 1)) / 2;
  for (double w : row.widths) {
    row.centres.push_back(left + w / 2);
    left += w + kButtonSpace;
  }
  return row;
}

// Drops words from the end and counts them, so three words may become "a, b, +1" and then "a, +2".
// If even that is too wide, the first word comes back alone whatever its width, and the caller's
// maxwidth has to hold it.
std::string FitModsLine(const std::vector<std::string>& words, double room,
                        const std::function<double(const std::string&)>& measure) {
  if (words.empty()) return {};
  auto join = [&](std::size_t k) {
    std::string line;
    for (std::size_t i = 0; i < k; ++i) line += (i ? ", " : "") + words[i];
    return line;
  };
  const std::string all = join(words.size());
  if (measure(all) <= room) return all;
  // With a single word this starts at 0 and the loop is skipped. Stopping at 1 also keeps the
  // unsigned counter from wrapping.
  for (std::size_t k = words.size() - 1; k >= 1; --k) {
    const std::string line = join(k) + ", +" + std::to_string(words.size() - k);
    if (measure(line) <= room) return line;
  }
  return words.front();
}

// Landscape with no song, words 40 high and buttons of 32 gives 46 + 28 + 40 + 32 + 32 + 14 = 192.
// LayCard then starts at -96 and puts the words at -22 and the button centres at 66, so the row
// ends 14 above the lower edge.
double CardHeight(const CardMeasures& m, const PlayLinkCardContent& content, double words_h) {
  const double K = m.K;
  const double air = content.song ? m.gap + (m.portrait ? 10 * K : 4 * K) : m.air;
  double y = m.rule;
  if (content.song) {
    // The title's middle below the top of the song block. LayCard and AddSong work it out by the
    // same formula, and the three must agree.
    const double title = m.portrait ? m.banner_h + 32 : m.banner_h / 2 - 34;
    y += m.gap + (m.portrait ? title + 66 * K + 10 * K : m.banner_h);
  }
  if (words_h > 0) y += air + words_h;
  if (content.waiting) y += 14 * K + 2;
  if (content.progress) y += m.gap + 6 * K + 18 * K + 9 * K;
  // `keeps_row` holds the row's room with no buttons in it, so the card's height doesn't jump when
  // they go.
  if (!content.buttons.empty() || content.keeps_row) {
    y += RowSpace(m, content, words_h, air) + m.button_h + m.foot;
  } else {
    y += air;
  }
  return y;
}

namespace {

// The words block, made before the card is laid because its height decides the card's.
struct CardWords {
  // Owned here until Draw hands it to the body; a block with no height is dropped with this
  // struct.
  std::unique_ptr<scene::Frame> frame;
  // Zero means there are no words, which also changes the space RowSpace leaves over the buttons.
  double h = 0;
  // The chooser's line, in the block's own space: its middle and the shown name's width.
  std::optional<double> who_y;
  double name_w = 0;
};

// Where every block of the card goes, in the card's own space (its centre at the origin).
struct CardLayout {
  double H = 0, top = 0;
  double rule_y = 0;
  double air = 0;  // the room over the words block
  // The optional places are set just for the blocks this card has, and Draw uses the track's and
  // the bar's to decide whether to make them.
  std::optional<double> song_y;
  double words_y = 0;
  std::optional<double> track_y;
  std::optional<double> bar_y;
  std::vector<Look::Box> buttons;
  std::optional<Look::Box> who;  // the chooser's name
};

CardLayout LayCard(const CardMeasures& m, const PlayLinkCardContent& content,
                   const CardWords& words, const std::vector<double>& label_widths) {
  const double K = m.K;
  CardLayout lay;
  lay.H = CardHeight(m, content, words.h);
  lay.top = -lay.H / 2;
  lay.rule_y = lay.top + m.rule;
  lay.air = content.song ? m.gap + (m.portrait ? 10 * K : 4 * K) : m.air;
  // From here on `y` is the lower edge of the last block laid; each block starts from it and moves
  // it down.
  double y = lay.top + m.rule;
  if (content.song) {
    const double block = y + m.gap;
    lay.song_y = block;
    const double title_y = m.portrait ? m.banner_h + 32 : m.banner_h / 2 - 34;
    y = block + (m.portrait ? title_y + 66 * K + 10 * K : m.banner_h);
  }
  if (words.h > 0) {
    lay.words_y = y + lay.air;
    y = y + lay.air + words.h;
    // The box has no height because ChooserAt tests the vertical distance with a reach of its own.
    if (words.who_y) lay.who = Look::Box{0, lay.words_y + *words.who_y, words.name_w, 0};
  }
  if (content.waiting) {
    lay.track_y = y + 14 * K;
    y = *lay.track_y + 2;
  }
  if (content.progress) {
    lay.bar_y = y + m.gap + 6 * K;
    y = *lay.bar_y + 18 * K + 9 * K;
  }
  if (!content.buttons.empty() || content.keeps_row) {
    // The centre of the row, hence half a button more than its top edge.
    const double row_y = y + RowSpace(m, content, words.h, lay.air) + m.button_h / 2;
    // No labels give no boxes, so a row that is merely kept leaves `buttons` empty.
    const ButtonRow row = LayButtonRow(label_widths, m.W, m.min_w);
    for (std::size_t i = 0; i < row.widths.size(); ++i)
      lay.buttons.push_back({row.centres[i], row_y, row.widths[i], m.button_h});
  }
  return lay;
}

// The card's body, laid again only when what it shows or the screen's measures change; the
// hit tests read the boxes the last draw laid.
class CardBody final : public Look::Widget {
 public:
  // The content comes through a function asked at every Draw, so the widget needs no telling when
  // it changes. The context is kept by reference and must outlive the card.
  CardBody(System& sys, const PlayLinksContext& cx, PlayLinkCard::ContentFn content)
      : Widget(sys), cx_(cx), content_(std::move(content)) {}

  void Draw() {
    PlayLinkCardContent content = content_();
    const CardMeasures m = CardMeasures::For(cx_);
    // The early way out leaves the actors and the boxes as they are, which makes it cheap to call
    // Draw often.
    if (drawn_ && drawn_->content == content && drawn_->m == m) return;
    // A card that stops waiting forgets the runner's time, so the next wait starts from the left
    // end again.
    if (!content.waiting) running_.reset();
    remove(root_part(), body_);
    body_ = add(scene::Frame::make().name("Body").xy(m.cx, m.Y));
    CardWords words = MakeWords(m, content);
    // Limits the labels to three, and so the boxes too. AddButtons goes by the boxes, which keeps
    // its index within the content's buttons.
    const std::size_t n = std::min<std::size_t>(3, content.buttons.size());
    // Measured with the font, capitals and zoom that AddButtons draws with; if one side changes
    // alone, the boxes no longer fit their labels.
    std::vector<double> label_widths;
    for (std::size_t i = 0; i < n; ++i)
      label_widths.push_back(std::ceil(Measure(
          std::string(Look::Fonts.Wide16), Look::Capitals(content.buttons[i].text), m.label_zoom)));
    const CardLayout lay = LayCard(m, content, words, label_widths);
    AddFrame(m, content, lay);
    if (content.song) AddSong(m, content, lay);
    if (words.h > 0) {
      words.frame->y(lay.words_y);
      // The frame is given away here, so `words.frame` is empty afterwards.
      add(body_, std::move(words.frame));
    }
    if (lay.track_y) AddWaiting(m, *lay.track_y);
    if (lay.bar_y) AddProgress(m, content, *lay.bar_y);
    AddButtons(m, content, lay);
    // Stored last, because it moves the content that the steps above still read.
    drawn_ = Drawn{std::move(content), m, lay};
  }

  std::optional<int> ButtonAt(double x, double y) const {
    if (!drawn_) return std::nullopt;
    // Screen points are shifted by the card's centre, as the boxes are in the card's own space.
    const auto at = Look::BoxAt(drawn_->lay.buttons, x - drawn_->m.cx, y - drawn_->m.Y);
    if (!at) return std::nullopt;
    // Counted from 1, like `focus` and `pressed` in the content.
    return static_cast<int>(*at) + 1;
  }

  // The answer is a step through the chooser, -1 back or 1 on, not an entry's number.
  std::optional<int> ChooserAt(double x, double y) const {
    if (!drawn_ || !drawn_->lay.who) return std::nullopt;
    const CardMeasures& m = drawn_->m;
    const Look::Box& who = *drawn_->lay.who;
    const double reach = std::max(26.0, Look::Fingertip(sys()) / 2);
    if (std::abs(y - m.Y - who.cy) > reach) return std::nullopt;
    // The same distance at which MakeWords puts the arrows; change both together or taps miss
    // them.
    const double half = who.w / 2 + 22 * m.K;
    const double dx = x - m.cx;
    // The arrows are tested before the name because their reach can overlap it. With K = 1, a name
    // 100 wide and a reach of 26, the arrows are at -72 and 72, so a tap at -48 steps back
    // although the name begins at -50.
    if (m.touch) {
      if (std::abs(dx + half) <= reach) return -1;
      if (std::abs(dx - half) <= reach) return 1;
    }
    if (std::abs(dx) <= who.w / 2) return 1;
    return std::nullopt;
  }

 private:
  // What the last draw showed, kept together so the comparison and the hit tests speak of the same
  // picture.
  struct Drawn {
    PlayLinkCardContent content;
    CardMeasures m;
    CardLayout lay;
  };

  // Nothing is made on mounting; the card stays empty until the first Draw.
  void Build() override {}

  static CardWords MakeWords(const CardMeasures& m, const PlayLinkCardContent& content) {
    const double K = m.K;
    CardWords words;
    words.frame = std::make_unique<scene::Frame>(scene::Frame::make().name("Words"));
    scene::Frame& block = *words.frame;
    // Places a piece under those before it with 8 K between them and none over the first. It sets
    // the top edge, so the texts passed in use valign(0). A piece with no height adds no gap
    // either.
    auto stack = [&](scene::Actor& a, double h) {
      if (h <= 0) return;
      if (words.h > 0) words.h += 8 * K;
      a.y(words.h);
      words.h += h;
    };
    if (!content.sentence.empty()) {
      scene::Text& t = block.add(scene::Text::make(kBody).name("Sentence"));
      // The text is measured unzoomed, so the room is divided by the zoom: 560 at 0.9 is about
      // 622.
      const double room = m.sentence_w / m.sentence_zoom;
      t.settext(moneymatch::EvenLines(content.sentence, room, BodyWidth, room, 3));
      t.maxwidth(room);
      t.zoom(m.sentence_zoom).valign(0).diffuse(content.tone == "bad" ? kBad : Look::Colors.Text);
      stack(t, t.zoomed_height());
    }
    if (const PlayLinkProfile* entry = content.chosen_entry()) {
      scene::Frame& who = block.add(scene::Frame::make().name("Who"));
      // A profile without a display name is shown by its username.
      const std::string name = entry->Name.empty() ? entry->Username : entry->Name;
      scene::Text& t = who.add(scene::Text::make(Look::Fonts.Display22).name("Name"));
      t.settext(name);
      t.zoom(K).maxwidth((m.sentence_w - 80) / K).diffuse(Look::Colors.Cyan);
      // A long name is squeezed by maxwidth, so the width shown is capped too; the arrows and the
      // name's hit box both start from it.
      words.name_w = std::min(t.zoomed_width(), m.sentence_w - 80);
      const double half = words.name_w / 2 + 22 * K;
      if (content.chooser.size() >= 2) AddChooserArrows(who, m, half);
      // Stacked by hand because this line is placed by its middle: it takes 30 K, with the name 15
      // K down.
      if (words.h > 0) words.h += 8 * K;
      who.y(words.h + 15 * K);
      words.who_y = words.h + 15 * K;
      words.h += 30 * K;
    }
    if (!content.mods.empty()) {
      // Measured at the zoom it is drawn with, so this room is in card units and not divided as it
      // is for the sentence.
      const std::string line = FitModsLine(content.mods, m.sentence_w, [&](const std::string& s) {
        return Measure(kBody, s, m.note_zoom);
      });
      scene::Text& t = block.add(scene::Text::make(kBody).name("Mods"));
      t.settext(line);
      t.zoom(m.note_zoom).valign(0).maxwidth(m.sentence_w / m.note_zoom).diffuse(Look::Colors.Dim);
      stack(t, t.zoomed_height());
    }
    if (!content.note.empty()) {
      scene::Text& t = block.add(scene::Text::make(kBody).name("Note"));
      const double room = m.sentence_w / m.note_zoom;
      t.settext(moneymatch::EvenLines(content.note, room, BodyWidth, room, 2));
      t.maxwidth(room);
      t.zoom(m.note_zoom).valign(0).diffuse(Look::Colors.Dim);
      stack(t, t.zoomed_height());
    }
    return words;
  }

  // Sideways triangles either side of the name on a touch screen, else a small pair stacked
  // before it.
  static void AddChooserArrows(scene::Frame& who, const CardMeasures& m, double half) {
    const double K = m.K;
    if (m.touch) {
      who.add(Triangle(9 * K, -1, true, Look::Colors.Cyan).name("Before").x(-half));
      who.add(Triangle(9 * K, 1, true, Look::Colors.Cyan).name("Next").x(half));
      return;
    }
    // The upper one points up and the lower one down. With K = 1 they are 6.48 from centre to tip
    // and stand 5.58 above and below the name's line, which leaves about 6 between their bases.
    who.add(Triangle(0.72 * 9 * K, -1, false, Look::Colors.Cyan)
                .name("Before")
                .xy(-half, -0.62 * 9 * K));
    who.add(
        Triangle(0.72 * 9 * K, 1, false, Look::Colors.Cyan).name("Next").xy(-half, 0.62 * 9 * K));
  }

  // The glass panel, the heading and the rule under it.
  void AddFrame(const CardMeasures& m, const PlayLinkCardContent& content, const CardLayout& lay) {
    const double K = m.K;
    add(body_, Look::Panel(sys(), {.w = m.W,
                                   .h = lay.H,
                                   .color = Look::Colors.Cyan,
                                   .glow = true,
                                   .fill = 0.94,
                                   .hollow = true,
                                   .Name = "Panel"}));
    // Without a heading the rule still stands at the same depth, so the blocks below don't move.
    if (!content.heading.empty())
      add(body_, Look::GlowText({.font = Look::Fonts.Display32,
                                 .text = Look::Capitals(content.heading),
                                 .color = Look::Colors.Text,
                                 .glow = Look::Colors.Cyan,
                                 .zoom = 0.68 * K,
                                 .maxwidth = m.W - 40,
                                 .Name = "Heading"})
                     .y(lay.top + 26 * K));
    add(body_, scene::Quad::make()
                   .name("Rule")
                   .y(lay.rule_y)
                   .size(m.W - 60, 1.5)
                   .diffuse(Alpha(Look::Colors.Cyan, 0.3)));
  }

  // The banner (else the logo) and, beside it or under it, the title, artist, pack and chart.
  void AddSong(const CardMeasures& m, const PlayLinkCardContent& content, const CardLayout& lay) {
    const double K = m.K;
    const Part<scene::Frame> song = add(body_, scene::Frame::make().name("Song").y(*lay.song_y));
    // Puts the banner's left edge 28 inside the card, the same 28 that `words_x` counts from.
    const double bx = m.portrait ? 0 : -m.W / 2 + 28 + m.banner_w / 2;
    add(song, scene::Quad::make()
                  .name("BannerBox")
                  .xy(bx, m.banner_h / 2)
                  .size(m.banner_w, m.banner_h)
                  .diffuse(Color{0, 0, 0, 0.55}));
    if (!content.st.Banner.empty()) {
      add(song, scene::Sprite::make(content.st.Banner)
                    .name("Banner")
                    .xy(bx, m.banner_h / 2)
                    .zoomto(m.banner_w, m.banner_h));
    } else {
      // The logo keeps its 1096 to 493 proportions at 0.7 of the banner's height: in a banner 100
      // high it is 70 high and about 156 wide.
      const double lh = m.banner_h * 0.7;
      add(song, scene::Sprite::make(Look::Art(sys(), "Logo.png"))
                    .name("Logo")
                    .xy(bx, m.banner_h / 2)
                    .zoomto(lh * 1096 / 493, lh)
                    .diffusealpha(0.85));
    }
    const double title_y = m.portrait ? m.banner_h + 32 : m.banner_h / 2 - 34;
    const double align = m.portrait ? 0.5 : 0;
    std::string title = content.st.Title;
    if (!content.st.Subtitle.empty()) title += " " + content.st.Subtitle;
    add(song, Look::GlowText({.font = Look::Fonts.Display32,
                              .text = title,
                              .color = Look::Colors.Text,
                              .glow = Look::Colors.Cyan,
                              .zoom = 0.7 * K,
                              .maxwidth = m.words_w,
                              .align = align,
                              .Name = "Title"})
                  .xy(m.words_x, title_y));
    // `dy` is counted down from the title. The width limit applies before the zoom, so it is
    // divided by it.
    auto line = [&](const char* name, const std::string& font, const std::string& text, double zoom,
                    Color color, double dy) {
      const Part<scene::Text> t = add(song, scene::Text::make(font).name(name));
      t->settext(text);
      t->zoom(zoom)
          .halign(align)
          .maxwidth(m.words_w / zoom)
          .diffuse(color)
          .xy(m.words_x, title_y + dy);
    };
    line("Artist", std::string(Look::Fonts.Body16), content.st.Artist, K, Look::Colors.Text,
         24 * K);
    line("Pack", kBody, content.st.Pack, m.note_zoom, Look::Colors.Dim, 42 * K);
    line("Chart", std::string(Look::Fonts.Wide16), Look::Capitals(ChartLine(cx_, content.st)),
         0.9 * K, Look::DifficultyColorOf("Difficulty_" + content.st.Difficulty), 66 * K);
  }

  // The waiting track and its runner, which carries on across draws.
  void AddWaiting(const CardMeasures& m, double track_y) {
    const double len = std::min(220.0, m.W - 160);
    add(body_, scene::Quad::make().name("Track").y(track_y).size(len, 3).diffuse(
                   Alpha(Look::Colors.Dim, 0.3)));
    // An existing clock is kept, so a card rebuilt in mid-wait puts its new runner where the old
    // one was.
    if (!running_) running_.emplace();
    const Part<scene::Quad> runner = add(body_, scene::Quad::make()
                                                    .name("Runner")
                                                    .xy(RunnerX(len, running_->seconds()), track_y)
                                                    .size(56, 3)
                                                    .diffuse(Look::Colors.Cyan));
    every_frame(*runner, [this, len](scene::Actor& a, double dt) {
      // The clock may have been cleared by a draw that ended the waiting.
      if (!running_) return;
      running_->advance(dt);
      a.x(RunnerX(len, running_->seconds()));
    });
  }

  void AddProgress(const CardMeasures& m, const PlayLinkCardContent& content, double bar_y) {
    const double K = m.K;
    const double total = static_cast<double>(content.progress->total);
    // A total of zero leaves the bar unfilled and the count blank instead of dividing by it. More
    // bytes than the total still count as full.
    const double part =
        total > 0 ? std::clamp(static_cast<double>(content.progress->bytes) / total, 0.0, 1.0) : 0;
    add(body_, scene::Quad::make()
                   .name("Bar")
                   .y(bar_y)
                   .size(m.bar_w, 5)
                   .diffuse(Alpha(Look::Colors.Dim, 0.3)));
    // The quad is placed by its centre, so that moves with the width. At three quarters of a 500
    // wide bar the fill is 375 wide with its centre at -62.5, which keeps the left edge at -250.
    if (part > 0)
      add(body_, scene::Quad::make()
                     .name("Fill")
                     .xy(-m.bar_w / 2 + m.bar_w * part / 2, bar_y)
                     .size(m.bar_w * part, 5)
                     .diffuse(Look::Colors.Cyan));
    const Part<scene::Text> count = add(body_, scene::Text::make(kBody).name("Count"));
    count->settext(total > 0 ? Progress(cx_, content.progress->bytes, content.progress->total)
                             : "");
    count->zoom(m.note_zoom).y(bar_y + 18 * K).diffuse(Look::Colors.Dim);
  }

  void AddButtons(const CardMeasures& m, const PlayLinkCardContent& content,
                  const CardLayout& lay) {
    // At least 1.25 real pixels, so the rim doesn't vanish on a coarse display: 480 units over 240
    // pixels give 2.5, while over 1080 pixels the floor of 1.5 applies. The inner max keeps a
    // height of zero pixels out of the division.
    const double outline =
        std::max(1.5, 1.25 * cx_.display.height() /
                          std::max(1.0, static_cast<double>(cx_.display.pixel_height())));
    for (std::size_t i = 0; i < lay.buttons.size(); ++i) {
      const CardButton& b = content.buttons[i];
      const Look::Box& box = lay.buttons[i];
      const int index = static_cast<int>(i) + 1;
      const Color tint = b.kind == "primary" ? Look::Colors.Cyan : Look::Colors.Dim;
      // A held card goes by `pressed` and ignores `focus`. Indexes start at 1, so a `pressed` of 0
      // matches no button and each one is dimmed below.
      const bool focused = content.pressed ? *content.pressed == index : content.focus == index;
      const Part<scene::Frame> button = add(
          body_, scene::Frame::make().name("Button" + std::to_string(index)).xy(box.cx, box.cy));
      if (content.pressed && !focused) button->diffusealpha(0.3);
      // The rim is a full quad with a smaller one laid over it. On the focused button both have
      // the same colour, so it reads as solid and the label turns dark.
      add(button, scene::Quad::make()
                      .name("Outline")
                      .size(box.w, box.h)
                      .diffuse(Alpha(tint, focused ? 1 : 0.7)));
      add(button, scene::Quad::make()
                      .name("Fill")
                      .size(box.w - 2 * outline, box.h - 2 * outline)
                      .diffuse(focused ? tint : Look::Colors.Panel));
      const Part<scene::Text> label =
          add(button, scene::Text::make(Look::Fonts.Wide16).name("Label"));
      label->settext(Look::Capitals(b.text));
      label->zoom(m.label_zoom)
          .maxwidth((box.w - 16) / m.label_zoom)
          .diffuse(focused ? Look::Colors.Night : tint);
    }
  }

  const PlayLinksContext& cx_;
  PlayLinkCard::ContentFn content_;
  Part<scene::Frame> body_;
  // Empty until the first Draw; both hit tests return nothing while it is.
  std::optional<Drawn> drawn_;
  // How long the runner has been going since the card began waiting (none: it rests), in
  // whole units of scene time; kept across draws so a draw never restarts it.
  std::optional<scene::Stopwatch> running_;
};

}  // namespace

// The caller keeps `hits` and drives the card through it. The functions hold the widget weakly, so
// they may outlive the tree: Draw then does nothing and the hit tests find nothing.
std::unique_ptr<scene::Frame> PlayLinkCard::Make(const PlayLinksContext& cx, ContentFn content_fn,
                                                 std::shared_ptr<CardHits> hits) {
  auto [root, body] =
      Look::Widget::Mount<CardBody>(cx.system, "PlayLinkCard", cx, std::move(content_fn));
  std::weak_ptr<CardBody> weak = body;
  hits->Draw = [weak] {
    if (const auto card = weak.lock()) card->Draw();
  };
  hits->ButtonAt = [weak](double x, double y) -> std::optional<int> {
    const auto card = weak.lock();
    return card ? card->ButtonAt(x, y) : std::nullopt;
  };
  hits->ChooserAt = [weak](double x, double y) -> std::optional<int> {
    const auto card = weak.lock();
    return card ? card->ChooserAt(x, y) : std::nullopt;
  };
  // The move is needed because a name from a structured binding is not moved implicitly on return.
  return std::move(root);
}

std::unique_ptr<scene::Frame> PlayLinkCard::MakeHeld(const PlayLinksContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayLinkHeld"));
  const double w = cx.display.width(), h = cx.display.height();
  root->add(scene::Quad::make()
                .name("Dim")
                .xy(w / 2, h / 2)
                .size(w, h)
                .diffuse(Alpha(Look::Colors.Night, 0.86)));
  auto hits = std::make_shared<CardHits>();
  // With no held card this yields blank content, but the handler below then hides the card and
  // doesn't draw it.
  root->add(Make(
      cx, [&cx] { return cx.part<PlayLinkModule>().card.value_or(PlayLinkCardContent{}); }, hits));
  // Draws once, when the screen comes on. Capturing `hits` keeps it alive, as nothing else here
  // holds it, and the card is found by the name that Make mounts it under.
  root->on("On", [&cx, hits](scene::Actor& self) {
    const bool any = cx.part<PlayLinkModule>().card.has_value();
    if (scene::Actor* card = scene::FindPath(&self, "PlayLinkCard")) card->visible(any);
    if (any && hits->Draw) hits->Draw();
  });
  return root;
}

}  // namespace qlv::playlinks
