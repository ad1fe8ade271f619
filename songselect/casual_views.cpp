/*
 * Builds the casual selection screen as a tree of actors over one Run, the model that the wheels,
 * the input and these pieces share. Build adds the pieces from back to front and leaves raw
 * pointers to several of them in the model, while the tree owns them. From then on the screen is
 * driven by messages: a change of focus is broadcast, and the pieces that care fade, move or
 * change their text in answer. The wheels are filled during Build, so the On handler repeats that
 * news through AnnounceStart once the screen is up. If the menu timer runs, WatchTimer looks at it
 * twice a second and, at its end, saves the option rows and moves on.
 */
#include "songselect/casual_views.hpp"

#include <array>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/game_mode.hpp"
#include "core/menu_timer_poll.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "scene/all.hpp"
#include "songselect/casual_select.hpp"
#include "songselect/header.hpp"

namespace qlv::casual {

namespace {

// Seconds that input stays shut after a change of focus. The longest focus tween among the pieces
// below is 0.3 s of waiting and 0.1 s of fading, so the screen has settled before a press counts.
constexpr double kTransitionTime = 0.5;

// ---- The pieces

std::unique_ptr<scene::Sprite> Arrow(const System& sys, double zoom, bool left) {
  auto arrow = std::make_unique<scene::Sprite>(scene::Sprite::make(Art(sys, "arrow.png")));
  // One picture serves both directions: it points right as drawn and is turned half round for the
  // left.
  arrow->zoom(zoom).rotationz(left ? 180 : 0);
  arrow->on("Press", [zoom](scene::Actor& a) {
    // Finishing the running tween first puts the arrow back at full zoom, so quick presses each
    // give a whole dip instead of queueing up. At zoom 0.25 it shrinks to 0.175 and returns, in
    // 0.1 s altogether.
    a.finishtweening()
        .linear(0.05)
        .zoom(zoom * 0.7)
        .glow(Color{1, 1, 1, 0x22 / 255.0})
        .linear(0.05)
        .zoom(zoom)
        .glow(Color{1, 1, 1, 0});
  });
  return arrow;
}

// The glow pulses between clear and solid white. Both callers add it before the arrow itself,
// which keeps it underneath.
void AddArrowGlow(const System& sys, scene::Frame& into, double x, double zoom, bool left) {
  into.add(scene::Sprite::make(Art(sys, "arrow_glow.png"))
               .x(x)
               .zoom(zoom)
               .rotationz(left ? 180 : 0)
               .diffuseshift()
               .effectcolor1(Color{1, 1, 1, 0})
               .effectcolor2(Color{1, 1, 1, 1}));
}

}  // namespace

// Needs nothing but the display size and the theme's text, so it can be shown without a
// CasualSetup or a Run.
std::unique_ptr<scene::Frame> NoValidSongs(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("NoValidSongs"));
  root->add(
      scene::Quad::make().size(w, 30).valign(0).x(w / 2).diffuse(Color{0, 0, 0, 0xdd / 255.0}));
  // The veil covers the whole screen, the top bar included, and goes in before the text so that
  // the text stays bright.
  root->add(scene::Quad::make().size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.6}));
  root->add(scene::Text::make("Common Normal")
                .settext(Str(sys, "NoValidSongs"))
                .xy(w / 2, h / 2)
                .zoom(1.1)
                .wrapwidthpixels(320));
  return root;
}

// Makes no actors. It stores the setup and reads the display size once; the pieces take their
// places from run_.w and run_.h, so both must be set before Build runs.
CasualOverlay::CasualOverlay(System& sys, CasualSetup setup) : Widget(sys), run_(sys) {
  run_.setup = std::move(setup);
  run_.w = sys.svc.display.width();
  run_.h = sys.svc.display.height();
}

// The order of the add calls is the drawing order: the options' ground lies at the back, the song
// wheel covers the band, and the header covers the song wheel. Moving a line here changes what
// hides what.
void CasualOverlay::Build() {
  Run& r = run_;
  System& sys = r.sys;
  scene::Frame* root = &this->root();
  root->add(PlayerOptionsShared());
  AddSongBand();
  // r is a reference to run_, so the captured name still refers to the member after Build returns.
  // The overlay must therefore stay where it is in memory while its wheels live.
  r.songs = std::make_unique<Look::ListWheel>(
      "SongWheel", kSongItems, [&r](scene::Frame& item) { return MakeSongItem(r, item); });
  // The wheel's frame goes into the tree and the wheel object stays in the model. song_frame is a
  // borrowed pointer to the part now in the tree.
  r.song_frame = &root->add(r.songs->take_frame());
  // The same shift as the SongWheelShared frame in AddSongBand. Change both together, or the
  // pictures leave their band.
  r.song_frame->y(-13);
  root->add(Header());
  r.groups = std::make_unique<Look::ListWheel>(
      "GroupWheel", kGroupItems, [&r](scene::Frame& item) { return MakeGroupItem(r, item); });
  r.group_frame = &root->add(r.groups->take_frame());
  // Group items are drawn by their depth and not by the order they were added, so nearer ones can
  // cover farther ones.
  r.group_frame->drawbyzposition(true);
  root->add(FooterHelpText());
  root->add(SoundEffects());
  AddOptionsWheels(*root);
  root->add(StartButton());
  // Input comes back 0.5 s after each focus message.
  r.input_clock = &root->add(scene::Frame::make().name("InputClock"));
  // stoptweening drops an EnableInput still waiting from an earlier message, so input returns half
  // a second after the last one. With messages at 0 and 0.3 s it comes back at 0.8 s, not at 0.5
  // s.
  const auto back_on = [](scene::Actor& a) {
    a.stoptweening().sleep(kTransitionTime).queuecommand("EnableInput");
  };
  r.input_clock->on("SwitchFocusToGroups", back_on)
      .on("SwitchFocusToSongs", back_on)
      .on("SwitchFocusToSingleSong",
          [&r, back_on](scene::Actor& a) {
            // The rows are set up before the clock starts, so they hold this song's choices by the
            // time input opens.
            InitOptionRowsForSingleSong(r);
            back_on(a);
          })
      .on("EnableInput", [&r](scene::Actor&) { r.Enabled = true; });

  // The group wheel's fill opens the current group on the song wheel.
  r.Players = HumanPlayers(sys);
  // Agrees with the SwitchFocusToSongs that AnnounceStart broadcasts; the model and the pieces
  // must open on the same focus.
  r.WheelWithFocus = Focus::Songs;
  r.groups->fill(static_cast<int>(r.setup.Groups.size()), r.setup.group_index);
  // Input starts shut. The focus message sent by AnnounceStart starts the input clock, which opens
  // it half a second later.
  r.Enabled = false;

  on(*root, "Code", [&r](scene::Actor&, const Value& params) {
    const std::string name = params.get("Name").to_plain_text();
    System& s = r.sys;
    if (name == "Exit") {
      // In event mode Exit leaves by the branch for a cancelled selection. Otherwise it works only
      // before the first stage has been played, by switching the game mode; after that it is
      // ignored.
      if (s.svc.machine.is_event_mode()) {
        GoTo(r, s.branch.ask("SSMCancel"));
      } else if (s.global().Stages.PlayedThisGame == 0) {
        // The mode goes into the global state first, because SetGameModePreferences is handed no
        // mode of its own. The metrics are then read again, and the screen change comes last so
        // that the next screen is built on the new values.
        s.global().GameMode = "ITG";
        SetGameModePreferences(s);
        s.svc.theme.reload_metrics();
        GoTo(r, kScreenReloadSSM);
      }
    } else if (name == "CancelSingleSong" && r.WheelWithFocus == Focus::Options) {
      CancelSongChoice(r);
    }
  });
  on(*root, "On", [this, root] {
    AnnounceStart();
    // The first look is taken at once; WatchTimer queues the later ones itself. Without a running
    // timer the chain is never started.
    if (MenuTimerRuns(this->sys())) root->playcommand("TimerWatch");
  });
  on(*root, "TimerWatch", [this, root] { WatchTimer(*root); });
}

std::unique_ptr<scene::Frame> CasualOverlay::Header() {
  Run& run = run_;
  System& sys = run.sys;
  const double w = run.w;
  auto header = std::make_unique<scene::Frame>(scene::Frame::make().name("Header"));
  // The quad is one pixel high, so its zoomy is the band's height in pixels: 32 while the groups
  // have focus, header_h for the songs. A chosen song leaves the height as it was.
  header->add(scene::Quad::make()
                  .name("Band")
                  .size(w, 1)
                  .valign(0)
                  .x(w / 2)
                  .zoomy(run.setup.places.header_h)
                  .diffuse(Color{0, 0, 0, 0xdd / 255.0})
                  .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).zoomy(32); })
                  .on("SwitchFocusToSongs", [&run](scene::Actor& a) {
                    // Waits out the 0.1 s in which the title fades, so the band does not change
                    // height behind text that is still visible.
                    a.sleep(0.1).linear(0.1).zoomy(run.setup.places.header_h);
                  }));
  // Title and stage text take turns: whichever leaves fades in 0.1 s, and the other waits 0.25 s
  // before it comes. Both start clear, as the focus message at the start decides which is shown.
  header->add(scene::Text::make("Common Normal")
                  .name("HeaderText")
                  .settext(Str(sys, "HeaderText"))
                  .halign(0)
                  .xy(10, 15)
                  .zoom(ByScreenWidth(w, 0.5, 0.6))
                  .diffusealpha(0)
                  .on("SwitchFocusToGroups",
                      [](scene::Actor& a) { a.sleep(0.25).linear(0.1).diffusealpha(1); })
                  .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
                  .on("Off", [](scene::Actor& a) { a.linear(0.33).diffusealpha(0); }));
  // In event mode there is no StageText actor at all, so code that looks it up by name has to
  // allow for that.
  if (!sys.svc.machine.is_event_mode())
    header->add(
        scene::Text::make("Common Normal")
            .name("StageText")
            .settext(SSM_Header_StageText(sys))
            .halign(1)
            .xy(w - 8, EnginePrefBool(sys, "MenuTimer") ? 44 : 34)
            .zoom(0.5)
            .diffusealpha(0)
            .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
            .on("SwitchFocusToSongs",
                [](scene::Actor& a) { a.sleep(0.25).linear(0.1).diffusealpha(1); }));
  return header;
}

std::unique_ptr<scene::Text> CasualOverlay::FooterHelpText() {
  Run& run = run_;
  System& sys = run.sys;
  auto footer = std::make_unique<scene::Text>(scene::Text::make("Common Normal"));
  footer->name("FooterHelpText").xy(run.w / 2, run.h - 16).zoom(0.7).diffusealpha(0);
  // Makes one handler per focus. The key is kept as a bare pointer, which holds because the
  // callers pass string literals; a temporary string's characters would be gone by the time the
  // message comes.
  const auto show = [&sys](const char* key) {
    return [&sys, key](scene::Actor& a) {
      std::string k = key;
      // The preference is read at each message and not at build time, so the help follows its
      // present value.
      if (k == "FooterTextSingleSong" && EnginePrefBool(sys, "ThreeKeyNavigation"))
        k = "FooterTextSingleSong3Key";
      // Handlers receive a plain Actor. The cast is valid because this handler is put on the
      // footer text alone.
      static_cast<scene::Text&>(a).settext(Str(sys, k));
      a.finishtweening().diffusealpha(0).linear(0.15).diffusealpha(1);
    };
  };
  footer->on("SwitchFocusToGroups", show("FooterTextGroups"))
      .on("SwitchFocusToSongs", show("FooterTextSongs"))
      .on("SwitchFocusToSingleSong", show("FooterTextSingleSong"));
  return footer;
}

std::unique_ptr<scene::Frame> CasualOverlay::StartButton() {
  Run& run = run_;
  System& sys = run.sys;
  // Fades in 0.3 s after a song is chosen, together with the options' ground, and out at once when
  // focus goes back. It starts clear, since the screen opens on the songs.
  auto button = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("StartButton")
          .xy(run.w / 2, run.setup.places.start_y)
          .diffusealpha(0)
          .on("SwitchFocusToSingleSong",
              [](scene::Actor& a) { a.finishtweening().sleep(0.3).linear(0.1).diffusealpha(1); })
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); }));
  // The glow is 90 wide against the button's 75, so 7.5 shows on either side. It is added first to
  // lie behind the button.
  button->add(scene::Sprite::make(Art(sys, "start_glow.png"))
                  .zoomtowidth(1.2 * 75)
                  .diffuseshift()
                  .effectcolor1(Color{0.333, 0.8, 0.333, 0})
                  .effectcolor2(ColorFromHex("#55CC55FF")));
  button->add(scene::Quad::make()
                  .size(75, 33)
                  .diffuseshift()
                  .effectcolor1(ColorFromHex("#33aa33"))
                  .effectcolor2(ColorFromHex("#55cc55")));
  const auto text = [&sys](const char* key) {
    return [&sys, key](scene::Actor& a) { static_cast<scene::Text&>(a).settext(Str(sys, key)); };
  };
  // The focus message sets the label back to Press as well, so a Start left over from an earlier
  // song is not shown for the next one.
  button->add(scene::Text::make("Common Normal")
                  .name("Text")
                  .settext(Str(sys, "Press"))
                  .zoom(0.9)
                  .diffuse(Color{0, 0, 0, 1})
                  .on("BothPlayersAreReady", text("Start"))
                  .on("CancelBothPlayersAreReady", text("Press"))
                  .on("SwitchFocusToSingleSong", text("Press")));
  return button;
}

std::unique_ptr<scene::Frame> CasualOverlay::SoundEffects() {
  auto sounds = std::make_unique<scene::Frame>(scene::Frame::make().name("SoundEffects"));
  // action is both the child's name and the word a PlaySFX message carries; section and name find
  // the sound in the theme. Adding a row here is enough to offer another sound.
  struct Effect {
    const char* action;
    const char* section;
    const char* name;
  };
  for (const Effect& e :
       {Effect{"ChangeGroup", "ScreenSelectMaster", "change"},
        Effect{"ChangeSong", "MusicWheel", "change"}, Effect{"Start", "Common", "Start"}})
    sounds->add(scene::Sound::make().name(e.action).load_theme(e.section, e.name).action(true));
  sounds->on("PlaySFX", [](scene::Actor& a, const Value& params) {
    const std::string action = params.get("Action").to_plain_text();
    // A child that is missing or is not a Sound gives null from the cast, so an unknown Action
    // stays silent.
    if (auto* sound = dynamic_cast<scene::Sound*>(static_cast<scene::Frame&>(a).child(action)))
      sound->play();
  });
  return sounds;
}

std::unique_ptr<scene::Frame> CasualOverlay::PlayerOptionsShared() {
  Run& run = run_;
  System& sys = run.sys;
  const double w = run.w;
  const CasualPlaces& p = run.setup.places;
  const double width = w / ByScreenWidth(w, 1.15, 1.5);
  auto area = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("PlayerOptionsShared")
          .diffusealpha(0)
          .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSongs", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
          .on("SwitchFocusToSingleSong",
              [](scene::Actor& a) { a.sleep(0.3).linear(0.1).diffusealpha(1); }));
  // The three quads share this frame's fade, so they need no focus handlers of their own. Info and
  // options grounds have one width and one middle, and the divider parts the two players' halves.
  area->add(scene::Quad::make()
                .name("SongInfoBG")
                .size(width, p.info_h)
                .xy(w / 2, p.info_y)
                .diffuse(Color{0, 0, 0, 0.9}));
  area->add(scene::Quad::make()
                .name("PlayerOptionsBG")
                .size(width, p.options_h)
                .xy(w / 2, p.options_y)
                .diffuse(Color{0, 0, 0, 0.9}));
  area->add(scene::Quad::make()
                .name("PlayerOptionsDivider")
                .size(2, p.divider_h)
                .xy(w / 2, p.options_y)
                .diffuse(Color{1, 1, 1, 0.75}));
  for (PlayerNumber pn : kPlayers) {
    // Prompts are made for the sides absent at build time, and only if late joining is allowed.
    // For other sides late_join is not written here, so readers must expect a side without a
    // prompt.
    if (sys.svc.players.is_side_joined(pn) || !AllowLateJoin(sys)) continue;
    scene::Text& prompt = area->add(scene::Text::make("Common Normal")
                                        .name("LateJoin" + std::string(ShortName(pn)))
                                        .settext(Str(sys, "PressStartToLateJoin"))
                                        .xy(w / 2 + (pn == PlayerNumber::P1 ? -150 : 150), p.join_y)
                                        .diffuseshift()
                                        .effectcolor1(Color{1, 1, 1, 1})
                                        .effectcolor2(Color{1, 1, 1, 0.5}));
    // The input handler tells the prompt of the side that joined.
    prompt.on("Joined",
              [](scene::Actor& a) { a.stopeffect().linear(0.15).zoom(1.4).linear(0.15).zoom(0); });
    // A borrowed pointer: the tree owns the prompt. After Joined the prompt has shrunk to zoom 0
    // but still exists, so the pointer stays good.
    run.late_join[static_cast<std::size_t>(SideIndex(pn))] = &prompt;
  }
  return area;
}

std::unique_ptr<scene::Frame> CasualOverlay::OptionRowFrame(PlayerNumber pn, int row,
                                                            const std::string& help) {
  Run& run = run_;
  System& sys = run.sys;
  // Rows count from 1 and lie 62 apart, so rows 1, 2 and 3 stand at 62, 124 and 186 below the
  // wheel's origin. A row starts both hidden and clear; Unhide has to undo both.
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make()
                                                  .name("item" + std::to_string(row))
                                                  .y(kRowSpacing * row)
                                                  .diffusealpha(0)
                                                  .visible(false));
  scene::Text& text = frame->add(
      scene::Text::make("Common Normal").settext(help).halign(0).zoom(0.9).diffusealpha(0.5));
  // Stays null when the row has no help text, which is why both focus handlers test it.
  scene::Quad* box = nullptr;
  if (!help.empty())
    box = &frame->add(scene::Quad::make()
                          .size(kBoxWidth, kBoxHeight)
                          .halign(0)
                          .y(26)
                          .diffuse(Color{1, 1, 1, 0.5}));
  scene::Frame& cursor = frame->add(scene::Frame::make().name("Cursor").y(26).visible(false));
  const double zoom = 0.15;
  for (bool left : {false, true}) {
    // The box runs from 0 to 200, so the arrows stand 16 outside it, at -16 and 216.
    const double x = left ? -16 : kBoxWidth + 16;
    scene::Frame& holder =
        cursor.add(scene::Frame::make().name(left ? "LeftArrow" : "RightArrow").x(x));
    AddArrowGlow(sys, holder, 0, zoom, left);
    holder.add(Arrow(sys, zoom, left)).name("Arrow");
    // The holder carries the arrow and its glow. A press is passed to the child named Arrow by
    // hand, so the glow keeps pulsing undisturbed.
    holder.on("Press", [](scene::Actor& a) {
      if (scene::Actor* arrow = static_cast<scene::Frame&>(a).child("Arrow"))
        arrow->run_handler("Press");
    });
    holder.on("ExitRow", [left, pn](scene::Actor& a, const Value& params) {
      // Both players' rows hear this message, so each holder checks whose row is being left.
      if (params.get("PlayerNumber").to_plain_text() != EngineName(pn)) return;
      a.finishtweening().addy(-15);
      // Brings the pair together on the side nearer the screen's middle. Player 1's left arrow
      // goes to 180 beside the right one at 216; player 2's right arrow goes to 20 beside the left
      // one at -16. Both pairs end 36 apart.
      if (pn == PlayerNumber::P1 && left) a.x(180);
      if (pn == PlayerNumber::P2 && !left) a.x(20);
    });
    holder.on("BothPlayersAreReady",
              [](scene::Actor& a) { a.finishtweening().sleep(0.2).linear(0.2).addrotationz(180); });
    // The moves above add to height and rotation, so the way back sets absolute values.
    // Subtracting the same amounts would go wrong whenever one of the moves had not taken place.
    const auto back = [x](scene::Actor& a) { a.finishtweening().rotationz(0).x(x).y(0); };
    holder.on("CancelBothPlayersAreReady", back).on("SingleSongCanceled", back);
  }
  // The captured text, box and cursor are children of this frame, so they last as long as its
  // handlers do.
  frame->on("GainFocus", [&text, box, &cursor](scene::Actor&) {
    text.diffusealpha(0.85);
    if (box) box->diffusealpha(1);
    cursor.visible(true);
  });
  frame->on("LoseFocus", [&text, box, &cursor](scene::Actor&) {
    text.diffusealpha(0.5);
    if (box) box->diffusealpha(0.5);
    cursor.visible(false);
  });
  // The wait and fade match those of the choice wheel over this row, which is a separate actor.
  // Keep the times equal, or the choices appear before or after their box.
  frame->on("Unhide", [](scene::Actor& a) {
    a.finishtweening().visible(true).sleep(0.3).linear(0.2).diffusealpha(1);
  });
  frame->on("Hide",
            [](scene::Actor& a) { a.finishtweening().linear(0.2).diffusealpha(0).visible(false); });
  return frame;
}

void CasualOverlay::AddOptionsWheels(scene::Frame& root) {
  Run& run = run_;
  System& sys = run.sys;
  const std::array<std::string, kRowCount> help{Str(sys, "SelectDifficulty"),
                                                Str(sys, "SelectSpeedMod"), ""};
  for (PlayerNumber pn : kPlayers) {
    const double s = pn == PlayerNumber::P1 ? -1 : 1;
    const std::string side(ShortName(pn));
    SideRows& rows = run.sides[static_cast<std::size_t>(SideIndex(pn))];
    // Puts player 1's rows at 240 left of the middle and player 2's at 40 right of it. With boxes
    // 200 wide, each side leaves 40 free next to the middle.
    const double x = run.w / 2 - 100 + 140 * s, y = run.setup.places.rows_y;
    rows.wheel = &root.add(scene::Frame::make().name("OptionsWheel" + side).xy(x, y));
    for (int r = 1; r <= kRowCount; ++r)
      rows.rows[static_cast<std::size_t>(r - 1)] =
          &rows.wheel->add(OptionRowFrame(pn, r, help[static_cast<std::size_t>(r - 1)]));
    for (int r = 1; r <= kRowCount; ++r) {
      // rows refers to an element of run_.sides and outlives this call, while r is a loop variable
      // and must be copied. The side in the name keeps the two players' wheels apart.
      rows.choices[static_cast<std::size_t>(r - 1)] = std::make_unique<Look::ListWheel>(
          side + "OptionWheel" + std::to_string(r), kChoiceItems,
          [&rows, r](scene::Frame& item) { return MakeChoiceItem(rows, r, item); });
      // The choice wheels hang from the root and not from their rows. They are added after the
      // rows, so they lie over the boxes, but they miss the rows' fades and need their own. Row 2
      // stands at rows_y + 150: two spacings of 62, and 26 down to the box.
      scene::Frame& wheel = root.add(rows.choices[static_cast<std::size_t>(r - 1)]->take_frame());
      // Inside the row's box.
      wheel.xy(x, y + kRowSpacing * r + 26)
          .diffusealpha(0)
          .on("Unhide",
              [](scene::Actor& a) { a.finishtweening().sleep(0.3).linear(0.2).diffusealpha(1); })
          .on("Hide", [](scene::Actor& a) { a.finishtweening().linear(0.2).diffusealpha(0); });
      rows.choice_frames[static_cast<std::size_t>(r - 1)] = &wheel;
    }
  }
}

// The songs' band: its black ground, the lines over and under it, the arrows either side and
// the focused song's facts.
void CasualOverlay::AddSongBand() {
  const Run& run = run_;
  const CasualGrid& g = run.setup.grid;
  const double w = run.w, h = run.h;
  const Part<scene::Frame> band = add(scene::Frame::make().name("SongWheelShared").y(-13));
  run_.band = band.get();
  // Two crops do separate jobs: croptop opens the ground once when the screen starts, and
  // cropright wipes it away and back as the focus moves. SwitchFocusToSongs therefore resets only
  // the second.
  add(band, scene::Quad::make()
                .name("Background")
                .size(w, h / 3)
                .xy(w / 2, 2 * g.row_h + 10)
                .diffuse(Color{0, 0, 0, 1})
                .croptop(1)
                .on("On", [](scene::Actor& a) { a.linear(0.2).croptop(0); })
                .on("SwitchFocusToGroups", [](scene::Actor& a) { a.smooth(0.3).cropright(1); })
                .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.smooth(0.3).cropright(1); })
                .on("SwitchFocusToSongs", [](scene::Actor& a) { a.smooth(0.3).cropright(0); }));
  // Added after the ground so that they lie over it: lines, then arrows, then the song's facts.
  AddBandLines(band);
  AddBandArrows(band);
  AddSongFacts(band);
}

// The lines sweep on their own; their frame shows and hides them with the focus.
void CasualOverlay::AddBandLines(Part<scene::Frame> band) {
  const double w = run_.w, h = run_.h;
  const Part<scene::Frame> lines =
      add(band, scene::Frame::make()
                    .name("BorderLines")
                    .on("SwitchFocusToGroups", [](scene::Actor& a) { a.visible(false); })
                    .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.visible(false); })
                    .on("SwitchFocusToSongs", [](scene::Actor& a) { a.visible(true); }));
  // The lines stand a sixth of the screen above and below band_y, a third apart, which is the
  // height of the ground. On a screen 480 high that is 80 either way around a ground of 160.
  for (double dy : {-h / 6, h / 6}) {
    add(lines,
        scene::Quad::make()
            .size(w, 1)
            .xy(w / 2, run_.setup.places.band_y + dy)
            .rainbow()
            .diffusealpha(0)
            .on("On",
                [](scene::Actor& a) { a.sleep(0.3).diffusealpha(0.75).queuecommand("Sweep"); })
            .on("Sweep", [](scene::Actor& a) {
              // The first two crops act at once and hide the line. It then grows from the left for
              // 1.5 s, vanishes from the left for 1.5 s and rests for 1.5 s, so a round takes 4.5
              // s before it queues itself again.
              a.cropright(1)
                  .cropleft(0)
                  .linear(1.5)
                  .cropright(0)
                  .linear(1.5)
                  .cropleft(1)
                  .sleep(1.5)
                  .queuecommand("Sweep");
            }));
  }
}

void CasualOverlay::AddBandArrows(Part<scene::Frame> band) {
  const System& sys = run_.sys;
  const double w = run_.w;
  const Part<scene::Frame> arrows =
      add(band,
          scene::Frame::make()
              .name("Arrows")
              .diffusealpha(0)
              .on("On", [](scene::Actor& a) { a.sleep(0.1).linear(0.2).diffusealpha(1); })
              .on("SwitchFocusToGroups", [](scene::Actor& a) { a.linear(0.2).diffusealpha(0); })
              .on("SwitchFocusToSingleSong", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); })
              .on("SwitchFocusToSongs",
                  [](scene::Actor& a) { a.sleep(0.2).linear(0.2).diffusealpha(1); }));
  for (bool left : {false, true}) {
    const double x = left ? 50 : w - 50;
    scene::Frame& holder = arrows->add(scene::Frame::make().y(run_.setup.places.band_y));
    AddArrowGlow(sys, holder, x, 0.25, left);
    // Here the name and the x belong to the arrow sprite, not to its holder as in the option rows,
    // so Press is answered by the named actor directly.
    holder.add(Arrow(sys, 0.25, left)).name(left ? "LeftArrow" : "RightArrow").x(x);
  }
}

// The focused song's facts, beside its picture once it is chosen.
void CasualOverlay::AddSongFacts(Part<scene::Frame> band) {
  System& sys = run_.sys;
  const Run& run = run_;
  const CasualGrid& g = run.setup.grid;
  auto panel_place = [&run](scene::Actor& a) {
    // The same place as the panel's starting xy below; the two must change together. It undoes the
    // move and zoom made for a chosen song.
    a.linear(0.2).xy(run.setup.grid.col_w + 80, 2 * run.setup.grid.row_h + 10).zoom(1);
  };
  const Part<scene::Frame> panel =
      add(band, scene::Frame::make()
                    .name("CurrentSongInfoAF")
                    .xy(g.col_w + 80, 2 * g.row_h + 10)
                    .diffusealpha(0)
                    .on("On", [](scene::Actor& a) { a.sleep(0.15).linear(0.15).diffusealpha(1); })
                    .on("SwitchFocusToGroups", [](scene::Actor& a) { a.visible(false); })
                    .on("SwitchFocusToSongs",
                        [panel_place](scene::Actor& a) {
                          // Focus on the groups hides the panel outright, so it has to be visible
                          // again before its way back can be seen.
                          a.visible(true);
                          panel_place(a);
                        })
                    .on("SwitchFocusToSingleSong", [&run](scene::Actor& a) {
                      const CasualPlaces& at = run.setup.places;
                      a.linear(0.2).xy(at.facts_x, at.facts_y).zoom(at.facts_zoom);
                    }));
  // y is measured from the panel's middle.
  struct Line {
    const char* name;
    double y, zoom;
  };
  for (const Line& l : {Line{"Title", -46, 1.3}, Line{"Artist", -16, 1}, Line{"BPM", 4, 1},
                        Line{"Length", 24, 1}, Line{"Genre", 44, 1}}) {
    scene::Text& text =
        panel->add(scene::Text::make("Common Normal").name(l.name).halign(0).y(l.y).zoom(l.zoom));
    // The limit applies before the zoom, so it is divided by it: about 231 at zoom 1.3 fills 300
    // on screen.
    if (std::string_view(l.name) == "Title") text.maxwidth(300 / l.zoom);
    const std::string key = l.name;
    text.on("CurrentSongChanged", [&sys, key](scene::Actor& a, const Value& params) {
      if (params.get("song").is_nil()) return;  // the engine's own event
      // The message carries the song's directory as its key. If no song is found the line keeps
      // its old text.
      const Song* song = sys.svc.songs.find(params.get("song").to_plain_text());
      if (!song) return;
      auto& t = static_cast<scene::Text&>(a);
      const auto label = [&](const char* k) { return Str(sys, k, "SongDescription") + ": "; };
      if (key == "Title") t.settext(song->title + " " + song->subtitle);
      if (key == "Artist") t.settext(label("Artist") + song->artist);
      // This gets no song, only the system, so the current selection must already match the
      // message when it is sent.
      if (key == "BPM") t.settext(label("BPM") + StringifyDisplayBPMs(sys));
      if (key == "Length") t.settext(label("Length") + CasualLengthText(song->last_second));
      if (key == "Genre") t.settext(label("Genre") + song->genre);
    });
    const auto clear = [](scene::Actor& a) { static_cast<scene::Text&>(a).settext(""); };
    text.on("CloseThisFolderHasFocus", clear).on("SwitchFocusToGroups", clear);
  }
}

// The focus goes first, so the facts panel is visible before its lines are filled; then the group,
// then the song.
void CasualOverlay::AnnounceStart() {
  Run& run = run_;
  System& sys = run.sys;
  Broadcast(sys, "SwitchFocusToSongs");
  Value group = Value::table();
  // Entries count from 1, so entry 3 is Groups[2]. An entry below 1 falls back to the first group,
  // and the list must hold at least one.
  group.as_table().set(
      "group",
      Value(
          run.setup.Groups[static_cast<std::size_t>(std::max(1, run.groups->focus_entry()) - 1)]));
  sys.svc.messages.broadcast("CurrentGroupChanged", group);
  const int entry = run.songs->focus_entry();
  // An entry of 0 or less is no song but the one that closes the folder, and is announced as such.
  const Song* song = entry > 0 ? run.song_list[static_cast<std::size_t>(entry - 1)] : nullptr;
  if (!song) {
    Broadcast(sys, "CloseThisFolderHasFocus");
    return;
  }
  Value params = Value::table();
  params.as_table().set("song", Value(song->dir.str()));
  sys.svc.messages.broadcast("CurrentSongChanged", params);
}

// The timer watch: at once and every 0.5 s. Its end plays the song with the choices shown,
// unless every joined player stands on the last row: then their Start does, and the watch goes
// on looking.
void CasualOverlay::WatchTimer(scene::Actor& root) {
  Run& run = run_;
  // Returning without queueing another look ends the watch for good, so nothing is saved or
  // started twice once the screen is leaving.
  if (run.leaving || !run.sys.svc.menu_timer) return;
  const bool ready = run.WheelWithFocus == Focus::Options && AllPlayersAreAtLastRow(run);
  if (run.sys.svc.menu_timer->seconds_left() > 0 || ready) {
    // The wait sits in the root's own tween queue. Stopping the root's tweens would silently end
    // the watch.
    root.sleep(0.5).queuecommand("TimerWatch");
    return;
  }
  // Rows are normally set up when a song is chosen. If time runs out before that, they are set up
  // here, so that the saves below have choices to read.
  if (run.WheelWithFocus != Focus::Options) InitOptionRowsForSingleSong(run);
  for (PlayerNumber pn : HumanPlayers(run.sys)) {
    // The rows for difficulty and speed are saved before GoNext leaves the screen; the last row
    // has nothing saved here.
    SaveRow(run, pn, 1);
    SaveRow(run, pn, 2);
  }
  GoNext(run);
}

}  // namespace qlv::casual
