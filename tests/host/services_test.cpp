// The small services: messages, preferences, log, clock, random, display, packages.
#include <gtest/gtest.h>

#include "host/host.hpp"

namespace qlv::host {
namespace {

TEST(MessageBus, HandlersMaySubscribeAndUnsubscribeWhileAMessageIsDelivered) {
  HostMessageBus bus;
  std::vector<std::string> heard;
  // Declared before the first handler because it captures both by reference; they are still empty
  // when it is subscribed.
  Subscription late, second;
  Subscription first = bus.subscribe("Ping", [&](const Value&) {
    heard.push_back("first");
    second.reset();  // removed during delivery: not called for this message either
    late = bus.subscribe("Ping", [&](const Value&) { heard.push_back("late"); });
  });
  second = bus.subscribe("Ping", [&](const Value&) { heard.push_back("second"); });
  // "first" was subscribed first and is called first, so it removes "second" before its turn.
  // "late" joins during this delivery and has to wait for the next broadcast.
  bus.broadcast("Ping");
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  heard.clear();
  // Without this the first handler would run again and subscribe "late" anew.
  first.reset();
  bus.broadcast("Ping");
  EXPECT_EQ(heard, std::vector<std::string>{"late"});
  EXPECT_EQ(bus.count("Ping"), 2);
  bus.clear_history();
  EXPECT_TRUE(bus.history().empty());
}

TEST(MessageBus, TellsScriptBroadcastsFromTheEnginesWhenItCan) {
  HostMessageBus bus;
  std::vector<std::optional<bool>> seen;
  Subscription outer = bus.subscribe("Outer", [&](const Value&) {
    seen.push_back(bus.delivering_script_broadcast());
    bus.broadcast("Inner");
    seen.push_back(bus.delivering_script_broadcast());
  });
  Subscription inner = bus.subscribe(
      "Inner", [&](const Value&) { seen.push_back(bus.delivering_script_broadcast()); });
  bus.broadcast_from_script("Outer");
  // The answer belongs to the innermost delivery: true in Outer, false in Inner, which was
  // broadcast the plain way, and true again once Inner has returned.
  EXPECT_EQ(seen, (std::vector<std::optional<bool>>{true, false, true}));
  seen.clear();
  bus.set_reports_script_broadcasts(false);
  bus.broadcast_from_script("Inner");
  // With reporting off the answer is nullopt, for "cannot tell", which differs from false even
  // though this broadcast did come from a script.
  EXPECT_EQ(seen, (std::vector<std::optional<bool>>{std::nullopt}));
}

TEST(MessageBus, ASubscriptionMayOutliveItsBus) {
  Subscription s;
  {
    HostMessageBus bus;
    s = bus.subscribe("X", [](const Value&) {});
    EXPECT_EQ(bus.subscriber_count("X"), 1);
  }
  // The bus went at the end of the inner scope, so the subscription must not reach for it when it
  // cancels.
  s.reset();  // nothing left to cancel, and no harm done
}

TEST(Preferences, KeepTheirTypesResetAndSaveTheFileAtomically) {
  Host host;
  EXPECT_EQ(host.prefs.get("TimingWindowSecondsW1"), Value(0.0225));
  EXPECT_TRUE(host.prefs.set("SongsPerPlay", "5"));  // text that reads as a number
  EXPECT_EQ(host.prefs.get("SongsPerPlay"), Value(5));
  // The preference holds a number, so text that does not read as one is refused and the 5 set
  // before stays, as the saved file shows.
  EXPECT_FALSE(host.prefs.set("SongsPerPlay", "many"));
  EXPECT_FALSE(host.prefs.set("NoSuchPreference", 1));
  EXPECT_TRUE(host.prefs.get("NoSuchPreference").is_nil());
  EXPECT_TRUE(host.prefs.set("EventMode", true));
  EXPECT_TRUE(host.prefs.set("DefaultModifiers", "1.5x, Overhead"));
  ASSERT_TRUE(host.prefs.save());
  EXPECT_EQ(host.prefs.save_count(), 1);
  auto text = host.files.read("/Save/Preferences.ini");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("SongsPerPlay=5\n"), std::string::npos);
  // The folder holds the finished file alone: saving leaves no temporary file behind.
  EXPECT_EQ(host.files.list("/Save"), std::vector<std::string>{"Preferences.ini"});

  // A new host over the same save folder reads them back.
  HostOptions o;
  o.save_dir = host.save_dir();
  Host again(o);
  EXPECT_EQ(again.prefs.get("SongsPerPlay"), Value(5));
  EXPECT_EQ(again.prefs.get("EventMode"), Value(true));
  EXPECT_EQ(again.prefs.get("DefaultModifiers"), Value("1.5x, Overhead"));
  EXPECT_TRUE(again.prefs.reset_to_default("SongsPerPlay"));
  // Resetting goes back to the built-in 3, not to the 5 read from the file.
  EXPECT_EQ(again.prefs.get("SongsPerPlay"), Value(3));
  again.prefs.remove_preference("MenuTimer");
  EXPECT_FALSE(again.prefs.exists("MenuTimer"));
  // Removing a preference takes its default away too, so there is nothing to reset to.
  EXPECT_FALSE(again.prefs.reset_to_default("MenuTimer"));
}

TEST(Preferences, AStrayLineInTheFileIsReportedAndTheRestIsRead) {
  Host host;
  ASSERT_TRUE(host.files.write("/Save/Preferences.ini",
                               "[Options]\nSongsPerPlay = 5\nnot a setting\nEventMode=true\n"));
  HostOptions o;
  o.save_dir = host.save_dir();
  Host again(o);
  EXPECT_EQ(again.prefs.get("SongsPerPlay"), Value(5));
  EXPECT_EQ(again.prefs.get("EventMode"), Value(true));
  EXPECT_TRUE(again.log.contains(LogLevel::Warn, "Preferences.ini line 3"));
}

TEST(SmallServices, AreDeterministicAndSettable) {
  Host a, b;
  std::vector<int> ra, rb;
  for (int i = 0; i < 20; ++i) {
    ra.push_back(a.random.uniform(1, 6));
    rb.push_back(b.random.uniform(1, 6));
  }
  // Two hosts made alike draw the same numbers, so a run can be repeated.
  EXPECT_EQ(ra, rb);
  for (int r : ra) EXPECT_TRUE(r >= 1 && r <= 6);
  a.random.reseed(1);
  // Reseeding with 1 gives the first draw of a new host again.
  EXPECT_EQ(a.random.uniform(1, 6), ra[0]);

  a.clock.tick(30);
  a.clock.tick(15);
  // The ticks are sixtieths of a second: (30 + 15) / 60 = 0.75, which a double holds exactly, so
  // plain equality will do.
  EXPECT_EQ(a.clock.seconds(), 0.75);
  a.calendar.set({2027, 4, 1});
  // The date is packed as year * 10000 + month * 100 + day: 20270000 + 400 + 1.
  EXPECT_EQ(a.calendar.today().as_number(), 20270401);
  EXPECT_EQ(a.display.width(), 854);
  // Unset until it is told; it is not worked out from width and height.
  EXPECT_EQ(a.display.is_portrait_display(), std::nullopt);
  a.display.set_size(480, 854);
  a.display.set_portrait_display(true);
  EXPECT_EQ(a.display.height(), 854);
  EXPECT_EQ(a.engine.family_name(), "Quorlavine");
  a.engine.set_version(std::nullopt);
  EXPECT_EQ(a.engine.version_text(), std::nullopt);
  a.packages.set_songs_reload_needed(true);
  a.packages.ClearReloadNeeded("Courses");
  // Clearing the flag for courses leaves the one for songs standing.
  EXPECT_TRUE(a.packages.songs_reload_needed());
  a.packages.ClearReloadNeeded("Songs");
  EXPECT_FALSE(a.packages.songs_reload_needed());

  a.log.warn("careful");
  a.log.error("broken");
  EXPECT_TRUE(a.log.contains(LogLevel::Warn, "care"));
  // Text is matched as a part of the message and within one level: "care" is found in "careful",
  // but that was a warning.
  EXPECT_FALSE(a.log.contains(LogLevel::Error, "care"));
  EXPECT_EQ(a.log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace qlv::host
