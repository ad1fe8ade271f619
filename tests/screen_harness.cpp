/*
 * Builds a host with a system on it for a screen test, then runs frames, looks up display objects
 * and records messages. Loading keeps a fixed order: size and preferences, the test's own hook,
 * load steps, system, players, and last the screen. A wait that runs out or a lookup through
 * find() that fails ends in StopTest, which records the failure at the caller's place and throws.
 * Lookups walk the host's live trees, so the pointers they give are borrowed.
 */
#include "tests/screen_harness.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "app/load_steps.hpp"

namespace qlv::tests {

// Recording a fatal failure does not leave the calling function, so the throw is what ends the
// test, even from helpers that return a value.
void StopTest(const std::string& message, CallSite where) {
  GTEST_MESSAGE_AT_(where.file, where.line, message.c_str(),
                    ::testing::TestPartResult::kFatalFailure);
  throw TestStopped();
}

// ---- the harness

ScreenHarness::ScreenHarness(ScreenSetup setup) : setup_(std::move(setup)), host(setup_.host) {
  if (setup_.fixed_fonts) host.runtime.set_fonts(&fixed_fonts_);
}

// Runs as the default initializer of sys, so setup_ and host must stay declared above sys in the
// class.
Services ScreenHarness::system_services() {
  ServiceSwaps swaps;
  if (setup_.services) setup_.services(swaps);
  return ServicesWith(host.services(), swaps, setup_.without);
}

void ScreenHarness::load() {
  if (loaded_) return;
  // Set before the work, so a second call returns at once even when a throw stopped the first
  // halfway.
  loaded_ = true;
  host.display.set_size(setup_.shape.width, setup_.shape.height);
  for (const auto& [name, value] : setup_.prefs)
    if (!host.prefs.set(name, value)) ADD_FAILURE() << "the preference " << name << " was refused";
  if (setup_.before_load) setup_.before_load(host);
  if (setup_.load_steps)
    setup_.load_steps(sys);
  else
    app::RegisterLoadSteps(sys);
  sys.load();
  // An empty list must skip join(), which would set the style "single" with nobody joined.
  if (!setup_.joined.empty()) join(setup_.joined);
  if (!setup_.screen.empty())
    host.screens.set_new_screen(setup_.screen);
  else if (setup_.first_screen)
    host.screens.start();
}

void ScreenHarness::run_for(double seconds) {
  host.loop.run_for(seconds);
}

// ---- time on a host

void RunFrames(host::Host& host, int frames) {
  for (int i = 0; i < frames; ++i) host.frame();
}

int RunUntil(host::Host& host, std::string_view what, const std::function<bool()>& condition,
             int limit, CallSite where) {
  // The condition is checked before the limit: a limit of 3 allows four checks, after 0, 1, 2 and
  // 3 frames, and a condition that already holds runs no frame.
  for (int frames = 0;; ++frames) {
    if (condition()) return frames;
    if (frames == limit)
      StopTest("waited " + std::to_string(limit) + " frames for " + std::string(what) +
                   " in vain; the top screen is \"" + host.screens.top_screen_name() + "\"",
               where);
    host.frame();
  }
}

int RunUntilScreen(host::Host& host, const std::string& screen, int limit, CallSite where) {
  return RunUntil(
      host, "the screen \"" + screen + "\"",
      [&] { return host.screens.top_screen_name() == screen; }, limit, where);
}

void ScreenHarness::join(const std::vector<PlayerNumber>& players, CallSite where) {
  for (PlayerNumber pn : players) host.game.join_player(pn);
  const char* style = players.size() == 2 ? "versus" : "single";
  if (!host.game.set_style(style))
    StopTest(std::string("the style \"") + style + "\" was refused", where);
}

void ScreenHarness::join_on_demo_song(std::initializer_list<PlayerNumber> players, CallSite where) {
  join(players, where);
  host.scripting.preselect(kDemoSong, "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
}

const Song& ScreenHarness::join_on_demo_chart(std::initializer_list<PlayerNumber> players,
                                              CallSite where) {
  join(players, where);
  const Song* song = host.songs.find(kDemoSong);
  if (!song || song->steps.empty())
    StopTest(std::string("the demo's song \"") + kDemoSong + "\" has no chart", where);
  host.game.set_current_song(song);
  for (PlayerNumber pn : players) host.game.set_current_steps(pn, &song->steps.front());
  return *song;
}

std::vector<scene::Actor*> ScreenHarness::trees() const {
  std::vector<scene::Actor*> out;
  // The screen manager lends its trees to look at; the test may play commands on them too.
  for (const scene::Actor* tree : host.screens.picture_trees())
    out.push_back(const_cast<scene::Actor*>(tree));
  return out;
}

// ---- finding by path

namespace detail {
namespace {

// Tests a child, then its descendants, then the next sibling; the starting actor itself is not
// tested. With children X and B, where X holds another B, a search for B gives the one inside X.
scene::Actor* FirstNamed(scene::Actor& a, std::string_view name) {
  for (std::size_t i = 0; i < a.child_count(); ++i) {
    scene::Actor& child = *a.child_at(i);
    if (child.name() == name) return &child;
    if (scene::Actor* found = FirstNamed(child, name)) return found;
  }
  return nullptr;
}

std::string Quoted(std::string_view s) {
  std::string out(1, '"');
  out.append(s);
  out.push_back('"');
  return out;
}

// The names of what is there, for a failure: at most a screenful.
std::string Names(const std::vector<const scene::Actor*>& there) {
  constexpr std::size_t kMost = 40;
  if (there.empty()) return "nothing";
  std::string out;
  for (std::size_t i = 0; i < there.size() && i < kMost; ++i)
    out += (i ? ", " : "") + Quoted(there[i]->name());
  if (there.size() > kMost) out += ", and " + std::to_string(there.size() - kMost) + " more";
  return out;
}

}  // namespace

Lookup LookUp(const std::vector<scene::Actor*>& roots, std::string_view path, bool roots_count) {
  std::vector<std::string_view> steps;
  // Splits at each slash: "a/b" gives "a" from 0, then "b" from 2. There is at least one step,
  // since an empty path gives one empty name, and so does a doubled or trailing slash.
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find('/', from);
    steps.push_back(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  scene::Actor* at = nullptr;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    scene::Actor* next = nullptr;
    std::vector<const scene::Actor*> there;
    if (i == 0) {
      // Each tree is searched to its full depth before the next, so an earlier root wins even when
      // a later one has the name nearer its top.
      for (scene::Actor* root : roots) {
        if (roots_count && root->name() == steps[i]) next = root;
        if (!next) next = FirstNamed(*root, steps[i]);
        if (next) break;
      }
      for (scene::Actor* root : roots) {
        if (roots_count) {
          there.push_back(root);
        } else {
          for (std::size_t c = 0; c < root->child_count(); ++c) there.push_back(root->child_at(c));
        }
      }
    } else {
      // The match of the step before is final: for "a/b", when the first a holds no b, the lookup
      // fails even if a later a has one.
      next = FirstNamed(*at, steps[i]);
      for (std::size_t c = 0; c < at->child_count(); ++c) there.push_back(at->child_at(c));
    }
    if (!next) {
      Lookup l;
      l.missing = "find(" + Quoted(path) + "): no " + Quoted(steps[i]) + " under " +
                  (i == 0 ? std::string(roots_count ? "the screen's trees" : "the root")
                          : Quoted(steps[i - 1])) +
                  "; " + (i == 0 && roots_count ? "the trees" : "its children") + ": " +
                  Names(there);
      return l;
    }
    at = next;
  }
  return {at, {}};
}

std::string KindName(const std::type_info& kind) {
  int status = 0;
  // The demangled name is allocated with malloc, so it is copied into a string before std::free.
  // On failure the raw type name is used, and freeing null does nothing.
  char* name = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : kind.name();
  std::free(name);
  return out;
}

std::string WrongKind(std::string_view path, const scene::Actor& found,
                      const std::type_info& want) {
  return "find(" + Quoted(path) + "): it is a " + KindName(typeid(found)) + ", not a " +
         KindName(want);
}

}  // namespace detail

// ---- the spy

ScreenBox BoxOnScreen(const scene::Actor& actor) {
  // The alignments say what share of the size lies left of and above the origin: a width of 100
  // with halign 0.5 runs from -50 to 50 before the transform. Only two opposite corners are
  // transformed, so a rotated object would not get its bounding box.
  const scene::Matrix m = actor.world_transform();
  const scene::ActorState& s = actor.state();
  const scene::Point3 from = m.apply({-s.width * s.halign, -s.height * s.valign, 0});
  const scene::Point3 to = m.apply({s.width * (1 - s.halign), s.height * (1 - s.valign), 0});
  return ScreenBox{from.x, from.y, to.x, to.y};
}

MessageSpy::MessageSpy(host::HostMessageBus& bus) {
  // The callback holds the record weakly and does not capture the spy itself, so a message that
  // comes after the record is gone is ignored.
  std::weak_ptr<std::vector<Message>> heard = heard_;
  watching_ = bus.watch([heard](const std::string& message, const Value& params) {
    if (auto h = heard.lock()) h->push_back({message, params});
  });
}

int MessageSpy::count(std::string_view name) const {
  return static_cast<int>(std::count_if(heard_->begin(), heard_->end(),
                                        [&](const Message& m) { return m.name == name; }));
}

// The reference points into the record, so a later message that makes it grow, or clear(), can
// leave it dangling; copy the value to keep it across frames.
const Value& MessageSpy::last(std::string_view name, CallSite where) const {
  for (auto m = heard_->rbegin(); m != heard_->rend(); ++m)
    if (m->name == name) return m->params;
  std::vector<std::string> order = names();
  std::string heard;
  for (std::size_t i = 0; i < order.size() && i < 40; ++i) heard += (i ? ", " : "") + order[i];
  StopTest("no \"" + std::string(name) + "\" was broadcast since the spy began; it heard " +
               std::to_string(order.size()) + " messages" + (heard.empty() ? "" : ": ") + heard,
           where);
}

std::vector<Value> MessageSpy::all(std::string_view name) const {
  std::vector<Value> out;
  for (const Message& m : *heard_)
    if (m.name == name) out.push_back(m.params);
  return out;
}

// Repeated names are kept, so the result shows order and number; an empty filter lets every name
// through.
std::vector<std::string> MessageSpy::names(const std::vector<std::string>& only) const {
  std::vector<std::string> out;
  for (const Message& m : *heard_)
    if (only.empty() || std::find(only.begin(), only.end(), m.name) != only.end())
      out.push_back(m.name);
  return out;
}

}  // namespace qlv::tests
