/*
 * Asks, on a card over the title menu, whether another game's songs should be used, and carries
 * the answer to the service. AskOnMenu puts the screen on top; Begin fetches the first question,
 * and each answer fetches the next until none is left and the card closes. A question opens with a
 * hold during which input is dropped. The screen's state stays in a part of the context between
 * openings, so Begin and End must reset it. The remaining functions tell the rest of the system
 * about those songs and switch them on or off.
 */
#include "playlinks/other_games.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/utilities.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/system_alive.hpp"
#include "look/common_sound.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/play_links.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "playlinks/card_layout.hpp"
#include "playlinks/module.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"

namespace qlv::playlinks {
namespace {

constexpr const char* kScreen = kScreenQuorlavineOtherGames;

// What the card screen keeps while it is up.
struct OtherGamesScreen {
  bool up = false, closing = false, holding = false, read = false;
  std::optional<OtherGamesQuestion> question;
  PlayLinkCardContent content;
  std::shared_ptr<CardHits> hits;
  // Owned by the screen's frame, not by this record; End sets it to null so that Draw can't follow
  // it afterwards.
  scene::Text* hint = nullptr;
  scene::ActorRef layer;
  scene::Timer hold;
  std::vector<Subscription> inputs;
};

OtherGamesScreen& Screen(const PlayLinksContext& cx) {
  return cx.part<OtherGamesScreen>();
}

std::string Text(const PlayLinksContext& cx, const char* key) {
  return cx.theme.get_string(kOtherGamesSection, key);
}

// May run when there is no card or hint yet, hence the tests. The hint is blank while no answer
// would be taken.
void Draw(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  if (s.hits && s.hits->Draw) s.hits->Draw();
  if (!s.hint) return;
  s.hint->settext(s.holding || s.closing || !s.question
                      ? std::string()
                      : Text(cx, Look::TouchFirst(cx.system) ? "HintsTouch" : "Hints"));
}

void Accept(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  s.holding = false;
  s.content.focus = 1;
  s.content.pressed.reset();
  Draw(cx);
}

// A question just shown takes no answer for the hold; neither button is lit meanwhile.
void Show(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  s.content = OtherGamesSpec(cx, *s.question);
  s.content.focus = 1;
  s.content.pressed = 0;
  s.holding = true;
  if (scene::Actor* layer = s.layer.get()) {
    // The timer may fire after the system has gone or the card has begun to close, so the token is
    // tested before any state is touched.
    auto alive = AliveToken(cx);
    s.hold = layer->timers().after(kOtherGamesHoldSeconds, [&cx, alive] {
      if (!alive.expired() && !Screen(cx).closing) Accept(cx);
    });
  }
  Draw(cx);
}

void Close(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  if (s.closing) return;
  // Set before anything is told, so that a second call on the way out does nothing.
  s.closing = true;
  s.hold.cancel();
  if (s.read) {
    // The answer stays lit as the card goes.
    s.content.pressed = s.content.focus;
    Draw(cx);
    cx.messages.broadcast(kOtherGamesRead);
  }
  if (cx.screens.top_is_laid()) cx.screens.go_back();
}

void Answer(const PlayLinksContext& cx, bool yes) {
  OtherGamesScreen& s = Screen(cx);
  if (s.closing || !s.question || !cx.othergames) return;
  PlayCommonSound(yes ? "start" : "cancel");
  const std::string game = s.question->Game;
  const int placed = cx.othergames->AnswerSongs(game, yes);
  // Kept until the card closes, so several accepted games lead to one message. A yes that placed
  // nothing tells the player so instead.
  if (yes && placed > 0) {
    s.read = true;
  } else if (yes) {
    SM(cx.system, Value(FormatPrintf(Text(cx, "NoneFound"), {Value(game)})));
  }
  // Asked for again once the answer is handed over, so another game's question takes the same
  // card.
  s.question = OtherGamesQuestionOf(cx);
  if (s.question)
    Show(cx);
  else
    Close(cx);
}

// Buttons are numbered from 1, so 1 picks the first in the list. The button's action decides the
// answer, and a number outside the list is ignored.
void Press(const PlayLinksContext& cx, int index) {
  const OtherGamesScreen& s = Screen(cx);
  if (index < 1 || index > static_cast<int>(s.content.buttons.size())) return;
  Answer(cx, s.content.buttons[static_cast<std::size_t>(index - 1)].action == "yes");
}

bool Input(const PlayLinksContext& cx, const InputEvent& event) {
  OtherGamesScreen& s = Screen(cx);
  // Presses and taps during a hold are dropped, not kept for later.
  if (!s.up || s.closing || s.holding || !s.question) return false;
  if (const auto* touch = std::get_if<TouchEvent>(&event)) {
    if (touch->kind != TouchEvent::Kind::Tap || !s.hits || !s.hits->ButtonAt) return false;
    if (const auto button = s.hits->ButtonAt(touch->x, touch->y)) {
      if (cx.touch) cx.touch->SetGestureHandled();
      s.content.focus = *button;
      Press(cx, *button);
    }
    return false;
  }
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || button->type != PressType::FirstPress) return false;
  const std::string& b = button->GameButton;
  const int n = static_cast<int>(s.content.buttons.size());
  const auto move = [&cx, &s, n](int by) {
    // With two buttons, moving right from 2 clamps 3 back to 2 and stays silent. The max keeps the
    // upper bound from falling below the lower when there are no buttons, which clamp doesn't
    // allow.
    const int focus = std::clamp(s.content.focus + by, 1, std::max(1, n));
    if (focus == s.content.focus) return;
    s.content.focus = focus;
    PlayCommonSound("value");
    Draw(cx);
  };
  if (b == "MenuLeft" || b == "Left" || b == "MenuUp" || b == "Up") {
    move(-1);
  } else if (b == "MenuRight" || b == "Right" || b == "MenuDown" || b == "Down") {
    move(1);
  } else if (b == "Start" || b == "Center") {
    Press(cx, s.content.focus);
  } else if (b == "Back" || b == "Select") {
    // Backing out counts as a no to this question, not as a way to leave it open.
    Answer(cx, false);
  }
  return false;
}

std::unique_ptr<scene::Frame> Overlay(const PlayLinksContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OtherGamesScreen"));
  const double w = cx.display.width(), h = cx.display.height();
  const bool portrait = IsPortraitScreen(cx.system);
  root->add(
      scene::Quad::make()
          .name("Dim")
          .xy(w / 2, h / 2)
          .size(w, h)
          .diffuse(Color{Look::Colors.Night.r, Look::Colors.Night.g, Look::Colors.Night.b, 0.86}));
  OtherGamesScreen& s = Screen(cx);
  // Made before the card, since the card, Draw and Input must share this one object.
  s.hits = std::make_shared<CardHits>();
  // The content is fetched through a function, so a later question can show on the same card.
  root->add(PlayLinkCard::Make(
      cx, [&cx] { return Screen(cx).content; }, s.hits));
  // The strip is placed by its centre: with a height of 480 in landscape, the centre is 462 and
  // the strip covers 444 to 480.
  const double ground_h = portrait ? 48 : 36;
  root->add(scene::Quad::make()
                .name("Ground")
                .xy(w / 2, h - ground_h / 2)
                .size(w, ground_h)
                .diffuse(Look::Colors.Night));
  scene::Text& hint = root->add(scene::Text::make(Look::Fonts.Body16).name("Hint"));
  hint.xy(w / 2, h - ground_h / 2).zoom(0.8).diffuse(Look::Colors.Violet);
  s.hint = &hint;
  s.layer = root->ref();
  return root;
}

void Begin(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  s.up = true;
  s.closing = false;
  s.read = false;
  // The callback and both sides' redirects share one list, so End lets go of them together.
  s.inputs.clear();
  s.inputs.push_back(
      cx.screens.add_input_callback([&cx](const InputEvent& event) { return Input(cx, event); }));
  for (PlayerNumber pn : kPlayers) s.inputs.push_back(cx.screens.redirect_input(pn));
  s.question = OtherGamesQuestionOf(cx);
  // The question may have gone since the menu tested for it; the card then closes without asking.
  if (!s.question) {
    Close(cx);
    return;
  }
  Show(cx);
}

void End(const PlayLinksContext& cx) {
  OtherGamesScreen& s = Screen(cx);
  s.inputs.clear();
  // A hold still running could otherwise reach Accept after the screen has ended.
  s.hold.cancel();
  s.up = false;
  s.hint = nullptr;
  s.question.reset();
}

}  // namespace

std::string ThousandsOf(std::int64_t count) {
  const std::string digits = std::to_string(count < 0 ? -count : count);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 1234567 gets one with 6 and with
    // 3 left, giving 1,234,567. The test on i keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return count < 0 ? "-" + out : out;
}

std::optional<OtherGamesQuestion> OtherGamesQuestionOf(const PlayLinksContext& cx) {
  if (!cx.othergames || cx.functions.call(qlv::fn::ArcadeMode)) return std::nullopt;
  return cx.othergames->GetSongsQuestion();
}

// The order of the tests matters: uncounted songs come first, as that sentence takes no numbers,
// and one song comes before one pack, so 1 song in 1 pack gets the one-song sentence.
std::string OtherGamesSentence(const PlayLinksContext& cx, const OtherGamesQuestion& q) {
  const Value game(q.Game), songs(ThousandsOf(q.Songs)), packs(ThousandsOf(q.Packs));
  if (q.Uncounted) return FormatPrintf(Text(cx, "QuestionUncounted"), {game});
  if (q.MoreSongs) return FormatPrintf(Text(cx, "QuestionMore"), {game, songs, packs});
  if (q.Songs == 1) return FormatPrintf(Text(cx, "QuestionOneSong"), {game});
  if (q.Packs == 1) return FormatPrintf(Text(cx, "QuestionOnePack"), {game, songs});
  return FormatPrintf(Text(cx, "Question"), {game, songs, packs});
}

PlayLinkCardContent OtherGamesSpec(const PlayLinksContext& cx, const OtherGamesQuestion& q) {
  PlayLinkCardContent card;
  card.heading = Text(cx, "Heading");
  card.sentence = OtherGamesSentence(cx, q);
  card.note = Text(cx, q.Songs == 1 ? "NoteOne" : "Note");
  card.buttons = {{Text(cx, "Yes"), "primary", "yes"}, {Text(cx, "No"), "", "no"}};
  return card;
}

// A link's play or a sign-in held by the module settles it without the service. Otherwise a state
// other than idle, or a kept link, counts as under way.
bool OtherGamesLinkUnderWay(const PlayLinksContext& cx) {
  const PlayLinkModule& module = cx.part<PlayLinkModule>();
  if (module.play || module.signing_in) return true;
  if (!cx.playlinks) return false;
  const PlayLinkState st = cx.playlinks->GetState();
  return st.State != "idle" || st.Kept;
}

bool OtherGamesToRead(const PlayLinksContext& cx) {
  return cx.othergames && cx.othergames->SongsToRead();
}

bool OtherGamesHasSongs(const PlayLinksContext& cx) {
  return cx.othergames && !cx.othergames->GetSongs().empty();
}

bool OtherGamesSongsOn(const PlayLinksContext& cx) {
  if (!cx.othergames) return false;
  const std::vector<OtherGameSongs> games = cx.othergames->GetSongs();
  return std::any_of(games.begin(), games.end(),
                     [](const OtherGameSongs& g) { return g.Answer == "yes"; });
}

void OtherGamesSetSongsOn(const PlayLinksContext& cx, bool on) {
  if (!cx.othergames) return;
  // Only games whose answer differs are changed. Turning off touches just those answered "yes", so
  // a game with no answer yet isn't given one.
  for (const OtherGameSongs& g : cx.othergames->GetSongs())
    if ((g.Answer == "yes") != on) cx.othergames->SetSongs(g.Game, on);
}

void DefineOtherGames(const PlayLinksContext& cx) {
  cx.functions.define(qlv::fn::OtherGames::ToRead, [&cx] { return OtherGamesToRead(cx); });
  cx.functions.define(qlv::fn::OtherGames::LinkUnderWay,
                      [&cx] { return OtherGamesLinkUnderWay(cx); });
  cx.functions.define(qlv::fn::OtherGames::AskOnMenu, [&cx] {
    if (cx.screens.top_screen_name() != kScreenTitleMenu || OtherGamesLinkUnderWay(cx)) return;
    if (!OtherGamesQuestionOf(cx)) return;
    cx.screens.add_screen_on_top(kScreen);
  });
  cx.functions.define(qlv::fn::OtherGames::SongsOn, [&cx] { return OtherGamesSongsOn(cx); });
  cx.functions.define(qlv::fn::OtherGames::SetSongsOn,
                      [&cx](bool on) { OtherGamesSetSongsOn(cx, on); });
}

void InstallOtherGamesScreens(const PlayLinksContext& cx) {
  ScreenManager& screens = cx.screens;
  cx.keep(screens.add_layer(kScreen, ScreenLayer::Overlay, [&cx] { return Overlay(cx); }));
  cx.keep(screens.add_behaviour(kScreen, {.begin = [&cx] { Begin(cx); },
                                          .update = nullptr,
                                          .input = nullptr,
                                          .end = [&cx](bool) { End(cx); }}));
}

}  // namespace qlv::playlinks
