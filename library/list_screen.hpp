#pragma once
// The one form of the library's plain list screens (the downloads screen and the services
// menu): rows of text and value in fixed slots over a black backdrop, the focused row on a bar
// of the accent colour, a cursor moved by pads and keyboards and a row chosen by Start or a tap.
// The screen takes every player's buttons while it is up. Each screen says what its rows are,
// where its cursor and window go after a rebuild, and what Back does; the rest is here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/package_rows.hpp"
#include "platform/input.hpp"
#include "platform/subscription.hpp"

namespace qlv::scene {
class Frame;
class Quad;
class Text;
}  // namespace qlv::scene

namespace qlv::library {

struct LibraryContext;

// Where the slots stand: the middle of the first at `top`, each `spacing` below the one before.
struct ListPlace {
  double top = 116, spacing = 28, width = 760, bar = 24;
  int slots = 13;
  double text_share = 0.5, value_share = 0.47;  // of the row's width
};

// The label's colour by the row's kind, and the value's.
Color RowTextColor(const LibraryContext& cx, const PackageRow& row);
Color RowValueColor(const LibraryContext& cx, const PackageRow& row);

class ListScreen : public std::enable_shared_from_this<ListScreen> {
 public:
  explicit ListScreen(const LibraryContext& cx) : cx_(cx) {}
  virtual ~ListScreen() = default;
  ListScreen(const ListScreen&) = delete;
  ListScreen& operator=(const ListScreen&) = delete;

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

  // For tests and the program's dump.
  const std::vector<PackageRow>& rows() const { return rows_; }
  int cursor() const { return cursor_; }
  int first() const { return first_; }
  bool leaving() const { return leaving_; }

 protected:
  virtual const char* Name() const = 0;
  virtual ListPlace Place() const = 0;
  // The heading above the list, built once into `root`.
  virtual void BuildHeading(scene::Frame& root) = 0;
  // As the screen begins, before its first refresh.
  virtual void Opening() {}
  virtual std::vector<PackageRow> Rows() = 0;
  // The cursor and the first row shown after a rebuild.
  virtual void Settle() = 0;
  // After the rows are drawn (the heading's words, a banner).
  virtual void Drawn() {}
  // The cursor moved by a button, or a tap put it elsewhere.
  virtual void Moved(bool by_tap, int from) {
    (void)by_tap;
    (void)from;
  }
  virtual void Back() = 0;
  // The messages on which the screen refreshes, and whether its tick (every 0.25 s) does.
  virtual std::vector<const char*> RefreshOn() const = 0;
  virtual bool TickRefreshes() { return false; }

  void Refresh();
  void GoTo(const std::string& screen);
  void GoBack();
  void MarkLeaving() { leaving_ = true; }
  // The next row to move to from the cursor by d, or nothing.
  virtual std::optional<int> Step(int d) const = 0;

  const LibraryContext& cx_;
  std::vector<PackageRow> rows_;
  int cursor_ = 1;
  int first_ = 1;

 private:
  struct Slot {
    scene::Frame* frame = nullptr;
    scene::Quad* bar = nullptr;
    scene::Text* label = nullptr;
    scene::Text* value = nullptr;
  };
  void Draw();
  bool Input(const InputEvent& event);
  void Move(int d);
  void Activate();
  void Tap(double x, double y);

  ListPlace place_;
  bool leaving_ = false;
  std::vector<Slot> slots_;
  scene::Quad* backdrop_ = nullptr;
  std::vector<Subscription> input_;
};

}  // namespace qlv::library
