/*
 * Checks where the editing and practice screens put their overlays, what these say and when they
 * show. Placement functions are called directly with plain numbers; other tests run a host in a
 * harness. EditorScreen sets the game and songs before loading, then players, style, song and
 * chart, and opens the screen last. Tests then press buttons, run frames so the presses take
 * effect, and read the mode, beat, notes or visibility. The last test holds text boxes from the
 * scene tree against the note field and credits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/play_helpers.hpp"
#include "host/screens/edit_screen.hpp"
#include "operator/tools/edit_overlays.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

TEST(EditOverlayPlaces, TheGraphStandsBesideTheNoteField) {
  struct Case {
    const char* what;
    double w, h, field_w;
    const char* style;
    EditOverlays::Graph graph;
  };
  // x is the centre plus the field's width over a divisor, less roughly the graph's thickness: 427
  // + 196.92 - 50 = 573.92 for the first row. Top and length go together so that the graph ends 20
  // above the foot: 80 + 380 = 460 of 480, 180 + 938 = 1118 of 1138.
  for (const Case& c : std::vector<Case>{
           {"16:9 single", 854, 480, 256, "single", {50, 380, 427 + 256 / 1.30 - 50, 80}},
           {"16:9 versus", 854, 480, 256, "versus", {50, 380, 427 + 256 / 1.30 - 50, 80}},
           {"16:9 double", 854, 480, 512, "double", {50, 380, 427 + 512 / 2.2 - 50, 80}},
           {"4:3 single", 640, 480, 256, "single", {25, 380, 320 + 256 / 1.5 - 26, 80}},
           {"4:3 double", 640, 480, 512, "double", {25, 280, 320 + 512 / 2.7 - 25, 180}},
           {"upright routine", 640, 1138, 512, "routine", {25, 938, 320 + 512 / 2.7 - 25, 180}},
           {"just wider than narrow",
            673,
            480,
            256,
            "single",
            {50, 380, 336.5 + 256 / 1.3 - 50, 80}},
       }) {
    SCOPED_TRACE(c.what);
    const EditOverlays::Graph g = EditOverlays::GraphFor(c.w, c.h, c.field_w, c.style);
    EXPECT_DOUBLE_EQ(g.thickness, c.graph.thickness);
    EXPECT_DOUBLE_EQ(g.length, c.graph.length);
    EXPECT_NEAR(g.x, c.graph.x, 1e-9);
    EXPECT_DOUBLE_EQ(g.y, c.graph.y);
  }
  // On 16:9 with a single chart the graph clears the field's right edge (cx + 128).
  const EditOverlays::Graph g = EditOverlays::GraphFor(854, 480, 256, "single");
  EXPECT_NEAR(g.x - 427, 146.9, 0.05);
  EXPECT_NEAR(g.x + g.thickness - 427, 196.9, 0.05);
}

TEST(EditOverlayPlaces, TheEditorsHelpKeepsClearOfTheBackButton) {
  struct Case {
    const char* what;
    double offset;
    bool first, portrait;
    double back_bottom, back_right;
    EditOverlays::Point at;
  };
  // Zeros stand for no button. Lying down, only the first section moves, sideways to 90, since a
  // later one at 106 already starts below the button's 70. Upright, both move down by the button's
  // bottom edge: 430 + 70 = 500.
  for (const Case& c : std::vector<Case>{
           {"no touch, first", 0, true, false, 0, 0, {0, 0}},
           {"no touch, later", 254, false, false, 0, 0, {0, 254}},
           {"touch lying down, first beside the button", 0, true, false, 70, 90, {90, 0}},
           {"touch lying down, later under it", 106, false, false, 70, 90, {0, 106}},
           {"touch upright, first pushed down", 0, true, true, 70, 90, {0, 70}},
           {"touch upright, later pushed down", 430, false, true, 70, 90, {0, 500}},
       }) {
    SCOPED_TRACE(c.what);
    const EditOverlays::Point p =
        EditOverlays::EditorSectionAt(c.offset, c.first, c.portrait, c.back_bottom, c.back_right);
    EXPECT_DOUBLE_EQ(p.x, c.at.x);
    EXPECT_DOUBLE_EQ(p.y, c.at.y);
  }
}

// An editor screen on the demo's first song and chart, for one player or two (versus).
struct EditorScreen : tests::ScreenHarness {
  EditorScreen(const std::string& screen, bool two, tests::ScreenShape shape = tests::kLandscape,
               std::size_t chart = 0)
      : ScreenHarness({.shape = shape, .before_load = [](host::Host& h) {
                         h.game.set_current_game("dance");
                         h.songs.load();
                       }}) {
    load();
    const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
    if (!song) tests::StopTest("no demo song", tests::CallSite::Here());
    host.game.join_player(P1);
    if (two) host.game.join_player(P2);
    host.game.set_style(two ? "versus" : "single");
    host.game.set_current_song(song);
    host.game.set_current_steps(P1, &song->steps.at(chart));
    if (two) host.game.set_current_steps(P2, &song->steps.at(chart));
    // The screen opens only when players, style, song and steps are set, and the short run lets it
    // come up before a test reads it.
    host.screens.set_new_screen(screen);
    run_for(0.3);
  }
  // Reads the object's own flag only, so a piece under a hidden parent still counts as shown;
  // Drawn below looks at the parents too.
  bool shown(std::string_view path) { return find<scene::Actor>(path).state().visible; }
  // Valid only while an edit screen is on top: for another kind of screen the cast gives null, so
  // do not call it after leaving.
  host::EditScreen& screen() { return *dynamic_cast<host::EditScreen*>(host.screens.top()); }
};

TEST(EditOverlayTexts, EveryHelpSectionHasItsHeadingAndBody) {
  tests::ScreenHarness h;
  h.load();
  for (const auto& [section, list] :
       std::vector<std::pair<const char*, std::span<const EditOverlays::HelpSection>>>{
           {"ScreenEdit", EditOverlays::EditorHelp()},
           {"ScreenPractice", EditOverlays::PracticeHelp()}}) {
    for (const EditOverlays::HelpSection& s : list) {
      SCOPED_TRACE(std::string(section) + " " + std::string(s.name));
      for (const char* part : {"Label", "Text"})
        EXPECT_FALSE(h.host.theme.get_string(section, std::string(s.name) + part).empty());
    }
  }
  EXPECT_EQ(h.host.theme.get_string("ScreenPractice", "PracticeMode"), "PRACTICE MODE");
  EXPECT_FALSE(h.host.theme.get_string("ScreenEdit", "Info").empty());
}

TEST(EditOverlayFaces, TheEditorsHelpHidesWhilePlayingOrRecording) {
  EditorScreen s("ScreenEdit", false);
  struct Step {
    const char* press;
    host::EditScreen::Mode mode;
    bool help;
  };
  using M = host::EditScreen::Mode;
  EXPECT_TRUE(s.shown("Text/NavigationHelp"));
  EXPECT_TRUE(s.shown("Text/Info"));
  // Searches for a backslash followed by n, the two characters that stay behind when an escape in
  // the string is not turned into a line break.
  EXPECT_EQ(s.find<scene::Text>("Text/NavigationHelp/Text").text().find("\\n"), std::string::npos)
      << "line breaks are real ones";
  // Each step starts from the mode the last one left, so the order matters. Select starts
  // recording and then flips between Record and RecordPaused, Start ends it, and the next Start
  // plays. Back while playing returns to Edit and does not leave the screen.
  for (const Step& step : std::vector<Step>{{"MenuDown", M::Edit, true},
                                            {"Select", M::Record, false},
                                            {"Select", M::RecordPaused, false},
                                            {"Select", M::Record, false},
                                            {"Start", M::Edit, true},
                                            {"Start", M::Playing, false},
                                            {"Back", M::Edit, true}}) {
    SCOPED_TRACE(step.press);
    s.host.input.press(P1, step.press);
    s.run_frames(2);
    EXPECT_EQ(s.screen().mode(), step.mode);
    for (const char* piece : {"Text/NavigationHelp", "Text/MiscHelp", "Text/Info"})
      EXPECT_EQ(s.shown(piece), step.help) << piece;
  }
}

TEST(EditOverlayFaces, TheEditorMovesThroughTheChart) {
  EditorScreen s("ScreenEdit", false);
  // The beat carries over: 0 + 1 = 1, 1 + 4 = 5, 5 - 1 = 4, 4 - 4 = 0. The last MenuUp must stay
  // at 0, as the cursor does not go below zero.
  for (const auto& [press, beat] : std::vector<std::pair<const char*, double>>{
           {"MenuDown", 1}, {"MenuRight", 5}, {"MenuUp", 4}, {"MenuLeft", 0}, {"MenuUp", 0}}) {
    s.host.input.press(P1, press);
    s.run_frames(1);
    EXPECT_DOUBLE_EQ(s.screen().beat(), beat) << press;
  }
  s.host.input.press(P1, "MenuRight");
  s.host.input.press(P1, "Start");
  s.run_for(1);
  EXPECT_GT(s.screen().beat(), 4.5) << "playing from the cursor moves on";
  s.host.input.press(P1, "Back");
  s.run_frames(1);
  s.host.input.press(P1, "Back");
  s.run_until_screen("ScreenEditMenu", 120);
}

TEST(EditOverlayFaces, PracticeSwapsItsGraphForThePlayersWhilePlaying) {
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two players" : "one player");
    EditorScreen s("ScreenPractice", two);
    const std::vector<std::string> players =
        two ? std::vector<std::string>{"P1", "P2"} : std::vector<std::string>{"P1"};
    // The faces exclude each other, so both are checked each time: a piece left over from the
    // other face fails as well as a lacking one.
    const auto face = [&](bool playing) {
      EXPECT_EQ(s.shown("PracticeLabel"), !playing);
      EXPECT_EQ(s.shown("NavigationHelp"), !playing);
      EXPECT_EQ(s.shown("Graph"), !playing);
      for (const std::string& pn : players) {
        EXPECT_EQ(s.shown("NoteFieldContainer" + pn), playing) << pn;
        EXPECT_EQ(s.shown("BackgroundFilter" + pn), playing) << pn;
      }
    };
    face(false);
    EXPECT_EQ(s.find_or_null<scene::Actor>("BackgroundFilterP2") != nullptr, two);
    // A stretch of beats 1 to 2, played: the players' face, then editing at its start again.
    s.host.input.press(P1, "MenuDown");
    // Here left and right mark the stretch instead of moving four beats: MenuLeft sets the start
    // at 1 and, a beat further down, MenuRight sets the end at 2.
    s.host.input.press(P1, "MenuLeft");
    s.host.input.press(P1, "MenuDown");
    s.host.input.press(P1, "MenuRight");
    s.host.input.press(P1, "Start");
    s.run_frames(2);
    EXPECT_EQ(s.screen().mode(), host::EditScreen::Mode::Playing);
    face(true);
    // Nothing is pressed to stop: the stretch runs out within the three seconds and the screen
    // returns to Edit, with the cursor on the start, 1, and not the end, 2.
    s.run_for(3);
    EXPECT_EQ(s.screen().mode(), host::EditScreen::Mode::Edit);
    EXPECT_DOUBLE_EQ(s.screen().beat(), 1);
    face(false);
  }
}

TEST(EditOverlayFaces, PracticesLabelStandsLevelWithItsHeadingsAndReadsBesideTheirText) {
  EditorScreen s("ScreenPractice", false);
  const auto& label = s.find<scene::Text>("PracticeLabel/Heading/Text");
  const auto& first = s.find<scene::Text>("NavigationHelp/Heading/Text");
  // apply({}) takes the object's own origin to screen coordinates, which makes objects under
  // different parents comparable.
  EXPECT_DOUBLE_EQ(label.world_transform().apply({}).y, first.world_transform().apply({}).y);
  for (const scene::Text* heading : {&label, &first}) {
    EXPECT_GE(heading->zoomed_height(), 9) << heading->text();
  }
}

TEST(EditOverlayFaces, PracticesFilterAndModifierListStandWithTheFieldAsTheEditorDrawsIt) {
  struct Case {
    const char* what;
    bool two;
    tests::ScreenShape shape;
  };
  for (const Case& c : std::vector<Case>{{"one player lying down", false, tests::kLandscape},
                                         {"one player upright", false, tests::kPortrait},
                                         {"two players lying down", true, tests::kLandscape},
                                         {"two players upright", true, tests::kPortrait}}) {
    SCOPED_TRACE(c.what);
    EditorScreen s("ScreenPractice", c.two, c.shape);
    for (PlayerNumber pn : c.two ? std::vector{P1, P2} : std::vector{P1}) {
      const std::string name(ShortName(pn));
      const scene::Frame* field = GetPlayerAF(s.sys, pn);
      // A null field ends the whole test, later cases included, before it is dereferenced below.
      ASSERT_TRUE(field) << name;
      const double filter_x =
          s.find<scene::Actor>("BackgroundFilter" + name + "/Filter").world_transform().apply({}).x;
      EXPECT_NEAR(filter_x, field->world_transform().apply({}).x, 1e-9) << name;
      const double mods_x = s.find<scene::Actor>("NoteFieldContainer" + name + "/DisplayMods")
                                .world_transform()
                                .apply({})
                                .x;
      EXPECT_NEAR(mods_x, field->world_transform().apply({}).x, 1e-9) << name;
    }
  }
}

TEST(EditorNotes, AKeyPutsOrTakesAwayANoteButNeverInsideAHold) {
  // The Easy chart holds column 3 from beat 33 to beat 34.
  struct Case {
    const char* what;
    const char* screen;
    int down;         // beats the cursor moves down first
    const char* key;  // the column's key
    int more;         // notes then, against before
  };
  // The cursor starts at beat 0, so down is also the beat where the key acts. A hold is one entry
  // in the notes, hence -1 for taking it by its head. Beat 34, its end, still counts as inside.
  for (const Case& c :
       std::vector<Case>{{"an empty place", "ScreenEdit", 0, "2", 1},
                         {"a tap there", "ScreenEdit", 8, "2", -1},
                         {"the hold's head takes the hold", "ScreenEdit", 33, "3", -1},
                         {"inside the hold", "ScreenEdit", 34, "3", 0},
                         {"practice writes nothing", "ScreenPractice", 0, "2", 0}}) {
    SCOPED_TRACE(c.what);
    EditorScreen s(c.screen, false, tests::kLandscape, 1);
    const std::size_t before = s.host.game.current_steps(P1)->notes.size();
    for (int i = 0; i < c.down; ++i) s.host.input.press(P1, "MenuDown");
    s.run_frames(1);
    // A column key goes in as a raw keyboard event, Key_2 with the character 2 for instance,
    // whereas press takes game button names.
    s.host.input.key(KeyEvent{PressType::FirstPress, std::string("Key_") + c.key, c.key});
    s.run_frames(1);
    ASSERT_TRUE(s.screen().notes());
    // Cast to int first, because a difference of size_t would wrap around instead of giving -1.
    EXPECT_EQ(static_cast<int>(s.screen().notes()->size()) - static_cast<int>(before), c.more);
    // (The screen is not left: leaving would save into the demo's song.)
  }
}

// Where an object stands on the screen: its box, its parents' places added (the editor's layers
// neither zoom nor turn their frames).
struct Box {
  double left, top, right, bottom;
  // Strict comparisons let boxes share an edge without meeting: for 0 to 10 and 10 to 20, 10 < 10
  // is false.
  bool meets(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// w and h are the size before zooming. With w 100, zoom_x 0.5, content zoom 1 and halign 0.5 at x
// 200, zw is 50, left is 200 - 25 = 175 and right 225.
Box BoxOf(const scene::Actor& a, double w, double h) {
  double x = 0, y = 0;
  for (const scene::Actor* at = &a; at; at = at->parent()) {
    x += at->state().x;
    y += at->state().y;
  }
  const double zw = w * a.state().zoom_x * a.content_zoom_x();
  const double zh = h * a.state().zoom_y * a.content_zoom_y();
  const double left = x - a.state().halign * zw, top = y - a.state().valign * zh;
  return {left, top, left + zw, top + zh};
}

// One hidden parent on the way to the root hides the object, whatever its own flag says.
bool Drawn(const scene::Actor& a) {
  for (const scene::Actor* at = &a; at; at = at->parent())
    if (!at->state().visible) return false;
  return true;
}

// Every text drawn under that object, with its box.
void DrawnTexts(const scene::Actor& under, std::vector<std::pair<std::string, Box>>& out) {
  // Results are appended, so a caller can gather several subtrees in one list.
  if (const auto* text = dynamic_cast<const scene::Text*>(&under);
      text && Drawn(*text) && !text->text().empty())
    out.emplace_back(text->text(), BoxOf(*text, text->width(), text->height()));
  // A hidden frame is still walked; Drawn then turns down each text below it. Null children are
  // skipped.
  if (const auto* frame = dynamic_cast<const scene::Frame*>(&under))
    for (std::size_t i = 0; i < frame->child_count(); ++i)
      if (const scene::Actor* child = frame->child_at(i)) DrawnTexts(*child, out);
}

// The editor's help down the left stands clear of its note field and of the players' credits
// at the foot of the screen, in both shapes.
TEST(EditOverlayPlaces, TheEditorsHelpStandsClearOfTheNoteFieldAndTheCredits) {
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    SCOPED_TRACE(shape.height > shape.width ? "portrait" : "landscape");
    EditorScreen s("ScreenEdit", false, shape);
    std::vector<std::pair<std::string, Box>> help;
    for (const EditOverlays::HelpSection& section : EditOverlays::EditorHelp())
      DrawnTexts(s.find<scene::Actor>("Text/" + std::string(section.name)), help);
    ASSERT_FALSE(help.empty());
    // Where notes come: across the receptors and the cursor's line, from a beat (64) above them
    // down to the foot of the screen.
    Box field{shape.width, shape.height, 0, shape.height};
    // The field starts inside out, left at the full width and right at 0, so the first box sets
    // both sides. A box from 300 to 364 with its top at 100 gives left 300, right 364 and top 100
    // - 64 = 36.
    auto take = [&field](const Box& b) {
      field = {std::min(field.left, b.left), std::min(field.top, b.top - 64),
               std::max(field.right, b.right), field.bottom};
    };
    const auto& notes = s.find<scene::Frame>("NoteField");
    for (std::size_t i = 0; i < notes.child_count(); ++i)
      if (const auto* quad = dynamic_cast<const scene::Quad*>(notes.child_at(i));
          quad && quad->name().starts_with("Receptor"))
        take(BoxOf(*quad, quad->state().width, quad->state().height));
    const auto& line = s.find<scene::Quad>("Cursor");
    take(BoxOf(line, line.state().width, line.state().height));
    // An inside out field would meet nothing on the screen, and the checks would prove nothing.
    ASSERT_LT(field.left, field.right);
    std::vector<std::pair<std::string, Box>> credits;
    for (const char* name : {"CreditsP1", "CreditsP2", "CreditLine"})
      if (const auto* credit = s.find_or_null<scene::Actor>(name)) DrawnTexts(*credit, credits);
    // Clear: at least 12 apart.
    for (const auto& [text, at] : help) {
      // Growing one box by 12 turns the distance into an overlap. A gap of exactly 12 passes: a
      // text ending at 100 grows to 112 and clears a field starting at 112, but not one at 111.
      const Box box{at.left - 12, at.top - 12, at.right + 12, at.bottom + 12};
      EXPECT_FALSE(box.meets(field)) << text;
      for (const auto& [credit, at] : credits)
        EXPECT_FALSE(box.meets(at)) << text << " / " << credit;
    }
  }
}

}  // namespace
}  // namespace qlv
