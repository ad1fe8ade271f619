/*
 * Builds the song's card and keeps its words and picture in step with the current selection. Make
 * mounts the widget; Build lays out the parts from the shape fixed at construction and ends with a
 * first Refresh. Each Refresh reads everything anew through ReadCard, breaks long lines with
 * TwoLines and writes the result into the parts Build made, so those must exist before it runs.
 * Appear refreshes as well, while Settle and Burst only move and fade the whole card.
 */
#include "stage/title_card.hpp"

#include <algorithm>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/money_words.hpp"
#include "platform/display.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {
namespace {

// Only the ratio of these two counts: it gives the logo's height for the width it is drawn at.
constexpr double kLogoWidth = 1096, kLogoHeight = 493;
constexpr double kChartZoom = 0.9;
constexpr const char* kMatchSection = "QLVMoneyMatch";

// "Difficulty_Medium" is known to the language strings as "Medium".
std::string ShortDifficulty(const std::string& difficulty) {
  // A name without the prefix is passed on whole as the key of the language string.
  constexpr std::string_view prefix = "Difficulty_";
  return difficulty.starts_with(prefix) ? difficulty.substr(prefix.size()) : difficulty;
}

// Two lines of a card line keep this far apart, about the height of the one line.
constexpr double kLinePitch = 16;
constexpr double kStageY = -62, kStageTwoLinesY = -66;

std::string Filled(const StageContext& cx, const char* key, const std::vector<Value>& values) {
  return FormatPrintf(cx.theme.get_string(kMatchSection, key), values);
}

// The money match's stage line: its song of how many and the stake.
std::string MatchStage(const StageContext& cx, const MoneyMatch::Match& match) {
  const FunctionRegistry& f = cx.functions;
  const MoneyMatch::SongCount songs = f.call(fn::MoneyMatch::SongNumber, match);
  // The stake is held in minor units of its currency, so it goes through Money before it enters
  // the line.
  const std::string stake = MoneyMatch::Money(match.stake_minor, match.currency);
  const std::string line =
      songs.count > 1
          ? Filled(cx, "CardStage", {Value(songs.number), Value(songs.count), Value(stake)})
          : Filled(cx, "CardStageOne", {Value(stake)});
  return f.call(fn::MoneyMatch::Caps, std::optional<std::string>(line));
}

// Who picked the song of the match, when someone is named.
std::optional<std::string> Picker(const StageContext& cx, const MoneyMatch::Match& match) {
  const FunctionRegistry& f = cx.functions;
  // An online match names its picker itself; any other is asked for the side that picked. With
  // neither known the result is empty, and the chart line then goes without a picker.
  if (match.mode == "online") return f.call(fn::MoneyMatch::PickerName, match);
  const std::optional<PlayerNumber> side = f.call(fn::MoneyMatch::PickedSide);
  return side ? f.call(fn::MoneyMatch::OnSide, *side) : std::nullopt;
}

// The live match played here, if any.
std::optional<MoneyMatch::Match> LiveMatch(const StageContext& cx) {
  if (!cx.functions.call(fn::MoneyMatch::Live)) return std::nullopt;
  return cx.functions.call(fn::MoneyMatch::Current);
}

// A line's drawn width in its font at its zoom.
std::function<double(std::string_view)> Measurer(std::string_view font, double zoom) {
  // The returned function can be copied, and the copies share this one text. Each call overwrites
  // its string, so it serves for measuring only and is never shown.
  auto text = std::make_shared<scene::Text>(scene::Text::make(font));
  return [text, zoom](std::string_view piece) { return text->settext(piece).width() * zoom; };
}

}  // namespace

std::string TwoLines(const std::string& text, double room,
                     const std::function<double(std::string_view)>& measure) {
  constexpr std::string_view bullet = "\u2022";
  // The line's own width limit squeezes it down to the room, and to eight tenths that is accepted.
  // With a room of 424, a line up to 530 wide stays whole.
  if (text.find(bullet) == std::string::npos || measure(text) * 0.8 <= room) return text;
  return MoneyMatch::TwoLines(text, room, measure, room / 0.8).text;
}

std::optional<std::string> PictureOf(const Song& song) {
  // The text is copied out, so the card's words don't depend on the song staying selected.
  if (const Text* cover = song.cover()) return *cover;
  return std::nullopt;
}

CardWords ReadCard(const StageContext& cx) {
  const ThemeResources& theme = cx.theme;
  const PlayerNumber master = cx.players.master_player();
  const bool course = cx.style.is_course_mode();
  CardWords words;
  words.colour = Look::Colors.Text;
  const Song* song = cx.selection.current_song();
  if (song) words.picture = PictureOf(*song);
  // In course mode the title is the course's and the artist stays empty, though the picture is
  // still the current song's.
  if (course) {
    if (const Course* played = cx.selection.current_course()) words.title = played->title;
  } else if (song) {
    words.title = song->display_full_title();
    words.artist = song->artist;
  }
  const std::string stage = theme.get_string("Stage", "Stage");
  const std::optional<MoneyMatch::Match> match = LiveMatch(cx);
  // The order of these cases matters: a live match wins over course mode, and both win over event
  // mode.
  if (match) {
    words.stage = MatchStage(cx, *match);
  } else if (course) {
    const Trail* trail = cx.selection.current_trail(master);
    // The card counts a course from its first stage, so the 1 is fixed; without a trail the total
    // reads 0.
    words.stage = stage + " 1 / " + std::to_string(trail ? trail->entries.size() : 0);
  } else if (EnginePrefBool(cx.system, "EventMode")) {
    words.stage = theme.get_string("Stage", "Event");
  } else {
    // The count holds the stages already played, so after two the card says 3.
    words.stage = stage + " " + std::to_string(cx.global().Stages.PlayedThisGame + 1);
  }
  // MatchStage has already put its line through the match's own Caps, so only the other lines are
  // capitalised here.
  if (!match) words.stage = Look::Capitals(words.stage);
  if (const Steps* steps = cx.selection.current_steps(master)) {
    // Without a chart this block is skipped: the line stays empty and the colour stays the text
    // colour set above.
    words.chart =
        Look::Capitals(theme.get_string("Difficulty", ShortDifficulty(steps->difficulty))) + " " +
        std::to_string(steps->meter);
    words.colour = cx.functions.call(fn::DifficultyColor, steps->difficulty);
    // The finished chart text becomes one of the values of the picker's sentence, so it has to be
    // complete, meter included, before this step.
    if (const std::optional<std::string> picker = match ? Picker(cx, *match) : std::nullopt)
      words.chart = cx.functions.call(
          fn::MoneyMatch::Caps, std::optional<std::string>(Filled(
                                    cx, "CardPickedBy", {Value(words.chart), Value(*picker)})));
  }
  return words;
}

CardShape ShapeOf(double screen_width, bool portrait) {
  CardShape s;
  // Places are measured from the card's middle. On a 720 wide screen the card is 520 by 410, with
  // the picture's middle at -75 and the words' at 123.
  if (portrait) {
    s.w = std::min(0.88 * screen_width, 520.0);
    s.side = 220;
    s.h = s.side + 190;
    s.picture_y = -s.h / 2 + 20 + s.side / 2;
    s.words_y = s.h / 2 - 82;
    s.words_width = s.w - 48;
    s.words_align = 0.5;
  } else {
    s.w = std::min(0.8 * screen_width, 660.0);
    s.side = 164;
    s.h = 210;
    s.picture_x = -s.w / 2 + 24 + s.side / 2;
    s.words_x = -s.w / 2 + s.side + 48;
    // The 72 is three gaps of 24: left of the picture, between picture and words, and right of the
    // words. A 660 wide card leaves 424 for the words, from -118 to 306.
    s.words_width = s.w - s.side - 72;
  }
  return s;
}

std::unique_ptr<scene::Frame> TitleCard::Make(const StageContext& cx) {
  return Look::Widget::Mount<TitleCard>(cx.system, "TitleCard", cx).first;
}

TitleCard::TitleCard(System& sys, const StageContext& cx)
    : Widget(sys),
      cx_(cx),
      shape_(ShapeOf(cx.display.width(), IsPortraitScreen(sys))),
      stage_width_(Measurer(Look::Fonts.Wide16, 1)),
      chart_width_(Measurer(Look::Fonts.Wide16, kChartZoom)) {}

void TitleCard::Build() {
  const double screen_w = cx_.display.width(), screen_h = cx_.display.height();
  const CardShape shape = shape_;
  scene::Frame& card = root();
  card.xy(screen_w / 2, screen_h / 2);
  add(Look::Panel(
      cx_.system,
      {.w = shape.w, .h = shape.h, .color = Look::Colors.Cyan, .glow = true, .fill = 0.85}));
  add(scene::Quad::make()
          .name("Square")
          .xy(shape.picture_x, shape.picture_y)
          .zoomto(shape.side, shape.side)
          .diffuse(Color{0, 0, 0, 0.55}));
  // The logo fills eight tenths of the square's width and keeps its own ratio: about 131 by 59 in
  // a square of 164.
  logo_ = add(scene::Sprite::make(Look::Art(cx_.system, "Logo.png"))
                  .name("Logo")
                  .xy(shape.picture_x, shape.picture_y)
                  .zoomto(0.8 * shape.side, 0.8 * shape.side * kLogoHeight / kLogoWidth));
  picture_ = add(scene::Sprite::make().name("Picture").xy(shape.picture_x, shape.picture_y));
  AddWords();
  on(card, "Refresh", [this] { Refresh(); });
  on(card, "Appear", [this] {
    scene::Frame& a = root();
    // Cuts short a Settle or Burst still running, which would otherwise go on moving the card
    // while it fades in.
    a.stoptweening();
    // Read before the fade starts, so the card never comes up with the last song's words.
    Refresh();
    a.diffusealpha(0).zoom(0.94).decelerate(0.25).diffusealpha(1).zoom(1);
  });
  card.on("Settle", [screen_h, shape](scene::Actor& a) {
    const double zoom = 0.62;
    // The height is taken at the final zoom, so the lower edge comes to rest 40 units above the
    // foot of the screen: for a 210 high card on a 720 high screen the middle lands at 614.9.
    a.stoptweening().decelerate(0.7).y(screen_h - 40 - shape.h * zoom / 2).zoom(zoom);
  });
  card.on("Burst", [](scene::Actor& a) {
    // The growth starts from the zoom the card has now, so it bursts outward from whatever size it
    // has: a settled 0.62 goes to about 0.72.
    const double zoom = a.state().zoom_x;
    a.stoptweening().decelerate(0.25).addy(-24).zoom(zoom * 1.16).diffusealpha(0);
  });
  Refresh();
}

// The stage line, the title, the artist and the chart, beside the picture or under it.
void TitleCard::AddWords() {
  const Part<scene::Frame> words =
      add(scene::Frame::make().name("Words").xy(shape_.words_x, shape_.words_y));
  // The width limit and the alignment go to all four lines, which therefore share one edge or one
  // middle.
  const double align = shape_.words_align, room = shape_.words_width;
  // In the words' frame, x 0 is the left edge when aligned left, else the middle.
  stage_ = add(words, Look::GlowText({.font = Look::Fonts.Wide16,
                                      .color = Look::Colors.Gold,
                                      .glow = Look::Colors.Gold,
                                      .glow_alpha = 0.5,
                                      .maxwidth = room,
                                      .align = align,
                                      .Name = "Stage"}));
  stage_->y(kStageY);
  title_ = add(words, Look::GlowText({.font = Look::Fonts.Display32,
                                      .color = Look::Colors.Text,
                                      .glow = Look::Colors.Cyan,
                                      .maxwidth = room,
                                      .align = align,
                                      .Name = "Title"}));
  title_->y(-20);
  artist_ = add(words, scene::Text::make(Look::Fonts.Body16)
                           .name("Artist")
                           .halign(align)
                           .maxwidth(room)
                           .diffuse(Look::Colors.Dim)
                           .y(18));
  // The limit applies before the zoom, hence the division: 424 / 0.9 is about 471, which drawn at
  // 0.9 fills the room exactly.
  chart_ = add(words, scene::Text::make(Look::Fonts.Wide16)
                          .name("Chart")
                          .halign(align)
                          .zoom(kChartZoom)
                          .maxwidth(room / kChartZoom)
                          .y(56));
  // A line on two lines keeps them kLinePitch apart on screen.
  for (const char* layer : {"Glow", "Text"})
    if (auto* text = stage_->child_as<scene::Text>(layer))
      text->vertspacing(kLinePitch - text->line_height());
  // Spacing is added to the font's line height, so the height is taken off the wanted pitch. This
  // line is drawn at 0.9, so it needs 16 / 0.9, about 17.8, to come out at 16.
  chart_->vertspacing(kLinePitch / kChartZoom - chart_->line_height());
}

void TitleCard::Refresh() {
  const double room = shape_.words_width;
  const CardWords w = ReadCard(cx_);
  // Each line is measured in the font and zoom it is drawn with; a measurer that differs from
  // AddWords would break lines at the wrong width.
  const std::string line = TwoLines(w.stage, room, stage_width_);
  stage_->playcommand("SetText", Look::SetTextParams(line));
  // On two lines its first line stands level with the picture's top, clear of the title.
  stage_->y(line.find('\n') == std::string::npos ? kStageY : kStageTwoLinesY);
  title_->playcommand("SetText", Look::SetTextParams(w.title));
  artist_->settext(w.artist);
  chart_->settext(TwoLines(w.chart, room, chart_width_)).diffuse(w.colour);
  // Without a picture the logo stands in the square.
  logo_->visible(!w.picture);
  picture_->visible(w.picture.has_value());
  // The path is remembered even while a song without a picture hides the sprite, so returning to
  // the same picture only shows it again.
  if (w.picture && *w.picture != loaded_) {
    loaded_ = *w.picture;
    // Filling the square, cropped to it, never squeezed.
    picture_->load(*w.picture).cropto(shape_.side, shape_.side);
  }
}

}  // namespace qlv::Stage
