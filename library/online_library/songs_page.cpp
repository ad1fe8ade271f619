/*
 * Reads the online catalogue and the shown account's library, merges them, and turns the result
 * into list rows that also tell what is on this device. Answers arrive in callbacks that store
 * packs, set all_stale_ and ask the frame to refresh; the next all_packs call then rebuilds the
 * merged list. Generation counters drop answers to reads that have since been replaced. Request
 * callbacks hold weak pointers, so an answer that comes after the page is gone does nothing.
 * Installing asks for the packs on the device first, then adds them to the account's library one
 * request at a time.
 */
#include "library/online_library/songs_page.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "library/add_songs.hpp"
#include "library/context.hpp"
#include "library/model.hpp"
#include "online/account_page.hpp"
#include "online/requests.hpp"
#include "platform/library.hpp"
#include "platform/library_changes.hpp"
#include "platform/play_style.hpp"

namespace qlv::library {
namespace {

using nlohmann::json;

constexpr const char* kJoin = " \xc2\xb7 ";  // " · "
// The index here is also the index into origins_, and all_packs passes entry 0 as official and
// entry 1 as community. The same words are compared in FilterShows, so order and spelling must
// stay in step.
constexpr const char* kOrigins[2] = {"official", "community"};
constexpr int kPerPage = 50;
// Bounds the chain of catalogue requests: at most 10 pages of 50, so 500 packs for each origin.
constexpr int kMostPages = 10;

// The type test matters because get throws on a mismatch; a null or numeric title becomes an empty
// string instead.
std::string TextOf(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing key and a value of another type both give 0, which callers treat as "not given".
double NumberOf(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}

// The cast to unsigned char is needed since tolower is undefined for negative values, which the
// bytes of UTF-8 titles can be where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Look::ListRow Info(std::string text, std::string value = {}) {
  Look::ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  return row;
}

std::string Songs(int count) {
  return std::to_string(count) + " songs";
}

}  // namespace

// Tolerates any shape of answer: a field that is absent or of the wrong type leaves its default or
// an empty value, so a partly filled pack comes back rather than an exception.
LibraryPack PackFromJson(const json& j) {
  LibraryPack p;
  if (!j.is_object()) return p;
  // The id may come as an integer or as text, and text goes through PackIdOf. A fractional number
  // matches neither branch and leaves the default id.
  if (const auto it = j.find("id"); it != j.end()) {
    if (it->is_number_integer()) {
      p.id = it->get<std::int64_t>();
    } else if (it->is_string()) {
      p.id = PackIdOf(Value(it->get<std::string>()));
    }
  }
  p.title = TextOf(j, "title");
  p.origin = TextOf(j, "origin");
  // Clamping before the cast keeps the value within int, where an out-of-range conversion would be
  // undefined: -3 becomes 0 and 5e12 becomes 1000000000.
  p.song_count = static_cast<int>(std::clamp(NumberOf(j, "song_count"), 0.0, 1e9));
  p.banner_url = TextOf(j, "banner_url");
  if (const auto it = j.find("games"); it != j.end() && it->is_array())
    for (const json& g : *it)
      if (g.is_string()) p.games.push_back(g.get<std::string>());
  p.size_bytes = std::max(0.0, NumberOf(j, "size_bytes"));
  if (const auto it = j.find("source"); it != j.end() && it->is_string())
    p.source = it->get<std::string>();
  if (const auto it = j.find("songs"); it != j.end() && it->is_array())
    for (const json& s : *it)
      if (s.is_object()) p.songs.push_back({TextOf(s, "title"), TextOf(s, "artist")});
  return p;
}

// Entries that are not objects are dropped here, since PackFromJson would turn them into blank
// packs.
std::vector<LibraryPack> PacksFromJson(const json& list) {
  std::vector<LibraryPack> out;
  if (!list.is_array()) return out;
  for (const json& j : list)
    if (j.is_object()) out.push_back(PackFromJson(j));
  return out;
}

// Merges by id, the first one met winning: official, then community, then library packs the
// catalogue did not list. Those last are rebuilt from chosen fields, with the count taken from
// their song list because the songs themselves are not carried over.
std::vector<LibraryPack> AllPacks(const std::vector<LibraryPack>& official,
                                  const std::vector<LibraryPack>& community,
                                  const std::vector<LibraryPack>& library) {
  std::vector<LibraryPack> all;
  all.reserve(official.size() + community.size() + library.size());
  std::unordered_set<std::int64_t> seen;
  for (const auto* list : {&official, &community})
    for (const LibraryPack& p : *list)
      if (seen.insert(p.id).second) all.push_back(p);
  for (const LibraryPack& p : library) {
    if (!seen.insert(p.id).second) continue;
    LibraryPack own;
    own.id = p.id;
    own.title = p.title;
    own.origin = p.origin;
    own.banner_url = p.banner_url;
    own.games = p.games;
    own.song_count = static_cast<int>(p.songs.size());
    all.push_back(std::move(own));
  }
  // Lower-cased titles are computed once and indices are sorted against them, so comparisons build
  // no strings and packs move once. The sort is stable: official "beta", community "Alpha" and
  // library "Beta" give the order 1, 0, 2, with the two equal titles still official first.
  std::vector<std::string> keys;
  keys.reserve(all.size());
  std::vector<std::size_t> order(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    keys.push_back(Lower(all[i].title));
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<LibraryPack> sorted;
  sorted.reserve(all.size());
  for (std::size_t i : order) sorted.push_back(std::move(all[i]));
  return sorted;
}

// The pointer separates two cases: null leaves the device state out, as the pack's own page wants,
// while a pointer to an empty optional means not on this device and shows the install size.
std::string PackLine(const LibraryPack& pack, const std::optional<std::string>* state) {
  std::string line = Songs(pack.song_count);
  if (const std::string games = FormatGames(pack.games); !games.empty()) line += kJoin + games;
  if (!state) return line;
  line += kJoin;
  if (*state == "here") {
    line += "on this device";
  } else if (*state == "coming") {
    line += "installing";
  } else {
    line += "install" + std::string(kJoin) + FormatBytes(pack.size_bytes);
  }
  return line;
}

// Only a full web address is passed on; an empty or relative one gives the fallback picture. The
// prefix test is case-sensitive.
std::string ServiceBanner(const std::string& address, const std::string& fallback) {
  return address.starts_with("https://") || address.starts_with("http://") ? address : fallback;
}

// The index is a position in kPackFilters, so reordering that table means changing these cases.
// Filter 1 counts packs still being installed as on the device; 0 and unknown indices show
// everything.
bool FilterShows(std::size_t index, const LibraryPack& pack,
                 const std::optional<std::string>& state) {
  switch (index) {
    case 1:
      return state == "here" || state == "coming";
    case 2:
      return pack.origin == "official";
    case 3:
      return pack.origin == "community";
    default:
      return true;
  }
}

SongsPage::SongsPage(const LibraryContext& cx, std::weak_ptr<LibraryFrame> frame)
    : cx_(cx), frame_(std::move(frame)) {}

// Null means either that no account is shown or that the frame is gone; callers need not tell them
// apart.
online::Record SongsPage::Shown() const {
  const std::shared_ptr<LibraryFrame> frame = frame_.lock();
  return frame ? frame->ShownRecord() : nullptr;
}

void SongsPage::Refresh() {
  if (const std::shared_ptr<LibraryFrame> frame = frame_.lock()) frame->Refresh();
}

// Raising the generation makes a library read still under way go unused when it answers, so one
// account's packs cannot appear under the next. It does not refresh; the caller decides when to
// redraw.
void SongsPage::DropLibrary() {
  library_.reset();
  ++library_generation_;
  all_stale_ = true;
}

void SongsPage::ReadLibrary() {
  const online::Record account = Shown();
  if (!account) return;
  // weak_from_this yields a usable pointer only when the page is owned by a shared_ptr, so the
  // page must be created that way or its callbacks would do nothing.
  std::weak_ptr<SongsPage> weak = weak_from_this();
  // The generation is copied, not raised: two reads for the same account may both be stored, the
  // later answer replacing the earlier.
  const int generation = library_generation_;
  online::RequestArgs r;
  r.path = "library";
  r.account = account;
  r.timeout = 60;
  r.done = [weak, generation](bool ok, const json& data, const std::optional<ApiError>& error, int,
                              const HttpHeaders&, const std::optional<json>&) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    // An answer for the account shown before is left out.
    if (!self || generation != self->library_generation_) return;
    if (ok && data.is_object()) {
      // The contains test must come first, as operator[] on a const object requires the key to
      // exist. Without "packs" the library becomes an empty list, which still differs from the
      // unset state meaning not read.
      self->library_ = PacksFromJson(data.contains("packs") ? data["packs"] : json());
      self->all_stale_ = true;
    } else if (!ok) {
      if (const std::shared_ptr<LibraryFrame> frame = self->frame_.lock())
        frame->SetMessage(error ? error->message : std::string("Couldn't read your library."));
    }
    self->Refresh();
  };
  online::Request(cx_.online, std::move(r));
}

// Starts both origins again from page 1. Raising each generation before the request stops pages of
// an older read from being appended to the newly emptied list.
void SongsPage::ReadCatalog() {
  for (std::size_t o = 0; o < origins_.size(); ++o) {
    Origin& origin = origins_[o];
    origin.packs.clear();
    origin.complete = false;
    ++origin.generation;
    all_stale_ = true;
    ReadCatalogPage(o, 1, origin.generation);
  }
}

// Fetches one page and, from its answer, asks for the next, so packs are appended in the service's
// title order and one request per origin runs at a time.
void SongsPage::ReadCatalogPage(std::size_t o, int page, int generation) {
  std::weak_ptr<SongsPage> weak = weak_from_this();
  online::RequestArgs r;
  r.path = std::string("packs?origin=") + kOrigins[o] + "&sort=title&page=" + std::to_string(page) +
           "&per_page=" + std::to_string(kPerPage);
  r.account = Shown();
  r.done = [weak, o, page, generation](bool ok, const json& data,
                                       const std::optional<ApiError>& error, int,
                                       const HttpHeaders&, const std::optional<json>& meta) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    if (!self || self->origins_[o].generation != generation) return;
    Origin& origin = self->origins_[o];
    if (ok) {
      std::vector<LibraryPack> packs = PacksFromJson(data);
      origin.packs.insert(origin.packs.end(), std::make_move_iterator(packs.begin()),
                          std::make_move_iterator(packs.end()));
      self->all_stale_ = true;
      // Without usable metadata the total stays 0 and the first page is taken as the whole list.
      // With a total of 3, pages 1 and 2 each ask for the next and page 3 completes the origin;
      // with 14, page 10 is the last.
      double total = 0;
      if (meta && meta->is_object()) total = NumberOf(*meta, "total_pages");
      if (total > 0 && page < total && page < kMostPages) {
        self->ReadCatalogPage(o, page + 1, generation);
        // Returns before the refresh, so a successful read redraws once at its end and not after
        // every page.
        return;
      }
      origin.complete = true;
    } else if (const std::shared_ptr<LibraryFrame> frame = self->frame_.lock()) {
      frame->SetMessage(error ? error->message : std::string("Couldn't read the packs."));
    }
    self->Refresh();
  };
  online::Request(cx_.online, std::move(r));
}

// Rebuilds lazily, so several answers between two draws cost one merge. Anything that alters a
// source list must set all_stale_. The reference and its indices hold until the next rebuild,
// which also clears built_ because its entries are matched to packs by position.
const std::vector<LibraryPack>& SongsPage::all_packs() {
  if (all_stale_) {
    // A named empty vector lets the conditional yield a reference; a temporary would force a copy
    // of the whole library.
    static const std::vector<LibraryPack> kNone;
    all_ = AllPacks(origins_[0].packs, origins_[1].packs, library_ ? *library_ : kNone);
    all_stale_ = false;
    built_.clear();
  }
  return all_;
}

// Counts changes in the device's library alone; catalogue and account answers are covered by the
// refresh their callbacks ask for. A library that keeps no count gives nullopt, so its rows are
// built on every tick.
std::optional<std::uint64_t> SongsPage::Changes() const {
  if (!cx_.library) return 0;  // nothing here changes on its own
  if (const auto* counted = dynamic_cast<const LibraryChanges*>(cx_.library))
    return counted->Changes();
  return std::nullopt;
}

// Builds the list from top to bottom: downloads, music mode, install all, filter, then the packs
// the filter lets through.
void SongsPage::Rows(LibraryFrame& frame, std::vector<Look::ListRow>& rows) {
  // Actions that capture cx refer to the context itself, not to this local name, so the context
  // must outlive the rows.
  const LibraryContext& cx = cx_;
  std::weak_ptr<SongsPage> weak = weak_from_this();
  const std::vector<LibraryPack>& all = all_packs();
  // Device states are read once per build and matched to packs by index, so the missing count, the
  // filter and the row texts all agree.
  states_.resize(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) states_[i] = OnDevice(cx, all[i].id);
  const bool on_play = Downloads(cx) == "on_play";

  const DownloadsLine line = GetState(cx);
  Look::ListRow downloads;
  downloads.text = line.running ? "Downloading" : "Downloads";
  downloads.value = line.text.value_or("Up to date");
  downloads.warn = line.warn;
  downloads.action = [&cx](std::optional<PlayerNumber>) {
    // The state is read again at the press, because a download may have started or ended since the
    // row was built.
    if (GetState(cx).running) {
      Stop(cx);
    } else {
      Start(cx);
    }
  };
  rows.push_back(std::move(downloads));

  Look::ListRow music;
  music.text = "Music";
  music.value = on_play ? "downloads when played" : "downloads right away";
  music.adjust = [&cx](int) { SetDownloads(cx, Downloads(cx) == "on_play" ? "all" : "on_play"); };
  rows.push_back(std::move(music));

  std::vector<const LibraryPack*> missing;
  double bytes = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const LibraryPack& p = all[i];
    const std::optional<std::string>& state = states_[i];
    if (state == "here" || state == "coming") continue;
    missing.push_back(&p);
    bytes += p.size_bytes;
  }
  if (!missing.empty()) {
    const std::string count = std::to_string(missing.size());
    Look::ListRow all_row;
    all_row.key = "InstallAll";
    // The first press sets Pending to "all" and the next build shows the confirming row; only that
    // row's action installs.
    if (frame.Pending() == "all") {
      all_row.text = "Install all " + count + " packs?";
      all_row.value =
          on_play ? "pictures now, music when played" : FormatBytes(bytes) + kJoin + "press again";
      all_row.warn = true;
      all_row.action = [weak](std::optional<PlayerNumber>) {
        const std::shared_ptr<SongsPage> self = weak.lock();
        const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr;
        if (!f) return;
        // Cleared before installing, so the refresh inside Install draws the unconfirmed row
        // again. The missing packs are then gathered anew, since some may have been installed
        // after the row was drawn.
        f->Pending().reset();
        std::vector<LibraryPack> packs;
        for (const LibraryPack& p : self->all_packs()) {
          const std::optional<std::string> state = OnDevice(self->cx_, p.id);
          if (state != "here" && state != "coming") packs.push_back(p);
        }
        self->Install(std::move(packs));
      };
    } else {
      all_row.text = "Install all packs";
      all_row.value = count + " not on this device";
      all_row.action = [weak](std::optional<PlayerNumber>) {
        const std::shared_ptr<SongsPage> self = weak.lock();
        if (const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr)
          f->Pending() = "all";
      };
    }
    rows.push_back(std::move(all_row));
  }

  Look::ListRow filter;
  filter.text = "Filter";
  filter.value = kPackFilters[filter_].label;
  filter.adjust = [weak](int d) {
    if (const std::shared_ptr<SongsPage> self = weak.lock()) {
      const int n = static_cast<int>(kPackFilters.size());
      // Adding n keeps the remainder from going negative. With four filters, stepping left from 0
      // gives (0 - 1 + 4) % 4 = 3, and stepping right from 3 gives 0.
      const int at = (static_cast<int>(self->filter_) + (d < 0 ? -1 : 1) + n) % n;
      self->filter_ = static_cast<std::size_t>(at);
    }
  };
  rows.push_back(std::move(filter));

  const std::string fallback = cx.functions.call_or(fn::GetFallbackBanner, std::string());
  // A pack's row is made again only when where it stands changed; the others are as last made.
  if (built_.size() != all.size() || built_fallback_ != fallback) {
    built_.assign(all.size(), BuiltRow{});
    built_fallback_ = fallback;
  }
  bool any = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const LibraryPack& p = all[i];
    const std::optional<std::string>& state = states_[i];
    if (!FilterShows(filter_, p, state)) continue;
    any = true;
    BuiltRow& built = built_[i];
    // The cached row depends on the pack, its state and the fallback banner. The first and last
    // are handled by dropping the cache, so a differing state is what remains to check here.
    if (!built.made || built.state != state) {
      Look::ListRow& row = built.row;
      row.text = p.title;
      row.key = "Pack" + std::to_string(p.id);
      row.value = PackLine(p, &state);
      row.banner = ServiceBanner(p.banner_url, fallback);
      // Set once and kept when the text changes, as it captures just the id. The pack is looked up
      // at the press, because a pointer into the list would dangle after a rebuild.
      if (!row.action) {
        const std::int64_t id = p.id;
        row.action = [weak, id](std::optional<PlayerNumber>) {
          const std::shared_ptr<SongsPage> self = weak.lock();
          if (!self) return;
          for (const LibraryPack& pack : self->all_packs())
            if (pack.id == id) return self->OpenPackPage(pack);
        };
      }
      built.state = state;
      built.made = true;
    }
    rows.push_back(built.row);
  }
  if (!any) {
    // An empty result is called final only when both origins are complete; until then a matching
    // pack may still arrive.
    if (!origins_[0].complete || !origins_[1].complete) {
      rows.push_back(Info("Loading packs\xe2\x80\xa6"));
    } else {
      rows.push_back(Info(filter_ == 1 ? "No packs on this device yet" : "No packs here yet"));
    }
  }
}

// Opens the page at once with what the list knows, then asks for the full pack. Its songs are
// emptied first, so the loading line shows until the answer sets the songs flag.
void SongsPage::OpenPackPage(const LibraryPack& pack) {
  const std::shared_ptr<LibraryFrame> frame = frame_.lock();
  if (!frame) return;
  auto open = std::make_shared<OpenPack>(OpenPack{pack, false});
  open->pack.songs.clear();
  // open_ holds the owning pointer and the builder and the callback hold weak ones, so resetting
  // or replacing it retires both.
  open_ = open;
  std::weak_ptr<SongsPage> weak = weak_from_this();
  std::weak_ptr<OpenPack> weak_open = open;
  frame->OpenItem([weak, weak_open](std::vector<Look::ListRow>& rows) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    const std::shared_ptr<OpenPack> o = weak_open.lock();
    const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr;
    if (self && o && f) self->PackRows(*f, o, rows);
  });
  online::RequestArgs r;
  r.path = "packs/" + std::to_string(pack.id);
  r.account = Shown();
  r.done = [weak, weak_open](bool ok, const json& data, const std::optional<ApiError>&, int,
                             const HttpHeaders&, const std::optional<json>&) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    const std::shared_ptr<OpenPack> o = weak_open.lock();
    const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr;
    // Only while the same pack's page is still open.
    if (!self || !o || !f || self->open_ != o || !f->ItemOpen()) return;
    if (ok && data.is_object()) {
      const std::int64_t id = o->pack.id;
      o->pack = PackFromJson(data);
      // The id asked for is put back over the parsed one, so install and remove keep acting on the
      // same pack even if the answer lacks a readable id.
      o->pack.id = id;
    } else {
      o->pack.songs.clear();
    }
    // Set on failure too, so the loading line goes away and the page shows no songs.
    o->songs = true;
    self->Refresh();
  };
  online::Request(cx_.online, std::move(r));
  frame->Refresh();
}

void SongsPage::PackRows(LibraryFrame& frame, const std::shared_ptr<OpenPack>& open,
                         std::vector<Look::ListRow>& rows) {
  const LibraryContext& cx = cx_;
  const LibraryPack& pack = open->pack;
  const std::int64_t id = pack.id;
  const std::optional<std::string> state = OnDevice(cx, id);
  std::weak_ptr<SongsPage> weak = weak_from_this();

  Look::ListRow all;
  all.text = "\xe2\x80\xb9  All packs";
  all.action = [weak](std::optional<PlayerNumber>) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    if (const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr) {
      // Dropping open_ before closing makes a song answer still on its way be ignored.
      self->open_.reset();
      f->CloseItem();
    }
  };
  rows.push_back(std::move(all));

  Look::ListRow title = Info(pack.title, PackLine(pack, nullptr));
  title.accent = title.bright = true;
  title.key = "PackTitle";
  title.banner =
      ServiceBanner(pack.banner_url, cx.functions.call_or(fn::GetFallbackBanner, std::string()));
  rows.push_back(std::move(title));

  const std::string game = cx.style.current_game().value_or("");
  // A pack that names no games gets no note, as nothing says it would not play here.
  if (!pack.games.empty() &&
      std::find(pack.games.begin(), pack.games.end(), game) == pack.games.end()) {
    const std::string games = FormatGames(pack.games);
    rows.push_back(
        Info("Made for " + games, "plays in " + games + ", not " + std::string(GameName(game))));
  }

  if (state == "here" || state == "coming") {
    Look::ListRow on;
    on.key = "Remove";
    if (frame.Pending() == "remove") {
      on.text = "Remove it from this device?";
      on.value = "press again";
      on.warn = true;
      // Captures the id by value, because the pack in the open record may be replaced when its
      // full answer arrives.
      on.action = [weak, id](std::optional<PlayerNumber>) {
        const std::shared_ptr<SongsPage> self = weak.lock();
        const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr;
        if (!f) return;
        f->Pending().reset();
        Remove(self->cx_, id);
      };
    } else {
      on.text = state == "here" ? "On this device" : "Installing on this device\xe2\x80\xa6";
      on.value = "remove";
      on.action = [weak](std::optional<PlayerNumber>) {
        const std::shared_ptr<SongsPage> self = weak.lock();
        if (const std::shared_ptr<LibraryFrame> f = self ? self->frame_.lock() : nullptr)
          f->Pending() = "remove";
      };
    }
    rows.push_back(std::move(on));
    // Offered only in the on-play mode. There the row switches this one pack between keeping its
    // music on the device and fetching it when played, reading the current choice at each press.
    if (Downloads(cx) == "on_play") {
      Look::ListRow music;
      music.text = "Music";
      music.key = "PackMusic";
      music.value = IsWhole(cx, id) ? "kept on this device" : "downloads when played";
      music.adjust = [&cx, id](int) { SetWhole(cx, id, !IsWhole(cx, id)); };
      rows.push_back(std::move(music));
    }
  } else {
    Look::ListRow install;
    install.text = "Install on this device";
    install.key = "Install";
    install.value = FormatBytes(pack.size_bytes);
    install.accent = true;
    // Takes a copy of the pack, so the action does not depend on the open record staying alive or
    // unchanged.
    install.action = [weak, pack](std::optional<PlayerNumber>) {
      if (const std::shared_ptr<SongsPage> self = weak.lock()) self->Install({pack});
    };
    rows.push_back(std::move(install));
  }

  if (!open->songs) {
    rows.push_back(Info("Loading songs\xe2\x80\xa6"));
    return;
  }
  // Any state, installing included, shows the songs bright; they are dimmed only when the pack has
  // no state on this device.
  const bool dim = !state.has_value();
  for (const LibraryPack::Song& song : pack.songs) {
    Look::ListRow row =
        Info(song.artist.empty() ? song.title : song.title + "  \xc2\xb7  " + song.artist);
    row.dim = dim;
    row.bright = !dim;
    rows.push_back(std::move(row));
  }
}

// Calls the device's install for every pack, but queues for the account only those not already in
// its library with a source. If the library has not been read, all of them are queued.
void SongsPage::Install(std::vector<LibraryPack> packs) {
  std::unordered_set<std::int64_t> members;
  if (library_)
    for (const LibraryPack& p : *library_)
      if (p.source) members.insert(p.id);
  auto queue = std::make_shared<std::vector<LibraryPack>>();
  for (LibraryPack& p : packs) {
    // The qualifier is required: a plain Install would find this member function instead. The id
    // is used before the pack is moved into the queue.
    library::Install(cx_, p.id);
    if (!members.count(p.id)) queue->push_back(std::move(p));
  }
  AddNext(std::move(queue), 0, std::make_shared<std::optional<std::string>>());
  Refresh();
}

// Handles one queue entry per call, each answer calling it for the next index. A failure is
// remembered and the rest still go on: with two packs where the first fails, index 1 is still
// posted and index 2 shows the stored error. Later failures overwrite earlier ones. An empty queue
// goes straight to the closing steps.
void SongsPage::AddNext(std::shared_ptr<std::vector<LibraryPack>> queue, std::size_t next,
                        std::shared_ptr<std::optional<std::string>> failed) {
  const std::shared_ptr<LibraryFrame> frame = frame_.lock();
  if (!frame) return;
  if (next >= queue->size()) {
    // The outcome is shown last because each entry's "Adding" message replaces the one before;
    // without an error the line is cleared.
    if (*failed) {
      frame->SetMessage(*failed);
    } else {
      frame->SetMessage(std::nullopt);
    }
    ReadLibrary();
    Start(cx_);
    Refresh();
    return;
  }
  const LibraryPack& pack = (*queue)[next];
  frame->SetMessage("Adding " + pack.title + " to your library\xe2\x80\xa6");
  std::weak_ptr<SongsPage> weak = weak_from_this();
  online::RequestArgs r;
  r.method = "POST";
  r.path = "library/add";
  r.body = json{{"pack_id", pack.id}};
  r.account = Shown();
  // The shared queue and error record are captured by value, which keeps them alive between
  // requests.
  r.done = [weak, queue, next, failed](bool ok, const json&, const std::optional<ApiError>& error,
                                       int, const HttpHeaders&, const std::optional<json>&) {
    const std::shared_ptr<SongsPage> self = weak.lock();
    if (!self) return;
    if (!ok) *failed = error ? error->message : std::string("Couldn't add the pack.");
    self->AddNext(queue, next + 1, failed);
  };
  online::Request(cx_.online, std::move(r));
}

void SongsPage::NoLibraryRows(bool credit, const std::vector<online::LinkedProfileEntry>& scanned,
                              std::vector<Look::ListRow>& rows) {
  if (credit) {
    rows.push_back(Info("The online library is not open to your account yet."));
    return;
  }
  bool linked = false, awaited = false;
  // Entries without an account are skipped. One account is enough to count as linked, and one with
  // no features yet is enough to show the checking line, which takes precedence over the link row.
  for (const online::LinkedProfileEntry& entry : scanned) {
    const online::Record account = entry.account(cx_.online);
    if (!account) continue;
    linked = true;
    if (account->features.empty()) awaited = true;
  }
  std::weak_ptr<LibraryFrame> weak_frame = frame_;
  // The add-songs rows leave the screen on their own, so they get a callback that marks the frame
  // as leaving, which stops later refreshes.
  LibraryRows(cx_, rows, [weak_frame] {
    if (const std::shared_ptr<LibraryFrame> f = weak_frame.lock()) f->MarkLeaving();
  });
  if (awaited) {
    rows.push_back(Info("Checking your account\xe2\x80\xa6"));
  } else if (!linked) {
    Look::ListRow link;
    link.text = "Link your Quorlavine account";
    link.value = "for an online library";
    const LibraryContext& cx = cx_;
    link.action = [&cx, weak_frame](std::optional<PlayerNumber>) {
      const std::shared_ptr<LibraryFrame> f = weak_frame.lock();
      // A second press while the screen is already being left must not start another move.
      if (!f || f->Leaving()) return;
      cx.library_back.reset();
      f->LeaveTo(online::kAccountPage);
    };
    rows.push_back(std::move(link));
  }
}

}  // namespace qlv::library
