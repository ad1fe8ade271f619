/*
 * Tests the message bus from two sides: the log it keeps of past broadcasts, and the delivery to
 * subscribers. For the log, Send numbers its messages and derives each name and value from the
 * number, so ExpectLogHolds can work out the whole expected content from a first number and a
 * length. For delivery, handlers broadcast, subscribe and unsubscribe while they are being called,
 * and the recorded order shows who was reached. Subscriptions are held in locals, since a handler
 * is heard only while its handle lives.
 */
#include "host/message_bus.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qlv::host {
namespace {

// Broadcasts `n` messages numbered from `from`, named by turns "Tick" and "Tock".
void Send(HostMessageBus& bus, std::size_t from, std::size_t n) {
  // The parity of the number picks the name, even for "Tick" and odd for "Tock", and
  // ExpectLogHolds relies on the same rule.
  for (std::size_t i = from; i < from + n; ++i)
    bus.broadcast(i % 2 ? "Tock" : "Tick", Value(static_cast<double>(i)));
}

// The log holds exactly messages first..first+n-1, oldest first, each under its own name.
void ExpectLogHolds(const HostMessageBus& bus, std::size_t first, std::size_t n) {
  ASSERT_EQ(bus.history().size(), n);
  std::size_t expected = first;
  for (const auto& [name, params] : bus.history()) {
    EXPECT_EQ(name, expected % 2 ? "Tock" : "Tick") << expected;
    EXPECT_EQ(params, Value(static_cast<double>(expected))) << expected;
    ++expected;
  }
  EXPECT_EQ(expected, first + n);
  // Even numbers are ticks, so a run that starts on an even number rounds up. From 10 with n = 3
  // come 10, 11 and 12: (3 + 1) / 2 = 2 ticks and 1 tock.
  const int ticks = static_cast<int>((n + (first % 2 == 0)) / 2);
  EXPECT_EQ(bus.count("Tick"), ticks);
  EXPECT_EQ(bus.count("Tock"), static_cast<int>(n) - ticks);
}

TEST(MessageBusLog, KeepsExactlyTheLatestMessagesInOrder) {
  constexpr std::size_t kLength = HostMessageBus::kLogLength;
  struct Case {
    // The sizes cover an empty log, one just short of full, one exactly full, and ones overrun
    // once and several times.
    std::size_t sent;
  } cases[] = {{0}, {1}, {kLength - 1}, {kLength}, {kLength + 5}, {3 * kLength + 333}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    HostMessageBus bus;
    Send(bus, 0, c.sent);
    const std::size_t kept = std::min(c.sent, kLength);
    // Of kLength + 5 messages the first five are gone, so the log starts at number 5.
    ExpectLogHolds(bus, c.sent - kept, kept);
    EXPECT_EQ(bus.count("Unheard"), 0);
  }
}

TEST(MessageBusLog, StartsAfreshAfterAClearWhereverItsRingStood) {
  HostMessageBus bus;
  Send(bus, 0, HostMessageBus::kLogLength + 417);
  bus.clear_history();
  ExpectLogHolds(bus, 0, 0);
  Send(bus, 10, 3);
  ExpectLogHolds(bus, 10, 3);
  // A full log's worth after the three kept messages pushes out 10 to 12 and leaves 13 as the
  // oldest.
  Send(bus, 13, HostMessageBus::kLogLength);
  ExpectLogHolds(bus, 13, HostMessageBus::kLogLength);
}

TEST(MessageBusLog, ALentBroadcastIsHeardWholeAndLoggedByItsNameAlone) {
  HostMessageBus bus;
  Value heard;
  Subscription s = bus.subscribe("Judgment", [&](const Value& p) { heard = p; });
  Value params = Value::table();
  params.as_table().set("Life", 0.5);
  bus.broadcast_lent("Judgment", params);
  EXPECT_EQ(heard.get("Life"), Value(0.5));
  ASSERT_EQ(bus.history().size(), 1u);
  EXPECT_EQ(bus.history().at(0).first, "Judgment");
  // The log holds nil in place of the params; a reference kept there would show in the use count
  // below.
  EXPECT_TRUE(bus.history().at(0).second.is_nil());
  // The listener's copy has to go first, as it may share the table and would be counted too.
  heard = Value();
  EXPECT_EQ(params.table_ptr().use_count(), 1);  // the sender has its table back
}

// Each delivery lends its own record: a message sent while another is delivered carries its own,
// and the outer one's is back once the inner one is over.
TEST(MessageBusDelivery, AListenerReadsTheRecordOfTheMessageItHears) {
  HostMessageBus bus;
  // The two records differ in type as well as value, so reading the wrong one shows in the noted
  // text.
  const int outer = 1;
  const double inner = 2.5;
  std::vector<std::string> seen;
  auto note = [&](const char* where) {
    const Payload p = bus.delivering_payload();
    if (const int* i = p.as<int>())
      seen.push_back(std::string(where) + " int " + std::to_string(*i));
    else if (const double* d = p.as<double>())
      seen.push_back(std::string(where) + " double " + std::to_string(*d));
    else
      seen.push_back(std::string(where) + (p.empty() ? " none" : " other"));
  };
  Subscription a = bus.subscribe("Outer", [&](const Value&) {
    note("outer");
    bus.broadcast("Inner", {}, Payload::Of(inner));
    // Sent without a record, this one must read as "none" and not fall back to the outer message's
    // int.
    bus.broadcast("Inner");
    note("outer again");
  });
  Subscription b = bus.subscribe("Inner", [&](const Value&) { note("inner"); });
  bus.broadcast("Outer", {}, Payload::Of(outer));
  bus.broadcast_lent("Outer", Value::table(), Payload::Of(outer));
  note("after");
  const std::vector<std::string> once{"outer int 1", "inner double 2.500000", "inner none",
                                      "outer again int 1"};
  std::vector<std::string> expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  expected.push_back("after none");
  EXPECT_EQ(seen, expected);
}

TEST(MessageBusDelivery, OnlyTheMessagesOwnSubscribersHearItAndEndingOneDuringDeliveryIsSafe) {
  HostMessageBus bus;
  std::vector<std::string> heard;
  Subscription other = bus.subscribe("Other", [&](const Value&) { heard.push_back("other"); });
  // Declared ahead of the first handler, which captures both by reference.
  Subscription b, c;
  // The first handler ends the second's subscription and its own, and subscribes again.
  Subscription a = bus.subscribe("Ping", [&](const Value&) {
    heard.push_back("a");
    // The second handler has not been reached yet when its handle ends, so this same broadcast
    // skips it. The one subscribed below waits for the next broadcast.
    b.reset();
    a.reset();
    c = bus.subscribe("Ping", [&](const Value&) { heard.push_back("c"); });
  });
  b = bus.subscribe("Ping", [&](const Value&) { heard.push_back("b"); });
  bus.broadcast("Ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
  EXPECT_EQ(bus.subscriber_count("Ping"), 1);
  heard.clear();
  bus.broadcast("Ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"c"}));
  c.reset();
  EXPECT_EQ(bus.subscriber_count("Ping"), 0);
  bus.broadcast("Ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"c"}));
  EXPECT_EQ(bus.subscriber_count("Other"), 1);
}

TEST(MessageBusDelivery, ANestedBroadcastOfTheSameMessageSeesTheSameSubscribers) {
  HostMessageBus bus;
  int depth = 0, calls = 0;
  Subscription late;
  Subscription s = bus.subscribe("Echo", [&](const Value&) {
    ++calls;
    // Only the first call nests, which keeps the handler from broadcasting without end. The outer
    // call makes 1, the inner one reaches this handler for 2 and `late` for 102.
    if (depth++ == 0) {
      late = bus.subscribe("Echo", [&](const Value&) { calls += 100; });
      bus.broadcast("Echo");
    }
  });
  bus.broadcast("Echo");
  // The inner broadcast started after `late` subscribed, so it reached it; the outer did not.
  EXPECT_EQ(calls, 102);
}

}  // namespace
}  // namespace qlv::host
