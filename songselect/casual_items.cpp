/*
 * Supplies the items that the list wheels move about: group folders, songs, and the choices in an
 * option row. A wheel hands an item its content through take and its position and focus through
 * place; Start, Unhide and similar commands then animate the change between choosing a group, a
 * song and options. Items share the Run, whose WheelWithFocus decides whether a folder glides in
 * the grid or waits in the header. The placing formulas at the end are plain functions of the
 * slot. Items keep references and raw pointers to actors their frame owns, so the frame must
 * outlive its item's use.
 */
#include <cmath>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "scene/all.hpp"
#include "songselect/casual_select.hpp"
#include "songselect/casual_views.hpp"
#include "songselect/preview.hpp"

namespace qlv::casual {

namespace {

constexpr const char* kCloseThisFolder = "CloseThisFolder";
constexpr int kGroupNameChars = 64, kSongTextChars = 28;
constexpr double kFocusedPicture = 126;  // the focused song's picture, at its full size

// ---- The group wheel

class GroupItem : public Look::ListWheelItem {
 public:
  GroupItem(Run& run, scene::Frame& frame) : run_(run), frame_(frame) {
    const double cx = run.w / 2, cy = run.h / 2;
    frame_.xy(cx, cy);
    // Children are added back to front, so the banner sits between the folder's back and its front
    // flap, with the name on top.
    back_ = &frame_.add(scene::Sprite::make(Art(run.sys, "folderBack.png")));
    banner_ = &frame_.add(scene::Sprite::make().y(-30));
    front_ = &frame_.add(scene::Sprite::make(Art(run.sys, "folderFront.png")).valign(1).y(75));
    title_ = &frame_.add(scene::Text::make("Common Normal")
                             .wrapwidthpixels(150)
                             .vertspacing(-4)
                             .shadowlength(0.5)
                             .y(6));
    frame_.on("Start", [this](scene::Actor&) { start(); });
    frame_.on("Unhide", [this](scene::Actor&) { unhide(); });
    // Queued by start() behind its movement, so the songs are filled in after the folder has
    // reached the header, 0.12 + 0.2 = 0.32 seconds later.
    frame_.on("Switch", [this](scene::Actor&) {
      SwitchToSongs(run_, group_);
      Broadcast(run_.sys, "SwitchFocusToSongs");
    });
    frame_.on("On", [this](scene::Actor&) {
      // When the screen opens past the groups, start() has not run for this folder, so its name
      // takes the header form here.
      if (focused_ && run_.WheelWithFocus != Focus::Groups) header_title();
    });
  }

  void take(int entry) override {
    // Entries count from 1; one out of range leaves the former group in place.
    if (entry < 1 || entry > static_cast<int>(run_.setup.Groups.size())) return;
    group_ = run_.setup.Groups[static_cast<std::size_t>(entry - 1)];
    title_->settext(TruncateText(group_, kGroupNameChars));
    banner_->load(GroupBannerPath(group_));
    // The common banner size of 418 x 164 at 0.48, about 201 x 79, whatever the picture's own
    // size.
    banner_->zoomto(418 * 0.48, 164 * 0.48);
  }

  void place(int slot, int count, bool focus) override {
    // Brings an unfinished move to its end first, so quick scrolling does not pile up tweens.
    frame_.finishtweening();
    focused_ = focus;
    const GroupPlace p = PlaceGroupItem(slot, run_.setup.grid.col_w, run_.w / 2);
    (void)count;
    // Away from the group wheel the folder goes straight to its place without a glide, and init()
    // then settles how it looks.
    if (run_.WheelWithFocus != Focus::Groups) {
      frame_.x(p.x).z(p.z).zoom(p.zoom).rotationy(p.rotationy);
      init();
      return;
    }
    if (focus) {
      gain_focus();
      // The message carries group_, so take must have run before place.
      Value params = Value::table();
      params.as_table().set("group", Value(group_));
      run_.sys.svc.messages.broadcast("CurrentGroupChanged", params);
    } else {
      lose_focus();
    }
    frame_.linear(0.2).x(p.x).z(p.z).zoom(p.zoom).rotationy(p.rotationy);
  }

 private:
  std::string GroupBannerPath(const std::string& group) const {
    // A group's banner is borrowed from its first song that has one; with none the path is empty.
    // This walks the whole song list for each entry taken.
    for (const Song* song : run_.sys.svc.songs.songs())
      if (song->group == group && !song->banner.empty()) return song->banner;
    return "";
  }

  void gain_focus() {
    back_->finishtweening().diffuse(ColorFromHex("#c47215"));
    // The flap is aligned by its bottom edge, so tilting it about x opens the folder from the top.
    front_->finishtweening()
        .diffusetopedge(ColorFromHex("#eebc54"))
        .diffusebottomedge(ColorFromHex("#7c5505"))
        .decelerate(0.33)
        .rotationx(50);
    title_->finishtweening().linear(0.15).y(26).zoom(1.1);
  }

  void lose_focus() {
    back_->finishtweening().diffuse(ColorFromHex("#4e4f54"));
    front_->finishtweening()
        .diffusetopedge(ColorFromHex("#8d8e93"))
        .diffusebottomedge(ColorFromHex("#3d3e43"))
        .linear(0.15)
        .rotationx(0);
    title_->finishtweening().linear(0.15).y(6).zoom(1);
  }

  // The focused folder in the header, beside its group's name.
  void header_title() {
    // The full name, not the shortened one. The frame is at zoom 0.35 in the header, so a text
    // zoom of 3 comes out at 1.05 on screen and x = 150 lies 52.5 units right of the folder.
    title_->settext(group_).wrapwidthpixels(480).shadowlength(0).halign(0).xy(150, -6).zoom(3);
  }

  // Undoes the header's text, wrapping, shadow and alignment; the caller must bring back the
  // position and zoom, as unhide() does.
  void grid_title() {
    title_->settext(TruncateText(group_, kGroupNameChars))
        .wrapwidthpixels(150)
        .shadowlength(0.5)
        .halign(0.5);
  }

  // The screen starts on the songs: the focused folder waits in the header.
  void init() {
    if (focused_) {
      gain_focus();
      // The same place and zoom that start() glides to, so unhide() can leave from either.
      frame_.xy(70, 35).zoom(0.35).rotationy(0);
      // The focus messages go out as the screen starts (AnnounceStart): nothing hears them
      // while the layer is being built.
      SwitchToSongs(run_, group_);
    } else {
      lose_focus();
      frame_.diffusealpha(0);
    }
  }

  void start() {
    if (!focused_) {
      frame_.linear(0.2).diffusealpha(0);
      return;
    }
    // Up and smaller first, then left. The end values must match those in init().
    frame_.linear(0.12).y(35).zoom(0.35).linear(0.2).x(70).queuecommand("Switch");
    title_->finishtweening().sleep(0.3).linear(0.2);
    header_title();
  }

  void unhide() {
    if (!focused_) {
      frame_.finishtweening().sleep(0.25).linear(0.2).diffusealpha(1);
      return;
    }
    // The way of start() in reverse: across to the centre, then down and larger. Zoom 0.9 at the
    // centre is what PlaceGroupItem gives the middle slot, so the next scroll begins without a
    // jump.
    frame_.finishtweening().linear(0.2).x(run_.w / 2).linear(0.12).zoom(0.9).y(run_.h / 2);
    Broadcast(run_.sys, "SwitchFocusToGroups");
    grid_title();
    // Back to the name's focused place, the same y and zoom as in gain_focus().
    title_->linear(0.2).xy(0, 26).zoom(1.1);
  }

  Run& run_;
  scene::Frame& frame_;
  scene::Sprite* back_ = nullptr;
  scene::Sprite* banner_ = nullptr;
  scene::Sprite* front_ = nullptr;
  scene::Text* title_ = nullptr;
  std::string group_;
  bool focused_ = false;
};

// ---- The song wheel

// The two pictures every song item shares, read the first time one needs them.
std::string SharedPicture(const Run& run, bool close_this_folder) {
  return Art(run.sys, close_this_folder ? "CloseThisFolder.png" : "no-jacket.png");
}

class SongItem : public Look::ListWheelItem {
 public:
  SongItem(Run& run, scene::Frame& frame) : run_(run), frame_(frame) {
    // Starts unseen; the On command fades the item in.
    frame_.diffusealpha(0);
    // Two units larger than the 126 picture, which leaves a border one unit wide on each side.
    ring_ = &frame_.add(scene::Quad::make().size(128, 128).diffuse(Color{0.75, 0.75, 0.75, 0}));
    picture_ = &frame_.add(scene::Sprite::make());
    title_ = &frame_.add(scene::Text::make("Common Normal").y(40).zoom(0.775));
    subtitle_ = &frame_.add(scene::Text::make("Common Normal").y(54).zoom(0.625));
    preview_ = &frame_.add(scene::Frame::make().name("preview_music"));
    preview_->on("PlayMusicPreview", [this](scene::Actor&) { play_sample_music(run_.sys); });
    frame_.on("On", [this](scene::Actor& a) {
      a.sleep(0.25).linear(0.25).diffusealpha(1);
      preview_->sleep(0.5).queuecommand("PlayMusicPreview");
    });
    frame_.on("Start", [this](scene::Actor&) { start(); });
    frame_.on("Unhide", [this](scene::Actor&) { unhide(); });
    // Stops the preview as well as hiding the item, so no sample plays on behind it.
    frame_.on("Hide", [this](scene::Actor&) {
      stop_music(run_.sys);
      frame_.finishtweening().visible(false);
    });
  }

  void take(int entry) override {
    if (entry < 1 || entry > static_cast<int>(run_.song_list.size())) return;
    song_ = run_.song_list[static_cast<std::size_t>(entry - 1)];
    // A null song is the entry that closes the folder, with fixed words and a picture of its own.
    if (!song_) {
      title_->settext(Str(run_.sys, kCloseThisFolder));
      subtitle_->settext("");
      picture_->load(SharedPicture(run_, true));
    } else {
      title_->settext(TruncateText(song_->title, kSongTextChars));
      subtitle_->settext(TruncateText(song_->subtitle, kSongTextChars));
      const Text* picture = nullptr;
      // The first path that is set wins: jacket, then background, then banner. With none the
      // shared no-jacket picture stands in.
      for (const Text* p : {&song_->jacket, &song_->background, &song_->banner})
        if (!p->empty()) {
          picture = p;
          break;
        }
      picture_->load(picture ? picture->str() : SharedPicture(run_, false));
    }
    // Crops whatever shape the picture has to one square, so that a zoom of 55 / 126 makes it 55
    // units wide in the grid. A focused item's zoom is left to its own animation.
    picture_->cropto(126, 126);
    if (!focused_) picture_->zoom(55.0 / 126);
  }

  void place(int slot, int count, bool focus) override {
    frame_.finishtweening();
    // Any item being placed silences the music; the focused one starts its preview again after a
    // pause.
    stop_music(run_.sys);
    slot_ = slot;
    focused_ = focus;
    (void)count;
    const SongPlace p = PlaceSongItem(slot, run_.setup.grid.col_w, run_.setup.grid.row_h, run_.w);
    frame_.visible(p.shown).linear(0.2).xy(p.x, p.y);
    if (focus) {
      if (song_) {
        // Selected before the broadcast, so a listener that asks for the current song gets the new
        // one.
        run_.sys.svc.selection.set_current_song(song_);
        Value params = Value::table();
        params.as_table().set("song", Value(song_->dir.str()));
        run_.sys.svc.messages.broadcast("CurrentSongChanged", params);
        // Drops a preview still waiting from an earlier placing, then waits 0.2 seconds, so songs
        // passed over quickly are not played.
        preview_->stoptweening().sleep(0.2).queuecommand("PlayMusicPreview");
      } else {
        Broadcast(run_.sys, "CloseThisFolderHasFocus");
      }
      gain_focus();
    } else {
      lose_focus();
    }
  }

 private:
  void gain_focus() {
    picture_->finishtweening().setstate(0).play().linear(0.2).zoom(1);
    title_->visible(false);
    subtitle_->visible(false);
    // The closing entry gets a tinted pulse on its picture in place of the ring, and keeps its
    // title visible.
    if (!song_) {
      ring_->finishtweening().diffusealpha(0).stopeffect();
      picture_->diffuseshift()
          .effectcolor1(Color{1, 0.65, 0.65, 1})
          .effectcolor2(Color{1, 1, 1, 1});
      // Its words under its picture, not over the arrow drawn on it.
      title_->visible(true).y(kFocusedPicture / 2 + 12).zoom(0.9);
      return;
    }
    picture_->stopeffect();
    ring_->finishtweening().diffuse(Color{0.75, 0.75, 0.75, 0}).linear(0.2).diffusealpha(1);
    ring_->diffuseshift().effectcolor1(Color{0.75, 0.75, 0.75, 1}).effectcolor2(Color{0, 0, 0, 1});
  }

  void lose_focus() {
    // White clears the tint that the closing entry's pulse may have left.
    picture_->finishtweening().stopeffect().diffuse(Color{1, 1, 1, 1});
    picture_->pause().setstate(0).linear(0.2).zoom(55.0 / 126);
    ring_->finishtweening().stopeffect().diffusealpha(0);
    title_->visible(true).y(40).zoom(song_ ? 0.775 : 0.8);
    subtitle_->visible(true).y(54).zoom(0.625);
  }

  void start() {
    if (!focused_) {
      frame_.finishtweening().visible(false);
      return;
    }
    const CasualPlaces& at = run_.setup.places;
    frame_.finishtweening().linear(0.2).xy(at.picture_x, at.picture_y);
    // Zooms are relative to the base sizes 126 and 128. For a picture of 252 they are 2 and 254 /
    // 128, so the ring is 254 wide and its border is still one unit.
    picture_->finishtweening().linear(0.3).rotationy(360).zoom(at.picture_size / 126).rotationy(0);
    ring_->finishtweening().linear(0.12).zoom((at.picture_size + 2) / 128);
    Broadcast(run_.sys, "SwitchFocusToSingleSong");
  }

  void unhide() {
    // Worked out again from the kept slot, since start() moved the focused item and hid the
    // others.
    const SongPlace p = PlaceSongItem(slot_, run_.setup.grid.col_w, run_.setup.grid.row_h, run_.w);
    if (focused_) {
      frame_.finishtweening().visible(true).linear(0.2).xy(p.x, p.y);
      picture_->finishtweening().linear(0.12).zoom(1);
      ring_->finishtweening().linear(0.12).zoom(1);
      Broadcast(run_.sys, "SwitchFocusToSongs");
      return;
    }
    // Set in place while transparent, then faded in after a wait, which lets the focused song
    // travel back first.
    frame_.finishtweening()
        .visible(p.shown)
        .xy(p.x, p.y)
        .diffusealpha(0)
        .sleep(0.3)
        .linear(0.2)
        .diffusealpha(1);
  }

  Run& run_;
  scene::Frame& frame_;
  scene::Quad* ring_ = nullptr;
  scene::Sprite* picture_ = nullptr;
  scene::Text* title_ = nullptr;
  scene::Text* subtitle_ = nullptr;
  scene::Frame* preview_ = nullptr;
  const Song* song_ = nullptr;
  int slot_ = 1;
  bool focused_ = false;
};

// ---- The choice items of an option row

class ChoiceItem : public Look::ListWheelItem {
 public:
  ChoiceItem(SideRows& side, int row, scene::Frame& frame) : side_(side), row_(row) {
    left_ =
        &frame.add(scene::Text::make("Common Normal").halign(0).x(8).diffuse(Color{0, 0, 0, 1}));
    right_ = &frame.add(
        scene::Text::make("Common Normal").halign(1).x(kBoxWidth - 8).diffuse(Color{0, 0, 0, 1}));
  }
  void take(int entry) override {
    // Read at each take, so a change to the row's shown list appears once the wheel hands out its
    // entries again.
    const auto& shown = side_.shown[static_cast<std::size_t>(row_ - 1)];
    // Blanked here, unlike in the group and song items, because a row may have fewer choices than
    // the wheel has items.
    if (entry < 1 || entry > static_cast<int>(shown.size())) {
      left_->settext("");
      right_->settext("");
      return;
    }
    left_->settext(shown[static_cast<std::size_t>(entry - 1)].left);
    right_->settext(shown[static_cast<std::size_t>(entry - 1)].right);
  }
  // The slot is ignored: a row's items lie on top of one another, and alpha lets the focused one
  // alone be seen.
  void place(int, int, bool focus) override {
    left_->diffusealpha(focus ? 1 : 0);
    right_->diffusealpha(focus ? 1 : 0);
  }

 private:
  SideRows& side_;
  int row_;
  scene::Text* left_ = nullptr;
  scene::Text* right_ = nullptr;
};

}  // namespace

// The caller owns the item, while the run and frame are held by reference and must live longer
// than it.
std::unique_ptr<Look::ListWheelItem> MakeGroupItem(Run& run, scene::Frame& frame) {
  return std::make_unique<GroupItem>(run, frame);
}

std::unique_ptr<Look::ListWheelItem> MakeSongItem(Run& run, scene::Frame& frame) {
  return std::make_unique<SongItem>(run, frame);
}

std::unique_ptr<Look::ListWheelItem> MakeChoiceItem(SideRows& side, int row, scene::Frame& frame) {
  return std::make_unique<ChoiceItem>(side, row, frame);
}

}  // namespace qlv::casual

namespace qlv {

GroupPlace PlaceGroupItem(int slot, double col_w, double centre_x) {
  GroupPlace p;
  const int o = slot - casual::kGroupItems / 2;
  // Shrinks evenly with distance from the middle slot, from 0.9 to 0.05 seven slots out. With
  // col_w = 100, two slots right gives zoom 0.657 and x = centre_x + 131.4, so outer folders crowd
  // closer together. The negative z puts them further back.
  p.zoom = 0.9 - 0.85 * std::abs(o) / 7.0;
  p.x = centre_x + o * col_w * p.zoom;
  p.z = -std::abs(o);
  p.rotationy = o > 0 ? 25 : o < 0 ? -25 : 0;
  return p;
}

// Lays the wheel out as a path: leftward along the top row, through the focused song at the left
// of the middle row, then rightward along the bottom row. Slots m - 1 and m + 1 both stand at x =
// col_w, directly above and below the focus.
SongPlace PlaceSongItem(int slot, double col_w, double row_h, double screen_w) {
  SongPlace p;
  p.shown = slot != 1 && slot != casual::kSongItems;
  const int m = casual::kSongItems / 2;
  if (slot == m) {
    p.x = col_w;
    p.y = 2 * row_h;
  } else if (slot >= 3 && slot < m) {
    p.x = col_w * (m - slot);
    p.y = row_h;
  } else if (slot > m && slot <= 9) {
    p.x = col_w * (slot - m);
    p.y = 3 * row_h;
  } else {
    // The remaining slots wait a column past the right edge, on the row of their own half, so an
    // item slides in along that row.
    p.x = screen_w + col_w;
    p.y = slot < m ? row_h : 3 * row_h;
  }
  return p;
}

}  // namespace qlv
