/*
 * Works out where songs go on this device, words the instructions for it and builds the add-songs
 * screen. Where() finds the place, and the steps, notes and library rows follow from it. Load()
 * leaves a note and goes to the reload screen; the screen that comes after takes the note back
 * with TakeLoaded(). The shared AddSongsState also remembers the way in, written by FromPlay,
 * FromEdit and Open and read by Next and BackScreen.
 */
#include "library/add_songs.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/screen_names.hpp"
#include "frontend/later_subsystems.hpp"
#include "library/context.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "look/titles.hpp"
#include "look/widget.hpp"
#include "platform/display.hpp"
#include "platform/online_client.hpp"
#include "platform/screens.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {
namespace {

constexpr const char* kSection = "QLVAddSongs";

std::string Words(const LibraryContext& cx, const char* key) {
  return cx.theme.get_string(kSection, key);
}

// The online question falls back to false, so an iOS device with no answer counts as offline.
bool OfflineApple(const LibraryContext& cx) {
  return cx.display.platform_name().starts_with("iOS") && !cx.functions.call_or(fn::Online, false);
}

}  // namespace

// Handed out by reference, because the functions below write to the same state that later calls
// read.
AddSongsState& AddSongs(const LibraryContext& cx) {
  return cx.part<AddSongsState>();
}

int SongCount(const LibraryContext& cx) {
  return static_cast<int>(cx.songs.songs().size());
}

bool NoSongs(const LibraryContext& cx) {
  return SongCount(cx) == 0;
}

SongsPlace Where(const LibraryContext& cx) {
  // The display's own answer is final. When it names neither the Files app nor a path, the result
  // is no place, even on iOS; the platform name is looked at only when there is no answer at all.
  if (const std::optional<SongsFolder> hook = cx.display.songs_folder()) {
    if (hook->FilesApp) return {true, hook->Device, {}};
    if (!hook->Path.empty()) return {false, {}, hook->Path};
    return {};
  }
  // An engine from before the hook: only an iPhone or iPad is known to keep its songs in the
  // Files app.
  if (cx.display.platform_name().starts_with("iOS")) return {true, Words(cx, "AnyDevice"), {}};
  return {};
}

// The Files app gives four steps and a plain folder three, each list ending with the load step.
// Nothing is returned when there is no place, which the screen uses to leave out both the panel
// and the load row.
std::optional<std::vector<std::string>> Steps(const LibraryContext& cx) {
  const SongsPlace where = Where(cx);
  std::vector<std::string> steps;
  if (where.files) {
    steps = {Words(cx, "StepFiles"), FormatPrintf(Words(cx, "StepGoTo"), {Value(where.device)}),
             Words(cx, "StepPut")};
  } else if (!where.path.empty()) {
    steps = {FormatPrintf(Words(cx, "StepFolder"), {Value(where.path)}), Words(cx, "StepPut")};
  } else {
    return std::nullopt;
  }
  steps.push_back(Words(cx, Look::TouchFirst(cx.system) ? "StepLoadTap" : "StepLoad"));
  return steps;
}

// The text for when Where() finds no place: an offline iOS device is told to go online, others
// that songs cannot be added.
std::string Cant(const LibraryContext& cx) {
  return Words(cx, OfflineApple(cx) ? "GoOnline" : "CantAdd");
}

std::string Notes(const LibraryContext& cx) {
  return Words(cx, Where(cx).files ? "NotesFiles" : "NotesFolder");
}

std::optional<std::string> Place(const LibraryContext& cx) {
  const SongsPlace where = Where(cx);
  if (where.files) return FormatPrintf(Words(cx, "PlaceFiles"), {Value(where.device)});
  if (!where.path.empty()) return where.path;
  return std::nullopt;
}

// Credit mode rules it out before anything else. An offline iOS device counts even without a
// place, because the screen still has the advice to go online to show.
bool Possible(const LibraryContext& cx) {
  if (cx.functions.call_or(fn::CreditMode, false)) return false;
  if (Place(cx)) return true;
  return OfflineApple(cx);
}

void Load(const LibraryContext& cx, const std::string& back) {
  // The count is taken now, before the songs are read again, so that it can later be told from the
  // new one.
  AddSongs(cx).loaded = AddSongsState::Loaded{SongCount(cx), back};
  cx.reload_then = back;
  cx.screens.go_to(kReloadNewScreen);
}

std::optional<int> TakeLoaded(const LibraryContext& cx, const std::string& screen) {
  // The note is cleared whoever asks, even when it was meant for another screen. After a Load from
  // the library with 12 songs, the library's first call gives 12 and a second gives nothing; if
  // another screen asks first, the note is gone for both.
  std::optional<AddSongsState::Loaded> loaded = std::exchange(AddSongs(cx).loaded, std::nullopt);
  if (!loaded || loaded->back != screen) return std::nullopt;
  return loaded->before;
}

// Zero takes the plural text, like any count but 1.
std::string CountText(const LibraryContext& cx, int count) {
  return FormatPrintf(Words(cx, count == 1 ? "OneSong" : "SomeSongs"), {Value(count)});
}

std::string PlayScreen(const LibraryContext& cx) {
  return NoSongs(cx) ? std::string(kScreenQuorlavineAddSongs)
                     : cx.branch.ask("AllowScreenSelectProfile");
}

std::string EditScreen(const LibraryContext& cx) {
  return NoSongs(cx) ? std::string(kScreenQuorlavineAddSongs) : std::string(kScreenEditMenu);
}

void FromPlay(const LibraryContext& cx) {
  AddSongs(cx).then = "play";
  // With no screen to go back to, BackScreen() falls to the title menu's branch, even if an
  // earlier Open() had set one.
  AddSongs(cx).back.reset();
}

void FromEdit(const LibraryContext& cx) {
  AddSongs(cx).then = "edit";
  AddSongs(cx).back.reset();
}

std::string Next(const LibraryContext& cx) {
  // Any value but "edit", an unset one included, leads on to play.
  return AddSongs(cx).then == "edit" ? std::string(kScreenEditMenu)
                                     : cx.branch.ask("AllowScreenSelectProfile");
}

std::string BackScreen(const LibraryContext& cx) {
  const std::optional<std::string>& back = AddSongs(cx).back;
  return back ? *back : cx.branch.ask("TitleMenu");
}

// The way in from another screen: going back returns to `from`, and going on leads to play.
void Open(const LibraryContext& cx, const std::string& from) {
  AddSongs(cx).then = "play";
  AddSongs(cx).back = from;
  cx.screens.go_to(kScreenQuorlavineAddSongs);
}

void LibraryRows(const LibraryContext& cx, std::vector<Look::ListRow>& rows,
                 const std::function<void()>& leave) {
  const std::optional<std::string> place = Place(cx);
  // Without a place the caller gets a single information row with the reason, and no row that
  // opens or loads anything.
  if (!place) {
    Look::ListRow row;
    row.text = Cant(cx);
    row.info = true;
    rows.push_back(std::move(row));
    return;
  }
  Look::ListRow how;
  how.text = Words(cx, "RowHow");
  how.value = Words(cx, "RowHowValue");
  how.accent = how.focus = true;
  // The rows outlive this call, so `leave` is copied, while the context is held by reference and
  // must live as long as they do. `leave` runs before the screen change, giving the caller its
  // chance to close up first.
  how.action = [&cx, leave](std::optional<PlayerNumber>) {
    leave();
    Open(cx, kScreenQuorlavineLibrary);
  };
  rows.push_back(std::move(how));
  Look::ListRow where;
  where.text = Words(cx, Where(cx).files ? "RowWhereFiles" : "RowWhereFolder");
  where.value = *place;
  where.info = true;
  rows.push_back(std::move(where));
  Look::ListRow load;
  load.text = Words(cx, "RowLoad");
  // The count as it stands when the rows are built; it does not follow later changes.
  load.value = CountText(cx, SongCount(cx));
  load.action = [&cx, leave](std::optional<PlayerNumber>) {
    leave();
    Load(cx, kScreenQuorlavineLibrary);
  };
  rows.push_back(std::move(load));
}

void DefineAddSongs(const LibraryContext& cx) {
  FunctionRegistry& f = cx.functions;
  // These functions hold the context by reference, so it must outlive their use in the registry.
  // The answers are worked out at each call, so a reload shows in them at once.
  f.define(fn::AddSongs::None, [&cx] { return NoSongs(cx); });
  f.define(fn::AddSongs::Possible, [&cx] { return Possible(cx); });
  // PLAY and EDIT keep the look's own: the add-songs screen while None holds, else the title
  // menu's configured targets, which are PlayScreen's and EditScreen's screens.
  f.define(fn::AddSongs::FromPlay, [&cx] { FromPlay(cx); });
  f.define(fn::AddSongs::FromEdit, [&cx] { FromEdit(cx); });
}

// ---- The add-songs screen

namespace {

const Color kQuiet = Look::Colors.Dim;

// Must be owned by a shared_ptr. The callbacks hold only weak pointers to it, so a press that
// arrives after the screen is gone does nothing; without a shared owner weak_from_this() would be
// empty and no row would act.
class AddSongsScreen : public std::enable_shared_from_this<AddSongsScreen> {
 public:
  explicit AddSongsScreen(const LibraryContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter() {}
  // Once the screen is closing, a late press or message can no longer start another screen change
  // through Leave().
  void Exit() { leaving_ = true; }

 private:
  std::vector<Look::ListRow> Rows();
  void Leave(const std::function<void()>& go);
  double StatusY() const;
  void BuildPanel(scene::Frame& root, double room_top, double room_bottom, double w);

  const LibraryContext& cx_;
  // Set by Build() together with the next two, and read by Rows() and the panel, so a screen shows
  // one consistent state until it is built again.
  int count_ = 0;
  // Holds a value only when this screen was reached again through its own Load().
  std::optional<int> taken_;
  // Empty when the device has no known place for songs.
  std::optional<std::vector<std::string>> steps_;
  bool leaving_ = false;
};

double AddSongsScreen::StatusY() const {
  const bool portrait = cx_.display.height() > cx_.display.width();
  // This gives 114 in portrait and 76 in landscape. A back button that reaches lower pushes the
  // line down: with its bottom at 70 in landscape, the result is 70 + 18 = 88.
  const double under_title = portrait ? 64 + 50 : 34 + 42;
  return std::max(under_title, Look::BackButtonBottom(cx_.system) + 18);
}

void AddSongsScreen::Leave(const std::function<void()>& go) {
  if (leaving_) return;
  // Set before go() runs, so that a second press, or a call made from within go(), is dropped and
  // the first choice stands.
  leaving_ = true;
  go();
}

// Called by Build() for the number of rows and again by the list through args.rows, so it must
// give the same rows for the same fields.
std::vector<Look::ListRow> AddSongsScreen::Rows() {
  std::weak_ptr<AddSongsScreen> weak = weak_from_this();
  const auto leave_to = [weak](std::function<void()> go) {
    return [weak, go](std::optional<PlayerNumber>) {
      if (const std::shared_ptr<AddSongsScreen> live = weak.lock()) live->Leave(go);
    };
  };
  // The actions capture this reference to the context instead of `this`, so they keep no bare
  // pointer to the screen.
  const LibraryContext& cx = cx_;
  std::vector<Look::ListRow> rows;
  if (count_ > 0) {
    Look::ListRow go;
    go.text = Words(cx, AddSongs(cx).then == "edit" ? "GoEdit" : "GoPlay");
    go.accent = go.focus = true;
    go.action = leave_to([&cx] { cx.screens.go_to(Next(cx)); });
    rows.push_back(std::move(go));
  }
  if (steps_) {
    Look::ListRow load;
    load.text = Words(cx, "RowLoad");
    load.value = CountText(cx, count_);
    // The focus goes to the row for going on when there are songs, and to this one when there are
    // none.
    load.focus = count_ == 0;
    load.action = leave_to([&cx] { Load(cx, kScreenQuorlavineAddSongs); });
    rows.push_back(std::move(load));
  }
  Look::ListRow back;
  back.text = Words(cx, "RowBack");
  back.action = leave_to([&cx] { cx.screens.go_to(BackScreen(cx)); });
  rows.push_back(std::move(back));
  return rows;
}

// Needs steps_ to hold a value; Build() checks that before calling. The room's top and bottom are
// screen heights, while the body's parts are placed from the middle of the panel's width.
void AddSongsScreen::BuildPanel(scene::Frame& root, double room_top, double room_bottom, double w) {
  const double W = cx_.display.width();
  constexpr double kPad = 18, kNumberRoom = 44, kGap = 12, kBody = 0.85;
  // The wrap width is divided by the zoom because the text is shrunk after wrapping. With w = 700
  // the sentence has 700 - 36 - 44 = 620 to fill, so it wraps at 620 / 0.85, about 729.
  const double text_w = w - 2 * kPad - kNumberRoom;
  auto panel = std::make_unique<scene::Frame>(scene::Frame::make().name("Panel"));
  auto body = std::make_unique<scene::Frame>(scene::Frame::make().name("Body"));
  // The lines first, to measure them; then the column places them.
  Look::Column column(0);
  int number = 0;
  for (const std::string& step : *steps_) {
    ++number;
    auto& sentence = body->add(scene::Text::make(Look::Fonts.Body16)
                                   .name("Step" + std::to_string(number))
                                   .align(0, 0)
                                   .zoom(kBody)
                                   .wrapwidthpixels(text_w / kBody)
                                   .settext(step));
    // A step takes at least 22, which leaves room for its number, centred 11 below the top beside
    // the first line.
    const double h = std::max(sentence.zoomed_height(), 22.0);
    const Look::Box box = column.add(h, kGap);
    sentence.xy(-w / 2 + kPad + kNumberRoom, box.top());
    body->add(Look::GlowText({.font = Look::Fonts.Display22,
                              .text = std::to_string(number),
                              .color = Look::Colors.Cyan,
                              .zoom = 0.9,
                              .Name = "Number" + std::to_string(number)}))
        .xy(-w / 2 + kPad + kNumberRoom / 2, box.top() + 11);
  }
  const Look::Box rule = column.add(1, 14);
  body->add(scene::Quad::make()
                .name("Rule")
                .xy(0, rule.cy)
                .size(w - 2 * kPad, 1)
                .diffuse(Look::Colors.Blue)
                .diffusealpha(0.6));
  auto& label = body->add(scene::Text::make(Look::Fonts.Body16)
                              .name("ShapeLabel")
                              .zoom(0.75)
                              .maxwidth((w - 2 * kPad) / 0.75)
                              .diffuse(kQuiet)
                              .settext(Words(cx_, "ShapeLabel")));
  const Look::Box label_box = column.add(label.zoomed_height(), 12);
  label.xy(0, label_box.cy);
  const Look::Box shape_box = column.add(24, 6);
  body->add(Look::GlowText({.font = Look::Fonts.Body16,
                            .text = Words(cx_, "Shape"),
                            .color = Look::Colors.Text,
                            .glow = Look::Colors.Cyan,
                            .zoom = 0.9,
                            .maxwidth = w - 2 * kPad,
                            .Name = "Shape"}))
      .xy(0, shape_box.cy);
  auto& notes = body->add(scene::Text::make(Look::Fonts.Body16)
                              .name("Notes")
                              .valign(0)
                              .zoom(0.75)
                              .wrapwidthpixels((w - 2 * kPad) / 0.75)
                              .diffuse(kQuiet)
                              .settext(Notes(cx_)));
  const Look::Box notes_box = column.add(notes.zoomed_height(), 12);
  // Placed by its top, as the notes may wrap over several lines; the one-line label and shape
  // above are placed by their middle.
  notes.xy(0, notes_box.top());

  // The height is known only now that the texts have been measured, so the backing panel is made
  // after the body is filled.
  const double h = column.height() + 2 * kPad;
  const double room = room_bottom - room_top;
  // Centred in the room, but never above its top. In a room from 100 to 500, a panel 300 high
  // starts at 150; one 460 high would start at 70 and is moved to 100.
  const double top = std::max(room_top, room_top + (room - h) / 2);
  panel->xy(W / 2, top + h / 2);
  panel->add(Look::Panel(cx_.system, {.w = w, .h = h, .color = Look::Colors.Blue}));
  // The panel's origin is its centre, so the body starts half a height above it, plus the padding.
  body->y(-h / 2 + kPad);
  panel->add(std::move(body));
  panel->diffusealpha(0).sleep(0.1).linear(0.3).diffusealpha(1);
  root.add(std::move(panel));
}

std::unique_ptr<scene::Frame> AddSongsScreen::Build() {
  const LibraryContext& cx = cx_;
  const double W = cx.display.width(), H = cx.display.height();
  const bool portrait = H > W;
  count_ = SongCount(cx);
  // Taking the note here uses it up, so opening the screen later by another way does not claim
  // that a load found nothing.
  taken_ = TakeLoaded(cx, kScreenQuorlavineAddSongs);
  steps_ = Steps(cx);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("AddSongs"));
  root->add(Look::Header(cx.system, {.title = Words(cx, "Title")}));

  std::string status;
  Color color = Look::Colors.Text;
  // Songs outweigh everything else. With none, taken_ tells a load that found nothing from a first
  // visit; only its presence counts here, not the number in it.
  if (count_ > 0) {
    status = FormatPrintf(Words(cx, "Ready"), {Value(CountText(cx, count_))});
    color = Look::Colors.Green;
  } else if (taken_) {
    status = Words(cx, "NoneFound");
    color = Look::Colors.Pink;
  } else {
    status = steps_ ? Words(cx, "None") : Cant(cx);
  }
  const double status_y = StatusY();
  auto& status_text = root->add(scene::Text::make(Look::Fonts.Body16)
                                    .name("Status")
                                    .valign(0)
                                    .y(status_y)
                                    .x(W / 2)
                                    .wrapwidthpixels(W - 60)
                                    .diffuse(color)
                                    .settext(status));

  // A portrait screen 480 wide gives 432, and a landscape one 854 wide is held to 700.
  const double w = std::min(W - 48, portrait ? 600.0 : 700.0);
  std::vector<Look::ListRow> rows = Rows();
  Look::RowsArgs args;
  args.width = w;
  args.count = static_cast<int>(rows.size());
  // Measuring needs the width and the row count, so both are set before this; the top follows from
  // the measured height.
  const double row_h = Look::MeasureRows(cx.system, args).row_height;
  const double hints_y = portrait ? H - 24 : H - 18;
  // `top` is the middle of the first row, chosen so that the last row ends 30 above the hints.
  // With hints at 462 and three rows of 40 it is 462 - 30 - 100 = 332; the last row is then
  // centred at 412 and ends at 432.
  args.top = hints_y - 30 - (args.count - 0.5) * row_h;
  std::weak_ptr<AddSongsScreen> weak = weak_from_this();
  args.rows = [weak] {
    const std::shared_ptr<AddSongsScreen> live = weak.lock();
    return live ? live->Rows() : std::vector<Look::ListRow>();
  };
  // Backing out goes through Leave() like the rows do, so it cannot add a second screen change to
  // a row already pressed.
  args.back = [weak](std::optional<PlayerNumber>) {
    const std::shared_ptr<AddSongsScreen> live = weak.lock();
    if (!live) return;
    const LibraryContext& c = live->cx_;
    live->Leave([&c] { c.screens.go_to(BackScreen(c)); });
  };
  // The panel gets the room between the status text, whose wrapped height counts, and the upper
  // edge of the first row, less 18 at each end. This must come before args is moved into the list.
  if (steps_)
    BuildPanel(*root, status_y + status_text.zoomed_height() + 18, args.top - row_h / 2 - 18, w);
  root->add(Look::MakeRowsList(cx.system, std::move(args)));
  root->add(Look::Hints(cx.system, {.text = Words(cx, "Hints"), .touch = Words(cx, "HintsTouch")}));
  // An iPhone or iPad shows its folders in the Files app once it has been online: the screen
  // built without steps opens again with them.
  root->on(kQuorlavineConfigChanged, [weak](scene::Actor&) {
    const std::shared_ptr<AddSongsScreen> live = weak.lock();
    // A screen that already shows steps stays as it is, and so does one that still has none to
    // show. Otherwise the same screen is opened anew, and Leave() makes sure that several messages
    // in a row open it once.
    if (!live || live->steps_ || !Steps(live->cx_)) return;
    const LibraryContext& c = live->cx_;
    live->Leave([&c] { c.screens.go_to(kScreenQuorlavineAddSongs); });
  });
  return root;
}

}  // namespace

// The screen keeps the context by reference, so the context must live as long as the screen can be
// opened.
void InstallAddSongsScreen(const LibraryContext& cx) {
  Look::InstallScreenForm<AddSongsScreen>(cx, cx.screens, kScreenQuorlavineAddSongs);
}

}  // namespace qlv::library
