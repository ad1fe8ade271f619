/*
 * Checks the words and buttons that a play link's card shows for a given state. The small text
 * functions for sizes, names and modifiers come first, then whole cards built by CardContentOf
 * from a PlayLinkState, with an AfterPlay for the cards around a finished song. Expected sentences
 * are taken from the theme through S and F, so the tests pin which string is used and what fills
 * it, not its wording. The later tests change one state step by step, so their order of statements
 * matters. The last test covers CardUp and CardGone, which depend on the top screen and on the
 * module's state.
 */
#include "playlinks/card_words.hpp"

#include <gtest/gtest.h>

#include "players/profile_settings.hpp"
#include "tests/playlinks/play_link_fixture.hpp"

namespace qlv {
namespace {

using playlinks::PlayLinkCardContent;

struct CardWords : tests::PlayLinkGame {
  // Folds each button into text:kind:action, so one comparison of lists covers the wording, the
  // look, the action and the order of the buttons. L builds the same form from a theme key.
  std::vector<std::string> labels(const PlayLinkCardContent& content) {
    std::vector<std::string> out;
    for (const auto& b : content.buttons) out.push_back(b.text + ":" + b.kind + ":" + b.action);
    return out;
  }
  std::string L(const char* key, const char* kind, const char* action) {
    return S(key) + ":" + kind + ":" + action;
  }
};

TEST_F(CardWords, SizesInMegabytes) {
  // A megabyte is 1048576 bytes here: 3355443 bytes is a hair under 3.2 and prints as 3.2, and
  // 5242880 is exactly 5.0. Sizes not yet known count as zero, so the line can be shown before the
  // first byte arrives.
  EXPECT_EQ(playlinks::Progress(sys.context<playlinks::PlayLinksContext>(), 3355443, 5242880),
            F("Progress", {Value("3.2"), Value("5.0")}));
  EXPECT_EQ(
      playlinks::Progress(sys.context<playlinks::PlayLinksContext>(), std::nullopt, std::nullopt),
      F("Progress", {Value("0.0"), Value("0.0")}));
  EXPECT_EQ(playlinks::AskDownload(sys.context<playlinks::PlayLinksContext>(), 82LL << 20),
            F("AskDownload", {Value("82")}));
  // 3 << 19 is 1.5 MB. The question uses whole megabytes and shows 2, so the size is not
  // understated.
  EXPECT_EQ(playlinks::AskDownload(sys.context<playlinks::PlayLinksContext>(), 3LL << 19),
            F("AskDownload", {Value("2")}));
}

TEST_F(CardWords, NamesOfDifficultiesStylesAndGames) {
  // The theme lists its difficulties without the Difficulty_ prefix, so the prefix has to go
  // before the lookup. A name that is not listed, such as Wild, comes back as it is.
  EXPECT_EQ(
      playlinks::DifficultyName(sys.context<playlinks::PlayLinksContext>(), "Difficulty_Challenge"),
      host.theme.get_string("Difficulty", "Challenge"));
  EXPECT_EQ(playlinks::DifficultyName(sys.context<playlinks::PlayLinksContext>(), "Wild"), "Wild");
  EXPECT_EQ(playlinks::StyleName(sys.context<playlinks::PlayLinksContext>(), "dance-single"),
            host.theme.get_string("StepsType", "dance-single"));
  // For kb7-wide the name is made from the part after the dash, with a capital first letter.
  EXPECT_EQ(playlinks::StyleName(sys.context<playlinks::PlayLinksContext>(), "kb7-wide"), "Wide");
  EXPECT_EQ(playlinks::StyleName(sys.context<playlinks::PlayLinksContext>(), ""), "");
  // The lookup ignores case, so VpX becomes VPX; smx only gets a capital first letter.
  EXPECT_EQ(playlinks::GameName("VpX"), "VPX");
  EXPECT_EQ(playlinks::GameName("smx"), "Smx");
  EXPECT_EQ(playlinks::GameName(""), "");
  // A fresh state names no chart, so the chart line is empty and there is no note about a chosen
  // one.
  PlayLinkState st;
  EXPECT_EQ(playlinks::ChartLine(sys.context<playlinks::PlayLinksContext>(), st), "");
  EXPECT_FALSE(playlinks::ChosenNote(sys.context<playlinks::PlayLinksContext>(), st));
}

TEST_F(CardWords, TheModifierLine) {
  using In = playlinks::ModsInput;
  struct Case {
    const char* name;
    In in;
    std::vector<std::string> words;
  };
  // Built ahead of the table because the second half of the word is the theme's own title for the
  // music rate.
  const std::string rate = "1.1x " + host.theme.get_string("OptionTitles", "MusicRate");
  // The words have a fixed order whatever the order of the options: speed, perspective, Mini, the
  // others, then the rate. Speeds and Mini inside the options are dropped, since kind, speed and
  // mini already give them; otherwise 1.5x would appear twice. NoLights, FailAtEnd and quorlavine
  // are left out, and SuperShuffle reads Blender. Overhead stands in when no perspective is named.
  // Without a number X falls back to 1.00x, but C shows its letter alone. A rate of 1.0005 is
  // close enough to 1 to be left out.
  const Case cases[] = {
      {"the theme's defaults", In{}, {"M250", "Overhead"}},
      {"an X speed with Mini, perspective and others",
       In{.kind = "X",
          .speed = 1.5,
          .mini = "25%",
          .options = {"1.5x", "Mirror", "Incoming", "25% Mini", "SuperShuffle", "FailAtEnd",
                      "quorlavine"},
          .rate = 1.1},
       {"1.50x", "Incoming", "25% Mini", "Mirror", "Blender", rate}},
      {"a speed that is no number", In{.kind = "X", .speed = std::nullopt}, {"1.00x", "Overhead"}},
      {"a C speed without a number", In{.kind = "C", .speed = std::nullopt}, {"C", "Overhead"}},
      {"engine speeds, lights and an unlisted word",
       In{.kind = "C",
          .speed = 400,
          .options = {"C400", "m300", ".5x", "NoLights", "Hallway", "LRMirror", "Wide"}},
       {"C400", "Hallway", "LR-Mirror", "Wide"}},
      {"a rate within a thousandth of 1", In{.rate = 1.0005}, {"M250", "Overhead"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(playlinks::ModsWords(sys.context<playlinks::PlayLinksContext>(), c.in), c.words);
  }
}

TEST_F(CardWords, EveryStateAndRefusalHasItsCard) {
  struct Case {
    const char* name;
    PlayLinkState st;
    bool song;
    std::string sentence;
    std::string tone;
    std::vector<std::string> buttons;
    std::string back;
  };
  // Every state gets a song and another game's name, whether its card uses them or not. A row that
  // expects no song therefore shows that the card decides by state and refusal, not by HasSong
  // alone.
  auto state = [](const char* s, const char* refusal = "") {
    PlayLinkState st;
    st.State = s;
    st.Refusal = refusal;
    st.HasSong = true;
    st.OtherGame = "pump";
    return st;
  };
  // The number of profiles changes the card: two make it ask who plays, with a choose button,
  // while a single one is offered as a sign-in.
  PlayLinkState several = state("who");
  several.Profiles = {{"Ana", "ana", "00000001"}, {"Bo", "bo", "00000002"}};
  PlayLinkState one = state("who");
  one.Profiles = {{"Ana", "ana", "00000001"}};
  PlayLinkState confirm = state("confirm");
  // 3 << 20 bytes is exactly 3 MB, so the sentence is filled with 3.
  confirm.AskBytes = 3LL << 20;
  PlayLinkState offer = state("offer");
  // The offer names the kept song when there is a title; the row without one expects a sentence of
  // its own rather than an empty gap.
  offer.KeptTitle = "Night Drive";
  // TryAgain comes with refusals that another attempt may get past: rate_limited, unreachable,
  // trouble and file_failed. The others that use the plain Close list, such as no_chart and
  // no_room, offer no retry.
  const std::vector<std::string> try_close = {L("TryAgain", "primary", "try_again"),
                                              L("Close", "neutral", "close")};
  const std::vector<std::string> close = {L("Close", "neutral", "close")};
  // In each row with buttons the back action equals the action of the last button, so the Back key
  // and that button do the same. Refusals have the tone "bad" except update_game, sign_in_needed
  // and other_game, which tell the player what to do instead. A refusal the code does not know is
  // shown as trouble, with a retry. Idle has neither sentence nor buttons.
  const Case cases[] = {
      {"asking",
       state("asking"),
       false,
       S("Asking"),
       "",
       {L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"who of several",
       several,
       true,
       S("WhoPlays"),
       "",
       {L("Play", "primary", "choose"), L("Guest", "neutral", "guest"),
        L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"who of one",
       one,
       true,
       S("SignInToKeep"),
       "",
       {L("SignIn", "primary", "sign_in"), L("Guest", "neutral", "guest"),
        L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"confirm",
       confirm,
       true,
       F("AskDownload", {Value("3")}),
       "",
       {L("Download", "primary", "download"), L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"signing in",
       state("signing_in"),
       true,
       S("SigningIn"),
       "",
       {L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"ready",
       state("ready"),
       true,
       S("PlayingAsGuest"),
       "",
       {L("Play", "primary", "start"), L("Options", "neutral", "options"),
        L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"offer",
       offer,
       false,
       F("Offer", {Value("Night Drive")}),
       "",
       {L("Play", "primary", "play"), L("NotNow", "neutral", "not_now")},
       "not_now"},
      {"offer without a title",
       state("offer"),
       false,
       S("OfferNoTitle"),
       "",
       {L("Play", "primary", "play"), L("NotNow", "neutral", "not_now")},
       "not_now"},
      {"update_game",
       state("refused", "update_game"),
       false,
       S("UpdateGame"),
       "",
       {L("Update", "primary", "update"), L("PlayInBrowser", "neutral", "browser"),
        L("Close", "neutral", "close")},
       "close"},
      {"song_unavailable", state("refused", "song_unavailable"), false, S("SongUnavailable"), "bad",
       close, "close"},
      {"song_unavailable_guest",
       state("refused", "song_unavailable_guest"),
       false,
       S("SongUnavailableGuest"),
       "bad",
       {L("SignIn", "primary", "sign_in"), L("Close", "neutral", "close")},
       "close"},
      {"sign_in_needed",
       state("refused", "sign_in_needed"),
       false,
       S("SignInForLinks"),
       "",
       {L("SignIn", "primary", "sign_in"), L("PlayInBrowser", "neutral", "browser"),
        L("Cancel", "neutral", "cancel")},
       "cancel"},
      {"no_chart", state("refused", "no_chart"), false, S("NoChart"), "bad", close, "close"},
      {"other_game", state("refused", "other_game"), true,
       F("OtherGame", {Value("Pump"), Value("Pump")}), "", close, "close"},
      {"game_fault", state("refused", "game_fault"), false, S("GameFault"), "bad", close, "close"},
      {"rate_limited", state("refused", "rate_limited"), false, S("RateLimited"), "bad", try_close,
       "close"},
      {"unreachable", state("refused", "unreachable"), false, S("Unreachable"), "bad", try_close,
       "close"},
      {"trouble", state("refused", "trouble"), false, S("Trouble"), "bad", try_close, "close"},
      {"file_failed", state("refused", "file_failed"), true, S("FileFailed"), "bad", try_close,
       "close"},
      {"no_room", state("refused", "no_room"), true, S("NoRoom"), "bad", close, "close"},
      {"no_browser", state("refused", "no_browser"), false, S("NoBrowser"), "bad", close, "close"},
      {"an unlisted refusal", state("refused", "exploded"), false, S("Trouble"), "bad", try_close,
       "close"},
      {"idle", state("idle"), false, "", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayLinkCardContent content =
        playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), c.st);
    // The heading does not depend on the state; even the idle card has it.
    EXPECT_EQ(content.heading, S("Heading"));
    EXPECT_EQ(content.song, c.song);
    EXPECT_EQ(content.sentence, c.sentence);
    EXPECT_EQ(content.tone, c.tone);
    EXPECT_EQ(labels(content), c.buttons);
    // A card without a back action holds no value, which is compared as the empty text of the idle
    // row.
    EXPECT_EQ(content.back.value_or(""), c.back);
  }
}

TEST_F(CardWords, TheCardsAroundTheLinksSong) {
  // Ready separates two cards: while it is false the card follows a finished play and offers to
  // play again; once true it is the card before the next play.
  playlinks::AfterPlay after{.play = {.Active = true, .SongUrl = "http://127.0.0.1/s/x"},
                             .Ready = false,
                             .Who = {},
                             .Note = {}};
  PlayLinkCardContent content =
      playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), PlayLinkState{}, after);
  EXPECT_EQ(labels(content), (std::vector<std::string>{L("PlayAgain", "primary", "again"),
                                                       L("SongPage", "neutral", "page"),
                                                       L("Done", "neutral", "done")}));
  // The song page button needs an address, so clearing it must remove that button alone and leave
  // the other two in order.
  after.play.SongUrl.clear();
  content =
      playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), PlayLinkState{}, after);
  EXPECT_EQ(labels(content), (std::vector<std::string>{L("PlayAgain", "primary", "again"),
                                                       L("Done", "neutral", "done")}));
  EXPECT_EQ(content.back, "done");
  join({PlayerNumber::P1});
  after.Ready = true;
  after.Who = "Playing as Ana";
  after.Note = "a note";
  content =
      playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), PlayLinkState{}, after);
  EXPECT_EQ(content.sentence, "Playing as Ana");
  EXPECT_EQ(content.note, "a note");
  EXPECT_EQ(content.mods, (std::vector<std::string>{"M250", "Overhead"}));
  // The labels match those of a first play, but the actions differ: Play does "again", Options
  // does "options_again", and Cancel does "done", since the first play is already over.
  EXPECT_EQ(labels(content), (std::vector<std::string>{L("Play", "primary", "again"),
                                                       L("Options", "neutral", "options_again"),
                                                       L("Cancel", "neutral", "done")}));
}

TEST_F(CardWords, WhoPlaysAndWhoseModifiers) {
  PlayLinkState st;
  st.State = "loading";
  st.HasSong = true;
  st.Bytes = 10;
  st.TotalBytes = 20;
  // A guest; nobody in the game: the defaults, and the progress of the download.
  PlayLinkCardContent content =
      playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st);
  EXPECT_EQ(content.sentence, S("PlayingAsGuest"));
  EXPECT_EQ(content.mods, (std::vector<std::string>{"M250", "Overhead"}));
  ASSERT_TRUE(content.progress);
  EXPECT_EQ(content.progress->bytes, 10);
  // A song that is the player's own shows no progress, although the byte counts are still set from
  // above.
  st.Own = true;
  EXPECT_FALSE(playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st).progress);
  // A profile whose name is empty: its user name; its words come from its settings file.
  st.Who = PlayLinkWho{.Kind = "profile",
                       .Name = "",
                       .Username = "ana",
                       .Player = std::nullopt,
                       .ProfileId = "00000001"};
  // The settings stand in a section named after the theme, so the header is built from its display
  // name. The options text has stray blanks and an empty entry on purpose: " Mirror , ,Distant"
  // must give just Mirror and Distant.
  ASSERT_TRUE(host.files.write(SettingsPath(sys, "/Save/LocalProfiles/00000001/"),
                               "[" + host.theme.display_name() +
                                   "]\nSpeedModType=C\nSpeedMod=600\nMini=10%\n"
                                   "PlayerOptionsString= Mirror , ,Distant\n"));
  content = playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st);
  EXPECT_EQ(content.sentence, F("PlayingAs", {Value("ana")}));
  // Distant comes before the Mini word and Mirror after it, although the file names Mirror first:
  // the order of the words is that of the modifier line, not of the file.
  EXPECT_EQ(content.mods, (std::vector<std::string>{"C600", "Distant", "10% Mini", "Mirror"}));
  // Read at most once a second: a change within the second is not seen yet.
  ASSERT_TRUE(
      host.files.write(SettingsPath(sys, "/Save/LocalProfiles/00000001/"),
                       "[" + host.theme.display_name() + "]\nSpeedModType=X\nSpeedMod=2\n"));
  EXPECT_EQ(playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st).mods[0],
            "C600");
  host.clock.tick(61);
  // The rewritten file is now read: type X with SpeedMod=2 gives 2.00x, and nothing of C600
  // remains.
  EXPECT_EQ(playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st).mods[0],
            "2.00x");
  // A joined player: their own record.
  join({PlayerNumber::P1});
  // Set on the player's live record and not in a file; the empty ProfileId below leaves no profile
  // to read from, so C450 can only come from here.
  sys.player(PlayerNumber::P1).ActiveModifiers.SpeedModType = "C";
  sys.player(PlayerNumber::P1).ActiveModifiers.SpeedMod = 450;
  st.Who = PlayLinkWho{.Kind = "joined",
                       .Name = "Bo",
                       .Username = "bo",
                       .Player = PlayerNumber::P1,
                       .ProfileId = ""};
  content = playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st);
  EXPECT_EQ(content.sentence, F("PlayingAs", {Value("Bo")}));
  EXPECT_EQ(content.mods[0], "C450");
  // A guest link with one player in the game who is not signed in: that player's words.
  st.Who = PlayLinkWho{
      .Kind = "guest", .Name = "", .Username = "", .Player = std::nullopt, .ProfileId = ""};
  // P1 still has 450 from above. As the only player in the game they must be the one who will
  // play, so the guest card shows their speed and not the default.
  EXPECT_EQ(playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st).mods[0],
            "C450");
  // With two players in, a guest's words are the defaults.
  join({PlayerNumber::P2});
  // P1's C450 is still set, but with two players it is open whose words a guest should get, so the
  // card goes back to M250.
  EXPECT_EQ(playlinks::CardContentOf(sys.context<playlinks::PlayLinksContext>(), st).mods[0],
            "M250");
}

TEST_F(CardWords, TheGameNoticesWaitWhileACardStands) {
  // Between two screens the last answer holds.
  EXPECT_FALSE(playlinks::CardUp(sys.context<playlinks::PlayLinksContext>()));
  // Puts an ordinary screen on top, so the answers below are about a known screen.
  host.screens.set_new_screen("ScreenTitleMenu");
  run_frames(1);
  EXPECT_FALSE(playlinks::CardUp(sys.context<playlinks::PlayLinksContext>()));
  EXPECT_TRUE(playlinks::CardGone(sys.context<playlinks::PlayLinksContext>()));
  // CardGone is more than the opposite of CardUp: with no card on the screen, a sign-in under way
  // is enough to make it false.
  module().signing_in = true;
  EXPECT_FALSE(playlinks::CardGone(sys.context<playlinks::PlayLinksContext>()));
  // Cleared before the play is set, so the last check rests on the play alone. A default LinkPlay
  // is enough to count as one under way.
  module().signing_in = false;
  module().play = playlinks::LinkPlay{};
  EXPECT_FALSE(playlinks::CardGone(sys.context<playlinks::PlayLinksContext>()));
}

}  // namespace
}  // namespace qlv
