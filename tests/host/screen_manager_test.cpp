/*
 * Drives a whole Host through screen changes and checks which screen is on top, what the listeners
 * heard and what the game state and log hold. The fixture answers the expressions that screens
 * leave by from a map and counts the questions. set_new_screen has switched by the time it
 * returns, while press and go_to take effect in a later frame, so the tests follow them with
 * frame() or run(). A derived fixture lays one screen over another and checks that the covered one
 * keeps its object, its time and its place.
 */
#include "host/screen_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "host/host.hpp"

namespace qlv::host {
namespace {

class ScreenManagerTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The count goes up before the lookup, so a question without an answer is counted too. An
    // expression missing from the map gives nullopt, which the screen manager logs as an error
    // while the screen stays.
    resolver_ =
        host_.screens.set_step_resolver([this](const std::string& e) -> std::optional<std::string> {
          ++asked_[e];
          auto it = answers_.find(e);
          if (it == answers_.end()) return std::nullopt;
          return it->second;
        });
  }
  // One frame as the program runs it.
  void frame() { host_.frame(); }
  void run(double seconds) { host_.loop.run_for(seconds); }

  Host host_;
  Subscription resolver_;
  HostScreenManager& screens_ = host_.screens;
  std::map<std::string, std::string> answers_{
      {"Branch.AfterInit", "ScreenTitleMenu"},
      {"Branch.AllowScreenSelectProfile", "ScreenSelectMusic"},
      {"Branch.AfterSelectMusic", "ScreenGameplay"},
      {"Branch.AfterGameplay", "ScreenEvaluationStage"}};
  // Reading a name that was not asked for inserts it with 0, so a test can compare it with 0
  // directly.
  std::map<std::string, int> asked_;
};

TEST_F(ScreenManagerTest, TheNextExpressionIsEvaluatedOncePerVisitWhateverHappensWhileLeaving) {
  struct Case {
    const char* name;
    std::function<void(ScreenManagerTest&)> leave;
  };
  // In each case more than one thing asks the screen to leave. Running 2.99 s leaves its own
  // AutoNext just short of due, so the frame that follows brings it together with the Start press.
  const Case cases[] = {
      {"two Start presses in one frame",
       [](ScreenManagerTest& t) {
         t.screens_.press(PlayerNumber::P1, "Start");
         t.screens_.press(PlayerNumber::P2, "Start");
       }},
      {"Start, then AutoNext due in the same frame",
       [](ScreenManagerTest& t) {
         t.run(2.99);
         t.screens_.press(PlayerNumber::P1, "Start");
         t.frame();
       }},
      {"AutoNext, then Start in the same frame",
       [](ScreenManagerTest& t) {
         t.run(2.99);
         t.frame();
         t.screens_.press(PlayerNumber::P1, "Start");
         t.screens_.go_next();
         t.screens_.go_back();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one map; without this the second case would find a count of 2.
    asked_.clear();
    screens_.set_new_screen("ScreenInit");
    c.leave(*this);
    EXPECT_EQ(asked_["Branch.AfterInit"], 1);
    run(0.1);
    EXPECT_EQ(screens_.top_screen_name(), "ScreenTitleMenu");
    EXPECT_EQ(asked_["Branch.AfterInit"], 1);
    EXPECT_EQ(asked_["Branch.AllowScreenSelectProfile"], 0);
  }
}

// The listener asks for another screen in the middle of set_new_screen. The request waits until
// the title menu has begun and is then carried out inside the same outer call, so no frame has to
// run before ScreenSelectProfile is on top.
TEST_F(ScreenManagerTest, ASwitchAskedForDuringABeginCompletesRightAfterIt) {
  std::vector<std::string> seen;  // begin name, top screen name at that moment
  Subscription listener = screens_.add_screen_begin_listener([&](const std::string& s) {
    seen.push_back(s + "|" + screens_.top_screen_name());
    if (s == "ScreenTitleMenu") screens_.set_new_screen("ScreenSelectProfile");
  });
  screens_.start();
  EXPECT_EQ(screens_.top_screen_name(), "ScreenInit");
  screens_.set_new_screen("ScreenTitleMenu");
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectProfile");
  // Nothing follows the bar because a screen is not yet on top while its begin listeners run, and
  // the one before it is gone by then.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"ScreenInit|", "ScreenTitleMenu|", "ScreenSelectProfile|"}));
  EXPECT_EQ(screens_.history(),
            (std::vector<std::string>{"ScreenInit", "ScreenTitleMenu", "ScreenSelectProfile"}));
}

// A screen whose own begin asks to go on leaves once it has begun, whether it came on at once or
// after the screen before it had gone.
TEST_F(ScreenManagerTest, AScreenThatGoesOnAsItBeginsLeavesHoweverItCameOn) {
  Subscription behaviour = screens_.add_behaviour(
      "ScreenSelectStyle", {.begin = [this] { screens_.go_to("ScreenSelectMusic"); },
                            .update = nullptr,
                            .input = nullptr,
                            .end = nullptr});
  const struct {
    const char* name;
    std::function<void(ScreenManagerTest&)> come;
  } cases[] = {
      {"at once", [](ScreenManagerTest& t) { t.screens_.set_new_screen("ScreenSelectStyle"); }},
      {"after the title menu went",
       [](ScreenManagerTest& t) {
         t.screens_.set_new_screen("ScreenTitleMenu");
         t.screens_.go_to("ScreenSelectStyle");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.come(*this);
    run(2);
    EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectMusic");
    // Guards the index below: size() is unsigned, so with fewer than two entries size() - 2 would
    // wrap round.
    ASSERT_GE(screens_.history().size(), 2u);
    EXPECT_EQ(screens_.history()[screens_.history().size() - 2], "ScreenSelectStyle");
  }
}

TEST_F(ScreenManagerTest, EndListenersHearEachScreenThatEndsAndWhetherItWentBack) {
  // PRESS START leaves by this expression; without an answer the second press would end no screen.
  answers_["Branch.TitleMenu"] = "ScreenTitleMenu";
  std::vector<std::string> ended;
  Subscription listener = screens_.add_screen_end_listener([&](const std::string& s, bool back) {
    // Writes the ended screen, '<' for going back or '>' for going on, and the top screen at that
    // moment. Both expected entries name one screen twice, because a screen is still on top while
    // its end listeners run.
    ended.push_back(s + (back ? "<" : ">") + screens_.top_screen_name());
  });
  screens_.set_new_screen("ScreenTitleMenu");
  screens_.press(PlayerNumber::P1, "Back");  // to PRESS START, going back
  frame();
  screens_.press(PlayerNumber::P1, "Start");
  frame();
  EXPECT_EQ(ended, (std::vector<std::string>{"ScreenTitleMenu<ScreenTitleMenu",
                                             "ScreenPressStart>ScreenPressStart"}));
}

// Two stand-ins: "ScreenExit" (next: the title menu), here going on by itself after
// 3 s, and "ScreenQuorlavineOtherGamesLoad" (next: the title menu too, by itself after 0.5 s).
struct LaidScreenTest : ScreenManagerTest {
  static constexpr const char* kBeneath = "ScreenExit";
  static constexpr const char* kLaid = "ScreenQuorlavineOtherGamesLoad";
  void SetUp() override {
    ScreenManagerTest::SetUp();
    host_.theme.set_metric(kBeneath, "AutoNext", Value(3));
    // The background layer below is registered by a member initializer, so it is already there
    // when this screen comes on.
    screens_.set_new_screen(kBeneath);
  }
  // Every screen's background: one frame named "Stage".
  Subscription stage_ = screens_.add_layer("Screen", ScreenLayer::Background, [] {
    return std::make_unique<scene::Frame>(scene::Frame::make().name("Stage"));
  });
  std::vector<std::string> pictured() const {
    std::vector<std::string> names;
    for (const scene::Actor* tree : screens_.picture_trees()) names.push_back(tree->name());
    return names;
  }
};

TEST_F(LaidScreenTest, TheScreenBeneathStandsAsItWasAndIsOnTopAgainWhenTheLaidOneGoes) {
  std::vector<std::string> heard;
  Subscription begins = screens_.add_screen_begin_listener(
      [&](const std::string& s) { heard.push_back("begin " + s); });
  Subscription ends = screens_.add_screen_end_listener(
      [&](const std::string& s, bool) { heard.push_back("end " + s); });
  Subscription resumes = screens_.add_screen_resume_listener(
      [&](const std::string& s) { heard.push_back("resume " + s); });
  // The lower screen has used 2.5 s of its 3 s when it is covered. The listeners were added after
  // it began, so its own begin is not in the list.
  run(2.5);
  const HostScreen* beneath = screens_.top();
  screens_.add_screen_on_top(kLaid);
  EXPECT_EQ(screens_.top_screen_name(), kLaid);
  EXPECT_TRUE(screens_.top_is_laid());
  EXPECT_EQ(screens_.previous_screen_name(), kBeneath);
  // Drawn beneath the laid screen, whose own background it stands for.
  EXPECT_EQ(pictured(), (std::vector<std::string>{"Stage", kBeneath, kLaid}));
  // The laid screen goes on by itself after 0.5 s, back to the one beneath; meanwhile the one
  // beneath neither went on by its own time nor heard the Start that made the laid one go.
  run(0.4);
  screens_.press(PlayerNumber::P1, "Start");
  frame();
  EXPECT_EQ(screens_.top(), beneath);
  EXPECT_FALSE(screens_.top_is_laid());
  // Being covered is no end for the lower screen and coming back is no begin; it hears a resume
  // instead.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"begin " + std::string(kLaid), "end " + std::string(kLaid),
                                      "resume " + std::string(kBeneath)}));
  // Its own time goes on from the 2.5 s it had: it goes on by itself half a second later.
  run(0.45);
  EXPECT_EQ(screens_.top_screen_name(), kBeneath);
  run(0.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenTitleMenu");
}

// The laid screen's music, when it has some, plays while it is on top; once it goes, the screen
// beneath asks for its own again, which starts anew, and music that never changed goes on.
TEST_F(LaidScreenTest, TheScreenBeneathAsksForItsMusicAgainWhenTheLaidOneGoes) {
  struct Case {
    const char* what;
    const char* laid_music;  // null: none
    const char* while_laid;
    bool anew;  // the music beneath starts again from its beginning
  };
  const Case cases[] = {
      {"the laid screen plays its own", "/Save/laid.ogg", "/Save/laid.ogg", true},
      {"the laid screen has none", nullptr, "/Save/beneath.ogg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Subscription sounds =
        host_.theme.set_sound_resolver([&](const std::string& name) -> std::optional<std::string> {
          if (name == std::string(kBeneath) + " music") return "/Save/beneath.ogg";
          if (name == std::string(kLaid) + " music" && c.laid_music) return c.laid_music;
          return std::nullopt;
        });
    // Music that is already playing goes on when the same tune is asked for, so a case must not
    // start with the tune of the one before.
    host_.music.stop();
    screens_.set_new_screen(kBeneath);
    EXPECT_EQ(host_.music.path(), "/Save/beneath.ogg");
    // This second of play tells the two outcomes apart: music that went on stands near 1.4 s at
    // the end, music that started anew near 0, and the check draws the line at 0.1 s.
    run(1);
    screens_.add_screen_on_top(kLaid);
    EXPECT_EQ(host_.music.path(), c.while_laid);
    run(0.4);
    screens_.press(PlayerNumber::P1, "Start");
    frame();
    ASSERT_EQ(screens_.top_screen_name(), kBeneath);
    EXPECT_EQ(host_.music.path(), "/Save/beneath.ogg");
    EXPECT_EQ(host_.music.seconds() < 0.1, c.anew) << host_.music.seconds();
  }
}

TEST_F(LaidScreenTest, LeavingForANamedScreenEndsTheScreensBeneathToo) {
  screens_.add_screen_on_top(kLaid);
  std::vector<std::string> ended;
  Subscription ends =
      screens_.add_screen_end_listener([&](const std::string& s, bool) { ended.push_back(s); });
  // A laid screen that goes on by itself uncovers the one beneath; a named target clears the whole
  // stack instead, from the top down.
  screens_.go_to("ScreenSelectStyle");
  frame();
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectStyle");
  EXPECT_EQ(screens_.screens_beneath(), 0u);
  EXPECT_EQ(ended, (std::vector<std::string>{kLaid, kBeneath}));
}

TEST_F(LaidScreenTest, TheLaidScreenSaysWhetherTheOneBeneathShows) {
  struct Case {
    const char* what;
    Value shows;
    std::vector<std::string> pictured;
  };
  const Case cases[] = {
      {"unsaid: it shows", Value(), {"Stage", kBeneath, kLaid}},
      {"said so", Value(true), {"Stage", kBeneath, kLaid}},
      {"not: the laid screen is drawn whole", Value(false), {"Stage", kLaid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.theme.set_metric(kLaid, "ShowsScreenBeneath", c.shows);
    screens_.set_new_screen(kBeneath);
    screens_.add_screen_on_top(kLaid);
    // One "Stage" is in each list although both screens have that background: when the lower
    // screen shows, its own serves for both, and when it does not, the laid screen's is drawn.
    EXPECT_EQ(pictured(), c.pictured);
  }
}

TEST_F(ScreenManagerTest, NoAnswerOrAnUnknownScreenIsAnErrorAndTheScreenStays) {
  screens_.set_new_screen("ScreenSelectStyle");  // Branch.AllowScreenSelectPlayMode: no answer
  // The map has no entry for this expression, so the resolver returns nullopt. The failed attempt
  // must not leave the screen stuck: the second press below has to ask again.
  screens_.press(PlayerNumber::P1, "Start");
  run(0.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectStyle");
  EXPECT_TRUE(host_.log.contains(LogLevel::Error, "Branch.AllowScreenSelectPlayMode"));
  answers_["Branch.AllowScreenSelectPlayMode"] = "ScreenNoSuchThing";
  screens_.press(PlayerNumber::P1, "Start");
  run(0.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectStyle");
  EXPECT_TRUE(host_.log.contains(LogLevel::Error, "ScreenNoSuchThing"));
  screens_.set_new_screen("ScreenNoSuchThing");
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectStyle");
  EXPECT_EQ(screens_.screen_class("ScreenGameplay"), "gameplay");
  EXPECT_EQ(screens_.screen_class("ScreenNoSuchThing"), "");
}

TEST_F(ScreenManagerTest, TitleScreensJoinTheSideThatPressesStartAndPayInPayMode) {
  host_.prefs.set("CoinMode", "CoinMode_Pay");
  // A credit costs 2 coins: with 1 coin Start is refused; with the second it joins the side and
  // takes both, which leaves 0.
  host_.prefs.set("CoinsPerCredit", 2);
  screens_.set_new_screen("ScreenTitleJoin");
  host_.game.insert_coins(1);
  screens_.press(PlayerNumber::P2, "Start");  // one coin short: nothing happens
  run(0.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenTitleJoin");
  EXPECT_FALSE(host_.game.is_side_joined(PlayerNumber::P2));
  host_.game.insert_coins(1);
  screens_.press(PlayerNumber::P2, "Start");
  run(0.1);
  EXPECT_TRUE(host_.game.is_side_joined(PlayerNumber::P2));
  EXPECT_EQ(host_.game.master_player(), PlayerNumber::P2);
  EXPECT_EQ(host_.game.coins(), 0);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenSelectMusic");
  // Back leads to the previous screen, a literal name.
  screens_.set_new_screen("ScreenTitleJoin");
  screens_.press(PlayerNumber::P1, "Back");
  run(0.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenLogo");
}

TEST_F(ScreenManagerTest, ASetPlaysThePickedSongsAndRecordsTheStages) {
  host_.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host_.game.set_style("single"));
  host_.game.set_song_options(ModsLevel::Preferred, SongOptions{2.0});
  host_.scripting.preselect("Quorlavine Demo/Long Way Home", "Medium");
  screens_.set_new_screen("ScreenSelectMusic");
  const Song* song = host_.game.current_song();
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->dir, "Quorlavine Demo/Long Way Home");
  const Steps* steps = host_.game.current_steps(PlayerNumber::P1);
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->difficulty, "Difficulty_Medium");
  EXPECT_EQ(host_.game.current_steps(PlayerNumber::P2), nullptr);

  EXPECT_FALSE(TopScreenGoesToOptions(screens_));
  // Select before Start asks for the options. The result has to be read before the frame, while
  // the select screen is still on top.
  screens_.press(PlayerNumber::P1, "Select");
  screens_.press(PlayerNumber::P1, "Start");
  EXPECT_TRUE(TopScreenGoesToOptions(screens_));
  frame();
  ASSERT_EQ(screens_.top_screen_name(), "ScreenGameplay");
  const scene::Frame* top = screens_.top_frame();
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top->child("PlayerP1"), nullptr);
  EXPECT_EQ(top->child("PlayerP2"), nullptr);
  screens_.press(PlayerNumber::P1, "Start");  // no skipping a song
  run(101);  // a lead-in of 2 s, then 200 s at twice the rate: not quite over
  EXPECT_EQ(screens_.top_screen_name(), "ScreenGameplay");
  // 101 + 1.1 = 102.1 s, just past the end at 2 + 200 / 2 = 102 s.
  run(1.1);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenEvaluationStage");
  const PlayerStageStats& stats = host_.game.current_stage_stats(PlayerNumber::P1);
  EXPECT_EQ(stats.tap_count(TapResult::W1), static_cast<int>(steps->radar.taps_and_holds));
  EXPECT_EQ(stats.radar_actual_holds, steps->radar.holds);
  EXPECT_FALSE(stats.failed);
  EXPECT_EQ(host_.game.stages_left(PlayerNumber::P1), 1);  // a long song costs two of three

  // Without a preselection the library's songs come in turn, from the first.
  screens_.set_new_screen("ScreenSelectMusic");
  // The preselection above was used up by one visit. A further visit takes the next song, and the
  // request for options does not carry over.
  EXPECT_EQ(host_.game.current_song(), host_.songs.songs()[0]);
  EXPECT_FALSE(TopScreenGoesToOptions(screens_));
  screens_.set_new_screen("ScreenSelectMusic");
  EXPECT_EQ(host_.game.current_song(), host_.songs.songs()[1]);

  // Scripted judgments, and a failed stage that ends the set at once.
  JudgmentScript scripted;
  // Five entries, and exactly five W2 are expected later: the script does not start over for the
  // notes after them.
  scripted.taps.assign(5, {TapResult::W2, std::nullopt});
  host_.scripting.script_judgments(PlayerNumber::P1, scripted);
  host_.scripting.fail_next_stage(PlayerNumber::P1);
  host_.game.set_song_options(ModsLevel::Preferred, SongOptions{1.0});
  // The first song left 1 stage. Starting from 3 shows that a failure takes the count down to 0,
  // not merely by the cost of one song.
  host_.game.set_stages_left(PlayerNumber::P1, 3);
  host_.scripting.preselect("Quorlavine Demo/Night Drive");
  screens_.set_new_screen("ScreenSelectMusic");
  screens_.set_new_screen("ScreenGameplay");
  run(96);
  EXPECT_EQ(screens_.top_screen_name(), "ScreenEvaluationStage");
  EXPECT_EQ(host_.game.current_stage_stats(PlayerNumber::P1).tap_count(TapResult::W2), 5);
  EXPECT_TRUE(host_.game.current_stage_stats(PlayerNumber::P1).failed);
  EXPECT_EQ(host_.game.stages_left(PlayerNumber::P1), 0);
}

}  // namespace
}  // namespace qlv::host
