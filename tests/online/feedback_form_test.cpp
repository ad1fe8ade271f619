// The feedback form: its keys worked as a table (the kind, the text and its cap of 2000 bytes,
// whole UTF-8 characters taken away, sending and its answers), and the form end to end against
// the running local service with the painter's real screenshot of the screen it came from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "online/fallback/feedback_form.hpp"
#include "platform/feedback.hpp"
#include "scene/text.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/feedback_service.hpp"

namespace qlv {
namespace {

using online::FeedbackForm;
using online::FeedbackStep;

// Works a bare FeedbackForm through FeedbackInput, BeginSending and FeedbackAnswered, then drives
// the real screen with the same key events. FeedbackInput changes the kind or the text and returns
// the step its caller must take; it sends nothing itself. BeginSending decides whether a report
// may go and sets the status, and FeedbackAnswered either leaves the words ready for another try
// or marks the form sent. The end-to-end tests need a screenshot handed over before the form
// opens, and pump frames until the service's answer shows in the status.
KeyEvent Key(const std::string& key, PressType type = PressType::FirstPress,
             const std::string& text = {}) {
  return KeyEvent{type, key, text};
}
// The key's name stays Key_x whatever the text, so a row that expects "h" proves that the form
// appends the event's text and not the key's name.
KeyEvent Typed(const std::string& text, PressType type = PressType::FirstPress) {
  return KeyEvent{type, "Key_x", text};
}

TEST(FeedbackFormKeys, EachKeyDoesItsPart) {
  struct Case {
    const char* name;
    FeedbackForm before;
    KeyEvent key;
    FeedbackStep step;
    int kind;
    std::string text;
  };
  const std::string e_acute = "\xC3\xA9", clef = "\xF0\x9D\x84\x9E";
  FeedbackForm sending;
  sending.sending = true;
  sending.text = "ab";
  FeedbackForm sent;
  sent.sent = true;
  // Kinds run from 0 to 2, so Tab on this form must go back to 0 instead of reaching 3.
  FeedbackForm last_kind;
  last_kind.kind = 2;
  // The cap is held against the length before the key: at 1999 bytes a four-byte character still
  // goes in whole, giving 2003, while at 2000 not even one byte is added. Cutting the character to
  // fit would leave broken UTF-8.
  FeedbackForm long_text;
  long_text.text = std::string(1999, 'a');
  FeedbackForm full;
  full.text = std::string(2000, 'a');
  FeedbackForm accented;
  accented.text = "a" + e_acute;
  FeedbackForm clefs;
  clefs.text = "b" + clef;
  // Enter answers Send even on an empty form, because refusing empty text is BeginSending's part.
  // While a report is on its way, Tab, typing and Backspace leave the form as it is, but Esc still
  // closes it.
  const std::vector<Case> cases = {
      {"ReleaseDoesNothing", {}, Key("Key_tab", PressType::Release), FeedbackStep::Nothing, 0, ""},
      {"TabMovesTheKind", {}, Key("Key_tab"), FeedbackStep::Redraw, 1, ""},
      {"TabWrapsAround", last_kind, Key("Key_tab"), FeedbackStep::Redraw, 0, ""},
      {"TabWhileSendingDoesNothing", sending, Key("Key_tab"), FeedbackStep::Nothing, 0, "ab"},
      {"EscClosesWhileSending", sending, Key("Key_escape"), FeedbackStep::Close, 0, "ab"},
      {"EnterSends", {}, Key("Key_enter"), FeedbackStep::Send, 0, ""},
      {"KeypadEnterSends", {}, Key("Key_KP_enter"), FeedbackStep::Send, 0, ""},
      {"AnyKeyClosesOnceSent", sent, Typed("x"), FeedbackStep::Close, 0, ""},
      {"TypingAppends", {}, Typed("h"), FeedbackStep::Redraw, 0, "h"},
      {"RepeatsTypeToo", {}, Typed("h", PressType::Repeat), FeedbackStep::Redraw, 0, "h"},
      {"TypingWhileSendingDoesNothing", sending, Typed("c"), FeedbackStep::Nothing, 0, "ab"},
      {"ALongTextTakesOneMoreCharacter", long_text, Typed(clef), FeedbackStep::Redraw, 0,
       std::string(1999, 'a') + clef},
      {"AFullTextTakesNone", full, Typed("b"), FeedbackStep::Nothing, 0, std::string(2000, 'a')},
      {"BackspaceTakesAWholeCharacter", accented, Key("Key_backspace"), FeedbackStep::Redraw, 0,
       "a"},
      {"BackspaceTakesFourBytes", clefs, Key("Key_backspace", PressType::Repeat),
       FeedbackStep::Redraw, 0, "b"},
      {"BackspaceWhileSendingDoesNothing", sending, Key("Key_backspace"), FeedbackStep::Nothing, 0,
       "ab"},
  };
  for (const Case& c : cases) {
    // FeedbackInput edits the form in place, so it gets a copy of the const row.
    FeedbackForm form = c.before;
    EXPECT_EQ(online::FeedbackInput(form, c.key), c.step) << c.name;
    EXPECT_EQ(form.kind, c.kind) << c.name;
    EXPECT_EQ(form.text, c.text) << c.name;
  }
}

TEST(FeedbackFormKeys, SendingAndItsAnswers) {
  FeedbackForm form;
  // Spaces and tabs alone count as no text.
  form.text = " \t ";
  EXPECT_FALSE(online::BeginSending(form));
  EXPECT_EQ(form.status, "Tell us what happened first.");
  form.text = "It froze";
  EXPECT_TRUE(online::BeginSending(form));
  EXPECT_EQ(form.status, "Sending...");
  EXPECT_FALSE(online::BeginSending(form));  // once at a time
  // An answer ends the sending state, which is why BeginSending succeeds again below. With no
  // message the status says that Quorlavine didn't answer; with one, it quotes the message. The
  // number matters on success, where even 0 is printed as "#0".
  online::FeedbackAnswered(form, false, 0, "");
  EXPECT_EQ(form.status, "Not sent: Quorlavine didn't answer. Enter tries again; Esc closes.");
  EXPECT_EQ(form.text, "It froze");
  EXPECT_TRUE(online::BeginSending(form));
  online::FeedbackAnswered(form, false, 0, "Too busy");
  EXPECT_EQ(form.status, "Not sent: Too busy. Enter tries again; Esc closes.");
  EXPECT_TRUE(online::BeginSending(form));
  online::FeedbackAnswered(form, true, 0, "");
  EXPECT_TRUE(form.sent);
  EXPECT_EQ(form.status, "Sent, thank you! Report #0 is with the team. We fix and ship fast.");
  EXPECT_FALSE(online::BeginSending(form));
}

struct FeedbackEndToEnd : tests::OnlineTest {
  // service belongs to the base, which is built before this member and destroyed after it, so the
  // reference holds throughout.
  tests::FeedbackService feedback{service};
  std::string text(const char* path) { return find<scene::Text>(path).text(); }
  // The order matters: the picture is taken while the title menu is still up, and is handed over
  // before the form's screen opens. A failed ASSERT leaves this helper but not the test that
  // called it.
  void open_from_title_menu() {
    host.screens.set_new_screen("ScreenTitleMenu");
    run_for(1);
    ASSERT_TRUE(host.screenshots.save_screenshot(std::nullopt, "Feedback_", false, false));
    host.quorlavine.set_feedback_shot({host.screenshots.last_path(), "ScreenTitleMenu"});
    host.screens.set_new_screen(online::kFeedbackScreen);
    run_frames(2);
  }
};

TEST_F(FeedbackEndToEnd, AReportGoesWithTheScreenshotAndTheFormClosesAfterThreeSeconds) {
  sign_in(P1, "anna");
  open_from_title_menu();
  EXPECT_EQ(text("Feedback/ShotCaption"), "This screenshot goes with it (ScreenTitleMenu)");
  EXPECT_EQ(text("Feedback/Sender"), "From Anna");
  host.input.key(Key("Key_enter"));
  run_frames(2);
  EXPECT_EQ(text("Feedback/Status"), "Tell us what happened first.");
  host.input.key(Key("Key_tab"));
  host.input.type("It froze");
  run_frames(2);
  EXPECT_EQ(text("Feedback/Kind"), "An idea   (Tab changes it)");
  // The underscore is the form's cursor and is drawn only; the report's message below is "It
  // froze" without it.
  EXPECT_EQ(text("Feedback/Text"), "It froze_");
  host.input.key(Key("Key_enter"));
  // "Sending..." does not start with "Sent", so this waits for the service's answer and not for
  // the sending to begin.
  ASSERT_TRUE(pump([&] { return text("Feedback/Status").starts_with("Sent"); }));
  EXPECT_EQ(text("Feedback/Status"),
            "Sent, thank you! Report #1 is with the team. We fix and ship fast.");
  const std::vector<tests::FeedbackService::Report> reports = feedback.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, "idea");
  EXPECT_EQ(reports[0].message, "It froze");
  EXPECT_EQ(reports[0].screen, "ScreenTitleMenu");
  EXPECT_EQ(reports[0].username, "anna");
  // The painter's own picture of the title menu went up.
  EXPECT_TRUE(reports[0].screenshot.starts_with("\x89PNG"));
  EXPECT_EQ(reports[0].screenshot, *host.files.read(host.screenshots.last_path()));
  run_for(3.2);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

TEST_F(FeedbackEndToEnd, TheKeyboardsChordPicturesTheScreenAndOpensTheForm) {
  host.quorlavine.set_offered(true);
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(1);
  // F alone, or with Ctrl alone, is an ordinary key.
  host.input.key(Key("Key_f", PressType::FirstPress, "f"));
  // No release follows, so Ctrl stays down: F with Ctrl alone is tried first, then the right Shift
  // completes the chord.
  host.input.key(Key("Key_left ctrl"));
  host.input.key(Key("Key_f", PressType::FirstPress, "f"));
  run_for(0.5);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  host.input.key(Key("Key_right shift"));
  host.input.key(Key("Key_f", PressType::FirstPress, "f"));
  run_until_screen(online::kFeedbackScreen, 60);
  EXPECT_EQ(text("Feedback/ShotCaption"), "This screenshot goes with it (ScreenTitleMenu)");
  const std::optional<FeedbackShot> shot = host.quorlavine.GetFeedbackShot();
  ASSERT_TRUE(shot.has_value());
  EXPECT_TRUE(host.files.read(shot->Screenshot)->starts_with("\x89PNG"));
  // The chord's F typed nothing into the form.
  EXPECT_EQ(text("Feedback/Text"), "What happened? What did you expect? Type here.");
}

TEST_F(FeedbackEndToEnd, ARefusedReportKeepsTheWordsAndEnterTriesAgain) {
  open_from_title_menu();
  EXPECT_EQ(text("Feedback/Sender"),
            "Not signed in, so it goes without a name: say how to reach you if you'd like an "
            "answer");
  feedback.refuse_with("The team is asleep");
  host.input.type("Song list is empty");
  host.input.key(Key("Key_enter"));
  ASSERT_TRUE(pump([&] { return text("Feedback/Status").starts_with("Not sent"); }));
  EXPECT_EQ(text("Feedback/Status"),
            "Not sent: The team is asleep. Enter tries again; Esc closes.");
  EXPECT_EQ(text("Feedback/Text"), "Song list is empty_");
  feedback.refuse_with("");
  host.input.key(Key("Key_enter"));
  ASSERT_TRUE(pump([&] { return text("Feedback/Status").starts_with("Sent"); }));
  // The refused try is not among the reports, so the one found here came from the second Enter,
  // with the words not typed again.
  ASSERT_EQ(feedback.reports().size(), 1u);
  EXPECT_EQ(feedback.reports()[0].username, std::nullopt);
  // Any key closes a form whose report went.
  host.input.type("x");
  // One second is shorter than the three after which a sent form closes by itself, so it is the
  // key that closes it.
  run_for(1);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

}  // namespace
}  // namespace qlv
