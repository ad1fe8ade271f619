/*
 * Takes a search text, runs it against the song index and shows the matches in a wrapping list
 * over song selection. The answer goes to SongSearchAnswered, which keeps the matches in the
 * system's Found and broadcasts "DisplaySearchResults"; the frame built by SongSearchResults fills
 * itself in on that message and then takes the input. From there Input moves the focus and Draw
 * reads Found again, until Start, Back or Select queues "DirectInputToEngine", which gives the
 * input back and hides the frame. The frame's handlers share one Results, which lives as long as
 * they do.
 */
#include "songselect/song_search_entry.hpp"

#include <array>
#include <cmath>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/look.hpp"
#include "platform/play_style.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/input_capture.hpp"
#include "songselect/song_search.hpp"

namespace qlv {
namespace {

constexpr std::size_t kItems = 12;
// The focus stays on this slot and the list moves past it. With 12 slots 30 apart, slot 0 sits 150
// above the panel's centre and slot 11 sits 180 below it, on the panel's edge.
constexpr std::size_t kFocusItem = 5;
constexpr double kItemSpacing = 30;
constexpr double kPanelSize = 360;
// Same order as the values Draw fills in, since both are matched by position.
constexpr const char* kDetailRows[] = {"Pack", "Song", "Subtitle", "BPMs", "Difficulties"};

// Outlives a single showing of the results. The songs are borrowed pointers from the search index,
// not owned here.
struct Found {
  std::vector<const Song*> songs;
  std::string text;
};

struct Results {
  explicit Results(System& s) : sys(s) {}
  System& sys;
  OverlayInputCapture capture;
  std::size_t focus = 0;  // into the infos: the songs, then Exit
  std::array<scene::Text*, kItems> items{};
  std::array<scene::Text*, 5> values{};
  scene::Frame* details = nullptr;
  scene::Text* heading = nullptr;
  scene::Text* query = nullptr;
  scene::Text* count = nullptr;
  scene::ActorRef frame;

  // At least 1 because of Exit, so Input can take a remainder by it even when nothing matched.
  std::size_t total() { return SongSearchFound(sys).size() + 1; }
  const Song* song_at(std::size_t info) {
    const auto& found = SongSearchFound(sys);
    return info < found.size() ? found[info] : nullptr;
  }
};

// Both ends are rounded before they are compared, so 127.6 to 128.4 gives "128" and not "128 -
// 128".
std::string RoundedBpms(const Song& song) {
  const long lo = std::lround(song.display_bpm_low), hi = std::lround(song.display_bpm_high);
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + " - " + std::to_string(hi);
}

void Draw(Results& r) {
  const std::size_t total = r.total();
  for (std::size_t k = 0; k < kItems; ++k) {
    scene::Text* item = r.items[k];
    // With fewer infos than slots the same info fills several of them: one song and Exit alternate
    // down the list.
    const std::size_t info = SearchListInfo(r.focus, k, total);
    const Song* song = r.song_at(info);
    item->settext(song ? song->display_full_title() : "Exit");
    item->zoom(song ? 0.8 : 0.5);
    const bool focused = k == kFocusItem;
    item->stoptweening().accelerate(0.1).diffuse(focused ? Look::Colors.Blue
                                                 : song  ? Color{0.6, 0.6, 0.6, 1}
                                                         : Color{1, 0.2, 0.2, 1});
  }
  // The item in focus tells the details pane.
  const Song* song = r.song_at(r.focus);
  // On Exit the pane is hidden and its old texts are left as they are; the next song in focus
  // overwrites them.
  r.details->visible(song != nullptr);
  if (!song) return;
  const std::string type = CurrentStepsType(r.sys.svc.style);
  const std::array<std::string, 5> values{song->group, song->title, song->subtitle,
                                          RoundedBpms(*song), SearchDifficulties(*song, type)};
  for (std::size_t i = 0; i < values.size(); ++i) r.values[i]->settext(values[i]);
}

void Close(Results& r) {
  r.capture.give_back();
  if (scene::Actor* f = r.frame.get()) f->visible(false);
}

bool Input(Results& r, const InputEvent& event) {
  const auto* b = std::get_if<ButtonEvent>(&event);
  if (!b || !b->PlayerNumber || b->GameButton.empty() || b->type == PressType::Release)
    return false;
  const std::string& g = b->GameButton;
  const std::size_t total = r.total();
  if (g == "MenuRight" || g == "MenuDown") {
    r.focus = (r.focus + 1) % total;
    Draw(r);
  } else if (g == "MenuLeft" || g == "MenuUp") {
    // The total is added first because the focus is unsigned: from 0 with a total of 4 this gives
    // 3, which is Exit.
    r.focus = (r.focus + total - 1) % total;
    // Moving accepts held-button repeats, while the choices below need a first press, so holding
    // Start cannot choose twice.
    Draw(r);
  } else if (b->type == PressType::FirstPress && (g == "Start" || g == "Back" || g == "Select")) {
    // Null for Back and Select, and for Start on Exit: these only close the results.
    const Song* song = g == "Start" ? r.song_at(r.focus) : nullptr;
    if (scene::Actor* f = r.frame.get()) f->queuecommand("DirectInputToEngine");
    if (song) JumpToSong(r.sys, *song);
  }
  return false;
}

}  // namespace

TextEntryRequest SongSearchSettings(System& sys) {
  TextEntryRequest request;
  request.question = sys.svc.theme.get_string(kScreenSelectMusic, "SongSearchInstructions");
  request.initial = "";
  request.max_length = kSongSearchMaxInput;
  // Holds the system by reference, so the system must outlive the request. An entry that ends
  // without an answer changes nothing.
  request.done = [&sys](std::optional<std::string> answer) {
    if (answer) SongSearchAnswered(sys, *answer);
  };
  return request;
}

void OpenSongSearchEntry(System& sys) {
  if (sys.svc.dialogs) sys.svc.dialogs->text_entry(SongSearchSettings(sys));
}

void SongSearchAnswered(System& sys, const std::string& text) {
  if (text.empty()) return;
  std::optional<std::vector<const Song*>> found = SearchSongs(text, CurrentSongSearchIndex(sys));
  // A text with nothing to search for leaves the previous matches in place and sends no message. A
  // real search with no matches goes on, and shows a list holding only Exit.
  if (!found) return;
  Found& kept = sys.part<Found>();
  // Stored before the broadcast, because the handler reads the songs from Found and not from the
  // message.
  kept.songs = std::move(*found);
  kept.text = text;
  Value params = Value::table();
  params.as_table().set("searchText", Value(text));
  params.as_table().set("count", Value(static_cast<double>(kept.songs.size())));
  sys.svc.messages.broadcast("DisplaySearchResults", params);
}

const std::vector<const Song*>& SongSearchFound(System& sys) {
  return sys.part<Found>().songs;
}

// Maps slot k to an info, wrapping at both ends. With focus 0, slot 0 and a total of 3, at is -5,
// the remainder is -2, and adding 3 gives info 1.
std::size_t SearchListInfo(std::size_t focus, std::size_t k, std::size_t total) {
  if (total == 0) return 0;
  // Signed, because slots above the focus can fall below zero.
  const long long at = static_cast<long long>(focus) + static_cast<long long>(k) -
                       static_cast<long long>(kFocusItem);
  const auto n = static_cast<long long>(total);
  return static_cast<std::size_t>(((at % n) + n) % n);
}

std::string SearchDifficulties(const Song& song, const std::string& steps_type) {
  std::string out;
  for (const char* d : {"Beginner", "Easy", "Medium", "Hard", "Challenge"}) {
    for (const Steps& st : song.steps) {
      if (st.steps_type != steps_type || st.difficulty != std::string("Difficulty_") + d) continue;
      out += std::to_string(st.meter) + "   ";
      // Only the first chart of each difficulty counts, so meters come out in difficulty order,
      // each followed by three spaces. Edits are not in the list.
      break;
    }
  }
  return out;
}

std::unique_ptr<scene::Frame> SongSearchResults(System& sys) {
  auto r = std::make_shared<Results>(sys);
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double cx = w / 2, cy = h / 2 + 20;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SongSearch").draworder(200).visible(false));
  r->frame = root->ref();
  root->add(
      scene::Quad::make().name("Dim").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.8}));
  root->add(scene::Quad::make()
                .name("Panel")
                .size(std::min(kPanelSize * 1.6, w - 16), kPanelSize)
                .xy(cx, cy)
                .diffuse(Look::Colors.Panel));
  const double top = cy - kPanelSize / 2;
  // The heading and the query share a line clear of the header, the count under them.
  r->heading = &root->add(scene::Text::make(Look::Fonts.Body16)
                              .name("Heading")
                              .settext("Search Results For:")
                              .halign(0)
                              .y(top - 34));
  r->query = &root->add(scene::Text::make(Look::Fonts.Body16).name("Query").halign(0).y(top - 34));
  r->count = &root->add(scene::Text::make(Look::Fonts.Body16).name("Count").xy(cx, top - 14));
  // The middle of the panel's left half: with a width of 854 the panel is 576 wide, so the list
  // sits 144 left of centre.
  const double list_x = cx - std::min(kPanelSize * 1.6, w - 16) / 4;
  auto& list = root->add(scene::Frame::make().name("List").xy(list_x, cy));
  for (std::size_t k = 0; k < kItems; ++k) {
    r->items[k] = &list.add(scene::Text::make(Look::Fonts.Body16)
                                .name("Item" + std::to_string(k + 1))
                                .maxwidth(155 / 0.8)
                                .y((static_cast<double>(k) - kFocusItem) * kItemSpacing));
    // The end slots are still filled by Draw but stay hidden, which leaves ten rows in view.
    r->items[k]->visible(k != 0 && k != kItems - 1);
  }
  r->details = &root->add(scene::Frame::make().name("Details").xy(cx + 20, top + 40));
  for (std::size_t i = 0; i < std::size(kDetailRows); ++i) {
    const double y = static_cast<double>(i) * 56;
    r->details->add(scene::Text::make(Look::Fonts.Body12)
                        .name(std::string(kDetailRows[i]) + "Label")
                        .settext(std::string(kDetailRows[i]) + ": ")
                        .halign(0)
                        .y(y)
                        .diffuse(Look::Colors.Dim));
    r->values[i] = &r->details->add(scene::Text::make(Look::Fonts.Body16)
                                        .name(kDetailRows[i])
                                        .halign(0)
                                        .maxwidth(std::max(100.0, w / 2 - 60))
                                        .y(y + 22));
  }
  root->on("DisplaySearchResults", [r](scene::Actor& self, const Value& p) {
    const std::size_t n = SongSearchFound(r->sys).size();
    const std::string text = p.get("searchText").to_plain_text();
    r->query->settext("\"" + text + "\"");
    // Drops the colour range of the previous query, whose length may differ.
    r->query->clear_attributes();
    int characters = 0;
    // Counts characters and not bytes by skipping UTF-8 continuation bytes: "Café" is 5 bytes but
    // 4 characters. The green range starts at 1 to pass over the opening quote.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    if (characters > 0)
      r->query->add_attribute({.start = 1, .length = characters, .color = Look::Colors.Green});
    constexpr double kGap = 6;
    // Measured after the query's text is set, since its width decides where both parts go. Widths
    // of 150 and 84 make a line of 240, so on a display 854 wide the heading starts at 307 and the
    // query at 463.
    const double line = r->heading->zoomed_width() + kGap + r->query->zoomed_width();
    const double left = r->sys.svc.display.width() / 2 - line / 2;
    r->heading->x(left);
    r->query->x(left + r->heading->zoomed_width() + kGap);
    r->count->settext(std::to_string(n) + " Results Found");
    r->focus = 0;
    Draw(*r);
    self.visible(true);
    self.queuecommand("TakeSearchInput");
  });
  root->on("TakeSearchInput", [r](scene::Actor& self) {
    ScreenManager& screens = r->sys.svc.screens;
    const bool on_top = screens.top_screen_name() == kScreenSelectMusic &&
                        !(r->sys.svc.dialogs && r->sys.svc.dialogs->is_open());
    // Tries again every 0.01 seconds until song selection is on top and no dialog is open, so the
    // input is not taken while the text entry is still up.
    if (!on_top) {
      self.sleep(0.01).queuecommand("TakeSearchInput");
      return;
    }
    // Weak because the capture is itself a member of Results: a shared pointer held in its
    // callback could keep Results alive through itself.
    std::weak_ptr<Results> weak = r;
    r->capture.take(screens, [weak](const InputEvent& event) {
      const std::shared_ptr<Results> live = weak.lock();
      return live && Input(*live, event);
    });
  });
  root->on("DirectInputToEngine", [r](scene::Actor&) { Close(*r); });
  return root;
}

}  // namespace qlv
