/*
 * Fills a small panel with the artist, BPM and length of whatever the wheel rests on, plus a
 * bubble for long songs. The actors are built once and their pointers kept in a shared Fields;
 * every message listened to runs the same refresh, which reads the selection again and rewrites
 * all the fields. The summed length of each song group is worked out once, at building, from the
 * style and the stages left at that moment, and only looked up later.
 */
#include "songselect/description.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/system.hpp"
#include "look/glow_text.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr const char* kSection = "SongDescription";
constexpr Color kGrey{0.6, 0.6, 0.6, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The long-song bubble: its box at the half size it is drawn at, and the clear space the artist
// keeps before it.
constexpr double kBubbleW = 226, kBubbleH = 31, kBubbleZoom = 0.5, kBubbleGap = 8;

// Stages a song uses up. Marathon is tested before long, as for the bubble's text, so a song that
// counts as both is treated as a marathon.
int StageCost(const System& sys, const Song& song) {
  if (sys.svc.selection.is_marathon_ver(song)) return 3;
  if (sys.svc.selection.is_long_ver(song)) return 2;
  return 1;
}

// With a wheel, only its chosen row decides, and no row means no kind. Without one, a current song
// stands in for a song row.
std::optional<WheelRowKind> ChosenKind(const System& sys) {
  if (sys.svc.wheel) {
    if (const WheelRow* row = sys.svc.wheel->chosen()) return row->kind;
    return std::nullopt;
  }
  return sys.svc.selection.current_song() ? std::optional(WheelRowKind::Song) : std::nullopt;
}

struct Fields {
  System* sys = nullptr;
  std::map<std::string, double> groups;
  double plate_w = 320;
  double artist_x = 0;     // where the artist's value starts
  double bubble_left = 0;  // the bubble's left edge, while there is one
  scene::Text* artist = nullptr;
  scene::Text* bpm = nullptr;
  scene::Text* length = nullptr;
  scene::Frame* bubble = nullptr;
  scene::Text* bubble_text = nullptr;

  bool course() const { return sys->svc.style.is_course_mode(); }

  void refresh() {
    const SongSelection& sel = sys->svc.selection;
    const Song* song = sel.current_song();
    const double rate = sys->global().ActiveModifiers.MusicRate();
    const bool event = sys->svc.machine.is_event_mode();
    // Long and marathon songs alike show the bubble and narrow the artist's room.
    const bool long_song = song && (sel.is_long_ver(*song) || sel.is_marathon_ver(*song));

    // Artist
    std::string artist_text;
    // In course mode this field holds the number of entries in the master player's trail, and
    // stays blank without a trail.
    if (course()) {
      if (const Trail* trail = sel.current_trail(sys->svc.players.master_player()))
        artist_text = std::to_string(trail->entries.size());
    } else if (song) {
      artist_text = song->artist;
    }
    // Beside the bubble the artist ends a little before it, squeezed when it is longer.
    const double room = !event && long_song && bubble
                            ? std::min(plate_w - 180, bubble_left - kBubbleGap - artist_x)
                            : plate_w - 60;
    // The limit applies before the 0.75 zoom, hence the division. On a wide screen the artist
    // starts at -100 and the bubble at 41.5, so the room beside it is min(140, 133.5) = 133.5,
    // against 260 without the bubble.
    artist->maxwidth(room / 0.75).settext(artist_text);

    // BPM
    bpm->clear_attributes();
    const std::optional<WheelRowKind> kind = ChosenKind(*sys);
    // A section row or no row at all leaves the BPM blank.
    const bool has_bpm = kind == WheelRowKind::Song || kind == WheelRowKind::Course;
    std::string text;
    double zoom = 1;
    if (has_bpm) {
      const int joined = static_cast<int>(sys->svc.players.is_side_joined(PlayerNumber::P1)) +
                         static_cast<int>(sys->svc.players.is_side_joined(PlayerNumber::P2));
      if (joined < 2) {
        text = StringifyDisplayBPMs(*sys);
      } else {
        const std::string a = StringifyDisplayBPMs(*sys, PlayerNumber::P1);
        const std::string b = StringifyDisplayBPMs(*sys, PlayerNumber::P2);
        if (a == b) {
          text = a;
        } else {
          zoom = 0.8;
          text = "P1 " + a + "\nP2 " + b;
          // Where "P2 " starts: the three characters of "P1 ", the text a and the line break. With
          // a = "150" that is 7, and b is coloured from 10.
          const int second = static_cast<int>(a.size()) + 4;
          bpm->add_attribute({0, 3, kGrey});
          bpm->add_attribute({3, static_cast<int>(a.size()), colour_of(PlayerNumber::P1)});
          bpm->add_attribute({second, 3, kGrey});
          bpm->add_attribute({second + 3, static_cast<int>(b.size()), colour_of(PlayerNumber::P2)});
        }
      }
    }
    bpm->settext(text).zoom(zoom * 0.75).vertspacing(-6);

    // Length
    std::optional<double> seconds;
    if (kind == WheelRowKind::Song && song) {
      seconds = song->music_length;
    } else if (kind == WheelRowKind::Section && sys->svc.wheel) {
      const WheelRow* row = sys->svc.wheel->chosen();
      // The row cannot be null here, since the kind was read from it. A group missing from the map
      // leaves the length unset rather than zero.
      if (auto it = groups.find(row->text); it != groups.end()) seconds = it->second;
    } else if (kind == WheelRowKind::Course) {
      if (const Trail* trail = sel.current_trail(sys->svc.players.master_player())) {
        double total = 0;
        // Entries without a song add nothing to the total.
        for (const TrailEntry& e : trail->entries) total += e.song ? e.song->music_length : 0;
        seconds = total;
      }
    }
    // The length is passed at normal speed together with the music rate, so it must not be scaled
    // beforehand.
    length->settext(
        DescriptionLength(seconds, rate, sys->svc.theme.get_string(kSection, "Length105")));

    // The bubble
    if (bubble) {
      bubble->visible(long_song);
      std::string key;
      if (song && sel.is_marathon_ver(*song))
        key = "IsMarathon";
      else if (song && sel.is_long_ver(*song))
        key = "IsLong";
      bubble_text->settext(key.empty() ? "" : sys->svc.theme.get_string(kSection, key));
    }
  }

  // White stands for no chart, and for course mode, where no single chart sets the colour.
  Color colour_of(PlayerNumber pn) const {
    if (course()) return kWhite;
    const Steps* chart = sys->svc.selection.current_steps(pn);
    return chart ? ChartColor(*sys, chart->difficulty) : kWhite;
  }
};

// Labels are aligned by their right edge and values by their left, so a label at x and its value
// at x + 5 stay 5 units apart however long the translated label is.
scene::Text& Label(System& sys, scene::Frame& plate, const char* key, double x, double y) {
  return plate.add(scene::Text::make(Look::Fonts.Body12)
                       .halign(1)
                       .xy(x, y)
                       .zoom(0.85)
                       .diffuse(Look::Colors.Dim)
                       .settext(Look::Capitals(sys.svc.theme.get_string(kSection, key))));
}

scene::Text& Field(scene::Frame& plate, const char* name, double x, double y) {
  return plate.add(scene::Text::make(Look::Fonts.Body16)
                       .name(name)
                       .halign(0)
                       .xy(x, y)
                       .zoom(0.75)
                       .diffuse(kWhite));
}

}  // namespace

// Sums, for each group, the songs that have a chart in the current style and fit the stages left:
// with two left, a long song counts and a marathon does not. Event mode drops the stage limit.
std::map<std::string, double> GroupDurations(const System& sys) {
  std::map<std::string, double> out;
  const int stages = sys.svc.stages.stages_left(sys.svc.players.master_player());
  const bool event = sys.svc.machine.is_event_mode();
  const std::string type = CurrentStepsType(sys.svc.style);
  for (const Song* song : sys.svc.songs.songs()) {
    // Creates the group's entry even if no song in it counts, so such a group has a total of 0
    // rather than none.
    double& total = out[song->group];
    bool playable = false;
    for (const Steps& chart : song->steps)
      playable = playable || type.empty() || chart.steps_type == type;
    if (playable && (event || StageCost(sys, *song) <= stages)) total += song->music_length;
  }
  return out;
}

std::string DescriptionLength(std::optional<double> seconds, double rate,
                              const std::string& fixed) {
  // Compared exactly and before the rate is applied, so a length of 105 gives the fixed text at
  // any rate.
  if (seconds && *seconds == 105) return fixed;
  return LengthText(seconds, rate);
}

std::unique_ptr<scene::Frame> SongDescription(System& sys) {
  const bool wide = IsWideScreen(sys);
  const double cx = sys.svc.display.width() / 2;
  auto f = std::make_shared<Fields>();
  f->sys = &sys;
  f->groups = GroupDurations(sys);
  f->plate_w = wide ? 320 : 310;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("SongDescription")
          .xy(cx - (wide ? 170 : 165), SSMLayout::ColumnHeight(sys) / 2 - 55));
  const double w = f->plate_w, h = 50;
  root->add(
      scene::Quad::make().name("Plate").size(w, h).diffuse(Look::Colors.Panel).diffusealpha(0.9));
  root->add(scene::Quad::make()
                .name("Hairline")
                .size(w, 1)
                .y(-h / 2)
                .diffuse(Look::Colors.Cyan)
                .diffusealpha(0.55));
  auto& fields = root->add(scene::Frame::make().name("Fields"));
  const double label_x = -w / 2 + 55;
  Label(sys, fields, sys.svc.style.is_course_mode() ? "NumSongs" : "Artist", label_x, -12);
  f->artist = &Field(fields, "Artist", label_x + 5, -12);
  f->artist_x = label_x + 5;
  Label(sys, fields, "BPM", label_x, 11);
  f->bpm = &Field(fields, "BPM", label_x + 5, 11);
  Label(sys, fields, "Length", 55, 11);
  f->length = &Field(fields, "Length", 60, 11);
  // The value starts at 60 and may run to 4 units inside the plate's right edge: on the wide plate
  // 160 - 64 = 96 units, before the division by its zoom.
  f->length->maxwidth((w / 2 - 64) / 0.75);
  // The Length label ends at 55 and is given 50 units, so it begins at about 5. On the wide plate
  // the BPM starts at -100 and gets 102 units, ending at 2, just short of that.
  f->bpm->maxwidth((55 - 50 - label_x - 8) / 0.75);
  if (!sys.svc.machine.is_event_mode()) {
    // A speech bubble at half size: a box with a tail under its left part.
    const Color c = sys.functions.find(fn::GetCurrentColor)
                        ? sys.functions.call(fn::GetCurrentColor)
                        : Look::Colors.Blue;
    const double bubble_x = wide ? 98 : 92;
    auto& bubble = root->add(
        scene::Frame::make().name("LongBubble").xy(bubble_x, -12).zoom(kBubbleZoom).visible(false));
    bubble.add(scene::Quad::make().size(kBubbleW, kBubbleH).diffuse(c));
    // The tail hangs from the box's lower edge, at half its height of 31, and points 13 units
    // further down.
    const scene::Vertex tail[] = {
        {-98, 15.5, 0, c, 0, 0}, {-78, 15.5, 0, c, 0, 0}, {-88, 28.5, 0, c, 0, 0}};
    bubble.add(scene::Mesh::make(scene::MeshMode::Triangles).set_vertices(tail));
    // The factor 2 cancels the bubble's half size, so the text is drawn at 0.8. Its limit of 220
    // leaves 3 units free on each side of the box.
    f->bubble_text = &bubble.add(scene::Text::make(Look::Fonts.Body16)
                                     .zoom(0.8 * 2)
                                     .maxwidth(220 / 1.6)
                                     .diffuse(Color{0, 0, 0, 1}));
    f->bubble = &bubble;
    f->bubble_left = bubble_x - kBubbleW * kBubbleZoom / 2;
  }
  auto refresh = [f](scene::Actor&) { f->refresh(); };
  // "On" is in the list so that the fields are filled when the panel first appears; until then
  // they are blank.
  for (const char* message :
       {"On", "DisplayLanguageChanged", "CurrentSongChanged", "CurrentCourseChanged",
        "CurrentStepsP1Changed", "CurrentTrailP1Changed", "CurrentStepsP2Changed",
        "CurrentTrailP2Changed"})
    root->on(message, refresh);
  return root;
}

}  // namespace qlv
