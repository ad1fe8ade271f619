/*
 * Builds the noteskins page: a browser list of the current game's noteskins with a preview beside
 * it. NoteSkinEntries merges the device's folders, the installed packages and the offers into one
 * entry per noteskin; rows() turns the entries into list rows, each carrying its preview in its
 * data, and show() reads that data back to switch between a live showcase and a banner picture.
 * All of this shares one NoteSkinsPageState, which the browser's callbacks keep alive. The preview
 * frame has to be built before show() can change anything in it, and rows() has to run before
 * show() can fall back to the first noteskin.
 */
#include "library/online_library/noteskins_page.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "library/context.hpp"
#include "library/model.hpp"
#include "library/online_library/noteskins.hpp"
#include "library/package_rows.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "platform/play_style.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::library {
namespace {

using Look::ListRow;

constexpr double kBannerWidth = 836, kBannerHeight = 328;
constexpr const char* kNoPreview = "No preview for this one yet";

// Only ASCII letters change; other bytes stay as they are. Used to match names, not to display
// them.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The noteskin a package brings in that game, when it brings one.
std::optional<std::string> SkinFor(const std::string& id, const std::string& kind,
                                   const std::string& game) {
  if (kind != "noteskin") return std::nullopt;
  const std::optional<NoteSkins::GameSkins> skins = NoteSkins::SkinsOf(id);
  if (!skins) return std::nullopt;
  auto it = skins->find(game);
  if (it == skins->end()) return std::nullopt;
  return it->second;
}

// What a noteskin's row carries for the preview: the noteskin drawn live, or the picture.
struct RowPreview {
  std::optional<std::string> skin;
  std::string banner;
};

// Writes what PreviewOf reads back, so the keys "preview", "skin" and "banner" must agree in both.
// A noteskin on the device is marked to be drawn live even when it also has an offer with a
// banner; one with neither folder nor offer gets an empty banner, which brings up the no-preview
// line.
Value PreviewValue(const NoteSkinEntry& e) {
  Value preview = Value::table(true);
  if (e.here)
    preview.as_table().set("skin", e.name);
  else
    preview.as_table().set("banner", e.offer ? e.offer->Banner : std::string());
  Value data = Value::table(true);
  data.as_table().set("preview", preview);
  return data;
}

// Gives nothing for a null row or one without preview data, such as the summary or "Check for new
// noteskins"; show() takes that as the sign to fall back to the first noteskin.
std::optional<RowPreview> PreviewOf(const ListRow* row) {
  if (!row || !row->data.is_table()) return std::nullopt;
  const Value preview = row->data.get("preview");
  if (!preview.is_table()) return std::nullopt;
  RowPreview out;
  if (const Value skin = preview.get("skin"); skin.is_text()) out.skin = skin.as_text();
  if (const Value banner = preview.get("banner"); banner.is_text()) out.banner = banner.as_text();
  return out;
}

std::string Percent(int n) {
  return std::to_string(n) + "%";
}

// What the page keeps for its life.
struct NoteSkinsPageState : std::enable_shared_from_this<NoteSkinsPageState> {
  NoteSkinsPageState(const LibraryContext& c, const PageBrowserArgs& a) : cx(c), args(a) {}
  const LibraryContext& cx;
  PageBrowserArgs args;
  std::optional<ListRow> first;     // the first noteskin's row, rebuilt with the rows
  std::optional<ListRow> focused;   // the row in the preview
  std::optional<std::string> live;  // the noteskin drawn live, none for a row to download
  bool shown_once = false;
  std::map<std::string, scene::ActorRef> built;  // each noteskin's showcase, once built
  // Holds a single id, so asking about another package withdraws the question for the one before.
  std::optional<std::string> pending_removal;    // a package id
  // The preview's parts.
  scene::ActorRef live_frame, picture, name_line, state_line, no_preview;

  PackageState Service() const { return cx.packages ? cx.packages->GetState() : PackageState{}; }
  std::string Game() const { return cx.style.current_game().value_or(""); }

  void rows(std::vector<ListRow>& out);
  ListRow noteskin_row(const NoteSkinEntry& e, const PackageState& s);
  void show(const ListRow* row);
  std::unique_ptr<scene::Frame> preview();
};

ListRow Info(std::string text, std::string value = {}) {
  ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  return row;
}

void NoteSkinsPageState::rows(std::vector<ListRow>& out) {
  PackageService* const packages = cx.packages;
  const PackageState s = Service();
  const std::string game = Game();
  // Without a package service the two package lists are empty, and the page still shows the
  // noteskins found on the device.
  const std::vector<NoteSkinEntry> entries = NoteSkinEntries(
      NoteSkins::Here(cx), packages ? packages->GetInstalled() : std::vector<InstalledPackage>{},
      packages ? packages->GetAvailable() : std::vector<PackageOffer>{}, game);

  // At most one of these status rows appears: a missing service comes first, then a running check,
  // then the error of a failed one.
  if (!packages) {
    out.push_back(Info("Downloads aren't available on this device"));
  } else if (s.Checking) {
    out.push_back(Info("Checking for noteskins\u2026"));
  } else if (!s.Error.empty()) {
    ListRow row = Info("Couldn't check for noteskins", s.Error);
    row.warn = true;
    out.push_back(std::move(row));
  }

  // Counts a managed package even when its folder is not listed, as well as noteskins with no
  // package at all. An entry that is merely offered counts in the total alone.
  const auto on_device = std::count_if(entries.begin(), entries.end(), [](const NoteSkinEntry& e) {
    return e.here || e.package.has_value();
  });
  ListRow summary =
      Info(GameName(game) + " noteskins", std::to_string(on_device) + " on this device \u00b7 " +
                                              std::to_string(entries.size()) + " in all");
  summary.accent = true;
  out.push_back(std::move(summary));

  std::vector<std::string> updates;
  for (const NoteSkinEntry& e : entries)
    if (e.package && e.offer && e.offer->Action == "update") updates.push_back(e.offer->Id);
  // Appears from two updates upwards; a single one is started from its own row. The action
  // captures the ids by value, as it runs after this function has returned.
  if (packages && updates.size() > 1) {
    ListRow row;
    row.text = "Update all (" + std::to_string(updates.size()) + ")";
    row.accent = true;
    row.action = [packages, updates](std::optional<PlayerNumber>) {
      for (const std::string& id : updates) packages->Install(id);
    };
    out.push_back(std::move(row));
  }

  // Held back while the service is busy, so the reload is not offered in the middle of an
  // installation.
  if (packages && packages->GetReloadNeeded().NoteSkins && !s.Busy) {
    ListRow row;
    row.text = "Use the new noteskins";
    row.action = [packages](std::optional<PlayerNumber>) { packages->RefreshNoteSkins(); };
    out.push_back(std::move(row));
  }

  // Cleared first, so that an empty list leaves no stale row for show() to fall back to. The copy
  // is taken after the focus mark is set and so carries it too.
  first.reset();
  for (const NoteSkinEntry& e : entries) {
    ListRow row = noteskin_row(e, s);
    if (!first) {
      row.focus = true;
      first = row;
    }
    out.push_back(std::move(row));
  }

  if (packages) {
    ListRow row;
    row.text = "Check for new noteskins";
    row.action = [check = args.check](std::optional<PlayerNumber>) {
      if (check) check();
    };
    out.push_back(std::move(row));
  }
}

// The order of the cases is the rule here. A running installation hides everything else, a package
// on its way out offers no action, and a waiting update comes before removal. The package cases
// come before "built in", because a packaged noteskin normally has its folder here as well.
ListRow NoteSkinsPageState::noteskin_row(const NoteSkinEntry& e, const PackageState& s) {
  PackageService* const packages = cx.packages;
  ListRow row;
  row.text = e.name;
  // Built from the lower-cased name, the same form NoteSkinEntries merges by, so no two entries
  // share a key.
  row.key = "NoteSkin " + Lower(e.name);
  row.browse = true;
  row.data = PreviewValue(e);
  const bool update = e.package && e.offer && e.offer->Action == "update";
  if (e.offer && s.Busy && s.Id == e.offer->Id) {
    row.value = "installing \u00b7 " + Percent(PackagePercent(s));
  } else if (e.package && e.package->Leaving) {
    row.value = "removed when the game restarts";
    row.dim = true;
  } else if (update) {
    row.value =
        "installed \u00b7 update \u00b7 " + PackagesSize(static_cast<double>(e.offer->Size));
    row.action = [packages, id = e.offer->Id](std::optional<PlayerNumber>) {
      if (packages) packages->Install(id);
    };
  } else if (e.package && pending_removal == e.package->Id) {
    // Second press: the first one stored this package's id, and the rows built after it show the
    // question. The question is cleared before the removal is asked for.
    row.value = "remove it? press again";
    row.warn = true;
    row.action = [self = weak_from_this(), packages,
                  id = e.package->Id](std::optional<PlayerNumber>) {
      if (auto page = self.lock()) page->pending_removal.reset();
      if (packages) packages->Remove(id);
    };
  } else if (e.package) {
    row.value = "installed";
    // The page stores rows in first and focused, and a row holds its action. A shared pointer
    // captured here would make the page own itself and never be freed, hence the weak one.
    row.action = [self = weak_from_this(), id = e.package->Id](std::optional<PlayerNumber>) {
      if (auto page = self.lock()) page->pending_removal = id;
    };
  } else if (e.here) {
    row.value = "built in";
  } else if (e.offer && e.offer->Action != "remove") {
    // Reached when the noteskin is neither on the device nor in a managed package. An offer whose
    // action is "remove" gets no text and no action.
    row.value = "install \u00b7 " + PackagesSize(static_cast<double>(e.offer->Size));
    row.action = [packages, id = e.offer->Id](std::optional<PlayerNumber>) {
      if (packages) packages->Install(id);
    };
  }
  return row;
}

void NoteSkinsPageState::show(const ListRow* row) {
  std::optional<RowPreview> preview = PreviewOf(row);
  if (!preview) {
    // With no noteskin listed there is nothing to fall back to, and the preview stays as it was.
    if (!first) return;
    row = &*first;
    preview = PreviewOf(row);
  }
  // Stored before the parts are touched, because the picture's callback reads the banner from
  // focused.
  focused = *row;
  auto* live_holder = static_cast<scene::Frame*>(live_frame.get());
  if (!live_holder) return;
  if (auto* name = static_cast<scene::Text*>(name_line.get()))
    name->settext(Look::Capitals(focused->text));
  if (auto* state = static_cast<scene::Text*>(state_line.get())) state->settext(focused->value);

  // Passing between rows that share the same live state skips this block. The first call always
  // enters it, since live starts out empty and would otherwise equal the first row to download.
  if (!shown_once || preview->skin != live) {
    shown_once = true;
    live = preview->skin;
    // A showcase is loaded when its noteskin is first focused and then kept hidden for reuse, so
    // moving back to it loads nothing.
    if (live && !built.contains(*live)) {
      NoteSkins::ShowcaseArgs showcase;
      showcase.skin = *live;
      showcase.name = "Skin_" + *live;
      showcase.width = args.width - 40;
      // Of the 96, 76 belong to the two text lines and 20 are a margin, 10 above and 10 below. The
      // 40 taken from the width leaves 20 on each side.
      showcase.height = args.height - 96;
      showcase.max_zoom = 1.5;
      built[*live] = live_holder->add(NoteSkins::Showcase(cx, showcase)).ref();
    }
    // With no live noteskin the test fails for every showcase, so all are hidden and the picture
    // has the room to itself.
    for (auto& [skin, ref] : built)
      if (scene::Actor* a = ref.get()) a->visible(live && skin == *live);
  }

  // Comes after live and focused are set, since the picture's callback looks at both.
  if (scene::Actor* sprite = picture.get()) sprite->playcommand("SetBanner");
  if (scene::Actor* none = no_preview.get()) none->visible(!live && preview->banner.empty());
}

// Builds the parts once and keeps references to them; show() later changes them through these.
// Until live_frame is set, show() returns after noting the focused row.
std::unique_ptr<scene::Frame> NoteSkinsPageState::preview() {
  const double w = args.width, h = args.height;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("NoteSkinsPreview"));
  root->add(Look::Panel(cx.system, {.w = w + 24, .h = h, .glow = true, .Name = "Panel"}));
  const double top = -h / 2;
  scene::Text& name = root->add(scene::Text::make(Look::Fonts.Display22)
                                    .name("Name")
                                    .y(top + 24)
                                    .maxwidth(w - 16)
                                    .diffuse(Look::Colors.Text));
  name_line = name.ref();
  // The width limit is divided by the zoom, so that the scaled line still ends at w - 16.
  scene::Text& state = root->add(scene::Text::make(Look::Fonts.Body16)
                                     .name("State")
                                     .y(top + 50)
                                     .zoom(0.85)
                                     .maxwidth((w - 16) / 0.85)
                                     .diffuse(Look::Colors.Dim));
  state_line = state.ref();
  // The live noteskin and the picture share the room under the two lines.
  const double middle = top + 76 + (h - 76) / 2;
  live_frame = root->add(scene::Frame::make().name("Live").y(middle)).ref();
  // The banner keeps its 836 by 328 shape inside that room. With w = 418 and h = 200 the full
  // width would need a height of 164, but 124 is left, so it becomes about 316 by 124. The lower
  // bound of 0 covers a box shorter than 76.
  const double banner_h = std::max(0.0, std::min(w * kBannerHeight / kBannerWidth, h - 76));
  const double banner_w = banner_h * kBannerWidth / kBannerHeight;
  scene::Sprite banner = Banners::Actor(
      cx.system,
      [self = weak_from_this()] {
        // An empty name stands for no picture: the page is gone, a noteskin is drawn live, or no
        // row has been shown yet.
        const auto page = self.lock();
        if (!page || page->live || !page->focused) return std::string();
        const std::optional<RowPreview> p = PreviewOf(&*page->focused);
        return p ? p->banner : std::string();
      },
      nullptr, banner_w, banner_h);
  banner.name("Picture").y(middle);
  picture = root->add(std::move(banner)).ref();
  no_preview = root->add(scene::Text::make(Look::Fonts.Body16)
                             .name("NoPreview")
                             .settext(kNoPreview)
                             .y(middle)
                             .diffuse(Look::Colors.Dim)
                             .visible(false))
                   .ref();
  return root;
}

}  // namespace

std::vector<NoteSkinEntry> NoteSkinEntries(const std::vector<std::string>& here,
                                           const std::vector<InstalledPackage>& installed,
                                           const std::vector<PackageOffer>& offers,
                                           const std::string& game) {
  // Keying by lower-cased name joins spellings such as "Neon" and "neon" into one entry, and also
  // sorts the result by that key.
  std::map<std::string, NoteSkinEntry> entries;  // by the lower-cased name
  auto entry = [&entries](const std::string& name) -> NoteSkinEntry& {
    NoteSkinEntry& e = entries[Lower(name)];
    // The first spelling stays. Device folders are entered first, so their exact name wins, which
    // matters because the showcase looks the noteskin up case by case.
    if (e.name.empty()) e.name = name;
    return e;
  };
  for (const std::string& name : here) entry(name).here = true;
  for (const InstalledPackage& p : installed) {
    // A package that is not managed is left off the entry, so its noteskin gets no update or
    // removal and reads "built in" when its folder is here.
    if (!p.Managed) continue;
    if (const std::optional<std::string> skin = SkinFor(p.Id, p.Kind, game)) {
      NoteSkinEntry& e = entry(*skin);
      // When several packages bring the same noteskin, the first in the list is kept; offers
      // follow the same rule below.
      if (!e.package) e.package = p;
    }
  }
  for (const PackageOffer& o : offers)
    if (const std::optional<std::string> skin = SkinFor(o.Id, o.Kind, game)) {
      NoteSkinEntry& e = entry(*skin);
      if (!e.offer) e.offer = o;
    }
  std::vector<NoteSkinEntry> out;
  out.reserve(entries.size());
  for (auto& [key, e] : entries) out.push_back(std::move(e));
  return out;
}

LibraryPage MakeNoteSkinsPage(const LibraryContext& cx, const PageBrowserArgs& args) {
  // The rows and show callbacks share ownership of the state, which therefore lives as long as the
  // browser holds them. It must already be in a shared pointer when preview() runs, because that
  // takes a weak pointer to it.
  auto state = std::make_shared<NoteSkinsPageState>(cx, args);
  auto browser = std::make_shared<PageBrowser>();
  browser->rows = [state](std::vector<ListRow>& rows) { state->rows(rows); };
  browser->preview = state->preview();
  browser->show = [state](const ListRow* row) { state->show(row); };
  LibraryPage page;
  page.label = "Noteskins";
  page.browser = std::move(browser);
  page.check = true;
  // Reloads the noteskins only when the service says a reload is needed. The context is captured
  // by reference and must still exist when this is called.
  page.installed = [&cx] {
    if (cx.packages && cx.packages->GetReloadNeeded().NoteSkins) cx.packages->RefreshNoteSkins();
  };
  return page;
}

}  // namespace qlv::library
