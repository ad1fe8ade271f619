#pragma once
// What a screen test needs: a host with the system on it (the program's load steps unless the
// test names its own), frames run until something holds, display objects found by a path of
// names in the top screen's trees, and a record of the messages broadcast on the host's bus.
//
// Every check here fails the test where it was called from, saying what it looked for and what
// it found instead; a check the test cannot go on without (a wait that ran out, a missing
// object) also stops the test (see TestStopped).

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/actor.hpp"
#include "scene/runtime.hpp"
#include "tests/services_with.hpp"

namespace qlv::tests {

// Thrown after a fatal failure the harness reported, so that the test goes no further; the
// test framework reports it once more as an exception, after the failure that explains it.
struct TestStopped : std::exception {
  const char* what() const noexcept override {
    return "the screen harness stopped the test at the failure reported above";
  }
};

// Where a harness call was made, for its failures: the caller's file and line, taken as a default
// argument (`CallSite where = CallSite::Here()`). Our own, since the clang build's standard library
// has no std::source_location.
struct CallSite {
  const char* file;
  int line;
  static constexpr CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
};

// Reports a fatal failure at `where` and stops the test.
[[noreturn]] void StopTest(const std::string& message, CallSite where);

// The demo's first song, which the fixtures play.
inline constexpr const char* kDemoSong = "Quorlavine Demo/Night Drive";

// The size of the screen in theme units.
struct ScreenShape {
  double width = 854, height = 480;
};
inline constexpr ScreenShape kLandscape{854, 480};
inline constexpr ScreenShape kPortrait{640, 1138};

struct ScreenSetup {
  // The load steps of the folders under test; empty: the program's (app::RegisterLoadSteps).
  std::function<void(System&)> load_steps{};
  // The screen to begin once the system has loaded; empty: none (unless `first_screen`).
  std::string screen{};
  // Begins the program's first screen, as the program does ([Common] FirstScreen).
  bool first_screen = false;
  // Players joined once the system has loaded, before the screen begins (as join() does).
  std::vector<PlayerNumber> joined{};
  ScreenShape shape = kLandscape;
  // Engine preferences set before the system loads.
  std::vector<std::pair<std::string, Value>> prefs{};
  // Anything else to do to the host before the system loads (players joined, theme
  // preferences, display classes offered, ...).
  std::function<void(host::Host&)> before_load{};
  // The services the system is made with where they are not the host's own: a test's fakes, of
  // any service, swapped in by member name (they must outlive the system: hold them in a base
  // class of the fixture before the harness). Called as the harness is made, its host there.
  std::function<void(ServiceSwaps&)> services{};
  // The optional services the system goes without, by member name.
  ServicesLeftOut without{};
  // Texts measure in fixed advances (every character 10 wide, lines 20 tall) instead of the
  // host's fonts, so fitting rules give round numbers.
  bool fixed_fonts = false;
  host::HostOptions host{};
};

// An object's set size as placed on the screen through every ancestor (unrotated), in theme
// units.
struct ScreenBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};
ScreenBox BoxOnScreen(const scene::Actor& actor);

// A display object's path of names: each step is the first object of that name, depth first,
// under the one before; the first step is looked for in the trees themselves.
//
// Finds the object of kind T at `path` under `root` (the root itself is not a step), or fails
// saying which step was missing and what was there.
template <typename T = scene::Actor>
T& FindIn(const scene::Actor& root, std::string_view path, CallSite where = CallSite::Here());
// The same, null when absent or of another kind.
template <typename T = scene::Actor>
T* FindOrNullIn(const scene::Actor& root, std::string_view path);

// The messages broadcast on a bus from the moment the spy is made, in order, with their
// parameters (a table shared with the one who broadcast it, as the bus's own log keeps it).
class MessageSpy {
 public:
  struct Message {
    std::string name;
    Value params;
  };
  explicit MessageSpy(host::HostMessageBus& bus);

  const std::vector<Message>& messages() const { return *heard_; }
  // How many of that name were heard.
  int count(std::string_view name) const;
  bool heard(std::string_view name) const { return count(name) > 0; }
  // The parameters of the last one of that name; fails and stops the test when there is none.
  const Value& last(std::string_view name, CallSite where = CallSite::Here()) const;
  // Every parameter table of that name, oldest first.
  std::vector<Value> all(std::string_view name) const;
  // The names heard, in order; with `only`, just those among them.
  std::vector<std::string> names(const std::vector<std::string>& only = {}) const;
  void clear() { heard_->clear(); }

 private:
  std::shared_ptr<std::vector<Message>> heard_ = std::make_shared<std::vector<Message>>();
  Subscription watching_;
};

// Time on a host, a host frame at a time: the harness's own (below), and a test of the host
// alone (a host of its own, no system) calls them with its host.
//
// That many frames.
void RunFrames(host::Host& host, int frames);
// Frames until `condition` holds (checked before every frame), for at most `limit` frames; the
// frames it took. At the limit it fails, saying what was waited for, how many frames ran and
// which screen is on top, and stops the test.
int RunUntil(host::Host& host, std::string_view what, const std::function<bool()>& condition,
             int limit, CallSite where = CallSite::Here());
// Frames until that screen is on top.
int RunUntilScreen(host::Host& host, const std::string& screen, int limit,
                   CallSite where = CallSite::Here());

// A host and a system on it, set up as the ScreenSetup says.
class ScreenHarness {
 public:
  explicit ScreenHarness(ScreenSetup setup = {});
  virtual ~ScreenHarness() = default;
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

 private:
  ScreenSetup setup_;
  scene::FixedAdvanceFonts fixed_fonts_{10, 20};

 public:
  host::Host host;
  System sys{system_services()};

  // Sets the shape and the preferences, loads the system and begins the screen. Once.
  void load();
  bool loaded() const { return loaded_; }

 private:
  Services system_services();

 public:
  // Frames, one host frame each.
  void run_frames(int frames) { RunFrames(host, frames); }
  // Frames for that long on the host's clock (60 a second).
  void run_for(double seconds);
  // RunUntil and RunUntilScreen on this harness's host.
  int run_until(std::string_view what, const std::function<bool()>& condition, int limit,
                CallSite where = CallSite::Here()) {
    return RunUntil(host, what, condition, limit, where);
  }
  int run_until_screen(const std::string& screen, int limit, CallSite where = CallSite::Here()) {
    return RunUntilScreen(host, screen, limit, where);
  }

  // Joins these players, in the two-player style when there are two and the one-player style
  // otherwise.
  void join(const std::vector<PlayerNumber>& players, CallSite where = CallSite::Here());
  // Joins them and opens song selection with the demo's first song preselected at Medium.
  void join_on_demo_song(std::initializer_list<PlayerNumber> players,
                         CallSite where = CallSite::Here());
  // Joins them with the demo's first song current and its first chart current for each; the
  // song.
  const Song& join_on_demo_chart(std::initializer_list<PlayerNumber> players,
                                 CallSite where = CallSite::Here());

  const std::string& top_screen() const { return host.screens.top_screen_name(); }
  // What is on the screen, bottom to top: the top screen's trees, an open dialog, the sync
  // overlay's layer, the system layer.
  std::vector<scene::Actor*> trees() const;
  // The display object of kind T at `path` (see FindIn) in trees(); fails, saying which step
  // was missing, what was there and which screen is on top, and stops the test when absent.
  template <typename T = scene::Actor>
  T& find(std::string_view path, CallSite where = CallSite::Here()) const;
  // The same, null when absent or of another kind.
  template <typename T = scene::Actor>
  T* find_or_null(std::string_view path) const;
  bool has(std::string_view path) const { return find_or_null(path) != nullptr; }

  // A spy on the host's bus from now on.
  MessageSpy spy() { return MessageSpy(host.messages); }

 private:
  bool loaded_ = false;
};

// A test fixture over a harness: the system loads in SetUp. A fixture of its own passes its
// setup up: `struct MyTest : ScreenTest { MyTest() : ScreenTest({.screen = "ScreenX"}) {} };`
struct ScreenTest : ::testing::Test, ScreenHarness {
  explicit ScreenTest(ScreenSetup setup = {}) : ScreenHarness(std::move(setup)) {}
  void SetUp() override { load(); }
};

namespace detail {

// The object at `path` among `roots`, or why not: the step missing and what was there.
struct Lookup {
  scene::Actor* found = nullptr;
  std::string missing;  // when not found
};
Lookup LookUp(const std::vector<scene::Actor*>& roots, std::string_view path, bool roots_count);
std::string KindName(const std::type_info& kind);
std::string WrongKind(std::string_view path, const scene::Actor& found, const std::type_info& want);

template <typename T>
T* As(scene::Actor* a) {
  if constexpr (std::is_same_v<T, scene::Actor>)
    return a;
  else
    return dynamic_cast<T*>(a);
}

// The object found, or a failure that says why not; `context` is asked only then.
template <typename T, typename Context>
T& Found(const Lookup& l, std::string_view path, const Context& context, CallSite where) {
  if (!l.found) StopTest(l.missing + context(), where);
  T* t = As<T>(l.found);
  if (!t) StopTest(WrongKind(path, *l.found, typeid(T)) + context(), where);
  return *t;
}

}  // namespace detail

template <typename T>
T& FindIn(const scene::Actor& root, std::string_view path, CallSite where) {
  // The trees belong to the test, which may play commands on what it finds.
  return detail::Found<T>(
      detail::LookUp({const_cast<scene::Actor*>(&root)}, path, false), path,
      [] { return std::string(); }, where);
}

template <typename T>
T* FindOrNullIn(const scene::Actor& root, std::string_view path) {
  const detail::Lookup l = detail::LookUp({const_cast<scene::Actor*>(&root)}, path, false);
  return l.found ? detail::As<T>(l.found) : nullptr;
}

template <typename T>
T& ScreenHarness::find(std::string_view path, CallSite where) const {
  return detail::Found<T>(
      detail::LookUp(trees(), path, true), path,
      [this] { return " (the top screen is \"" + top_screen() + "\")"; }, where);
}

template <typename T>
T* ScreenHarness::find_or_null(std::string_view path) const {
  const detail::Lookup l = detail::LookUp(trees(), path, true);
  return l.found ? detail::As<T>(l.found) : nullptr;
}

}  // namespace qlv::tests
