/*
 * Takes a typed report and sends it. FeedbackInput, BeginSending and FeedbackAnswered change only
 * a FeedbackForm and never touch the screen; FeedbackScreen draws that form and carries out the
 * step FeedbackInput returns. A key goes through Input to Redraw, Send or Close; Send hands the
 * text to FeedbackReports, and the answer comes back to Answered as the kQuorlavineFeedbackSent
 * message. Success starts a timer that closes the form, while failure leaves it open with its
 * text. Build must come first, since Redraw writes to the texts it makes.
 */
#include "online/fallback/feedback_form.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "online/overlay_screen.hpp"
#include "online/website.hpp"
#include "platform/display.hpp"
#include "platform/feedback.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::online {
namespace {

constexpr const char* kFont = "Common Normal";
constexpr Color kAccent{0.35, 0.8, 1, 1};
constexpr Color kQuiet{0.65, 0.68, 0.75, 1};
constexpr Color kGood{0.45, 0.95, 0.55, 1};
constexpr Color kAmber{1, 0.75, 0.3, 1};

// An empty text is blank too, since all_of is true for an empty range.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The text less its last character: its lead byte and the continuation bytes after it.
void DropLastCharacter(std::string& text) {
  // With "é", bytes C3 A9, A9 is a continuation byte (A9 & C0 = 80) and the loop goes on; then C3
  // gives C0 and ends it. Popping a single byte would leave broken UTF-8 behind. An empty text
  // stays empty.
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}

// Used where a held key must not repeat: sending, closing and changing the kind. Backspace and
// typed text skip this test, so they do repeat.
bool Pressed(const KeyEvent& key) {
  return key.type == PressType::FirstPress;
}

}  // namespace

// The order of the tests carries the rules. Once the report is sent, a first press of any key
// closes the form. Esc closes it even while a report is on its way, but Tab, Backspace and typing
// are refused then, so the text on screen stays the one that was sent.
FeedbackStep FeedbackInput(FeedbackForm& form, const KeyEvent& key) {
  if (key.type == PressType::Release) return FeedbackStep::Nothing;
  if (form.sent) return Pressed(key) ? FeedbackStep::Close : FeedbackStep::Nothing;
  if (key.key == "Key_escape") return Pressed(key) ? FeedbackStep::Close : FeedbackStep::Nothing;
  if (key.key == "Key_enter" || key.key == "Key_KP_enter")
    return Pressed(key) ? FeedbackStep::Send : FeedbackStep::Nothing;
  if (key.key == "Key_tab") {
    if (!Pressed(key) || form.sending) return FeedbackStep::Nothing;
    // The remainder wraps from the last kind to the first, and the size follows the table: with
    // three kinds, 2 would go to (2 + 1) % 3 = 0.
    form.kind = (form.kind + 1) % static_cast<int>(std::size(kFeedbackKinds));
    return FeedbackStep::Redraw;
  }
  if (key.key == "Key_backspace") {
    if (form.sending) return FeedbackStep::Nothing;
    DropLastCharacter(form.text);
    return FeedbackStep::Redraw;
  }
  // The limit counts bytes and is tested before adding, so a character is never cut in half: from
  // one byte below the limit, a three-byte character still goes in whole and the text ends two
  // bytes above it.
  if (key.text.empty() || form.sending || form.text.size() >= kFeedbackTextLimit)
    return FeedbackStep::Nothing;
  form.text += key.text;
  return FeedbackStep::Redraw;
}

// True means the caller has to send now, with form.sending already set. That flag blocks a second
// Enter until FeedbackAnswered clears it. A blank text only sets the status.
bool BeginSending(FeedbackForm& form) {
  if (form.sending || form.sent) return false;
  if (IsBlank(form.text)) {
    form.status = "Tell us what happened first.";
    return false;
  }
  form.sending = true;
  form.status = "Sending...";
  return true;
}

// On failure sent stays false and the text is untouched, so Enter can send the same report again.
void FeedbackAnswered(FeedbackForm& form, bool ok, double id, const std::string& error) {
  form.sending = false;
  if (ok) {
    form.sent = true;
    char line[160];
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so a
    // non-finite id prints as 0 and others are held within 1e15 either way: 1e20 prints as
    // 1000000000000000.
    std::snprintf(line, sizeof line,
                  "Sent, thank you! Report #%lld is with the team. We fix and ship fast.",
                  std::isfinite(id) ? static_cast<long long>(std::clamp(id, -1e15, 1e15)) : 0LL);
    form.status = line;
  } else {
    form.status = "Not sent: " + (error.empty() ? std::string("Quorlavine didn't answer") : error) +
                  ". Enter tries again; Esc closes.";
  }
}

std::string FeedbackPage(const OnlineContext& cx) {
  return Website(cx) + "/feedback";
}

namespace {

class FeedbackScreen : public std::enable_shared_from_this<FeedbackScreen> {
 public:
  explicit FeedbackScreen(const OnlineContext& cx) : cx_(cx) {}
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  bool Input(const InputEvent& event);
  void Send();
  void Answered(const Value& params);
  void Redraw();
  void Close();

  const OnlineContext& cx_;
  FeedbackForm form_;
  bool leaving_ = false;
  scene::Frame* timer_ = nullptr;
  scene::Text* kind_ = nullptr;
  scene::Text* box_ = nullptr;
  scene::Text* sender_ = nullptr;
  scene::Text* status_ = nullptr;
  std::vector<Subscription> input_;
};

std::unique_ptr<scene::Frame> FeedbackScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const double pw = std::min(w - 40, 820.0), ph = std::min(h - 40, 460.0);
  const double left = (w - pw) / 2, top = (h - ph) / 2;
  const double column = std::floor(pw * 0.36);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Feedback"));
  timer_ = &root->add(scene::Frame::make().name("Timer"));
  timer_->on("Close", [this](scene::Actor&) { Close(); });
  root->add(
      scene::Quad::make().name("Dim").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 0.78}));
  root->add(scene::Quad::make()
                .name("Panel")
                .xy(w / 2, h / 2)
                .size(pw, ph)
                .diffuse(Color{0.06, 0.07, 0.12, 0.96}));
  root->add(scene::Quad::make().name("Accent").xy(w / 2, top + 2).size(pw, 4).diffuse(kAccent));
  root->add(scene::Text::make(kFont)
                .name("Title")
                .xy(w / 2, top + 26)
                .diffuse(kAccent)
                .maxwidth(pw - 30)
                .settext("Tell us what to fix"));
  root->add(scene::Text::make(kFont)
                .name("Intro")
                .xy(w / 2, top + 52)
                .zoom(0.6)
                .diffuse(kQuiet)
                .maxwidth((pw - 30) / 0.6)
                .settext("We read every report, and we fix and ship fast. " +
                         WithoutScheme(FeedbackPage(cx_)) + " takes them too."));

  // The screenshot in the left column, when the chord took one.
  FeedbackReports* reports = FeedbackOf(Quorlavine(cx_.system));
  const std::optional<FeedbackShot> shot =
      reports ? reports->GetFeedbackShot() : std::optional<FeedbackShot>();
  if (shot && !shot->Screenshot.empty()) {
    const std::string path =
        shot->Screenshot.starts_with("/") ? shot->Screenshot : "/" + shot->Screenshot;
    auto& picture = root->add(scene::Sprite::make(path).name("Shot").xy(left + 14 + column / 2,
                                                                        top + 80 + (ph - 160) / 2));
    picture.scaletofit(-column / 2, -(ph - 160) / 2, column / 2, (ph - 160) / 2);
    std::string caption = "This screenshot goes with it";
    if (!shot->Screen.empty()) caption += " (" + shot->Screen + ")";
    root->add(scene::Text::make(kFont)
                  .name("ShotCaption")
                  .xy(left + 14 + column / 2, top + ph - 66)
                  .zoom(0.5)
                  .diffuse(kQuiet)
                  .maxwidth(column / 0.5)
                  .settext(caption));
  }

  // At w = 854 pw is 814, left 20 and column 293, so the right column starts at 341 and is 479
  // wide. It ends at 820, 14 inside the panel's edge at 834.
  const double right = left + column + 28, right_w = pw - column - 42;
  kind_ = &root->add(scene::Text::make(kFont)
                         .name("Kind")
                         .xy(right, top + 86)
                         .halign(0)
                         .zoom(0.75)
                         .maxwidth(right_w / 0.75));
  root->add(scene::Quad::make()
                .name("Box")
                .xy(right + right_w / 2, top + 100 + (ph - 210) / 2)
                .size(right_w, ph - 210)
                .diffuse(Color{1, 1, 1, 0.08}));
  box_ = &root->add(scene::Text::make(kFont)
                        .name("Text")
                        .xy(right + 8, top + 108)
                        .halign(0)
                        .valign(0)
                        .zoom(0.6)
                        .wrapwidthpixels((right_w - 16) / 0.6)
                        .maxheight((ph - 226) / 0.6));
  sender_ = &root->add(scene::Text::make(kFont)
                           .name("Sender")
                           .xy(right, top + ph - 90)
                           .halign(0)
                           .zoom(0.5)
                           .diffuse(kQuiet)
                           .wrapwidthpixels(right_w / 0.5));
  status_ = &root->add(scene::Text::make(kFont)
                           .name("Status")
                           .xy(right, top + ph - 44)
                           .halign(0)
                           .zoom(0.55)
                           .wrapwidthpixels(right_w / 0.55));
  // The weak pointer lets an answer that arrives after the screen is gone do nothing.
  std::weak_ptr<FeedbackScreen> weak = weak_from_this();
  root->on(kQuorlavineFeedbackSent, [weak](scene::Actor&, const Value& p) {
    if (const std::shared_ptr<FeedbackScreen> live = weak.lock()) live->Answered(p);
  });
  Redraw();
  return root;
}

void FeedbackScreen::Enter() {
  std::weak_ptr<FeedbackScreen> weak = weak_from_this();
  input_.push_back(cx_.screens.add_input_callback([weak](const InputEvent& event) {
    const std::shared_ptr<FeedbackScreen> live = weak.lock();
    return live && live->Input(event);
  }));
  for (PlayerNumber pn : kPlayers) input_.push_back(cx_.screens.redirect_input(pn));
}

void FeedbackScreen::Exit() {
  leaving_ = true;
  input_.clear();
}

// Every event is the form's while it is up; keys act on it.
bool FeedbackScreen::Input(const InputEvent& event) {
  const auto* key = std::get_if<KeyEvent>(&event);
  if (!key || leaving_) return true;
  switch (FeedbackInput(form_, *key)) {
    case FeedbackStep::Nothing:
      break;
    case FeedbackStep::Redraw:
      Redraw();
      break;
    case FeedbackStep::Send:
      Send();
      break;
    case FeedbackStep::Close:
      Close();
      break;
  }
  return true;
}

void FeedbackScreen::Send() {
  // reports is tested first: without it BeginSending would set form_.sending with no answer to
  // clear it. The flag is set before SendFeedback is called, since Answered drops any answer while
  // it is false.
  FeedbackReports* reports = FeedbackOf(Quorlavine(cx_.system));
  if (reports && BeginSending(form_))
    reports->SendFeedback({kFeedbackKinds[form_.kind].sent, form_.text});
  Redraw();
}

void FeedbackScreen::Answered(const Value& params) {
  if (leaving_ || !form_.sending) return;
  const Value id = params.get("Id");
  FeedbackAnswered(form_, params.get("Ok").truthy(), id.is_number() ? id.as_number() : 0,
                   params.get("Error").is_text() ? params.get("Error").as_text() : std::string());
  Redraw();
  if (form_.sent) timer_->stoptweening().sleep(kFeedbackCloseSeconds).queuecommand("Close");
}

// Everything is written afresh from form_ and the account, so a change of sign-in shows only at
// the next redraw.
void FeedbackScreen::Redraw() {
  kind_->settext(std::string(kFeedbackKinds[form_.kind].label) + "   (Tab changes it)");
  // The prompt stands only while nothing is typed. The trailing "_" is a cursor and goes away once
  // typing is blocked.
  if (form_.text.empty() && !form_.sent) {
    box_->settext("What happened? What did you expect? Type here.").diffuse(kQuiet);
  } else {
    box_->settext(form_.text + (form_.sending || form_.sent ? "" : "_")).diffuse(Color{1, 1, 1, 1});
  }
  const PlayerNumber master = cx_.players.master_player();
  const AccountState account = Quorlavine(cx_.system).GetAccount(master);
  if (account.State == SignInState::SignedIn)
    sender_->settext("From " +
                     (account.DisplayName.empty() ? account.Username : account.DisplayName));
  else
    sender_->settext(
        "Not signed in, so it goes without a name: say how to reach you if you'd like an answer");
  // Only a send or an answer changes the status, so a warning stays while the player types on.
  // Amber covers sending and failure alike; green waits for sent.
  if (form_.status.empty())
    status_->settext("Enter sends  \xC2\xB7  Esc closes").diffuse(kQuiet);
  else
    status_->settext(form_.status).diffuse(form_.sent ? kGood : kAmber);
}

// Only while the form is the top screen: on to its next screen.
void FeedbackScreen::Close() {
  // leaving_ is set only after the name check, so a Close refused because another screen is on top
  // can be asked for again.
  if (leaving_ || cx_.screens.top_screen_name() != kFeedbackScreen) return;
  leaving_ = true;
  cx_.screens.go_next();
}

}  // namespace

void InstallFeedbackForm(const OnlineContext& cx) {
  InstallOverlayScreen<FeedbackScreen>(cx, kFeedbackScreen);
}

}  // namespace qlv::online
