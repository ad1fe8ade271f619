/*
 * Works out what one player's side of profile selection shows, and builds and drives the panel
 * that shows it. Free functions derive the place, the first focus, the join price, the prompt, the
 * controller label and the strip's content; the panel's methods put the results into actors. The
 * constructor builds the join part, the list part and the top pieces, then sets the focus and
 * calls Set, which needs the strip already made. After that the frame reacts to messages, and its
 * handlers hold `this`, so the panel must live as long as they can run.
 */
#include "players/profile_panel.hpp"

#include <algorithm>
#include <cmath>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "players/later_subsystems.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/all.hpp"

namespace qlv::SelectProfile {

namespace {

constexpr const char* kSection = kScreenSelectProfile;
constexpr double kHalfW = kPanelWidth / 2, kHalfH = kPanelHeight / 2;
// The list column on the left, the data strip on the right.
constexpr double kListX = -kHalfW + 62;
constexpr double kStripX = 58, kStripWidth = 100;
constexpr double kAvatarSize = 64, kAvatarY = -62;
constexpr Color kPromptGrey{0.55, 0.6, 0.75, 1};
// Tap areas draw nothing one can see, but a fully transparent object takes no touches.
constexpr double kHitAlpha = 0.001;

// `zoom` is the resting value to come back to, which differs between the whole panel and a label
// within it. Finishing first keeps an earlier tween from mixing with the jump.
void Jump(scene::Actor& a, double zoom) {
  a.finishtweening().zoom(zoom * 1.15).linear(0.175).zoom(zoom);
}

}  // namespace

// Gives nothing for a value that is not text; an empty result equals no player, so the handlers
// ignore such a message.
std::optional<PlayerNumber> PlayerIn(const Value& params, const char* key) {
  const Value v = params.get(key);
  return v.is_text() ? ParsePlayer(v.as_text()) : std::nullopt;
}

PanelPlace PlacePanel(double w, double h, PlayerNumber pn) {
  PanelPlace p;
  const double cx = w / 2, cy = h / 2;
  const double side = pn == PlayerNumber::P1 ? -1 : 1;
  if (h > w) {
    p.zoom = std::max(1.0, std::min({1.6, (w - 40) / 290, (h - 96) / 560}));
    p.x = cx;
    p.y = cy + side * 140 * p.zoom;
  } else {
    p.zoom = std::min({1.25, h / 400, (cx - 16) / 279});
    p.x = cx + side * 165 * p.zoom;
    p.y = cy + 6;
  }
  return p;
}

// During a fast switch only the player's current profile counts, and [Guest] is the answer when it
// has no row. Otherwise the default profile comes first, then the sign-in row, then [Guest]; a
// default folder that no row has falls through to the next choice.
int InitialFocus(const FocusFacts& facts, const ProfileList& rows) {
  if (facts.fast_switch) {
    for (const ProfileRow& row : rows)
      if (facts.current_guid && !row.guid.empty() && row.guid == *facts.current_guid)
        return row.index;
    return 0;
  }
  if (facts.default_dir)
    for (const ProfileRow& row : rows)
      if (!row.dir.empty() && row.dir == *facts.default_dir) return row.index;
  if (!rows.empty() && rows.back().remote) return rows.back().index;
  return 0;
}

// Fills in only the facts for the case at hand. A profile that is not persistent gives no GUID, so
// InitialFocus settles on [Guest]. Outside a fast switch the stored ID becomes a row's folder
// through ProfileIdOf; an ID without a row leaves default_dir unset.
FocusFacts FocusFactsOf(const System& sys, PlayerNumber pn, const ProfileList& rows) {
  FocusFacts f;
  f.fast_switch = sys.global().FastProfileSwitchInProgress;
  if (f.fast_switch) {
    if (auto profile = sys.svc.players.profile(pn); profile && profile->persistent)
      f.current_guid = profile->guid;
    return f;
  }
  const std::string id =
      EnginePrefText(sys, "DefaultLocalProfileID" + std::string(ShortName(pn)), "");
  if (!id.empty())
    for (const ProfileRow& row : rows)
      if (!row.remote && ProfileIdOf(row.dir) == id) f.default_dir = row.dir;
  return f;
}

// With two players for one credit, a side that joins after the other pays nothing: at 2 coins per
// credit the first needs 2 coins and the second 0. Outside pay mode, and in event mode, the price
// is 0.
int CoinsNeededToJoin(const System& sys) {
  if (sys.svc.machine.coin_mode() != CoinMode::Pay || sys.svc.machine.is_event_mode()) return 0;
  const bool anyone = sys.svc.players.is_side_joined(PlayerNumber::P1) ||
                      sys.svc.players.is_side_joined(PlayerNumber::P2);
  if (anyone && sys.svc.machine.premium() == Premium::TwoPlayersFor1Credit) return 0;
  return CoinsPerCredit(EnginePrefNumber(sys, "CoinsPerCredit", 1));
}

bool EnoughCreditsToJoin(const System& sys) {
  return sys.svc.machine.coins() >= CoinsNeededToJoin(sys);
}

std::string JoinPrompt(const System& sys) {
  const ThemeResources& theme = sys.svc.theme;
  if (sys.svc.machine.coin_mode() != CoinMode::Home && !EnoughCreditsToJoin(sys))
    return theme.get_string(kSection, "EnterCreditsToJoin");
  return theme.get_string(kSection, Look::TouchFirst(sys) ? "TapToJoin" : "PressStartToJoin");
}

// The label is hidden only when there is no controller at all; when there are some but none on
// this side, a dim text says so. Several names are joined, as in "Pad + Keyboard". The room is
// narrower when the sign-in button stands on the same line.
ControllerLabelLook ControllerLabelFor(const System& sys, PlayerNumber pn,
                                       const std::vector<Controller>& controllers,
                                       bool sign_in_button) {
  ControllerLabelLook look;
  look.room = sign_in_button ? 124 : 200;
  look.visible = !controllers.empty();
  for (const Controller& c : controllers)
    if (c.side == pn) look.text += (look.text.empty() ? "" : " + ") + c.name;
  if (look.text.empty()) {
    look.text = sys.svc.theme.get_string(kSection, "NoController");
    look.dim = true;
  }
  return look;
}

// An unset text differs from an empty one: Set hides what is unset, so [Guest] has no songs or
// modifiers text, while the sign-in row has an empty modifiers text. A noteskin or judgment piece
// is named only when the underlay holds it, so the previews must have been added before.
StripLook StripFor(const System& sys, const ProfileRow* row, const Avatars& avatars,
                   const scene::Frame* underlay) {
  StripLook look;
  const ThemeResources& theme = sys.svc.theme;
  if (!row) {
    look.placeholder_text = theme.get_string(kSection, "GuestProfile");
    return look;
  }
  look.placeholder_text = theme.get_string("ProfileAvatar", "NoAvatar");
  if (row->remote) {
    look.songs = theme.get_string(kSection, "SignInWithQuorlavineHelp");
    look.mods = "";
    return look;
  }
  if (auto it = avatars.find(row->index); it != avatars.end()) {
    look.placeholder = false;
    look.avatar = it->second;
  }
  look.songs = row->totalsongs;
  if (row->quorlavine) *look.songs += "\nQuorlavine: " + *row->quorlavine;
  if (row->noteskin && underlay && underlay->child("NoteSkin_" + *row->noteskin))
    look.noteskin_piece = "NoteSkin_" + *row->noteskin;
  if (row->judgment && underlay) {
    const std::string name = "JudgmentGraphic_" + StripSpriteHints(*row->judgment);
    if (underlay->child(name)) look.judgment_piece = name;
  }
  look.mods = row->mods;
  return look;
}

// ---- The panel

ProfilePanel::ProfilePanel(System& sys, PlayerNumber pn, ProfileScroller& scroller,
                           const ProfileList& rows, const Avatars& avatars,
                           ProfileSignIn::Module* sign_in, const scene::Frame& underlay)
    : sys_(sys),
      pn_(pn),
      scroller_(scroller),
      rows_(rows),
      avatars_(avatars),
      sign_in_module_(sign_in),
      underlay_(&underlay) {
  const PanelPlace place = PlacePanel(sys.svc.display.width(), sys.svc.display.height(), pn);
  place_ = place;
  zoom_ = place.zoom;
  const auto* remote = sys.functions.find(fn::RemoteProfilesOn);
  // Set before the build functions, as build_top shows or hides the sign-in button by it.
  remote_on_ = remote && (*remote)();
  frame_ = std::make_unique<scene::Frame>(scene::Frame::make()
                                              .name(std::string(ShortName(pn)) + "Frame")
                                              .xy(place.x, place.y)
                                              .zoom(zoom_));
  // take_frame gives frame_ away and leaves it null, so later work on the frame goes through this
  // plain pointer.
  frame_ptr_ = frame_.get();
  build_join();
  build_list(underlay);
  build_top();

  const PlayerNumber me = pn;
  frame_->on("InvalidChoice", [this, me](scene::Actor&, const Value& p) {
    if (PlayerIn(p, "PlayerNumber") == me) Shake();
  });
  // This message is not checked for a player, so each panel that gets it shakes.
  frame_->on("PreventEscape", [this](scene::Actor&) { Shake(); });
  frame_->on("PlayerJoined", [this, me](scene::Actor& a, const Value& p) {
    if (PlayerIn(p, "Player") == me) Jump(a, zoom_);
  });
  frame_->on("SelectedProfile", [this, me](scene::Actor&, const Value& p) {
    if (PlayerIn(p, "PlayerNumber") == me)
      prompt_->settext(sys_.svc.theme.get_string(kSection, "Waiting"));
  });
  frame_->on("UnselectedProfile", [this, me](scene::Actor&, const Value& p) {
    if (PlayerIn(p, "PlayerNumber") == me) ResetText();
  });
  frame_->on("CoinsChanged", [this, me](scene::Actor&) {
    if (sys_.svc.machine.coin_mode() != CoinMode::Home && EnoughCreditsToJoin(sys_) &&
        !sys_.svc.players.is_side_joined(me))
      prompt_->settext(sys_.svc.theme.get_string(kSection, "PressStartToJoin"));
  });
  frame_->on("ControllerSidesChanged", [this](scene::Actor&) { RefreshControllers(); });
  frame_->on("ControllerMoved", [this, me](scene::Actor&, const Value& p) {
    if (PlayerIn(p, "Player") == me) Jump(*controller_label_, 1);
  });
  frame_->on("On", [this](scene::Actor&) { RefreshControllers(); });
  // A joined side shrinks away as a whole. On a side that is not joined only the join panel and
  // the prompt get an exit tween.
  frame_->on("Off", [this, me](scene::Actor& a) {
    if (sys_.svc.players.is_side_joined(me)) {
      a.finishtweening().bounceend(0.35).zoom(0);
      return;
    }
    for (const char* piece : {"Panel"})
      if (scene::Actor* panel = join_->child(piece))
        panel->finishtweening().linear(0.25).diffusealpha(0).zoomy(0.85);
    prompt_->finishtweening().linear(0.1).diffusealpha(0);
  });

  // Wheel, strip and name text are all set from one index, so they agree from the start. For
  // [Guest] row_of gives null, which Set shows as a guest and the name text as empty.
  const int focus = InitialFocus(FocusFactsOf(sys, pn, rows), rows);
  scroller_.focus_index(focus);
  const ProfileRow* row = row_of(focus);
  Set(row);
  selected_text_->settext(row ? row->displayname : std::string());
  ResetText();
}

ProfilePanel::~ProfilePanel() = default;

// The actors stay where they are in memory when ownership moves, so the pointers kept by the build
// functions hold as long as the new owner keeps the tree.
std::unique_ptr<scene::Frame> ProfilePanel::take_frame() {
  return std::move(frame_);
}

const ProfileRow* ProfilePanel::row_of(int index) const {
  for (const ProfileRow& row : rows_)
    if (row.index == index) return &row;
  return nullptr;
}

// A neon panel that grows from 85 % height and fades in over 0.3 s as the screen comes on.
static scene::Frame& AddGlass(const System& sys, scene::Frame& parent, Color color, double fill,
                              bool glow) {
  Look::PanelParams p;
  p.w = kPanelWidth;
  p.h = kPanelHeight;
  p.color = color;
  p.fill = fill;
  p.glow = glow;
  // The Off handler finds the join panel by this name.
  p.Name = "Panel";
  scene::Frame& panel = parent.add(Look::Panel(sys, p));
  panel.zoomy(0.85).diffusealpha(0).on(
      "On", [](scene::Actor& a) { a.decelerate(0.3).zoomy(1).diffusealpha(1); });
  return panel;
}

void ProfilePanel::build_join() {
  join_ = &frame_->add(scene::Frame::make().name("JoinFrame"));
  Color dim = Look::Colors.Dim;
  dim.a = 0.6;
  AddGlass(sys_, *join_, dim, 0.6, false);
  prompt_ =
      &join_->add(scene::Text::make(Look::Fonts.Display22)
                      .name("Prompt")
                      .wrapwidthpixels(165)
                      .maxwidth(165)
                      .diffusealpha(0)
                      .diffuseshift()
                      .effectcolor1(Color{1, 1, 1, 1})
                      .effectcolor2(kPromptGrey)
                      .on("On", [](scene::Actor& a) { a.sleep(0.3).linear(0.1).diffusealpha(1); }));
  join_hit_ = &join_->add(
      scene::Quad::make().name("Hit").size(kPanelWidth, kPanelHeight).diffusealpha(kHitAlpha));
}

void ProfilePanel::build_list(const scene::Frame& underlay) {
  const Color mine = Look::PlayerColor(pn_);
  scroller_frame_ = &frame_->add(scene::Frame::make().name("ScrollerFrame"));
  AddGlass(sys_, *scroller_frame_, mine, Look::kDefaultPanelFill, true);
  Color bar = mine;
  bar.a = 0.3;
  scroller_frame_->add(
      scene::Quad::make()
          .name("FocusBar")
          .size(116, 30)
          .x(kListX)
          .diffuse(bar)
          .diffusealpha(0)
          .on("On", [](scene::Actor& a) { a.sleep(0.3).linear(0.1).diffusealpha(0.3); }));
  // The frame can be taken out of a scroller once, so one scroller serves one panel. Slot 5 lies
  // at 35 * 5 = 175 in the wheel; raising the wheel by 175 puts the focused name on the focus bar.
  scene::Frame& wheel = scroller_frame_->add(scroller_.take_frame());
  wheel.name("Scroller").xy(kListX, -ProfileScroller::kSpacing * ProfileScroller::kFocusSlot);
  // Names scrolling past the panel's edges, and a modifiers line too long for the strip, are
  // hidden under these.
  for (double y : {-kHalfH - 60, kHalfH + 60})
    scroller_frame_->add(scene::Quad::make()
                             .name("Mask")
                             .size(kPanelWidth + 8, 120)
                             .y(y)
                             .mask(scene::MaskMode::Source));
  underlay_ = &underlay;
  build_strip();
  // Without the module an empty hidden frame takes its place, so sign_in_ points at a frame in
  // either case.
  sign_in_ = sign_in_module_ ? &frame_->add(sign_in_module_->Panel(pn_))
                             : &frame_->add(scene::Frame::make().name("SignIn").visible(false));
}

void ProfilePanel::build_strip() {
  const Color mine = Look::PlayerColor(pn_);
  data_ = &scroller_frame_->add(scene::Frame::make().name("DataFrame").x(kStripX));
  Color back = Look::Colors.Panel;
  back.a = 0.5;
  data_->add(scene::Quad::make()
                 .name("Background")
                 .size(kStripWidth + 8, kPanelHeight - 24)
                 .diffuse(back)
                 .diffusealpha(0)
                 .on("On", [](scene::Actor& a) { a.sleep(0.3).linear(0.1).diffusealpha(0.5); }));
  // The fade belongs to this frame and not to the single pieces, so Set can change them while it
  // runs. It starts at 0.45 s, after the backdrop is done at 0.4 s.
  scene::Frame& texts = data_->add(scene::Frame::make().name("Texts").diffusealpha(0).on(
      "On", [](scene::Actor& a) { a.sleep(0.45).linear(0.1).diffusealpha(1); }));

  Color square = Look::Colors.Panel;
  square.a = 0.9;
  placeholder_ = &texts.add(scene::Frame::make().name("Placeholder").y(kAvatarY));
  placeholder_->add(scene::Quad::make().size(kAvatarSize, kAvatarSize).diffuse(square));
  // The icon's centre lies at 42 % of the square's height: 64 * (0.42 - 0.5) = -5.12 from the
  // middle. The label lies at 86 %, 23.04 below the middle.
  placeholder_->add(scene::Sprite::make(Look::Art(sys_, "modes/account.png"))
                        .name("Icon")
                        .zoomto(kAvatarSize * 0.62, kAvatarSize * 0.62)
                        .y(kAvatarSize * (0.42 - 0.5))
                        .diffuse(mine)
                        .blend(scene::BlendMode::Add));
  placeholder_text_ = &placeholder_->add(scene::Text::make(Look::Fonts.Body12)
                                             .name("Label")
                                             .y(kAvatarSize * (0.86 - 0.5))
                                             .maxwidth(kAvatarSize - 4)
                                             .diffuse(Look::Colors.Dim));
  avatar_ = &texts.add(scene::Sprite::make().name("Avatar").y(kAvatarY).visible(false));
  // The limits apply before the zoom, so each is divided by it: 100 / 0.85 is about 117.6, drawn
  // 100 wide. A drawn height of at most 32 ends the text by y 6, above the line at 10.
  songs_ = &texts.add(scene::Text::make(Look::Fonts.Body12)
                          .name("Songs")
                          .valign(0)
                          .y(-26)
                          .zoom(0.85)
                          .wrapwidthpixels(kStripWidth / 0.85)
                          .maxheight(32 / 0.85)
                          .diffuse(Look::Colors.Text));
  Color line = mine;
  line.a = 0.7;
  texts.add(scene::Quad::make().name("Line").size(kStripWidth - 10, 1).y(10).diffuse(line));
  // Neither proxy has a target until Set gives it a piece of the underlay.
  noteskin_ = &texts.add(scene::Proxy::make().name("NoteSkin").xy(-26, 36).zoom(0.5));
  judgment_ = &texts.add(scene::Proxy::make().name("Judgment").xy(18, 36).zoom(0.16));
  // Unlike the songs text this one has no height limit; a long text runs on downwards until the
  // lower mask hides it.
  mods_ = &texts.add(scene::Text::make(Look::Fonts.Body12)
                         .name("Mods")
                         .valign(0)
                         .y(62)
                         .zoom(0.8)
                         .wrapwidthpixels(kStripWidth / 0.8)
                         .diffuse(Look::Colors.Dim)
                         .mask(scene::MaskMode::Outside));
}

void ProfilePanel::build_top() {
  const Color mine = Look::PlayerColor(pn_);
  sign_in_button_ = &frame_->add(
      scene::Frame::make().name("SignInButton").xy(-kHalfW + 46, -kHalfH - 20).visible(remote_on_));
  Look::PanelParams button;
  button.w = 92;
  button.h = 26;
  button.color = mine;
  button.fill = 0.85;
  sign_in_button_->add(Look::Panel(sys_, button));
  sign_in_button_->add(scene::Sprite::make(Look::Art(sys_, "modes/account.png"))
                           .name("Icon")
                           .x(-30)
                           .zoomto(20, 20)
                           .diffuse(mine)
                           .blend(scene::BlendMode::Add));
  scene::Text& label =
      sign_in_button_->add(scene::Text::make(Look::Fonts.Body12)
                               .name("Label")
                               .x(10)
                               .maxwidth(56)
                               .settext(sys_.svc.theme.get_string(kSection, "SignInButton"))
                               .diffuse(Look::Colors.Text));
  // `label` is captured by reference, which holds because it is a child of the button that carries
  // this handler.
  sign_in_button_->on("SignIn", [this, &label](scene::Actor&, const Value& p) {
    label.settext(sys_.svc.theme.get_string(
        kSection, p.get("open").truthy() ? "ProfilesButton" : "SignInButton"));
  });
  // Larger than the drawn button of 92 x 26: 10 more on each side, 7 more above and below.
  sign_in_hit_ =
      &sign_in_button_->add(scene::Quad::make().name("Hit").size(112, 40).diffusealpha(kHitAlpha));

  // Stands at the panel's right edge, from which the pill reaches leftwards. RefreshControllers
  // sets the pill's real width; 40 is only its first value.
  controller_label_ = &frame_->add(
      scene::Frame::make().name("ControllerLabel").xy(kHalfW, -kHalfH - 20).visible(false));
  Color pill = mine;
  pill.a = 0.35;
  controller_pill_ = &controller_label_->add(
      scene::Quad::make().name("Pill").size(40, 22).halign(1).diffuse(pill));
  controller_text_ = &controller_label_->add(scene::Text::make(Look::Fonts.Body12).name("Text"));

  usb_icon_ = &frame_->add(
      scene::Sprite::make(sys_.svc.theme.graphic_path("ScreenMemoryCard overlay/usbicon.png"))
          .name("USBIcon")
          .rotationz(90)
          .zoom(0.8175)
          .y(kHalfH + 24)
          .visible(false)
          .diffuseshift()
          .effectperiod(1.5)
          .effectcolor1(Color{1, 1, 1, 1})
          .effectcolor2(Color{1, 1, 1, 0.5}));
  // Close under the panel: in portrait, player 2's SIGN IN button stands just below player 1's
  // panel, and a name lower down would run into it.
  selected_text_ =
      &frame_->add(scene::Text::make(Look::Fonts.Display22)
                       .name("SelectedProfileText")
                       .y(kHalfH + 14)
                       .maxwidth(260)
                       .diffuse(mine)
                       .cropright(1)
                       .on("On", [](scene::Actor& a) { a.sleep(0.2).linear(0.2).cropright(0); }));
}

// Needs the strip built; null means [Guest]. Both proxies and all texts are set on each call, so
// nothing of the row before stays in sight. Without a new picture the avatar keeps its old one,
// but hidden.
void ProfilePanel::Set(const ProfileRow* row) {
  const StripLook look = StripFor(sys_, row, avatars_, underlay_);
  placeholder_->visible(look.placeholder);
  placeholder_text_->settext(look.placeholder_text);
  avatar_->visible(!look.placeholder);
  if (look.avatar) {
    auto& sprite = static_cast<scene::Sprite&>(*avatar_);
    // The crop comes after the load, as it has to fit the picture just loaded into the 64 x 64
    // square.
    sprite.load(*look.avatar);
    sprite.cropto(kAvatarSize, kAvatarSize);
  }
  songs_->visible(look.songs.has_value());
  songs_->settext(look.songs.value_or(""));
  auto* noteskin = static_cast<scene::Proxy*>(noteskin_);
  noteskin->settarget(look.noteskin_piece ? underlay_->child(*look.noteskin_piece) : nullptr);
  noteskin->visible(look.noteskin_piece.has_value());
  static_cast<scene::Proxy*>(judgment_)->settarget(underlay_->child(look.judgment_piece));
  mods_->visible(look.mods.has_value());
  mods_->settext(look.mods.value_or(""));
}

// Measures in screen coordinates against the resting place and zoom, so a shake or jump under way
// does not shift the area. A point right on the edge counts as inside.
bool ProfilePanel::holds(double x, double y) const {
  return std::abs(x - place_.x) <= kHalfW * zoom_ && std::abs(y - place_.y) <= kHalfH * zoom_;
}

void ProfilePanel::ResetText() {
  prompt_->settext(JoinPrompt(sys_));
}

// The text and its width limit must be set before the width is measured. With room 124, a text 60
// wide gives a pill of 80 and stands at -40; one of 150 is held to 104 and gives 124, the whole
// room. Without a controller service the list is empty and the label hidden.
void ProfilePanel::RefreshControllers() {
  const std::vector<Controller> controllers =
      sys_.svc.controllers ? sys_.svc.controllers->GetControllers() : std::vector<Controller>{};
  const ControllerLabelLook look = ControllerLabelFor(sys_, pn_, controllers, remote_on_);
  controller_label_->visible(look.visible);
  controller_text_->settext(look.text);
  controller_text_->maxwidth(look.room - 20);
  controller_text_->diffuse(look.dim ? Look::Colors.Dim : Look::Colors.Text);
  const double pill = std::min(controller_text_->zoomed_width(), look.room - 20) + 20;
  controller_pill_->setwidth(pill);
  controller_text_->x(-pill / 2);
}

// The steps 5, -10 and 5 add up to 0, so the frame ends where it began. Finishing an earlier
// shake, instead of cutting it off, keeps repeated shakes from moving the panel away.
void ProfilePanel::Shake() {
  frame_ptr_->finishtweening();
  frame_ptr_->bounceend(0.1).addx(5).bounceend(0.1).addx(-10).bounceend(0.1).addx(5);
}

}  // namespace qlv::SelectProfile
