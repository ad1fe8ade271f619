/*
 * Checks the cards of the title and play-mode menus, from the texts, icon and colour each choice
 * gets to the way a built card moves. The info tests define functions and theme strings first and
 * then ask for the info, since it depends on both. The animation tests build a card, send it
 * commands such as On, GainFocus or Off, and advance it by exact times, so each expected value
 * belongs to the sum of the updates before it. The pieces hang below Card and then Deal: focus
 * tints and the refusal shake act on Card, while dealing in and leaving act on Deal. The last test
 * opens whole screens and checks that their scrollers place such cards in the fan.
 */
#include "frontend/mode_cards.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/later_subsystems.hpp"
#include "intro_fixture.hpp"
#include "look/glass.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "scene/scene.hpp"
#include "scene/sprite.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

using Look::Colors;
using scene::Corner;

// Reads one corner alone, so it speaks for the whole actor only where all four corners carry the
// same colour.
Color Tint(const scene::Actor& a) {
  return a.state().corner(Corner::TopLeft);
}

struct ModeCardsTest : LookFixture {
  // Walks from the card through Card to Deal and then to the named frame; "Deal" gives the deal
  // itself. The results are dereferenced unchecked, so the name has to be that of an existing
  // frame.
  scene::Frame& Part(scene::Frame& card, std::string_view name) {
    scene::Frame& deal = *card.child_as<scene::Frame>("Card")->child_as<scene::Frame>("Deal");
    if (name == "Deal") return deal;
    return *deal.child_as<scene::Frame>(name);
  }
  // For the children of Deal that are not frames, such as the Line text and the Glint sprite,
  // which Part could not return.
  scene::Actor& Piece(scene::Frame& card, std::string_view name) {
    return *Part(card, "Deal").child(name);
  }
  // The cast is unchecked and relies on the child "Line" being a Text.
  const scene::Text& Line(scene::Frame& card) {
    return static_cast<const scene::Text&>(Piece(card, "Line"));
  }
  // Takes away the installed card texts, so a test sets only the ones it reads.
  void ForgetCardTexts() {
    // Nine cards, two lines and five variants make 90 keys. A variant left installed would win
    // over the plain text a test sets and change the expected result.
    for (int n = 1; n <= 9; ++n)
      for (const char* what : {"Title", "Tagline"})
        for (const char* variant : {"", " NoSongs", " NoLibrary", " NoLibrary CantAdd", " Needs"})
          host.theme.remove_string("QLVModes", std::to_string(n) + " " + what + variant);
  }
};

TEST_F(ModeCardsTest, TitleMenuCardsByChoice) {
  struct Case {
    std::string name, icon;
    Color color;
  };
  // The last row has a number without a card of its own: "42" gets the same play icon and cyan as
  // "1".
  for (const Case& c : {Case{"1", "play", Colors.Cyan}, Case{"2", "edit", Colors.Green},
                        Case{"3", "options", Colors.Blue}, Case{"4", "exit", Colors.Pink},
                        Case{"5", "together", Colors.Magenta}, Case{"6", "account", Colors.Gold},
                        Case{"7", "library", Colors.Violet}, Case{"8", "rankings", Colors.Cyan},
                        Case{"9", "money", Colors.Gold}, Case{"42", "play", Colors.Cyan}}) {
    const Modes::ModeCardInfo info = Modes::Info(sys, c.name);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.icon, Look::Art(sys, "modes/" + c.icon + ".png"));
    EXPECT_EQ(info.color, c.color) << c.name;
    EXPECT_FALSE(info.unavailable);
  }
}

TEST_F(ModeCardsTest, TitleMenuTextsTakeTheirVariant) {
  ForgetCardTexts();
  // Each text is its own key, so an expected title or tagline names exactly the string that was
  // looked up.
  for (const char* key : {"1 Title", "1 Tagline", "2 Title", "7 Title", "7 Tagline", "9 Title",
                          "9 Tagline", "3 Title"})
    host.theme.set_string("QLVModes", key, key);
  // "3 Title NoSongs" is set although card 3 must not use it; without that string, the row for
  // card 3 could not tell an ignored rule from an absent text.
  for (const char* key : {"1 Title NoSongs", "1 Tagline NoSongs", "7 Tagline NoLibrary",
                          "7 Title NoLibrary CantAdd", "9 Tagline Needs", "3 Title NoSongs"})
    host.theme.set_string("QLVModes", key, key);
  struct Case {
    bool no_songs, library, addable;
    int needs;
    std::string name, title, tagline;
    bool needs_flag;
  };
  // Title and tagline choose their variant separately. With no library and no way to add songs,
  // card 7 takes "7 Title NoLibrary CantAdd", but its tagline has no such form and goes back to
  // the plain "7 Tagline", not to "7 Tagline NoLibrary". The last row has three needs and still no
  // flag, because the count matters to card 9 and not to card 5.
  for (const Case& c : {
           Case{false, true, false, 0, "1", "1 Title", "1 Tagline", false},
           Case{true, true, false, 0, "1", "1 Title NoSongs", "1 Tagline NoSongs", false},
           Case{true, true, false, 0, "2", "2 Title", "", false},  // no NoSongs forms
           Case{true, true, false, 0, "3", "3 Title", "", false},  // the rule is not its
           Case{false, true, false, 0, "7", "7 Title", "7 Tagline", false},
           Case{false, false, true, 0, "7", "7 Title", "7 Tagline NoLibrary", false},
           Case{false, false, false, 0, "7", "7 Title NoLibrary CantAdd", "7 Tagline", false},
           Case{false, true, false, 1, "9", "9 Title", "9 Tagline Needs", true},
           Case{false, true, false, 0, "9", "9 Title", "9 Tagline", false},
           Case{false, true, false, 3, "5", "", "", false},
       }) {
    // These must be defined before Info is called, as it asks them for the state. Each lambda
    // holds a copy of the row's value.
    sys.functions.define(fn::AddSongs::None, [v = c.no_songs] { return v; });
    sys.functions.define(fn::Library::Open, [v = c.library] { return v; });
    sys.functions.define(fn::AddSongs::Possible, [v = c.addable] { return v; });
    sys.functions.define(fn::MoneyMatch::NeedsCount, [v = c.needs] { return v; });
    const Modes::ModeCardInfo info = Modes::Info(sys, c.name);
    EXPECT_EQ(info.title, c.title) << c.name;
    EXPECT_EQ(info.tagline, c.tagline) << c.name;
    EXPECT_EQ(info.needs, c.needs_flag) << c.name;
  }
}

TEST_F(ModeCardsTest, PlayModeCards) {
  // ITG alone gets a title here. The other rows expect the mode's name in capitals, so "Casual"
  // becomes "CASUAL" and "FA+" stays as it is.
  host.theme.set_string("QLVPlayModes", "ITG Title", "Classic");
  host.theme.set_string("QLVPlayModes", "ITG Tagline", "Every window");
  // Set so that the Workout row proves the order of precedence: the reason for being unavailable
  // replaces this tagline.
  host.theme.set_string("QLVPlayModes", "Workout Tagline", "Burn");
  struct Case {
    std::string name, icon;
    Color color;
    std::string title, tagline;
    bool unavailable;
  };
  sys.functions.define(fn::PlayModes::Unavailable,
                       [](const std::string& mode) -> std::optional<std::string> {
                         if (mode == "Workout") return "Workout needs free play.";
                         return std::nullopt;
                       });
  // "Mystery" shows what a mode without a look of its own gets: the play icon, cyan and its name
  // in capitals.
  for (const Case& c : {
           Case{"Casual", "together", Colors.Magenta, "CASUAL", "", false},
           Case{"ITG", "play", Colors.Cyan, "Classic", "Every window", false},
           Case{"FA+", "edit", Colors.Gold, "FA+", "", false},
           Case{"Battle", "battle", Colors.Magenta, "BATTLE", "", false},
           Case{"Marathon", "marathon", Colors.Violet, "MARATHON", "", false},
           Case{"Survival", "survival", Colors.Gold, "SURVIVAL", "", false},
           Case{"Workout", "workout", Colors.Green, "WORKOUT", "Workout needs free play.", true},
           Case{"Tutorial", "tutorial", Colors.Blue, "TUTORIAL", "", false},
           Case{"ITL", "itl", Colors.Gold, "ITL", "", false},
           Case{"Computer", "computer", Colors.Pink, "COMPUTER", "", false},
           Case{"Player", "together", Colors.Blue, "PLAYER", "", false},
           Case{"Regular", "play", Colors.Cyan, "REGULAR", "", false},
           Case{"Dance", "play", Colors.Cyan, "DANCE", "", false},
           Case{"Mystery", "play", Colors.Cyan, "MYSTERY", "", false},
       }) {
    const Modes::ModeCardInfo info = Modes::PlayModeInfo(sys, c.name);
    EXPECT_EQ(info.icon, Look::Art(sys, "modes/" + c.icon + ".png")) << c.name;
    EXPECT_EQ(info.color, c.color) << c.name;
    EXPECT_EQ(info.title, c.title) << c.name;
    EXPECT_EQ(info.tagline, c.tagline) << c.name;
    // Checks the presence of a reason; its wording is covered by the tagline, which repeats it.
    EXPECT_EQ(info.unavailable.has_value(), c.unavailable) << c.name;
  }
}

TEST_F(ModeCardsTest, LayoutForBothShapes) {
  Modes::ModeLayout l = Modes::Layout(sys);
  EXPECT_EQ(l.y, 254);
  EXPECT_EQ(l.w, 190);
  EXPECT_EQ(l.h, 246);
  EXPECT_EQ(l.spacing, 227);
  EXPECT_EQ(l.icon, 112);
  EXPECT_EQ(l.scale, 1.1);
  EXPECT_EQ(l.title_y, 56);
  EXPECT_EQ(l.tagline_y, 90);
  EXPECT_EQ(l.plain, 16);
  EXPECT_EQ(l.header_y, 34);
  EXPECT_EQ(l.hints_y, 462);
  // The layout is a value worked out from the display size at the time of the call, so it has to
  // be asked for again after the size changes.
  host.display.set_size(640, 1138);
  l = Modes::Layout(sys);
  // The upright centre line is a share of the height, 0.55 * 1138 = 625.9, and the hints stand 24
  // above the bottom, 1138 - 24 = 1114.
  EXPECT_DOUBLE_EQ(l.y, 0.55 * 1138);
  EXPECT_EQ(l.w, 300);
  EXPECT_EQ(l.h, 400);
  EXPECT_EQ(l.spacing, 360);
  EXPECT_EQ(l.icon, 176);
  EXPECT_EQ(l.scale, 1.18);
  EXPECT_EQ(l.title_y, 96);
  EXPECT_EQ(l.tagline_y, 142);
  EXPECT_EQ(l.plain, 24);
  EXPECT_EQ(l.header_y, 100);
  EXPECT_EQ(l.hints_y, 1114);
}

TEST_F(ModeCardsTest, TheFansPlacement) {
  struct Case {
    double offset, x, z, zoom, turn, alpha;
  };
  const Modes::ModeLayout land = Modes::Layout(sys);
  // The rows fit these rules. Up to one step out, x grows by the full spacing of 227, and after
  // that by 0.62 of it, so offset 2 gives 227 * 1.62 = 367.74. The turn grows by 32 degrees for
  // the first step and 6 for each later one. Zoom loses 0.14 of the scale a step but stops at 0.65
  // of it, 1.1 * 0.65 = 0.715. Offsets beyond 3.2 count as 3.2, so 9 gives z = -60 * 3.2 = -192.
  // From three steps out, alpha is 0.
  for (const Case& c :
       {Case{0, 0, 0, 1.1, 0, 1}, Case{0.5, 113.5, -30, 1.023, -16, 0.865},
        Case{1, 227, -60, 0.946, -32, 0.73}, Case{2, 367.74, -120, 0.792, -38, 0.46},
        Case{2.9, 494.406, -174, 0.715, -43.4, 0.298}, Case{3, 508.48, -180, 0.715, -44, 0},
        Case{-2, -367.74, -120, 0.792, 38, 0.46}, Case{-9, -536.628, -192, 0.715, 45.2, 0},
        Case{9, 536.628, -192, 0.715, -45.2, 0}}) {
    const Modes::FanPlace p = Modes::PlaceFor(land, c.offset);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.offset;
    EXPECT_NEAR(p.z, c.z, 1e-9) << c.offset;
    EXPECT_NEAR(p.zoom, c.zoom, 1e-9) << c.offset;
    EXPECT_NEAR(p.rotation_y, c.turn, 1e-9) << c.offset;
    EXPECT_NEAR(p.alpha, c.alpha, 1e-9) << c.offset;
  }
  host.display.set_size(640, 1138);
  const Modes::ModeLayout upright = Modes::Layout(sys);
  // The same fan with the upright spacing and scale: at offset 2, x is 360 * 1.62 = 583.2 and zoom
  // 1.18 * 0.72 = 0.8496, while the turn stays -38 as in the wide layout.
  for (const Case& c :
       {Case{1, 360, -60, 1.0148, -32, 0.73}, Case{2, 583.2, -120, 0.8496, -38, 0.46},
        Case{2.9, 784.08, -174, 0.767, -43.4, 0.298}}) {
    const Modes::FanPlace p = Modes::PlaceFor(upright, c.offset);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.offset;
    EXPECT_NEAR(p.zoom, c.zoom, 1e-9) << c.offset;
    EXPECT_NEAR(p.rotation_y, c.turn, 1e-9) << c.offset;
  }
  // The scroller's transform and set-up.
  scene::Frame item = scene::Frame::make();
  // Place writes the placement straight into the actor's state, which is why it can be read back
  // without an update.
  Modes::Place(sys, item, 1);
  EXPECT_EQ(item.state().x, 360);
  EXPECT_EQ(item.state().z, -60);
  EXPECT_DOUBLE_EQ(item.state().zoom_y, 1.0148);
  EXPECT_EQ(item.state().rotation_y, -32);
  EXPECT_DOUBLE_EQ(Tint(item).a, 0.73);
  scene::Frame scroller = scene::Frame::make();
  // The vanishing point lies at half the width, 640 / 2 = 320, and on the cards' own centre line,
  // so the middle card is seen straight on and the turned ones recede evenly to both sides.
  Modes::SetupScroller(sys, scroller);
  EXPECT_EQ(scroller.field_of_view(), 42);
  EXPECT_EQ(scroller.vanish_x(), 320);
  EXPECT_DOUBLE_EQ(scroller.vanish_y(), 0.55 * 1138);
}

TEST_F(ModeCardsTest, ACardsPieces) {
  struct Case {
    std::string tagline;
    std::optional<std::string> unavailable;
    bool needs;
    double down;
    Color panel, line;
    double icon_alpha;
  };
  // A card without a tagline moves its icon and title down by the layout's 16 to fill the gap. A
  // card that needs the player turns its line gold. An unavailable one dims its panel and icon and
  // shows its line in pink, here with the reason also given as the tagline, as PlayModeInfo
  // supplies it.
  for (const Case& c :
       {Case{"Plays a song", std::nullopt, false, 0, Colors.Green, Colors.Dim, 1},
        Case{"", std::nullopt, false, 16, Colors.Green, Colors.Dim, 1},
        Case{"A match needs you", std::nullopt, true, 0, Colors.Green, Colors.Gold, 1},
        Case{"Not here.", "Not here.", false, 0, Colors.Dim, Colors.Pink, 0.35}}) {
    SCOPED_TRACE(c.tagline);
    const std::unique_ptr<scene::Frame> made =
        Modes::Card(sys, {.info = {.name = "X",
                                   .icon = "i.png",
                                   .color = Colors.Green,
                                   .title = "EDIT",
                                   .tagline = c.tagline,
                                   .needs = c.needs,
                                   .unavailable = c.unavailable}});
    scene::Frame& card = *made;
    scene::Frame& panel = Part(card, "Panel");
    // The fill is eight smaller than the card each way, 182 by 238, which leaves room for the
    // frame around it.
    EXPECT_EQ(panel.child("Fill")->state().width, 190 - 8);
    EXPECT_EQ(panel.child("Fill")->state().height, 246 - 8);
    EXPECT_DOUBLE_EQ(Tint(*panel.child("Fill")).a, 0.8);
    EXPECT_EQ(Tint(*panel.child("Frame")), c.panel);
    ASSERT_NE(panel.child("Glow"), nullptr);
    scene::Frame& icon = Part(card, "Icon");
    // The icon stands above the card's middle, at -0.16 * 246 = -39.36, or at -23.36 when moved
    // down by 16.
    EXPECT_DOUBLE_EQ(icon.state().y, -0.16 * 246 + c.down);
    EXPECT_DOUBLE_EQ(Tint(icon).a, c.icon_alpha);
    const auto* tint = icon.child_as<scene::Sprite>("Tint");
    const auto* core = icon.child_as<scene::Sprite>("Core");
    EXPECT_EQ(tint->texture_path(), "i.png");
    EXPECT_EQ(tint->blend_mode(), scene::BlendMode::Add);
    EXPECT_EQ(core->blend_mode(), scene::BlendMode::Add);
    EXPECT_EQ(Tint(*tint), Colors.Green);
    EXPECT_DOUBLE_EQ(Tint(*core).a, 0.3);
    scene::Frame& title = Part(card, "Title");
    EXPECT_EQ(title.state().y, 56 + c.down);
    EXPECT_EQ(title.child_as<scene::Text>("Text")->font(), "QLV Display 32");
    EXPECT_DOUBLE_EQ(title.child_as<scene::Text>("Text")->max_width(), 166);
    // Compares a single channel, so the glow may have an alpha of its own.
    EXPECT_EQ(Tint(*title.child("Glow")).g, Colors.Green.g);
    const scene::Text& line = Line(card);
    EXPECT_EQ(line.font(), "QLV Body 12");
    EXPECT_EQ(line.state().y, 90);
    EXPECT_EQ(Tint(line), c.line);
    // A reason wraps at 162 and has no width limit, while a normal tagline is kept to one line and
    // squeezed into 162. Exactly one of the two widths is set, the other being 0.
    EXPECT_EQ(line.wrap_width(), c.unavailable ? 162 : 0);
    EXPECT_EQ(line.max_width(), c.unavailable ? 0 : 162);
    EXPECT_EQ(line.vert_spacing(), c.unavailable ? -2 : 0);
    const auto& glint = static_cast<const scene::Sprite&>(Piece(card, "Glint"));
    EXPECT_EQ(glint.texture_path(), Look::Texture(sys, "flare.png"));
    // Width times zoom is the size drawn, so the check holds whichever of the two carries the
    // scaling: 0.35 * 190 = 66.5 wide and 230 high.
    EXPECT_DOUBLE_EQ(glint.state().width * glint.state().zoom_x, 0.35 * 190);
    EXPECT_DOUBLE_EQ(glint.state().height * glint.state().zoom_y, 230);
    EXPECT_EQ(Tint(glint).a, 0);
  }
}

TEST_F(ModeCardsTest, LongTitlesOfSeveralWordsTakeTwoLines) {
  struct Case {
    std::string title;
    std::string shown;
    double title_y, line_y;
  };
  // Fixed advances: 10 units a character; the title may be 166 wide, nine tenths of 185.
  for (const Case& c : {Case{"PLAY TOGETHER", "PLAY TOGETHER", 56, 90},
                        Case{"MONEY MATCHES ONLINE", "MONEY\nMATCHES ONLINE", 57, 100},
                        Case{"SUPERCALIFRAGILISTIC", "SUPERCALIFRAGILISTIC", 56, 90},
                        Case{"EIGHTEEN CHARACTER", "EIGHTEEN CHARACTER", 56, 90},
                        Case{"NINETEEN CHARACTERS", "NINETEEN\nCHARACTERS", 57, 100}}) {
    const std::unique_ptr<scene::Frame> made = Modes::Card(sys, {.info = {.name = "5",
                                                                          .icon = "i.png",
                                                                          .color = Colors.Magenta,
                                                                          .title = c.title,
                                                                          .tagline = "line"}});
    scene::Frame& card = *made;
    card.playcommand("On");
    scene::Frame& title = Part(card, "Title");
    // The text and its glow must break at the same place, or the glow would show other lines than
    // the title it belongs to.
    for (const char* layer : {"Text", "Glow"}) {
      const auto* t = title.child_as<scene::Text>(layer);
      EXPECT_EQ(t->text(), c.shown) << c.title;
      EXPECT_EQ(t->vert_spacing(), c.shown == c.title ? 0 : -8);
    }
    // Two lines push the title down by 1 and the tagline by 10, from 90 to 100, to make room for
    // the second line.
    EXPECT_EQ(title.state().y, c.title_y) << c.title;
    EXPECT_EQ(Line(card).state().y, c.line_y) << c.title;
  }
}

TEST_F(ModeCardsTest, FocusTintsAndRunsTheGlint) {
  const std::unique_ptr<scene::Frame> made = Modes::Card(sys, {.info = Modes::Info(sys, "3")});
  scene::Frame& card = *made;
  scene::Frame& tint = *card.child_as<scene::Frame>("Card");
  scene::Actor& glint = Piece(card, "Glint");
  // A card starts out dimmed and slightly blue, before it has received any focus command.
  EXPECT_EQ(Tint(tint), (Color{0.72, 0.72, 0.8, 1}));
  card.playcommand("GainFocus");
  struct Step {
    double dt, glint_x, glint_alpha;
  };
  // By 0.08 s the glint shows at the left, -60.8. It then crosses at an even speed in 0.3 s,
  // passing 0 halfway, and fades where it stops within 0.1 s. The times add up, so the steps
  // cannot be reordered.
  for (const Step& s :
       {Step{0.08, -0.32 * 190, 0.35}, Step{0.15, 0, 0.35}, Step{0.15, 0.32 * 190, 0.35},
        Step{0.05, 0.32 * 190, 0.175}, Step{0.05, 0.32 * 190, 0}}) {
    card.update(s.dt);
    EXPECT_NEAR(glint.state().x, s.glint_x, 1e-9);
    EXPECT_NEAR(Tint(glint).a, s.glint_alpha, 1e-9);
  }
  EXPECT_EQ(Tint(tint), (Color{1, 1, 1, 1}));
  card.playcommand("LoseFocus");
  card.update(0.15);
  EXPECT_EQ(Tint(tint), (Color{0.72, 0.72, 0.8, 1}));
}

TEST_F(ModeCardsTest, TheFocusedCardBeatsWithTheMusic) {
  const std::unique_ptr<scene::Frame> made = Modes::Card(sys, {.info = Modes::Info(sys, "1")});
  scene::Frame& card = *made;
  scene::Frame& icon = Part(card, "Icon");
  const scene::Actor& core = *icon.child("Core");
  const scene::Actor& glow = *Part(card, "Panel").child("Glow");
  struct Step {
    bool focus;
    double dt, level;
  };
  // The command is sent again at every step, and each step covers dt / 0.1 of the way that is
  // left, at most all of it: 0 to 0.5, then half of the rest to 0.75, then 1. Losing focus runs
  // the same way back to 0.
  for (const Step& s : {Step{true, 0.05, 0.5}, Step{true, 0.05, 0.75}, Step{true, 0.2, 1},
                        Step{false, 0.05, 0.5}, Step{false, 1, 0}}) {
    card.playcommand(s.focus ? "GainFocus" : "LoseFocus");
    card.update(s.dt);
    // The music's kick counts only on the focused card. Without a kick, a level of 1 gives the
    // core 0.25 + 0.35 = 0.6 and the glow 0.18 + 0.6 = 0.78.
    const double kick = s.focus ? Show::state(sys).kick : 0;
    EXPECT_NEAR(Tint(core).a, 0.25 + 0.35 * s.level + 0.3 * kick, 1e-9);
    EXPECT_NEAR(Tint(glow).a, 0.18 + 0.6 * s.level + 0.25 * kick, 1e-9);
    EXPECT_NEAR(icon.state().zoom_x, 1 + 0.05 * kick, 1e-9);
  }
}

TEST_F(ModeCardsTest, CardsDealInFromTheMiddleOutward) {
  struct Case {
    double offset, wait;
  };
  // The wait grows with the distance from the middle, counted in spacings: offset 2 stands 1.62
  // spacings out and waits 0.04 + 0.07 * 1.62 = 0.1534 s. The sign of the offset makes no
  // difference.
  for (const Case& c : {Case{0, 0.04}, Case{1, 0.11}, Case{2, 0.04 + 0.07 * 367.74 / 227},
                        Case{-3, 0.04 + 0.07 * 508.48 / 227}}) {
    const std::unique_ptr<scene::Frame> made = Modes::Card(sys, {.info = Modes::Info(sys, "1")});
    scene::Frame& card = *made;
    // The card has to be placed before the deal begins, because the deal starts from the card's
    // own x.
    Modes::Place(sys, card, c.offset);
    const double x = card.state().x;
    card.playcommand("On");
    scene::Frame& deal = Part(card, "Deal");
    EXPECT_EQ(deal.state().x, 0);  // the deal waits a frame for the scroller
    // An update of no length lets the deal read the card's x without using up any of the wait. Its
    // -x cancels the card's x, so every card starts in the middle.
    card.update(0);
    EXPECT_NEAR(deal.state().x, -x, 1e-9) << c.offset;
    EXPECT_NEAR(deal.state().zoom_x, 0.86, 1e-9);
    EXPECT_EQ(Tint(deal).a, 0);
    card.update(c.wait);
    EXPECT_NEAR(deal.state().x, -x, 1e-9) << c.offset;
    card.update(0.21);  // half the way, decelerating: three quarters there
    EXPECT_NEAR(deal.state().x, -x / 4, 1e-9) << c.offset;
    EXPECT_NEAR(Tint(deal).a, 0.75, 1e-9);
    card.update(0.21);
    EXPECT_NEAR(deal.state().x, 0, 1e-9);
    EXPECT_NEAR(deal.state().zoom_x, 1, 1e-9);
    EXPECT_NEAR(Tint(deal).a, 1, 1e-9);
  }
}

TEST_F(ModeCardsTest, GoingOnTheChosenCardLiftsAwayTheOthersFall) {
  int chosen = 0;
  // The focus command comes before Off, because it decides which of the two ways the card leaves.
  for (bool focused : {true, false}) {
    const std::unique_ptr<scene::Frame> made =
        Modes::Card(sys, {.info = Modes::Info(sys, "1"), .chosen = [&chosen] { ++chosen; }});
    scene::Frame& card = *made;
    card.playcommand(focused ? "GainFocus" : "LoseFocus");
    card.playcommand("Off");
    // The counter lives outside the loop: the focused pass raises it to 1, and the unfocused pass
    // must leave it there.
    EXPECT_EQ(chosen, 1);
    scene::Frame& deal = Part(card, "Deal");
    if (focused) {
      // The chosen card flashes and jumps to 1.06 in 0.06 s, then grows to 1.12 while it fades
      // over another 0.28 s.
      card.update(0.06);
      EXPECT_NEAR(deal.state().zoom_x, 1.06, 1e-9);
      EXPECT_NEAR(deal.state().glow.a, 0.6, 1e-9);
      EXPECT_NEAR(Tint(deal).a, 1, 1e-9);
      card.update(0.28);
      EXPECT_NEAR(deal.state().zoom_x, 1.12, 1e-9);
      EXPECT_NEAR(deal.state().glow.a, 0, 1e-9);
    } else {
      // Half the time covers a quarter of the way when accelerating, so of the 0.06 to shrink
      // 0.015 is done and the zoom is 0.985.
      card.update(0.1);
      EXPECT_NEAR(deal.state().zoom_x, 1 - 0.06 / 4, 1e-9);  // accelerating
      card.update(0.1);
      EXPECT_NEAR(deal.state().zoom_x, 0.94, 1e-9);
    }
    EXPECT_NEAR(Tint(deal).a, 0, 1e-9);
  }
}

TEST_F(ModeCardsTest, GoingBackTheCardsGatherIntoTheMiddle) {
  const std::unique_ptr<scene::Frame> made = Modes::Card(sys, {.info = Modes::Info(sys, "1")});
  scene::Frame& card = *made;
  Modes::Place(sys, card, -1);
  card.playcommand("Cancel");
  scene::Frame& deal = Part(card, "Deal");
  card.update(0.28);
  // The card stands at -227 and its deal moves 181.6 towards the middle, so the card ends 45.4
  // short of it.
  EXPECT_NEAR(deal.state().x, 0.8 * 227, 1e-9);
  EXPECT_NEAR(deal.state().zoom_x, 0.88, 1e-9);
  EXPECT_NEAR(Tint(deal).a, 0, 1e-9);
}

TEST_F(ModeCardsTest, ARefusedModeShakesTheFocusedCardOnly) {
  // The scene is given the host's messages, which is how the attached cards hear the broadcast
  // below.
  scene::Scene stage(host.messages);
  scene::Frame& focused = stage.attach(Modes::PlayModeScroll(sys, "Workout"));
  scene::Frame& other = stage.attach(Modes::PlayModeScroll(sys, "ITG"));
  focused.playcommand("GainFocus");
  other.playcommand("LoseFocus");
  host.messages.broadcast(Modes::kModeRefused);
  scene::Frame& shaking = *focused.child_as<scene::Frame>("Card");
  scene::Frame& still = *other.child_as<scene::Frame>("Card");
  // The focus tint is finished at once; the head shakes 10 left, 20 right, 20 left, 10 right.
  EXPECT_EQ(Tint(shaking), (Color{1, 1, 1, 1}));
  struct Step {
    double dt, x;
  };
  // These are positions, not moves: from -10 the head travels 20 to reach 10, and it is back at 0
  // after 0.24 s.
  for (const Step& s : {Step{0.04, -10}, Step{0.08, 10}, Step{0.08, -10}, Step{0.04, 0}}) {
    stage.update(s.dt);
    EXPECT_NEAR(shaking.state().x, s.x, 1e-9);
    EXPECT_EQ(still.state().x, 0);
  }
}

TEST_F(ModeCardsTest, AMoneyMatchCardChangesItsLineWhenTheMatchesDo) {
  // Without this, an installed "9 Tagline" would fill the line when no match needs the player, and
  // the rows expecting an empty line would fail.
  ForgetCardTexts();
  host.theme.set_string("QLVModes", "9 Title", "MATCHES");
  host.theme.set_string("QLVModes", "9 Tagline Needs", "A match needs you");
  int needs = 0;
  // Captured by reference, so that the card sees each new count when it asks again.
  sys.functions.define(fn::MoneyMatch::NeedsCount, [&needs] { return needs; });
  scene::Scene stage(host.messages);
  // The info passed in is the state at building time; "again" is what the card calls to get a
  // fresh one after a change.
  scene::Frame& card = stage.attach(Modes::Card(
      sys, {.info = Modes::Info(sys, "9"), .again = [this] { return Modes::Info(sys, "9"); }}));
  struct Step {
    int needs;
    std::string line;
    Color color;
    double down;
  };
  for (const Step& s :
       {Step{0, "", Colors.Dim, 16}, Step{1, "A match needs you", Colors.Gold, 0},
        Step{2, "A match needs you", Colors.Gold, 0}, Step{0, "", Colors.Dim, 16}}) {
    // The count must change before the broadcast, since the card asks for it while handling the
    // message. The checks follow without an update, so the change has to be immediate.
    needs = s.needs;
    host.messages.broadcast(kMoneyMatchChanged);
    EXPECT_EQ(Line(card).text(), s.line);
    EXPECT_EQ(Tint(Line(card)), s.color);
    // The line keeps its place; the icon and title are what move, the title between 56 and 72.
    EXPECT_EQ(Line(card).state().y, 90);
    EXPECT_DOUBLE_EQ(Part(card, "Icon").state().y, -0.16 * 246 + s.down);
    EXPECT_EQ(Part(card, "Title").state().y, 56 + s.down);
  }
}

TEST_F(ModeCardsTest, PlayModeLabels) {
  host.theme.set_string("ScreenSelectPlayMode", "ITG", "Classic");
  // The text comes from the section of the screen named here, and the last argument ends up in the
  // actor's name.
  scene::Text label = Modes::PlayModeIcon(sys, "ScreenSelectPlayMode", "ITG", 2);
  EXPECT_EQ(label.name(), "ModeName2");
  EXPECT_EQ(label.text(), "Classic");
  EXPECT_EQ(label.font(), "Common Bold");
  EXPECT_EQ(label.state().halign, 1);
  EXPECT_EQ(label.max_width(), 256);
  label.playcommand("GainFocus");
  label.update(0.1);
  EXPECT_DOUBLE_EQ(label.state().zoom_x, 0.75);
  EXPECT_EQ(Tint(label), Colors.Cyan);
  label.playcommand("LoseFocus");
  label.update(0.1);
  EXPECT_DOUBLE_EQ(label.state().zoom_x, 0.3);
  // The unfocused label is grey with a red channel of 0x88, 136 / 255 or about 0.533.
  EXPECT_NEAR(Tint(label).r, 0x88 / 255.0, 1e-12);
  label.playcommand("Off");
  label.update(0.2);
  EXPECT_EQ(Tint(label).a, 0);
}

using PlayModeScreensTest = FrontendFixture;

TEST_F(PlayModeScreensTest, ThePlayModeScreensFanTheirCards) {
  const Modes::ModeLayout layout = Modes::Layout(sys);
  for (const char* screen :
       {"ScreenSelectPlayMode", "ScreenSelectPlayMode2", "ScreenSelectBattle"}) {
    SCOPED_TRACE(screen);
    // The metrics have to be in place before the screen is opened, because its choices are built
    // from them. Three names must give three cards.
    host.theme.set_metric(screen, "Class", Value("choice"));
    host.theme.set_metric(screen, "ChoiceNames", Value("ITG,Casual,Marathon"));
    host.screens.set_new_screen(screen);
    run_frames(1);
    const auto& scroller = find<scene::Frame>("Scroller");
    EXPECT_DOUBLE_EQ(scroller.state().y, layout.y);
    EXPECT_DOUBLE_EQ(scroller.state().x, host.display.width() / 2);
    // Asserted, so that the child lookups below do not run on missing cards.
    ASSERT_EQ(scroller.child_count(), 3u);
    // The play-mode cards, placed in the fan from the focused first one.
    EXPECT_NE(tests::FindOrNullIn<scene::Actor>(*scroller.child_at(0), "Card/Deal/Panel"), nullptr);
    EXPECT_DOUBLE_EQ(scroller.child_at(0)->state().x, 0);
    EXPECT_DOUBLE_EQ(scroller.child_at(1)->state().x, layout.spacing);
    // The second card stands one step from the focused first, so its zoom must be the one PlaceFor
    // gives for offset 1.
    EXPECT_DOUBLE_EQ(scroller.child_at(1)->state().zoom_x, Modes::PlaceFor(layout, 1).zoom);
  }
}

}  // namespace
}  // namespace qlv
