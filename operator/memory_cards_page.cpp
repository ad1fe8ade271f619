/*
 * Shows which USB stick and port each player has, and lets the ports be set by plugging in one
 * stick after the other. The rows list calls Rows, which polls the storage devices, lets `watch`
 * act on newly arrived sticks and only then builds the rows, so building rows is also what moves
 * the set-up on. One shared Page holds the latest poll, the view, the step and the ports to put
 * back. Set-up goes from `begin_set_up` through player 1 and player 2 to Done, and `end_set_up`
 * leaves it from any step.
 */
#include "operator/memory_cards_page.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>

#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "operator/device_page.hpp"
#include "platform/memory_cards.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/sound.hpp"

namespace qlv::MemoryCardsPage {

using namespace DevicePage::Shorthands;

namespace {

constexpr const char* kScreen = kScreenQuorlavineMemoryCards;
constexpr const char* kSongs = kScreenUSBProfileOptions;
constexpr const char* kDot = " \xC2\xB7 ";
constexpr const char* kIndent = "      ";

constexpr PlayerNumber kPlayers[] = {PlayerNumber::P1, PlayerNumber::P2};

std::string S(const OperatorContext& cx, const std::string& key) {
  return cx.theme.get_string(kScreen, key);
}

std::string S(const OperatorContext& cx, const std::string& key, const std::string& fill) {
  return FormatPrintf(S(cx, key), {Value(fill)});
}

// The player's place in `Page::before`.
int Index(PlayerNumber pn) {
  return pn == PlayerNumber::P2 ? 1 : 0;
}

std::string PlayerName(const OperatorContext& cx, PlayerNumber pn) {
  return S(cx, pn == PlayerNumber::P2 ? "Player2" : "Player1");
}

// Strips blanks only, not tabs. Once a first non-blank is found a last one must exist, so the
// length is sound: "  ab " has first 2 and last 3, giving two characters.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           // The casts matter: `tolower` is undefined for negative values, which a plain char
           // outside ASCII can be.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

enum class View { Main, SetUp };
enum class Step { P1, P2, Done };

// `cards()` and `slot()` use the service without a null check, so they may be called only when
// `has_slots` is true; Rows returns early otherwise.
struct Page {
  explicit Page(const OperatorContext& c) : cx(c) {}
  const OperatorContext& cx;
  bool has_slots = false;
  StorageDevices poll;
  View view = View::Main;
  Step step = Step::P1;
  // The latest Arrival already dealt with. With sticks at 3 and 5 when set-up begins it is 5, and
  // only a stick above 5 counts as new.
  double mark = 0;
  // Each player's port key from when set-up began, for Cancel.
  std::array<std::string, 2> before;
  // The theme key of a message, not its text: set when a stick is refused, cleared when one is
  // accepted.
  std::optional<std::string> notice;
  std::shared_ptr<scene::Frame*> list = std::make_shared<scene::Frame*>(nullptr);
  scene::Sound* start_sound = nullptr;

  MemoryCards* cards() const { return cx.memory_cards; }
  // No port becomes an empty StoragePort, whose empty Key the rows show as "AnyPort".
  StoragePort slot(PlayerNumber pn) const {
    std::optional<StoragePort> port = cards()->GetSlot(pn);
    return port ? *port : StoragePort{};
  }
  void refresh() const { DevicePage::Refresh(list); }
  void Poll() { poll = cards()->GetStorageDevices(); }

  void begin_set_up() {
    // Polls first, so that sticks already plugged in go under the mark and cannot set a port.
    Poll();
    view = View::SetUp;
    step = Step::P1;
    notice.reset();
    for (const StorageDevice& d : poll.Devices) mark = std::max(mark, d.Arrival);
    for (PlayerNumber pn : kPlayers) before[Index(pn)] = slot(pn).Key;
    DevicePage::Focus(list, std::string("cancel"));
  }
  // Cancel (before both ports are set) puts both ports back; Done keeps the new ones.
  void end_set_up() {
    // Cancelled in player 2's step, player 1's port has already changed and is put back; a port
    // whose key is unchanged is not written again.
    if (step != Step::Done)
      for (PlayerNumber pn : kPlayers)
        if (slot(pn).Key != before[Index(pn)]) cards()->SetSlot(pn, before[Index(pn)]);
    view = View::Main;
    step = Step::P1;
    notice.reset();
    DevicePage::Focus(list, std::string("setup"));
  }
  void back() {
    if (view == View::SetUp)
      end_set_up();
    else
      DevicePage::GoTo(cx, DevicePage::kMenu);
  }
  // A stick newly plugged in sets the current step's player's port.
  void watch() {
    if (view != View::SetUp || step == Step::Done) return;
    for (const StorageDevice& d : poll.Devices) {
      if (d.Arrival <= mark) continue;
      // Moved on before the checks, so a refused stick gives its notice once and is not judged
      // again at the next poll.
      mark = d.Arrival;
      if (d.Slot.empty()) {
        notice = "PortUnknown";
        continue;
      }
      // A port on the same branch as player 1's would not tell the players apart, so player 2 has
      // to use another.
      if (step == Step::P2 && RelatedPorts(d.Slot, slot(PlayerNumber::P1).Key)) {
        notice = "ThatsPlayer1s";
        continue;
      }
      const PlayerNumber pn = step == Step::P1 ? PlayerNumber::P1 : PlayerNumber::P2;
      // `pn` is taken from the step before this line moves it on.
      step = step == Step::P1 ? Step::P2 : Step::Done;
      notice.reset();
      // Passes over every other stick in this poll, so two plugged in together set one port, not
      // both players'.
      for (const StorageDevice& other : poll.Devices) mark = std::max(mark, other.Arrival);
      cards()->SetSlot(pn, d.Slot);
      if (start_sound) start_sound->play();
      return;
    }
  }
};

ListRow Indented(ListRow row) {
  row.text = kIndent + row.text;
  return row;
}

// The key lets Focus find the row again after a rebuild, such as "setup" when set-up ends.
ListRow Keyed(ListRow row, const char* key, bool focus = false) {
  row.key = key;
  row.focus = focus;
  return row;
}

// `focus` is true only on the short page without slots, where this is the one row to choose
// besides Back.
void CustomSongsRow(const Page& page, std::vector<ListRow>& rows, bool focus) {
  const OperatorContext& cx = page.cx;
  if (!cx.prefs.exists("CustomSongsEnable")) return;
  rows.push_back(Keyed(Action(S(cx, "CustomSongs"), S(cx, "CustomSongsValue"),
                              [&cx] { DevicePage::GoTo(cx, kSongs); }),
                       "songs", focus));
}

// The closures hold the page by reference; the layer's own closures share its ownership and keep
// it alive.
void MainRows(Page& page, std::vector<ListRow>& rows) {
  const OperatorContext& cx = page.cx;
  const bool on = EnginePrefBool(cx.system, "MemoryCards");
  ListRow profiles = DevicePage::Toggle(S(cx, "USBProfiles"), S(cx, on ? "On" : "Off"), [&page] {
    // Reads the preference again when pressed instead of using the value the row was built with.
    page.cx.prefs.set("MemoryCards", Value(!EnginePrefBool(page.cx.system, "MemoryCards")));
    page.cx.prefs.save();
    page.refresh();
  });
  rows.push_back(Keyed(std::move(profiles), "profiles", true));
  if (!on) rows.push_back(Indented(Dim(S(cx, "ProfilesOff"))));
  if (!page.poll.Problem.empty()) rows.push_back(Warn(ProblemText(cx, page.poll.Problem)));
  for (PlayerNumber pn : kPlayers) {
    const StoragePort port = page.slot(pn);
    ListRow slot =
        Info(S(cx, "SlotOf", PlayerName(cx, pn)), port.Key.empty() ? S(cx, "AnyPort") : port.Label);
    slot.accent = !port.Key.empty();
    rows.push_back(std::move(slot));
    // The first stick that belongs to this player; one without a player never matches.
    const auto it = std::find_if(page.poll.Devices.begin(), page.poll.Devices.end(),
                                 [pn](const StorageDevice& d) { return d.Player == pn; });
    if (it == page.poll.Devices.end()) {
      rows.push_back(Indented(Dim(S(cx, "Nothing"))));
    } else {
      ListRow held = Info(StickName(cx, *it) + kDot + StateText(cx, *it));
      held.warn = it->State == "error";
      rows.push_back(Indented(std::move(held)));
    }
  }
  rows.push_back(Keyed(Action(S(cx, "SetUpSlots"), S(cx, "SetUpSlotsValue"),
                              [&page] {
                                page.begin_set_up();
                                page.refresh();
                              }),
                       "setup"));
  rows.push_back(Keyed(Action(S(cx, "AnySlot"), S(cx, "AnySlotValue"),
                              [&page] {
                                page.cards()->ClearSlots();
                                page.refresh();
                              }),
                       "any"));
  rows.push_back(Dim(S(cx, "SticksPluggedIn"), page.poll.Devices.empty() ? S(cx, "NoSticks") : ""));
  for (const StorageDevice& d : page.poll.Devices) {
    const std::string player = d.Player ? PlayerName(cx, *d.Player) : S(cx, "NoPlayer");
    ListRow stick =
        Info((d.Label.empty() ? S(cx, "UnknownPort") : d.Label) + kDot + StickName(cx, d),
             player + kDot + StateText(cx, d));
    stick.warn = d.State == "error";
    rows.push_back(Indented(std::move(stick)));
  }
  CustomSongsRow(page, rows, false);
}

// Has no Back row: Done or Cancel takes its place, and the page's Back also goes through
// `end_set_up`.
void SetUpRows(Page& page, std::vector<ListRow>& rows) {
  const OperatorContext& cx = page.cx;
  if (page.step == Step::Done) {
    rows.push_back(Accent(S(cx, "SlotsSet")));
    for (PlayerNumber pn : kPlayers)
      rows.push_back(Info(S(cx, "SlotOf", PlayerName(cx, pn)), page.slot(pn).Label));
    rows.push_back(Keyed(Action(S(cx, "Done"), "",
                                [&page] {
                                  page.end_set_up();
                                  page.refresh();
                                }),
                         "done", true));
    return;
  }
  const PlayerNumber pn = page.step == Step::P1 ? PlayerNumber::P1 : PlayerNumber::P2;
  rows.push_back(Accent(S(cx, "PlugInto", PlayerName(cx, pn))));
  rows.push_back(Indented(Dim(S(cx, "PlugIntoNote"))));
  rows.push_back(Indented(Dim(S(cx, "AlreadyInNote"))));
  if (page.step == Step::P2)
    rows.push_back(Accent(S(cx, "Player1SlotIs", page.slot(PlayerNumber::P1).Label)));
  if (page.notice) rows.push_back(Warn(S(cx, *page.notice)));
  if (!page.poll.Problem.empty()) rows.push_back(Warn(ProblemText(cx, page.poll.Problem)));
  rows.push_back(Dim(S(cx, "Waiting")));
  rows.push_back(Keyed(Action(S(cx, "Cancel"), "",
                              [&page] {
                                page.end_set_up();
                                page.refresh();
                              }),
                       "cancel", true));
}

std::vector<ListRow> Rows(Page& page) {
  const OperatorContext& cx = page.cx;
  std::vector<ListRow> rows;
  auto back =
      Keyed(Action(S(cx, "Back"), "", [&cx] { DevicePage::GoTo(cx, DevicePage::kMenu); }), "back");
  if (!page.has_slots) {
    rows.push_back(Warn(S(cx, "NotInThisVersion"), S(cx, "UpdateFirst")));
    CustomSongsRow(page, rows, true);
    rows.push_back(back);
    return rows;
  }
  page.Poll();
  // Must follow Poll, whose result it reads, and come before the rows, so that they show the step
  // it moved to.
  page.watch();
  if (page.view == View::SetUp) {
    SetUpRows(page, rows);
  } else {
    MainRows(page, rows);
    rows.push_back(back);
  }
  return rows;
}

std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  auto page = std::make_shared<Page>(cx);
  // Found once, when the layer is made: the service must exist and give a slot for player 1.
  page->has_slots = cx.memory_cards && cx.memory_cards->GetSlot(PlayerNumber::P1);
  DevicePage::PageParams p;
  p.title = S(cx, "Title");
  p.glow = Look::Colors.Cyan;
  p.subtitle = S(cx, "Subtitle");
  p.rows_below = 86;
  p.count = 13;
  // A stick is noticed only when the rows are built, so set-up relies on this tick and on the
  // message below.
  p.tick = 0.5;
  p.rows = [page] { return Rows(*page); };
  p.back = [page] { page->back(); };
  auto root = DevicePage::Make(cx, p, page->list);
  // Points into the frame's own child; it is null until this line, which is why `watch` checks it.
  page->start_sound =
      &root->add(scene::Sound::make().name("Sound start").load_theme("Common", "start"));
  root->on("StorageDevicesChanged", [page](scene::Actor&) { page->refresh(); });
  return root;
}

}  // namespace

std::string StickName(const OperatorContext& cx, const StorageDevice& stick) {
  // Avoids saying the vendor twice: "ABC" with "abc Stick" stays "abc Stick", while "ABC" with
  // "Stick" becomes "ABC Stick". With both blank the volume label is used, then a general name.
  const bool repeat = !stick.Vendor.empty() && StartsWithIgnoringCase(stick.Product, stick.Vendor);
  std::string name =
      Trimmed(repeat || stick.Vendor.empty() ? stick.Product : stick.Vendor + " " + stick.Product);
  if (name.empty()) name = Trimmed(stick.VolumeLabel);
  return name.empty() ? S(cx, "AStick") : name;
}

std::string StateText(const OperatorContext& cx, const StorageDevice& stick) {
  if (stick.State == "error") {
    // The theme decides which errors have their own text: a code without a string, or no code,
    // falls back to "ErrorOther".
    const std::string key = "Error" + stick.Error;
    return S(cx, !stick.Error.empty() && cx.theme.has_string(kScreen, key) ? key : "ErrorOther");
  }
  if (stick.State == "checking") return S(cx, "Checking");
  return stick.Profile ? S(cx, "ProfileOf", *stick.Profile) : S(cx, "NoProfileYet");
}

// An unknown code gets the general text, so a new one needs only a "Problem" string in the theme.
std::string ProblemText(const OperatorContext& cx, const std::string& code) {
  const std::string key = "Problem" + code;
  return S(cx, cx.theme.has_string(kScreen, key) ? key : "ProblemOther");
}

// True for the same port, or when one lies behind the other: "1-2" and "1-2.3" are related. The
// '.' test keeps "1-2" and "1-21" apart, and "1-2.3" and "1-2.4" are separate ports too.
bool RelatedPorts(const std::string& a, const std::string& b) {
  auto behind = [](const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '.';
  };
  return a == b || behind(a, b) || behind(b, a);
}

void InstallMemoryCardsPage(const OperatorContext& cx) {
  DevicePage::Install(cx, kScreen, Layer);
}

}  // namespace qlv::MemoryCardsPage
