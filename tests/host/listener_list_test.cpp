/*
 * Exercises listener lists through what their callers can see: which listeners a call reaches, in
 * what order, and what a handle does to its entry. The tests add lambdas, keep the Subscription
 * that add returns and compare the calls noted in a local vector, or the numbers returned, with
 * what is expected. A handle must be kept for as long as its listener should be reached, because
 * destroying it ends the listener. The last test does the same for lists kept by name under a
 * custom order.
 */
#include "host/listener_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlv::host {
namespace {

using Listener = std::function<void(int)>;

// Joins a listener's name to the number it was called with, so one string tells who heard which
// call: Tag("b", 3) gives "b3".
std::string Tag(const char* name, int n) {
  std::string tag = name;
  tag += std::to_string(n);
  return tag;
}

TEST(ListenerList, AHandleEndsItsListenerAndOnlyIts) {
  ListenerList<Listener> list;
  std::vector<std::string> heard;
  Subscription a = list.add([&](int n) { heard.push_back(Tag("a", n)); });
  Subscription b = list.add([&](int n) { heard.push_back(Tag("b", n)); });
  list.call(1);
  a.reset();
  EXPECT_FALSE(a.active());
  a.reset();  // a second end does nothing
  list.call(2);
  {
    // The move hands the listener over to `moved`, which still hears 3. Its destruction at the
    // closing brace ends the listener, so 4 reaches nobody.
    Subscription moved = std::move(b);
    list.call(3);
  }
  list.call(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2", "b3"}));
  EXPECT_TRUE(list.empty());
}

TEST(ListenerList, ChangesDuringACallTakeEffectAsDocumented) {
  struct Case {
    const char* name;
    // Called by the first listener during the first call; may end or add handles.
    std::function<void(ListenerList<Listener>&, std::vector<Subscription>&)> during;
    std::vector<std::string> expected;  // what the two calls reach
  };
  std::vector<std::string> heard;
  const Case cases[] = {
      {"the first ends the second: the second is not called, even now",
       [](auto&, auto& handles) { handles[1].reset(); },
       {"first1", "first2"}},
      {"the first ends itself: the rest still hear this call",
       [](auto&, auto& handles) { handles[0].reset(); },
       {"first1", "second1", "second2"}},
      {"a listener added now first hears the next call",
       [&heard](auto& list, auto& handles) {
         handles.push_back(list.add([&heard](int n) { heard.push_back(Tag("new", n)); }));
       },
       {"first1", "second1", "first2", "second2", "new2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    ListenerList<Listener> list;
    std::vector<Subscription> handles;
    // At most three handles are held, so the push_back made from inside a call never reallocates
    // the vector.
    handles.reserve(4);
    bool done = false;
    handles.push_back(list.add([&](int n) {
      heard.push_back(Tag("first", n));
      // std::exchange returns the old flag, so `during` runs in call 1 and not again in call 2.
      if (!std::exchange(done, true)) c.during(list, handles);
    }));
    handles.push_back(list.add([&](int n) { heard.push_back(Tag("second", n)); }));
    list.call(1);
    list.call(2);
    EXPECT_EQ(heard, c.expected);
  }
}

TEST(ListenerList, AHandleMayOutliveItsList) {
  Subscription handle;
  {
    ListenerList<Listener> list;
    handle = list.add([](int) {});
    EXPECT_EQ(list.size(), 1u);
  }
  handle.reset();  // nothing left to end; must not touch the list
  EXPECT_FALSE(handle.active());
}

TEST(ListenerList, TakersAreAskedInTheirOrderUntilOneTakes) {
  using Taker = std::function<bool(const std::string&)>;
  ListenerList<Taker> list;
  std::vector<std::string> asked;
  Subscription a = list.add([&](const std::string& e) {
    asked.push_back("a");
    return e == "any";
  });
  Subscription b = list.add([&](const std::string& e) {
    asked.push_back("b");
    return e == "b's";
  });
  // The first taker returns true for "any", which stops the round before the second is asked.
  EXPECT_TRUE(list.call_until_taken(std::string("any")));
  EXPECT_EQ(asked, (std::vector<std::string>{"a"}));
  asked.clear();
  EXPECT_TRUE(list.call_until_taken(std::string("b's")));
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
  asked.clear();
  // With no taker returning true, both are asked and the result is false.
  EXPECT_FALSE(list.call_until_taken(std::string("none")));
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

TEST(ListenerList, TheLastAddedStaysAliveWhileHeldThoughItsHandleEnds) {
  using Resolver = std::function<std::optional<int>()>;
  ListenerList<Resolver> list;
  EXPECT_EQ(list.last(), nullptr);
  Subscription first = list.add([] { return std::optional<int>(1); });
  Subscription second;
  second = list.add([&second]() -> std::optional<int> {
    second.reset();  // ends itself while it runs
    return 2;
  });
  // The held pointer keeps the function alive while its own run removes it from the list; without
  // that, `return 2` would execute in a destroyed closure.
  auto resolver = list.last();
  EXPECT_EQ((*resolver)(), 2);
  EXPECT_EQ((*list.last())(), 1);  // the one before it is asked again
}

TEST(ListenerLists, EachNameHasItsOwnListAndItsLastAddedAnswers) {
  using Named = std::function<int()>;
  struct LengthLess {  // names of one length are one name
    bool operator()(const std::string& a, const std::string& b) const {
      return a.size() < b.size();
    }
  };
  ListenerLists<std::string, Named, LengthLess> lists;
  EXPECT_EQ(lists.find("a"), nullptr);
  EXPECT_EQ(lists.last("a"), nullptr);
  Subscription a1 = lists.add("a", [] { return 1; });
  Subscription bb = lists.add("bb", [] { return 2; });
  Subscription a3 = lists.add("z", [] { return 3; });  // "z" is "a" by this order
  ASSERT_NE(lists.find("a"), nullptr);
  EXPECT_EQ(lists.find("a")->size(), 2u);
  EXPECT_EQ((*lists.last("a"))(), 3);
  // "cc" was never added, but it has the length of "bb" and so finds that list.
  EXPECT_EQ((*lists.last("cc"))(), 2);
  a3.reset();
  EXPECT_EQ((*lists.last("a"))(), 1);
  a1.reset();
  EXPECT_EQ(lists.last("a"), nullptr);
  ASSERT_NE(lists.find("a"), nullptr);  // the emptied list stays
  EXPECT_TRUE(lists.find("a")->empty());
  EXPECT_EQ((*lists.last("bb"))(), 2);  // untouched by the other name's ends
}

}  // namespace
}  // namespace qlv::host
