#include "host/screens/dialogs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "look/load_steps.hpp"
#include "look/option_style.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

// A stand-in screen without an automatic advance.
constexpr const char* kScreen = "ScreenOptionsService";

// The look's load steps alone, on the stand-in screen.
tests::ScreenSetup OnTheScreen(tests::ScreenShape shape = tests::kLandscape) {
  return {
      .load_steps = [](System& s) { RegisterLookLoadSteps(s); }, .screen = kScreen, .shape = shape};
}

struct DialogsTest : tests::ScreenTest {
  DialogsTest() : ScreenTest(OnTheScreen()) {}
  std::vector<std::string> answers;  // what the callers heard, "-" for a cancel

  // The base class sets up the screen first; the extra frame runs before a test opens its dialog
  // on it.
  void SetUp() override {
    ScreenTest::SetUp();
    run_frames(1);
  }
  // Like the other input helpers, this runs one frame after handing over the input, so the
  // dialog's new state can be read as soon as the call returns.
  void Press(const char* button) {
    host.input.press(P1, button);
    run_frames(1);
  }
  void Type(const std::string& text) {
    host.input.type(text);
    run_frames(1);
  }
  // Sends a key by name, for keys such as backspace that stand for an action and not for text.
  void Key(const std::string& key) {
    host.input.queue(KeyEvent{PressType::FirstPress, key, ""});
    run_frames(1);
  }
  // Makes a callback for any answer type: `show` turns the value into text, and an empty optional
  // becomes "-". The callback keeps `this`, so it must not be called after the fixture is gone.
  template <typename T>
  std::function<void(std::optional<T>)> Heard(std::function<std::string(const T&)> show) {
    return [this, show](std::optional<T> v) { answers.push_back(v ? show(*v) : "-"); };
  }
  // The cast is unchecked and relies on the root of a dialog's tree being a Frame. A null tree
  // stays null, so tests can assert on the result before using it.
  const scene::Frame* Tree() { return static_cast<const scene::Frame*>(host.dialogs.tree()); }
  // Looks for the dialog's own tree, by pointer, among the trees the screens give to the painter.
  bool Pictured() {
    const std::vector<const scene::Actor*> trees = host.screens.picture_trees();
    return std::find(trees.begin(), trees.end(), host.dialogs.tree()) != trees.end();
  }
};

// The `show` function for answers that are text already.
std::string Same(const std::string& s) {
  return s;
}

TEST_F(DialogsTest, TextEntryTakesTypedTextAndAnswersOnStart) {
  TextEntryRequest r;
  r.question = "Search for a song";
  r.initial = "ab";
  // The limit counts characters, not bytes: "abcdé" is five characters but six bytes in UTF-8, and
  // it must fit whole.
  r.max_length = 5;
  r.done = Heard<std::string>(Same);
  host.dialogs.text_entry(r);
  EXPECT_EQ(host.dialogs.open_kind(), "TextEntry");
  EXPECT_TRUE(Pictured());
  // The theme's underlay stands behind it.
  ASSERT_TRUE(Tree());
  EXPECT_TRUE(Tree()->child("TextEntryUnderlay"));
  Type("cdé");
  EXPECT_EQ(host.dialogs.shown_answer(), "abcdé");
  Type("fg");  // five characters at most
  EXPECT_EQ(host.dialogs.shown_answer(), "abcdé");
  // One backspace takes away the whole "é", both of its bytes.
  Key("Key_backspace");
  EXPECT_EQ(host.dialogs.shown_answer(), "abcd");
  // The screen below hears nothing while the dialog is up.
  Press("Back");
  EXPECT_EQ(answers, std::vector<std::string>{"-"});
  EXPECT_FALSE(host.dialogs.is_open());
  // Back cancelled the dialog, yet the screen is still the same one, so the press did not reach it
  // as well.
  EXPECT_EQ(host.screens.top_screen_name(), kScreen);
  // The same request is opened a second time, now starting empty, so the answer holds only what is
  // typed after that.
  r.initial.clear();
  host.dialogs.text_entry(r);
  Type("Zed");
  Press("Start");
  EXPECT_EQ(answers, (std::vector<std::string>{"-", "Zed"}));
  EXPECT_FALSE(Pictured());
}

TEST_F(DialogsTest, PromptMovesOverItsAnswersAndAnswersTheFocusedOne) {
  PromptRequest r;
  r.question = "Delete this profile?";
  r.answers = {"Yes", "No"};
  // An index into the answers: 1 is "No".
  r.focused = 1;
  // The caller hears the index of the answer, not its text, so "Yes" arrives as "0".
  r.done = Heard<std::size_t>([](const std::size_t& i) { return std::to_string(i); });
  host.dialogs.prompt(r);
  EXPECT_EQ(host.dialogs.shown_answer(), "No");
  EXPECT_TRUE(Tree()->child("Cursor"));  // the look's cursor on the focused answer
  Press("MenuRight");                    // wraps
  EXPECT_EQ(host.dialogs.shown_answer(), "Yes");
  Press("Start");
  // Opens on "No" again, because the focus comes from the request and not from where the last
  // prompt ended. Back then cancels, although the focus has moved to "Yes".
  host.dialogs.prompt(r);
  Press("MenuLeft");
  Press("Back");
  EXPECT_EQ(answers, (std::vector<std::string>{"0", "-"}));
}

TEST_F(DialogsTest, MiniMenuAnswersEveryRowsChoice) {
  MiniMenuRequest r;
  r.title = "Sort";
  // Each row has a name, its choices and the index of the choice it starts on, so the rows start
  // on "Title" and "Off".
  r.rows = {{"Order", {"Title", "Artist", "BPM"}, 0}, {"Folders", {"On", "Off"}, 1}};
  // The answer has one index per row, in row order. They are joined into one string: BPM (2) and
  // On (0) give "20".
  r.done = Heard<std::vector<std::size_t>>([](const std::vector<std::size_t>& v) {
    std::string out;
    for (std::size_t i : v) out += std::to_string(i);
    return out;
  });
  host.dialogs.mini_menu(r);
  EXPECT_EQ(host.dialogs.shown_answer(), "Order:  \u2039 Title \u203a");
  Press("MenuLeft");  // Title wraps to BPM
  Press("MenuDown");
  Press("MenuRight");  // Off wraps to On
  EXPECT_EQ(host.dialogs.shown_answer(), "Folders:  \u2039 On \u203a");
  Press("Start");
  host.dialogs.mini_menu(r);
  // A choice changed before Back is dropped with the rest: the caller hears a cancel and no
  // indexes.
  Press("MenuRight");
  Press("Back");
  EXPECT_EQ(answers, (std::vector<std::string>{"20", "-"}));
}

TEST_F(DialogsTest, NumberPadAddsDigitsTakesOneAwayAndFinishes) {
  Options::NumPad pad;
  pad.prompt_text = "Your weight";
  // The pad opens with "7" already entered and room for three digits.
  ASSERT_TRUE(Options::NumPadEntry(sys, pad, "7", 3, Heard<std::string>(Same)));
  EXPECT_EQ(host.dialogs.open_kind(), "NumPad");
  const auto* keys = static_cast<const scene::Frame*>(Tree()->child("Pad"));
  ASSERT_TRUE(keys);
  EXPECT_TRUE(keys->child("Cursor"));
  EXPECT_TRUE(keys->child("Prompt"));
  EXPECT_EQ(keys->child("Key1")->state().x, -40);  // the filled-in layout
  EXPECT_EQ(keys->child("Key12")->state().y, 80);
  Press("Start");     // "1" under the cursor
  Press("MenuDown");  // "4"
  Press("Start");
  // The entry has grown from "7" to "71" and "714", so this second "4" finds it full and changes
  // nothing.
  Press("Start");  // three digits at most
  EXPECT_EQ(host.dialogs.shown_answer(), "714");
  // The cursor goes from "4" up to "1", and the next step up leaves the top row.
  Press("MenuUp");
  Press("MenuUp");  // wraps to the bottom row: DEL
  Press("Start");
  EXPECT_EQ(host.dialogs.shown_answer(), "71");
  Type("9");
  EXPECT_EQ(host.dialogs.shown_answer(), "719");
  // Two steps right of DEL lie on OK, which also shows that typing "9" left the cursor where it
  // was.
  Press("MenuRight");
  Press("MenuRight");  // OK
  Press("Start");
  Options::NumPadEntry(sys, pad, "", 0, Heard<std::string>(Same));
  Press("Back");
  EXPECT_EQ(answers, (std::vector<std::string>{"719", "-"}));
}

TEST_F(DialogsTest, ANewDialogOrTheScreenGoingCancelsTheOpenOne) {
  TextEntryRequest t;
  t.done = Heard<std::string>(Same);
  host.dialogs.text_entry(t);
  // Opening a second dialog cancels the first within the call: its "-" is there before any frame
  // has run.
  host.dialogs.text_entry(t);
  EXPECT_EQ(answers, std::vector<std::string>{"-"});
  host.screens.set_new_screen("ScreenTitleMenu");
  // The cancel caused by the change of screen is expected once this frame has run.
  host.frame();
  EXPECT_EQ(answers, (std::vector<std::string>{"-", "-"}));
  EXPECT_FALSE(host.dialogs.is_open());
}

TEST_F(DialogsTest, AnAnswerMayOpenTheNextDialog) {
  PromptRequest second;
  second.answers = {"OK"};
  second.done = Heard<std::size_t>([](const std::size_t&) { return std::string("second"); });
  TextEntryRequest first;
  // The next dialog is opened from inside the first one's callback. The first must therefore be
  // closed before its callback runs, or closing it afterwards would take the new prompt down too.
  first.done = [&](std::optional<std::string> text) {
    answers.push_back(text.value_or("-"));
    host.dialogs.prompt(second);
  };
  host.dialogs.text_entry(first);
  Type("x");
  Press("Start");
  EXPECT_EQ(host.dialogs.open_kind(), "Prompt");
  Press("Start");
  // There is no "-" between the two answers, so the prompt was not cancelled by the end of the
  // text entry.
  EXPECT_EQ(answers, (std::vector<std::string>{"x", "second"}));
}

}  // namespace
}  // namespace qlv::host

namespace qlv::host {
namespace {

// Each dialog painted over its screen in both shapes; the pictures are left in "test-pictures/".
TEST(DialogPictures, EachDialogStandsInTheMiddle) {
  // The path is relative to the working directory. A folder that exists already is no error.
  std::filesystem::create_directories("test-pictures");
  for (const bool portrait : {false, true}) {
    const double w = portrait ? 640 : 854, h = portrait ? 1138 : 480;
    for (const char* kind : {"TextEntry", "Prompt", "MiniMenu", "NumPad"}) {
      SCOPED_TRACE(std::string(kind) + (portrait ? " portrait" : " landscape"));
      // A new harness for each picture, so no dialog or screen state carries over from the one
      // before.
      tests::ScreenHarness harness(OnTheScreen({w, h}));
      harness.load();
      harness.run_frames(1);
      Host& host = harness.host;
      System& sys = harness.sys;
      const std::string k = kind;
      if (k == "TextEntry") {
        // Nobody answers these dialogs, so they are given no callback and stay open until the
        // harness goes.
        host.dialogs.text_entry({"Name your playlist", "Evening set", 20, nullptr});
      } else if (k == "Prompt") {
        host.dialogs.prompt({"Remove this song from your favourites?", {"Yes", "No"}, 0, nullptr});
      } else if (k == "MiniMenu") {
        host.dialogs.mini_menu({"Sort the songs",
                                {{"Order", {"Title", "BPM"}, 1}, {"Folders", {"On", "Off"}, 0}},
                                nullptr});
      } else {
        Options::NumPad pad;
        pad.prompt_text = "Your weight";
        pad.cursor_color = Color{0.3, 0.9, 1, 1};
        Options::NumPadEntry(sys, pad, "72", 3, nullptr);
      }
      // The picture shows the dialog as it stands sixty frames after opening, not on its first
      // frame.
      harness.run_frames(60);
      Painter painter{host.fonts, host.textures, host.log};
      const std::string file = "test-pictures/dialog_" + k + (portrait ? "_portrait" : "") + ".png";
      // The picture has as many pixels as the screen has units, 854 by 480 or 640 by 1138, so one
      // unit is one pixel.
      ASSERT_TRUE(painter.paint_png(host.screens.picture_trees(), w, h, int(w), int(h), file));
      EXPECT_TRUE(host.dialogs.is_open());
    }
  }
}

}  // namespace
}  // namespace qlv::host
