#include "host/message_bus.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlv::host {
namespace {

TEST(MessageBusLog, KeepsOnlyTheLatestMessages) {
  HostMessageBus bus;
  const std::size_t sent = HostMessageBus::kLogLength + 5;
  for (std::size_t i = 0; i < sent; ++i) bus.broadcast("Tick", Value(static_cast<double>(i)));
  ASSERT_EQ(bus.history().size(), HostMessageBus::kLogLength);
  EXPECT_EQ(bus.history().front().second, Value(5.0));
  EXPECT_EQ(bus.history().back().second, Value(static_cast<double>(sent - 1)));
  EXPECT_EQ(bus.count("Tick"), static_cast<int>(HostMessageBus::kLogLength));
}

TEST(MessageBusDelivery, OnlyTheMessagesOwnSubscribersHearItAndEndingOneDuringDeliveryIsSafe) {
  HostMessageBus bus;
  std::vector<std::string> heard;
  Subscription other = bus.subscribe("Other", [&](const Value&) { heard.push_back("other"); });
  Subscription b, c;
  // The first handler ends the second's subscription and its own, and subscribes again.
  Subscription a = bus.subscribe("Ping", [&](const Value&) {
    heard.push_back("a");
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
