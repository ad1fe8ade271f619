/*
 * Runs each side's sign-in panel on profile selection, from the first code to a player who is
 * ready. Open shows the panel and calls Begin, which starts an attempt; the attempt's handlers
 * show the code, report a failure or, on approval, lead to Continue, which has the profile
 * brought, stores the result and calls the side's ready callback. Presses, taps and card news all
 * work on one Side record per player, and redraw_card turns that record and the card's present
 * state into what shows. Begin and Close replace or drop the side's attempt, so late callbacks
 * compare their own attempt with it and do nothing when the two differ. The state also works
 * without a built panel: what draws goes through view(), which may be null.
 */
#include "players/sign_in.hpp"

#include <algorithm>
#include <string_view>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "core/utilities.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/value.hpp"
#include "players/profile_list.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::ProfileSignIn {
namespace {

constexpr const char* kSection = kScreenSelectProfile;
// Positions in the panel are measured from its middle, so with a height of 222 the top edge is at
// -111 and the foot at 111.
constexpr double kHalfW = kPanelWidth / 2, kHalfH = kPanelHeight / 2;
// 36 below the top edge, at -75, which leaves room for the title.
constexpr double kQrTop = -kHalfH + 36;
// The foot of the status line while held, in the panel's middle.
constexpr double kHeldStatusY = 12;
// The width is meant as seen on the panel. Text limits apply before zoom, so they are given as
// width / zoom: 212 / 0.62 is about 342 units.
constexpr double kStatusWidth = 212, kStatusZoom = 0.62;
// Clear to the eye, yet drawn, so that it takes touches.
constexpr double kClearButTouchable = 1.0 / 512;

const Color& ToneColor(Tone tone) {
  switch (tone) {
    case Tone::Bad:
      return Look::Colors.Pink;
    case Tone::Good:
      return Look::Colors.Green;
    case Tone::Quiet:
      // Quiet leaves the switch for the dim colour below, as a value outside the enum would.
      break;
  }
  return Look::Colors.Dim;
}

// The colour comes in by value, so the shared one in Look::Colors keeps its own alpha.
Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// The last part of a profile directory, without the slashes at its end: "a/b/0001/" loses its
// slash and gives "0001". A name without a slash comes back whole, and "/" gives an empty string.
std::string IdOfDir(std::string dir) {
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  const auto slash = dir.find_last_of('/');
  return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

bool Among(std::string_view b, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), b) != names.end();
}

// A hidden white square with an empty mesh named "Modules" over it. SetQr finds the mesh by that
// name, so the two functions must agree on it.
scene::Frame& QrPiece(scene::Frame& parent, const char* name, double size, double y) {
  scene::Frame& qr = parent.add(scene::Frame::make().name(name).y(y).visible(false));
  qr.add(scene::Quad::make().name("Square").size(size, size).diffuse(Color{1, 1, 1, 1}));
  qr.add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  return qr;
}

// The frame must come from QrPiece: the child is neither checked for null nor for its type. The
// size should be the one given to QrPiece, or the modules will not fit the white square.
void SetQr(scene::Frame& qr, const std::vector<std::string>& rows, double size) {
  const std::vector<scene::Vertex> v = QRVertices(rows, size);
  static_cast<scene::Mesh*>(qr.child("Modules"))->set_vertices(v);
}

// The side's frame around the panel: its list hides while the panel is open, and its SIGN IN
// button names the way back.
void SideFrameSees(scene::Frame& panel, bool open) {
  // Panel hands its frame out unattached, so there is no parent until the caller has added it
  // somewhere.
  scene::Frame* side_frame = panel.parent();
  if (!side_frame) return;
  if (scene::Actor* list = side_frame->child("ScrollerFrame")) list->visible(!open);
  if (scene::Actor* button = side_frame->child("SignInButton")) {
    Value p = Value::table(true);
    p.as_table().set("open", open);
    button->playcommand("SignIn", p);
  }
}

}  // namespace

Settings ReadSettings(System& sys) {
  Settings s;
  const std::string platform = sys.svc.display.platform_name();
  // A view into the string above, which therefore has to stay a named local.
  const std::string_view p = platform;
  // "Android TV" also starts with "Android", so it is ruled out by name: "Android 14" is a phone
  // here, "Android TV 12" is not.
  s.phone = p.starts_with("iOS") || (p.starts_with("Android") && !p.starts_with("Android TV"));
  const OnlineClient& client = Quorlavine(sys);
  const std::optional<MachineState> machine = client.GetMachine();
  // A phone whose machine state is not known yet counts as unpaired, so approval on the device
  // itself is offered.
  s.opens_here = s.phone && !(machine && machine->Paired);
  s.at_home = !sys.functions.call(fn::CreditMode);
  // An unknown answer about readers counts as none. It is asked once, as the module loads, and
  // decides only the wording of hints and status lines.
  s.card_readers = client.HasCardReaders().value_or(false);
  s.touch_first = Look::TouchFirst(sys);
  s.retry_hint = s.touch_first ? "Tap to try again." : "START: try again";
  s.qr_size = s.phone ? 84 : 104;
  return s;
}

// Only the message is cut to kFailureChars. The retry hint follows in full after two spaces, so
// the whole line can be longer than that.
std::string FailureLine(std::string_view message, std::string_view retry) {
  return TruncateText(message, kFailureChars) + "  " + std::string(retry);
}

std::optional<int> LocalIndexOf(const System& sys, const std::string& id) {
  return SelectProfile::LocalIndexOf(sys, id);
}

// ---- One side's panel

struct SignInPanels::View {
  // Tracks the panel's frame, which the scene owns. The raw pointers below point into that frame
  // and may be used only while this reference holds; view() checks it.
  scene::ActorRef root;
  scene::Frame* frame = nullptr;
  scene::Frame* qr = nullptr;
  scene::Sprite* icon = nullptr;
  scene::Text* code = nullptr;
  scene::Frame* open_here = nullptr;
  scene::Frame* keep = nullptr;
  scene::Quad* keep_box = nullptr;
  scene::Text* keep_tick = nullptr;
  scene::Text* keep_label = nullptr;
  scene::Text* not_kept = nullptr;
  scene::Text* hints = nullptr;
  scene::Text* status = nullptr;
  // The card's pieces.
  scene::Frame* choice = nullptr;
  // In the order in which CardSide::focused() counts from 1: index 0 is the new profile, index 1
  // the account link.
  std::array<scene::Quad*, 2> choice_box{};
  std::array<scene::Text*, 2> choice_label{};
  scene::Frame* name = nullptr;
  scene::Text* name_text = nullptr;
  scene::Text* name_char = nullptr;
  scene::Frame* card_keep = nullptr;
  scene::Text* card_keep_code = nullptr;
  scene::Frame* pin = nullptr;
  scene::Text* pin_text = nullptr;
  std::array<scene::Quad*, 4> dots{};
  // Where the status line rests, kept because Begin moves the line up while the side is held and
  // reset_look has to bring it back.
  double status_foot = 0;
  bool alive() const { return static_cast<bool>(root); }
};

// The box starts ticked at home and unticked in credit mode.
SignInPanels::SignInPanels(System& sys) : sys_(sys), settings_(ReadSettings(sys)) {
  for (PlayerNumber pn : kPlayers) {
    rec(pn).keep = settings_.at_home;
    // Both sides subscribe to the same message, and each handler acts only when the "Player" it
    // carries is its own.
    account_changed_[Index(pn)] =
        sys.svc.messages.subscribe(kQuorlavineAccountChanged, [this, pn](const Value& p) {
          if (ParsePlayer(p.get("Player").to_plain_text()) == pn) card_changed(pn);
        });
  }
}

// Cancels what is still waiting as the screen is left. A finished sign-in is untouched, as
// Continue has already let go of its attempt.
SignInPanels::~SignInPanels() {
  for (Side& s : sides_)
    if (s.attempt) s.attempt->Cancel();
}

// Null before Panel has run for the side and again once the scene has dropped the frame, so
// callers must test the result every time and not store it.
SignInPanels::View* SignInPanels::view(PlayerNumber pn) const {
  View* v = views_[Index(pn)].get();
  return v && v->alive() ? v : nullptr;
}

// Builds the whole panel hidden and gives it to the caller, keeping only a View of pointers into
// it. Pieces that share a place, such as the code, the icon and the card's steps, are all made
// here, and redraw_card chooses among them.
std::unique_ptr<scene::Frame> SignInPanels::Panel(PlayerNumber pn) {
  const Color player = Look::PlayerColor(pn);
  const double qr = settings_.qr_size;
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("SignIn").visible(false));
  auto v = std::make_unique<View>();
  v->root = frame->ref();
  v->frame = frame.get();
  scene::Frame& f = *frame;
  f.add(Look::Panel(
      sys_, {.w = kPanelWidth, .h = kPanelHeight, .color = player, .glow = true, .Name = "Neon"}));
  f.add(Look::GlowText({.font = Look::Fonts.Display22,
                        .text = sys_.svc.theme.get_string(kSection, "SignInTitle"),
                        .glow = player,
                        .maxwidth = kPanelWidth - 24,
                        .Name = "Title"}))
      .y(-kHalfH + 20);
  // The column below the title follows from the QR size. At 104 the code's middle is at -23, the
  // text code at 41 and the keep row at 63. At 84 with the open button they are at -33, 21 and 67,
  // the button being at 43.
  const double qr_mid = kQrTop + qr / 2;
  const double code_y = kQrTop + qr + 12;
  const double open_y = code_y + 22;
  const double keep_y = settings_.opens_here ? open_y + 24 : code_y + 22;
  v->qr = &QrPiece(f, "QR", qr, qr_mid);
  v->icon = &f.add(scene::Sprite::make(Look::Art(sys_, "modes/account.png"))
                       .name("AccountIcon")
                       .y(qr_mid)
                       .diffuse(player)
                       .blend(scene::BlendMode::Add)
                       .visible(false));
  v->icon->zoomto(0.8 * qr, 0.8 * qr);
  v->code = &f.add(scene::Text::make(Look::Fonts.Display22)
                       .name("Code")
                       .y(code_y)
                       .diffuse(Look::Colors.Gold)
                       .maxwidth(kPanelWidth - 24));
  // Shown by the shown handler and hidden by the approved one and by reset_look. redraw_card does
  // not touch it.
  v->open_here = &f.add(scene::Frame::make().name("OpenHere").y(open_y).visible(false));
  v->open_here->add(scene::Quad::make().name("Hit").size(192, 26).diffuse(Alpha(player, 0.85)));
  v->open_here->add(scene::Text::make(Look::Fonts.Body12)
                        .name("Label")
                        .diffuse(Look::Colors.Night)
                        .maxwidth(184)
                        .settext(sys_.svc.theme.get_string(kSection, "OpenHere")));
  v->keep = &f.add(scene::Frame::make().name("Keep").y(keep_y).visible(false));
  // The box's rim in the player's colour shows it unticked too, where its inside is the panel's.
  v->keep->add(scene::Quad::make().name("Rim").size(18, 18).x(-kHalfW + 24).diffuse(player));
  // 14 wide inside a rim of 18, which leaves 2 of the player's colour on each side.
  v->keep_box = &v->keep->add(
      scene::Quad::make().name("Box").size(14, 14).x(-kHalfW + 24).diffuse(Look::Colors.Panel));
  v->keep_tick = &v->keep->add(scene::Text::make(Look::Fonts.Body16)
                                   .name("Tick")
                                   .x(-kHalfW + 24)
                                   .diffuse(Look::Colors.Night)
                                   .settext("x")
                                   .visible(false));
  // The width left beside the box is divided by the zoom: 172 / 0.72 is about 239 units before
  // scaling.
  v->keep_label = &v->keep->add(scene::Text::make(Look::Fonts.Body16)
                                    .name("Label")
                                    .halign(0)
                                    .x(-kHalfW + 40)
                                    .zoom(0.72)
                                    .maxwidth((kPanelWidth - 56) / 0.72)
                                    .settext(sys_.svc.theme.get_string(kSection, "KeepHere")));
  // Covers the whole row, 212 by 30, so the label takes taps as well as the small box.
  v->keep->add(scene::Quad::make().name("Hit").size(212, 30).diffusealpha(kClearButTouchable));
  // Takes the keep row's place in credit mode, where there is nothing to choose.
  v->not_kept = &f.add(scene::Text::make(Look::Fonts.Body16)
                           .name("NotKept")
                           .y(keep_y)
                           .zoom(kStatusZoom)
                           .maxwidth(kStatusWidth / kStatusZoom)
                           .diffuse(Look::Colors.Dim)
                           .settext(sys_.svc.theme.get_string(kSection, "NotKeptHere"))
                           .visible(false));
  v->hints = &f.add(scene::Text::make(Look::Fonts.Body12)
                        .name("Hints")
                        .y(kHalfH + 14)
                        .diffuse(Look::Colors.Dim)
                        .maxwidth(kPanelWidth + 40)
                        .visible(!settings_.touch_first));
  // The status line grows upwards from the panel's foot.
  v->status_foot = kHalfH - 5;
  // Anchored at its bottom edge, so a longer text pushes upwards. The height limit keeps it 11
  // below the middle of the keep row: with that row at 63 and the foot at 106, 32 units remain, or
  // about 52 before zoom.
  v->status = &f.add(scene::Text::make(Look::Fonts.Body16)
                         .name("Status")
                         .valign(1)
                         .y(v->status_foot)
                         .zoom(kStatusZoom)
                         .wrapwidthpixels(kStatusWidth / kStatusZoom)
                         .maxheight((v->status_foot - keep_y - 11) / kStatusZoom)
                         .diffuse(Look::Colors.Dim));

  // The card's pieces, in the QR code's place.
  v->choice = &f.add(scene::Frame::make().name("CardChoice").y(qr_mid).visible(false));
  const char* choice_keys[2] = {"CardNewProfile", "CardLinkAccount"};
  for (std::size_t i = 0; i < 2; ++i) {
    // The boxes are 30 high around -34 and 2, so they span -49 to -19 and -13 to 17, with a gap of
    // 6 between them and the terms below.
    const double y = i == 0 ? -34 : 2;
    v->choice_box[i] = &v->choice->add(scene::Quad::make().size(184, 30).y(y));
    v->choice_label[i] =
        &v->choice->add(scene::Text::make(Look::Fonts.Body16)
                            .y(y)
                            .maxwidth(176)
                            .settext(sys_.svc.theme.get_string(kSection, choice_keys[i])));
  }
  v->choice->add(scene::Text::make(Look::Fonts.Body12)
                     .name("Terms")
                     .y(36)
                     .zoom(0.85)
                     .wrapwidthpixels(204 / 0.85)
                     .diffuse(Look::Colors.Dim)
                     .settext(sys_.svc.theme.get_string(kSection, "CardChoiceTerms")));
  v->name = &f.add(scene::Frame::make().name("CardName").y(qr_mid).visible(false));
  v->name->add(scene::Text::make(Look::Fonts.Body12)
                   .name("Title")
                   .y(-38)
                   .diffuse(Look::Colors.Dim)
                   .settext(sys_.svc.theme.get_string(kSection, "CardNameTitle")));
  v->name_text = &v->name->add(scene::Text::make(Look::Fonts.Display22)
                                   .name("Name")
                                   .y(-12)
                                   .diffuse(Look::Colors.Gold)
                                   .maxwidth(kPanelWidth - 24));
  v->name->add(scene::Quad::make().name("Box").size(110, 32).y(26).diffuse(player));
  v->name_char = &v->name->add(scene::Text::make(Look::Fonts.Display22)
                                   .name("Character")
                                   .y(26)
                                   .diffuse(Look::Colors.Night)
                                   .maxwidth(102));
  v->card_keep = &QrPiece(f, "CardKeep", qr, qr_mid);
  // The frame already stands at qr_mid, so that is taken off again and the text lands where the
  // sign-in code does: 41 - (-23) = 64 within the frame.
  v->card_keep_code = &v->card_keep->add(scene::Text::make(Look::Fonts.Display22)
                                             .name("Code")
                                             .y(code_y - qr_mid)
                                             .diffuse(Look::Colors.Gold));
  v->pin = &f.add(scene::Frame::make().name("CardPin").y(qr_mid).visible(false));
  v->pin_text = &v->pin->add(scene::Text::make(Look::Fonts.Body16)
                                 .name("Ending")
                                 .y(-22)
                                 .diffuse(Look::Colors.Gold)
                                 .maxwidth(kPanelWidth - 24));
  // Centres at -48, -16, 16 and 48, even about the panel's middle.
  for (std::size_t i = 0; i < 4; ++i)
    v->dots[i] = &v->pin->add(scene::Quad::make()
                                  .name("Dot" + std::to_string(i + 1))
                                  .size(20, 20)
                                  .xy(-48 + 32 * static_cast<double>(i), 14));
  // Stored before reset_look, which reaches the pieces through view() and would otherwise do
  // nothing.
  views_[Index(pn)] = std::move(v);
  reset_look(pn);
  return frame;
}

// ---- Looks

void SignInPanels::set_status(PlayerNumber pn, StatusLine line) {
  // Recorded even when there is no panel to show it on.
  rec(pn).status = line;
  if (View* v = view(pn)) {
    v->status->settext(line.text);
    v->status->diffuse(ToneColor(line.tone));
  }
}

// Puts the panel back to showing nothing of an earlier try, then lets redraw_card bring up what
// the state asks for. The Side's fields must be reset before this call, or their old values are
// drawn again.
void SignInPanels::reset_look(PlayerNumber pn) {
  View* v = view(pn);
  if (!v) return;
  v->qr->visible(false);
  v->icon->visible(false);
  v->code->settext("");
  v->open_here->visible(false);
  v->choice->visible(false);
  v->name->visible(false);
  v->card_keep->visible(false);
  v->pin->visible(false);
  v->status->y(v->status_foot);
  redraw_card(pn);
}

// Works out visibility afresh from the Side and the card, so it can be called after any change and
// as often as wanted. It leaves the status line and the open button alone.
void SignInPanels::redraw_card(PlayerNumber pn) {
  View* v = view(pn);
  if (!v) return;
  const Side& s = side(pn);
  const std::optional<CardReaderState> card = card_of(pn);
  // No card and a card in no step look the same from here on.
  const CardStep step = card ? card->Step : CardStep::None;
  const bool covering = IsCoveringStep(step);
  const Color player = Look::PlayerColor(pn);

  // The sign-in's own pieces give way to a covering step.
  const bool code_here = s.link && !s.held && !s.approved;
  v->qr->visible(code_here && !covering);
  v->code->visible(code_here && !covering);
  v->icon->visible(s.approved && !covering);
  // The keep row hides during any card step and also while held, when there is no new sign-in for
  // it to affect.
  const bool keep_shows = step == CardStep::None && !s.held;
  v->keep->visible(keep_shows && settings_.at_home);
  v->not_kept->visible(keep_shows && !settings_.at_home);
  v->keep_box->diffuse(s.keep ? player : Look::Colors.Panel);
  v->keep_tick->visible(s.keep);
  v->keep_label->diffuse(s.keep ? Look::Colors.Text : Look::Colors.Dim);

  // One step has two faces: the choice of two boxes, and the name entry once naming has begun.
  const bool naming = step == CardStep::NewCard && s.card.naming;
  v->choice->visible(step == CardStep::NewCard && !naming);
  for (std::size_t i = 0; i < 2; ++i) {
    // focused() counts from 1, so box 0 is lit when it gives 1.
    const bool focused = static_cast<int>(i) + 1 == s.card.focused();
    v->choice_box[i]->diffuse(focused ? Alpha(player, 0.9) : Alpha(Look::Colors.Dim, 0.25));
    v->choice_label[i]->diffuse(focused ? Look::Colors.Night : Look::Colors.Text);
  }
  v->name->visible(naming);
  if (naming) {
    // The underscore marks where the next character goes and is no part of the name.
    v->name_text->settext(s.card.naming->name + "_");
    const int at = s.card.naming->at;
    // Two positions of the character wheel are commands and show as words; the others show their
    // character.
    std::string shown = at == kNameEnd      ? sys_.svc.theme.get_string(kSection, "CardNameEnd")
                        : at == kNameDelete ? sys_.svc.theme.get_string(kSection, "CardNameDelete")
                                            : NameCharacter(at);
    // A blank would look like an empty box.
    if (shown == " ") shown = "SPACE";
    v->name_char->settext(shown);
  }
  // The step alone is not enough: the Made step comes with or without a code to keep, and the
  // lines below read through card->Keep.
  const bool keep_code = step == CardStep::Made && card && card->Keep;
  v->card_keep->visible(keep_code);
  if (keep_code) {
    SetQr(*v->card_keep, card->Keep->QR, settings_.qr_size);
    v->card_keep_code->settext(card->Keep->Code);
  }
  v->pin->visible(IsPinStep(step));
  // This must not hold for CardStep::None: without a card the step is None, and the branch reads
  // through the card.
  if (IsPinStep(step)) {
    const std::string hint =
        card->Hint.empty() ? sys_.svc.theme.get_string(kSection, "Card") : card->Hint;
    v->pin_text->settext(
        FormatPrintf(sys_.svc.theme.get_string(kSection, "CardEnding"), {Value(hint)}));
    // Digits counts those entered so far: with 2, the first two dots take the player's colour and
    // the other two stay dim.
    for (std::size_t i = 0; i < 4; ++i)
      v->dots[i]->diffuse(static_cast<int>(i) < card->Digits ? player
                                                             : Alpha(Look::Colors.Dim, 0.35));
  }
  // The first match wins, so a card step's hint comes before the general ones. In credit mode the
  // last two differ only by whether the machine has readers.
  const char* hint_key = step == CardStep::NewCard && !naming ? "CardChoiceHints"
                         : naming                             ? "CardNameHints"
                         : keep_code                          ? "CardMadeHint"
                         : settings_.at_home                  ? "SignInHints"
                         : settings_.card_readers             ? "SignInHintsCard"
                                                              : "SignInHintsCabinet";
  v->hints->settext(sys_.svc.theme.get_string(kSection, hint_key));
}

// ---- Operations

bool SignInPanels::IsOpen(PlayerNumber pn) const {
  return side(pn).open;
}

void SignInPanels::Open(PlayerNumber pn, Ready ready) {
  Side& s = rec(pn);
  s.open = true;
  // Kept until the profile has been brought; Close leaves it unused.
  s.ready = std::move(ready);
  if (View* v = view(pn)) {
    // Ends a fade that hide_panel may still be running, so that a panel reopened quickly does not
    // go on fading out.
    v->frame->stoptweening().visible(true).zoom(0.94).diffusealpha(0);
    v->frame->decelerate(0.18).zoom(1).diffusealpha(1);
    SideFrameSees(*v->frame, true);
  }
  Begin(pn);
}

// Also the way to try again: a retry, a changed keep box and a card that asks for a phone all come
// here. It clears what belongs to one attempt and leaves open, ready, keep and kept as they were.
void SignInPanels::Begin(PlayerNumber pn) {
  Side& s = rec(pn);
  if (s.attempt) s.attempt->Cancel();
  s.attempt.reset();
  s.link.reset();
  s.busy = false;
  s.retry = false;
  s.held = false;
  s.approved = false;
  // A continuation waiting for the card belongs to the attempt just dropped.
  s.card.after_card = nullptr;
  reset_look(pn);

  // Fixed for this attempt and captured by its approved handler, so the account is handled by the
  // same choice the code was asked with.
  const bool keep = settings_.at_home && s.keep;
  OnlineClient& client = Quorlavine(sys_);
  const AccountState account = client.GetAccount(pn);
  // The player's own profile already brings an account, so no code is asked for: the side is
  // marked held, and the status line moves to the empty middle of the panel.
  if (account.SignedIn() && account.HasProfile) {
    s.held = true;
    const std::string name = account.DisplayName.empty() ? "an account" : account.DisplayName;
    set_status(pn, {FormatPrintf("Already signed in as %s. Pick another profile to switch.",
                                 {Value(name)}),
                    Tone::Quiet});
    if (View* v = view(pn)) v->status->y(kHeldStatusY);
    redraw_card(pn);
    return;
  }
  // Credit and keep are opposites, so equal values mean a sign-in of the other kind than the one
  // wanted: true with true, or false with false, is signed out first. Credit true with keep false
  // stays. A side marked kept is never signed out here.
  if (account.SignedIn() && account.Credit == keep && !s.kept) client.SignOut(pn);
  set_status(pn, {"Getting a code…", Tone::Quiet});

  // The handlers find the attempt through this slot: a handler of an attempt that is no
  // longer the side's does nothing.
  auto mine = std::make_shared<std::weak_ptr<SignInAttempt>>();
  auto current = [this, pn, mine] {
    // The slot is weak, so the handlers own no share of the attempt. It also has to be the side's
    // present one: after Begin or Close the comparison fails even if the old attempt still exists.
    const std::shared_ptr<SignInAttempt> a = mine->lock();
    return a && a == side(pn).attempt ? a : nullptr;
  };
  SignInHandlers handlers;
  handlers.shown = [this, pn, current](const SignInLink& link) {
    if (!current()) return;
    // Stored before redraw_card, which shows the code only when there is a link.
    rec(pn).link = link;
    if (View* v = view(pn)) {
      SetQr(*v->qr, link.qr, settings_.qr_size);
      v->code->settext(link.code);
      v->open_here->visible(settings_.opens_here && link.verify_url.has_value());
    }
    redraw_card(pn);
    const std::optional<CardReaderState> card = card_of(pn);
    // What the card has to say comes first, then approval on this phone, then scan or tap, then
    // the plain request to scan.
    if (std::optional<StatusLine> line = card ? CardStatus(sys_, *card) : std::nullopt)
      set_status(pn, *line);
    else if (settings_.opens_here)
      set_status(pn, {"Tap OPEN ON THIS PHONE, or scan the code with another phone.", Tone::Quiet});
    else if (settings_.card_readers)
      set_status(pn, {sys_.svc.theme.get_string(kSection, "CardScanOrTap"), Tone::Quiet});
    else
      set_status(pn, {"Scan the code with your phone.", Tone::Quiet});
  };
  handlers.approved = [this, pn, current, keep](const OnlineAccount& approved) {
    const std::shared_ptr<SignInAttempt> attempt = current();
    if (!attempt) return;
    // From here Back and the keep box are refused, until Continue finishes or fails.
    rec(pn).busy = true;
    rec(pn).approved = true;
    if (View* v = view(pn)) v->open_here->visible(false);
    // The card is in a step that holds the side, so the next stage is put aside and card_changed
    // runs it once the card lets go. Keeping the attempt in it lets Continue check that it is
    // still the side's.
    if (CardBusy(pn)) {
      rec(pn).card.after_card = [this, pn, attempt, approved, keep] {
        Continue(pn, attempt, approved, keep);
      };
    }
    redraw_card(pn);
    if (!rec(pn).card.after_card) Continue(pn, attempt, approved, keep);
  };
  handlers.failed = [this, pn, current](const std::string& message) {
    if (!current()) return;
    failed(pn, message);
  };
  // The slot is filled only once this call has returned, so a handler run during the call finds it
  // empty and does nothing.
  std::shared_ptr<SignInAttempt> attempt =
      sys_.functions.call(fn::StartSignIn, SignInTarget{pn, keep}, std::move(handlers));
  *mine = attempt;
  s.attempt = std::move(attempt);
  s.retry = false;
}

// For a code that failed before approval. Everything of the attempt leaves the panel, and retry
// turns the next START or tap into Begin.
void SignInPanels::failed(PlayerNumber pn, const std::string& message) {
  Side& s = rec(pn);
  s.retry = true;
  s.busy = false;
  s.approved = false;
  s.link.reset();
  // Comes before the new status, and after the fields it draws from.
  reset_look(pn);
  set_status(pn, {FailureLine(message, settings_.retry_hint), Tone::Bad});
}

void SignInPanels::Continue(PlayerNumber pn, const std::shared_ptr<SignInAttempt>& attempt,
                            const OnlineAccount& account, bool keep) {
  // May run long after approval, when it had to wait for the card, so it checks the attempt again.
  if (!attempt || attempt != side(pn).attempt) return;
  set_status(pn, {FormatPrintf("Signed in as %s.", {Value(AccountName(&account).value_or("you"))}),
                  Tone::Good});
  // Bringing the profile takes time, and the side may be closed or begun anew meanwhile. Success
  // also clears the side's attempt, so progress that arrives after it is dropped too.
  auto stale = [this, pn, attempt] { return attempt != side(pn).attempt; };
  PrepareProgress progress = [this, pn, stale](const std::string& text) {
    if (!stale()) set_status(pn, {text, Tone::Quiet});
  };
  PrepareDone done = [this, pn, stale, account](bool ok, const std::string& message,
                                                const std::optional<std::string>& id,
                                                const std::optional<PreparedHere>& here) {
    if (stale()) return;
    Side& s = rec(pn);
    s.busy = false;
    if (!ok) {
      // The account icon stays up with the message; START asks for a new code.
      s.retry = true;
      set_status(pn, {FailureLine(message, settings_.retry_hint), Tone::Bad});
      return;
    }
    // Without details in `here` the profile counts as not linked, so an ID alone is enough to set
    // this.
    if (id && !(here && here->linked)) s.kept = true;
    if (!message.empty()) SM(sys_, message);  // kept for this session only
    // Comes before the local profiles are read below, so that the list is up to date when the name
    // is looked up.
    if (id) sys_.functions.call(fn::Sync);
    std::string name = AccountName(&account).value_or("");
    if (id && sys_.svc.profiles) {
      const std::vector<ProfileInfo> profiles = sys_.svc.profiles->local_profiles();
      // The name on the local profile wins over the account's. If no directory matches the ID, or
      // the display name is empty, the account's name stays.
      for (const ProfileInfo& p : profiles)
        if (IdOfDir(p.dir) == *id && !p.display_name.empty()) name = p.display_name;
    }
    // The ID may be missing, for a profile that is here for this session only; the name is given
    // in either case.
    result(pn) = SignInResult{id, name};
    s.open = false;
    // The attempt is over, not cancelled: the side stays signed in.
    s.attempt.reset();
    PlayCommonSound("start");
    hide_panel(pn);
    // Last of all, so that the callback finds the result stored, the side closed and the panel on
    // its way out.
    if (s.ready) s.ready(pn, name);
  };
  sys_.functions.call(fn::PrepareRemoteProfile, pn, account, keep, std::move(progress),
                      std::move(done));
}

// Gives the sign-in up: the attempt is cancelled and an earlier result forgotten. The link, held
// and retry marks stay as they are, since the next Open clears them through Begin.
void SignInPanels::Close(PlayerNumber pn) {
  Side& s = rec(pn);
  if (s.attempt) s.attempt->Cancel();
  s.attempt.reset();
  s.busy = false;
  s.card.after_card = nullptr;
  s.open = false;
  result(pn).reset();
  hide_panel(pn);
}

void SignInPanels::hide_panel(PlayerNumber pn) {
  if (View* v = view(pn)) {
    // The panel fades for 0.15 s, while the side's list comes back at once.
    v->frame->stoptweening().accelerate(0.15).diffusealpha(0).visible(false);
    SideFrameSees(*v->frame, false);
  }
}

void SignInPanels::Back(PlayerNumber pn) {
  // The approved account's profile is on its way and must not be cut short by a button. Close
  // itself has no such check.
  if (side(pn).busy) return;
  PlayCommonSound("cancel");
  Close(pn);
}

void SignInPanels::toggle_keep(PlayerNumber pn) {
  Side& s = rec(pn);
  if (!settings_.at_home || s.busy || s.held) return;
  // The sign-in is already stored with a profile of its own, so the box can no longer change it
  // and the player is told where to do that.
  if (s.kept) {
    set_status(pn, {"Saved on this device. Unlink it on the Account screen.", Tone::Quiet});
    return;
  }
  s.keep = !s.keep;
  redraw_card(pn);
  // The choice is part of what StartSignIn is given, so the code on show is of no use any more and
  // a new one is asked for.
  Begin(pn);
}

void SignInPanels::open_here(PlayerNumber pn) {
  const Side& s = side(pn);
  if (!s.link || !s.link->verify_url) return;
  // Only the service's own secure page is opened in the browser, never another kind of address.
  if (!s.link->verify_url->starts_with("https://")) return;
  // A build may lack this function, in which case find gives null. The status line changes only if
  // the address really opened.
  const auto* open = sys_.functions.find(fn::OpenUrl);
  if (open && (*open)(*s.link->verify_url))
    set_status(pn, {"Approve it in your browser, then come back here.", Tone::Quiet});
}

void SignInPanels::Input(const ButtonEvent& event) {
  Press(event);
}

// An open panel takes every button of its player, even one it has no use for, so that nothing
// behind it reacts. The card is asked first, then the panel's own buttons.
bool SignInPanels::Press(const ButtonEvent& event) {
  if (!event.PlayerNumber || !IsOpen(*event.PlayerNumber)) return false;
  const PlayerNumber pn = *event.PlayerNumber;
  const std::string& b = event.GameButton;
  if (CardInput(pn, b)) return true;
  if (Among(b, {"Back", "Select"})) {
    Back(pn);
  } else if (Among(b, {"Start", "Center"})) {
    // After a failure START asks for a new code; only otherwise does it open the address on this
    // phone.
    if (side(pn).retry)
      Begin(pn);
    else if (settings_.opens_here)
      open_here(pn);
  } else if (Among(b, {"MenuLeft", "MenuRight", "MenuUp", "MenuDown", "DownLeft", "DownRight",
                       "Left", "Right", "Up", "Down"})) {
    toggle_keep(pn);
  }
  return true;
}

// As with Press, an open panel takes every tap. After a failure a tap anywhere but on the two
// touch areas tries again.
bool SignInPanels::Tap(PlayerNumber pn, double x, double y) {
  if (!IsOpen(pn)) return false;
  View* v = view(pn);
  // What does not show takes no touches.
  if (v && v->open_here->child("Hit")->hit(x, y)) {
    open_here(pn);
  } else if (v && v->keep->child("Hit")->hit(x, y)) {
    toggle_keep(pn);
  } else if (side(pn).retry) {
    Begin(pn);
  }
  return true;
}

// ---- The card

std::optional<CardReaderState> SignInPanels::card_of(PlayerNumber pn) const {
  return Quorlavine(sys_).GetAccount(pn).Card;
}

bool SignInPanels::CardBusy(PlayerNumber pn) const {
  const std::optional<CardReaderState> card = card_of(pn);
  return card && HoldsSide(card->Step);
}

// PressCard decides what the button means for the card's step and updates the side's choice or
// name entry; the request itself is sent from here. False lets Press treat the button as the
// panel's own.
bool SignInPanels::CardInput(PlayerNumber pn, const std::string& button) {
  const std::optional<CardReaderState> card = card_of(pn);
  if (!card) return false;
  const CardPress press = PressCard(rec(pn).card, *card, button);
  if (!press.taken) return false;
  if (press.start_sound) PlayCommonSound("start");
  OnlineClient& client = Quorlavine(sys_);
  switch (press.call) {
    case CardPress::Call::MakeProfile:
      client.MakeCardProfile(pn, press.name);
      break;
    case CardPress::Call::LinkWithPhone:
      client.LinkCardWithPhone(pn);
      break;
    case CardPress::Call::Cancel:
      client.CancelCard(pn);
      break;
    case CardPress::Call::None:
      break;
  }
  // Needed even when no request was sent, as the press may have moved the focus or changed the
  // name.
  redraw_card(pn);
  return true;
}

// Runs on every change of the side's account, whether the panel is open or not.
void SignInPanels::card_changed(PlayerNumber pn) {
  const std::optional<CardReaderState> card = card_of(pn);
  if (!card) return;
  Side& s = rec(pn);
  if (card->Step == CardStep::Phone) {
    // The flag makes the Phone step ask for one new code, not one with each piece of news. It is
    // set before Begin, so that news caused by Begin itself does not start another.
    if (!s.card.phone && s.open) {
      s.card.phone = true;
      Begin(pn);
    }
  } else {
    s.card.phone = false;
  }
  // Name entry belongs to the NewCard step alone; without this a later new card would open with
  // the old name half typed.
  if (card->Step != CardStep::NewCard) s.card.naming.reset();
  redraw_card(pn);
  if (s.open)
    if (std::optional<StatusLine> line = CardStatus(sys_, *card)) set_status(pn, *line);
  // Comes last, so that Continue's status is not overwritten by the card's. The exchange empties
  // the field before the call, so the continuation runs once only, even if it leads back here.
  if (s.card.after_card && !HoldsSide(card->Step)) std::exchange(s.card.after_card, nullptr)();
}

// ---- Loading

void InstallSignIn(System& sys) {
  // Each call makes a new module, so nothing of an earlier visit is carried over.
  sys.functions.define_default(
      Load, [&sys] { return std::shared_ptr<Module>(std::make_shared<SignInPanels>(sys)); });
  // The offline stand-in's ticker, while sides may sign in. Once the online account is loaded
  // (its sign-ins hear the service's news), its own ticker comes by on every screen for the
  // stand-in, and this one stays still.
  auto since = std::make_shared<scene::Stopwatch>();
  ScreenBehaviour ticker;
  // Both functions share one stopwatch, so time left from an earlier visit does not count towards
  // the first tick.
  ticker.begin = [since] { since->reset(); };
  ticker.update = [&sys, since](double dt) {
    if (sys.functions.overridden(fn::StartSignIn.name)) return;
    since->advance(dt);
    if (!since->reached(kOnlineTickSeconds)) return;
    // Starts again from zero and does not carry the rest over: one long frame covering several
    // intervals gives a single tick, not a burst of them.
    since->reset();
    sys.functions.call(fn::OnlineTick);
  };
  sys.keep(sys.svc.screens.add_behaviour(kScreenSelectProfile, std::move(ticker)));
}

}  // namespace qlv::ProfileSignIn
