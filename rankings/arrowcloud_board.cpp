/*
 * Shows a song's ArrowCloud leaderboards as a layer over song selection and hands out a player's
 * options for GrooveStats. The layer is built hidden; a ShowArrowCloudBoard message opens it, asks
 * the online client for the player's boards and draws what the client holds, and a change message
 * draws it again. Buttons reach it through a defined input function, which finds the layer by a
 * weak pointer. The actor's message handlers share ownership of the Board state, so it lasts as
 * long as they do.
 */
#include "rankings/arrowcloud_board.hpp"

#include <algorithm>
#include <cstdio>

#include "core/colors.hpp"
#include "core/ex_score.hpp"
#include "core/play_helpers.hpp"
#include "core/state_table.hpp"
#include "look/look.hpp"
#include "online/context.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/json.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/touch_controls.hpp"
#include "rankings/context.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/overlay_shared.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::rankings {
namespace {

constexpr Color kSelfColor{0xA1 / 255.0, 1.0, 0x94 / 255.0, 1.0};   // #A1FF94
constexpr Color kRivalColor{0xBD / 255.0, 0x94 / 255.0, 1.0, 1.0};  // #BD94FF
// The title and status are placed from the top edge, the foot line from the bottom one.
constexpr double kTitleY = 44, kStatusY = 74, kFootMargin = 28;

// The board while song selection stands: whose it is, which of the three shows, and its parts.
struct Board {
  explicit Board(const RankingsContext& context) : cx(context) {}
  const RankingsContext& cx;
  PlayerNumber player = PlayerNumber::P1;
  std::size_t shown_board = 0;
  bool shown = false;
  scene::ActorRef root;
  // The texts and the sound belong to the root frame, so these pointers hold only while that frame
  // lives. ArrowCloudBoard fills them in before it hooks up the handlers that use them.
  scene::Text* title = nullptr;
  scene::Text* status = nullptr;
  struct Row {
    scene::Text *rank, *name, *score, *date;
  };
  std::array<Row, kCloudRows> rows{};
  scene::Sound* cancel = nullptr;
};

// The board of the song selection now standing, for the input function.
struct LiveBoard {
  // Weak on purpose: an owning pointer here would keep the Board after its actors are gone,
  // leaving its text pointers dangling.
  std::weak_ptr<Board> board;
};

OnlineClient* Client(const RankingsContext& cx) {
  return cx.online.quorlavine;
}

// Board 1 takes the first FA+ judgment colour, but only once the state is loaded and has one;
// otherwise it shares the plain text colour with the remaining board.
Color Tint(const RankingsContext& cx, std::size_t board) {
  if (board == 0) return HardExColor;
  if (board == 1 && cx.loaded()) {
    const auto fa = cx.tl().JudgmentColors.find("FA+");
    if (fa != cx.tl().JudgmentColors.end()) return ColorFromHex(fa->second[0]);
  }
  return Look::Colors.Text;
}

std::string SongTitle(const RankingsContext& cx) {
  const Song* song = cx.selection.current_song();
  return song ? song->display_full_title() : std::string();
}

void Draw(Board& b) {
  // Without a client a default state is drawn, so the layer still opens.
  const ArrowCloudBoardState state =
      Client(b.cx) ? Client(b.cx)->GetArrowCloudBoard(b.player) : ArrowCloudBoardState{};
  const Color tint = Tint(b.cx, b.shown_board);
  b.title->settext(std::string("ARROWCLOUD  \xE2\x97\x80 ") + kCloudBoards[b.shown_board].title +
                   " \xE2\x96\xB6");
  b.title->diffuse(tint);
  b.status->settext(CloudStatus(state, b.shown_board, SongTitle(b.cx)));
  const ArrowCloudBoardList* list = nullptr;
  // The list stays null unless the boards are ready and this one is among them, and a null list
  // hides every row below.
  if (state.State == "ready")
    if (const auto it = state.Boards.find(kCloudBoards[b.shown_board].key);
        it != state.Boards.end())
      list = &it->second;
  for (std::size_t i = 0; i < kCloudRows; ++i) {
    const Board::Row& row = b.rows[i];
    const bool there = list && i < list->Rows.size();
    // Set for all rows on each draw, so entries of a longer board don't linger: with three
    // entries, rows 0 to 2 show and the later ones are hidden.
    for (scene::Text* part : {row.rank, row.name, row.score, row.date}) part->visible(there);
    if (!there) continue;
    const ArrowCloudBoardRow& r = list->Rows[i];
    // The player's own entry wins over the rival mark if a row has both.
    const Color mark = r.Self ? kSelfColor : r.Rival ? kRivalColor : Look::Colors.Text;
    row.rank->settext(CloudRank(r));
    row.rank->diffuse(mark);
    row.name->settext(CloudName(r));
    row.name->diffuse(mark);
    row.score->settext(CloudScore(r));
    // Only the player's own score is marked; a rival's keeps the colour of the board.
    row.score->diffuse(r.Self ? kSelfColor : tint);
    row.date->settext(r.Date);
  }
}

void Close(Board& b, bool with_sound) {
  // Closing twice does nothing, so the buttons are handed back to song selection once per opening.
  if (!b.shown) return;
  b.shown = false;
  if (with_sound && b.cancel) b.cancel->play();
  scene::Actor* root = b.root.get();
  if (!root) return;
  root->visible(false);
  // The menu gives the buttons back to song selection and says its tools let go of them.
  if (scene::Actor* overlay = root->parent()) overlay->playcommand("DirectInputToEngine");
}

void Open(Board& b, const Value& params) {
  // A message without a readable player opens the board for the master player.
  const std::optional<PlayerNumber> asked =
      params.is_table() ? ParsePlayer(params.get("Player").to_plain_text()) : std::nullopt;
  b.player = asked.value_or(b.cx.players.master_player());
  if (b.cx.loaded()) {
    const ActiveModifiers& mods = b.cx.player(b.player).ActiveModifiers;
    b.shown_board = FirstCloudBoard(mods.ShowHardExScore, mods.ShowExScore);
  }
  // Set before the request, because the change handler ignores news while the board isn't shown.
  b.shown = true;
  if (scene::Actor* root = b.root.get()) root->visible(true);
  if (OnlineClient* client = Client(b.cx)) client->RequestArrowCloudBoard(b.player);
  Draw(b);
}

bool Input(Board& b, const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  // Releases, repeats and events without a game button aren't taken here and stay free for other
  // handlers.
  if (!press || press->GameButton.empty() || press->type != PressType::FirstPress) return false;
  const std::string& button = press->GameButton;
  if (button == "MenuLeft" || button == "Left") {
    // The count is added before subtracting because the index is unsigned: with three boards,
    // going left from 0 gives (0 + 3 - 1) % 3 = 2, the last one.
    b.shown_board = (b.shown_board + kCloudBoards.size() - 1) % kCloudBoards.size();
    Draw(b);
  } else if (button == "MenuRight" || button == "Right") {
    b.shown_board = (b.shown_board + 1) % kCloudBoards.size();
    Draw(b);
  } else if (button == "Start" || button == "Back" || button == "Select") {
    Close(b, true);
  }
  // Any other first press counts as taken too, so a button with no use here doesn't act on what
  // lies beneath.
  return true;
}

// The alignment runs from 0 for left through 0.5 for centred to 1 for right, measured at x. The
// text belongs to the frame; callers only borrow it.
scene::Text& Line(scene::Frame& root, std::string_view font, const std::string& name, double x,
                  double y, double align) {
  auto& text = root.add(scene::Text::make(font).name(name).xy(x, y).diffuse(Look::Colors.Text));
  text.halign(align);
  return text;
}

}  // namespace

// Starts from all options as they are and overwrites two with numbers. A filter name that isn't in
// the table becomes 0, and hiding the lookahead becomes 3 instead of true.
Value GrooveStatsOptionsOf(const ActiveModifiers& options) {
  Json table = ToJson(options);
  const auto darkness = BackgroundFilterValues();
  const auto filter = darkness.find(options.BackgroundFilter);
  table["BackgroundFilter"] = filter == darkness.end() ? 0.0 : filter->second;
  table["HideLookahead"] = options.HideLookahead ? 3 : 0;
  return ValueFromJson(table);
}

// Hard EX goes before EX: with both on the answer is 0, with only EX it is 1, with neither 2. The
// numbers are indexes into kCloudBoards, so its order must match.
std::size_t FirstCloudBoard(bool show_hard_ex, bool show_ex) {
  return show_hard_ex ? 0 : show_ex ? 1 : 2;
}

std::string CloudStatus(const ArrowCloudBoardState& state, std::size_t board,
                        const std::string& song_title) {
  if (state.State == "loading") return song_title + " \xC2\xB7 loading\xE2\x80\xA6";
  if (state.State == "failed") return song_title + " \xC2\xB7 ArrowCloud didn't answer";
  if (state.State == "off")
    return "Link this profile to ArrowCloud on the Account screen to see its boards";
  const auto it = state.Boards.find(kCloudBoards[board].key);
  // A board missing from the answer counts as empty and gets the "no scores yet" line. A total of
  // 1 reads "1 player", 12 reads "12 players".
  const int total = it == state.Boards.end() ? 0 : it->second.Total;
  if (total <= 0) return song_title + " \xC2\xB7 no ArrowCloud scores yet";
  return song_title + " \xC2\xB7 " + std::to_string(total) + (total == 1 ? " player" : " players");
}

std::string CloudRank(const ArrowCloudBoardRow& row) {
  return "#" + std::to_string(row.Rank);
}

std::string CloudName(const ArrowCloudBoardRow& row) {
  return row.Name.empty() ? "?" : row.Name;
}

std::string CloudScore(const ArrowCloudBoardRow& row) {
  char text[32];
  // Scores come in hundredths: 9876 is shown as "98.76".
  std::snprintf(text, sizeof text, "%.2f", row.Score / 100);
  return text;
}

std::unique_ptr<scene::Actor> ArrowCloudBoard(const RankingsContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto b = std::make_shared<Board>(cx);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ArrowCloudBoard").draworder(210).visible(false));
  b->root = root->ref();
  root->add(scene::Quad::make()
                .name("Dim")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, 1})
                .diffusealpha(0.92));
  b->title = &Line(*root, Look::Fonts.Wide16, "Title", w / 2, kTitleY, 0.5);
  b->status = &Line(*root, Look::Fonts.Body16, "Status", w / 2, kStatusY, 0.5);
  b->status->maxwidth(w - 60).diffuse(Look::Colors.Dim);
  // Four columns inside at most 640 units: the rank, the name, the score and the date.
  const double width = std::min(w - 60, 640.0), left = (w - width) / 2;
  const double top = kStatusY + 34, bottom = h - kFootMargin - 34;
  // Spreads the rows evenly with the first on top and the last on bottom: at a height of 480 they
  // run from 74 + 34 = 108 to 480 - 28 - 34 = 418.
  const double step = (bottom - top) / static_cast<double>(kCloudRows - 1);
  for (std::size_t i = 0; i < kCloudRows; ++i) {
    const double y = top + step * static_cast<double>(i);
    const std::string n = std::to_string(i + 1);
    Board::Row& row = b->rows[i];
    row.rank = &Line(*root, Look::Fonts.Body16, "Rank" + n, left, y, 0);
    row.name = &Line(*root, Look::Fonts.Body16, "Name" + n, left + 64, y, 0);
    // Leaves room for the rank before the name and the score and date after it; the cap of 220
    // holds unless the columns are narrower than 474.
    row.name->maxwidth(std::min(220.0, width - 64 - 190));
    row.score = &Line(*root, Look::Fonts.Body16, "Score" + n, left + width - 110, y, 1);
    row.date = &Line(*root, Look::Fonts.Body16, "Date" + n, left + width, y, 1);
    row.date->zoom(0.75).diffuse(Look::Colors.Dim);
    for (scene::Text* part : {row.rank, row.name, row.score, row.date}) part->visible(false);
  }
  Line(*root, Look::Fonts.Body16, "Foot", w / 2, h - kFootMargin, 0.5)
      .settext("LEFT / RIGHT: ANOTHER BOARD \xC2\xB7 START OR BACK: CLOSE")
      .maxwidth(w - 40)
      .diffuse(Look::Colors.Dim);
  b->cancel = &root->add(scene::Sound::make().name("CancelSound").load_theme("Common", "cancel"));

  // Takes the place of any earlier board, so the input function reaches the newest one.
  cx.part<LiveBoard>().board = b;
  root->on("ShowArrowCloudBoard", [b](scene::Actor&, const Value& params) { Open(*b, params); });
  root->on(kQuorlavineArrowCloudBoardChanged, [b](scene::Actor&, const Value& params) {
    if (!b->shown || !params.is_table()) return;
    // Boards of the other player may arrive while this one is open; they are passed over. An
    // unreadable player matches nobody.
    if (ParsePlayer(params.get("Player").to_plain_text()) == b->player) Draw(*b);
  });
  root->on("TouchTap", [b](scene::Actor&) {
    // A tap while the board is hidden is left for others. When it is shown, the gesture is marked
    // as handled before closing, so the same touch isn't used again.
    if (!b->shown) return;
    if (TouchControls* touch = b->cx.touch) touch->SetGestureHandled();
    Close(*b, false);
  });
  return root;
}

void InstallOutsideServices(const RankingsContext& cx) {
  cx.functions.define(fn::GrooveStatsPlayerOptions, [&cx](PlayerNumber pn) -> std::optional<Value> {
    // No options are given before the player state is loaded, as there is nothing to read them
    // from yet.
    if (!cx.loaded()) return std::nullopt;
    return GrooveStatsOptionsOf(cx.player(pn).ActiveModifiers);
  });
  cx.functions.define(fn::ArrowCloudBoardInput, [&cx](const InputEvent& event) {
    // Locking fails once the board is gone, and the event is then reported as not taken. While it
    // works, the copy keeps the Board alive until Input returns.
    const std::shared_ptr<Board> board = cx.part<LiveBoard>().board.lock();
    return board && board->shown && Input(*board, event);
  });
  cx.functions.define(fn::Rankings::ArrowCloudBoard, [&cx] { return ArrowCloudBoard(cx); });
}

}  // namespace qlv::rankings
