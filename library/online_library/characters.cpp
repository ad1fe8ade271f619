/*
 * Builds the library's Characters page: a list of characters beside a preview that follows the
 * focused row. `CharacterEntries` merges what is on the device with the package service's
 * installed and offered packages, and `Rows` turns each entry into a row whose value and action
 * fit its state. A row carries its preview in its `data`; `Show` reads that back and shows either
 * a dancing model or a card. The page object holds what must outlast a rebuild of the rows, such
 * as the showcases already made and a removal waiting for its second press.
 */
#include "library/online_library/characters.hpp"

#include <map>
#include <utility>

#include "library/context.hpp"
#include "library/package_rows.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "platform/packages.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "stage/stage_dancers.hpp"

namespace qlv::library {
namespace {

constexpr const char* kKind = "character";
// The preview box's parts, from its top: the name line, the state line, then the live frame and
// the card in the room left, this much less than the box's height.
constexpr double kNameLine = 24, kStateLine = 50, kRoomAbove = 72, kRoomBelow = 12;
constexpr double kRoomLess = kRoomAbove + kRoomBelow;

// What a row puts into the preview, carried in its `data` as {preview = {model} or {card}}.
struct RowPreview {
  // When set, the model is shown and the card is not used.
  std::optional<std::string> model;
  std::string card;
};

// Writes one key only. An empty card is still written, so the row keeps a preview and `Show` can
// say that there is no picture.
Value PreviewData(const RowPreview& p) {
  Value preview = Value::table(true);
  if (p.model)
    preview.as_table().set("model", Value(*p.model));
  else
    preview.as_table().set("card", Value(p.card));
  Value data = Value::table(true);
  data.as_table().set("preview", preview);
  return data;
}

// Nothing is returned for a row without a preview table, such as an information row; `Show` then
// falls back to the mannequin.
std::optional<RowPreview> PreviewOf(const Look::ListRow* row) {
  if (!row) return std::nullopt;
  const Value preview = row->data.get("preview");
  if (!preview.is_table()) return std::nullopt;
  RowPreview out;
  const Value model = preview.get("model");
  if (model.is_text()) out.model = model.as_text();
  const Value card = preview.get("card");
  if (card.is_text()) out.card = card.as_text();
  return out;
}

// The page's state, kept for its life.
struct CharactersPage : std::enable_shared_from_this<CharactersPage> {
  // Held by reference, so the context must outlive the page.
  const LibraryContext& cx;
  PageBrowserArgs args;
  Look::ListRow mannequin;                 // rebuilt at every `rows`
  Look::ListRow focused;                   // the row in the preview
  std::optional<std::string> shown_model;  // the model shown last (none: a row to download)
  // Tells "nothing shown yet" from "a row without a model was shown", as `shown_model` is empty in
  // both.
  bool shown_once = false;
  // A showcase is made the first time its model is shown, then hidden and shown again.
  std::map<std::string, scene::ActorRef> built;  // showcases by key
  // Set by the first press on the leading character's row and cleared by `Choose`.
  std::optional<std::string> pending_removal;    // a package id

  // The preview's parts.
  scene::ActorRef live, name_line, state_line, card, no_picture;

  CharactersPage(const LibraryContext& c, PageBrowserArgs a) : cx(c), args(std::move(a)) {}

  PackageState State() const { return cx.packages ? cx.packages->GetState() : PackageState{}; }

  // Makes the character (none: the mannequins) lead the dancers; no removal waits any more.
  void Choose(const std::optional<std::string>& name) {
    pending_removal.reset();
    Stage::ChooseCharacter(cx.stage, name);
  }
  void Rows(std::vector<Look::ListRow>& rows);
  Look::ListRow CharacterRow(const CharacterEntry& e, const std::optional<std::string>& lead,
                             const PackageState& state);
  void Show(const Look::ListRow* row);
  std::unique_ptr<scene::Actor> MakePreview();
};

Look::ListRow InfoRow(std::string text, std::string value = {}) {
  Look::ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  r.info = true;
  return r;
}

// Appends to the list it is given: a line on the service when there is something to say, the
// summary, the mannequin, the characters, and the check row if there is a service.
void CharactersPage::Rows(std::vector<Look::ListRow>& rows) {
  const PackageState state = State();
  if (!cx.packages) {
    rows.push_back(InfoRow("Downloads aren't available on this device"));
  } else if (state.Checking) {
    rows.push_back(InfoRow("Checking for characters…"));
  } else if (!state.Error.empty()) {
    Look::ListRow r = InfoRow("Couldn't check for characters", state.Error);
    r.warn = true;
    rows.push_back(std::move(r));
  }

  const std::vector<CharacterEntry> entries = CharacterEntries(cx);
  const std::optional<std::string> lead = Stage::ChosenCharacter(cx.stage);
  int here = 0;
  for (const CharacterEntry& e : entries) here += e.here ? 1 : 0;
  // With nobody chosen and three characters here, this reads "The mannequin leads · 3 on this
  // device".
  Look::ListRow summary =
      InfoRow("Stage dancers", FormatPrintf("%s leads · %d on this device",
                                            {Value(lead.value_or("The mannequin")), Value(here)}));
  summary.accent = true;
  rows.push_back(std::move(summary));

  // Emptied first, so that the action and accent from an earlier choice do not stay. It is a
  // member because `Show` needs it when the focused row has no preview.
  mannequin = {};
  mannequin.text = "Mannequin";
  mannequin.browse = true;
  mannequin.focus = true;
  mannequin.data = PreviewData({cx.theme.graphic_path(kMannequinModel), {}});
  if (lead) {
    mannequin.value = "built in · choose";
    // The page keeps copies of rows in `mannequin` and `focused`, so an action that owned the page
    // would make it own itself and never be freed. The actions therefore hold it weakly.
    mannequin.action = [self = weak_from_this()](std::optional<PlayerNumber>) {
      if (auto page = self.lock()) page->Choose(std::nullopt);
    };
  } else {
    mannequin.value = "built in · leads the dancers";
    mannequin.accent = true;
  }
  rows.push_back(mannequin);

  for (const CharacterEntry& e : entries) rows.push_back(CharacterRow(e, lead, state));

  if (cx.packages) {
    Look::ListRow check;
    check.text = "Check for new characters";
    check.action = [check_fn = args.check](std::optional<PlayerNumber>) {
      if (check_fn) check_fn();
    };
    rows.push_back(std::move(check));
  }
}

// The first case that fits gives the row its value and action, so their order is the rule: a
// running install, a package on its way out, an update, a removal waiting for its second press,
// the leader, any other character here, and last one to install. A row that fits none has neither
// value nor action.
Look::ListRow CharactersPage::CharacterRow(const CharacterEntry& e,
                                           const std::optional<std::string>& lead,
                                           const PackageState& state) {
  Look::ListRow r;
  r.text = e.name;
  r.browse = true;
  RowPreview preview;
  // A character on the device shows its model even when an offer for it exists; the banner is for
  // one not here yet.
  if (e.here)
    preview.model = CharacterPreviewModel(cx, e.name);
  else if (e.offer)
    preview.card = e.offer->Banner;
  r.data = PreviewData(preview);

  PackageService* packages = cx.packages;
  const bool leads = lead && *lead == e.name;
  // Tested first, so that an update under way shows its percentage instead of offering the update
  // again.
  if (packages && e.offer && state.Busy && state.Id == e.offer->Id) {
    r.value = FormatPrintf("installing · %d%%", {Value(PackagePercent(state))});
  } else if (e.package && e.package->Leaving) {
    // No action is set, so the row cannot be chosen or removed again while it waits for the
    // restart.
    r.value = "removed when the game restarts";
    r.dim = true;
  } else if (packages && e.here && e.offer && e.offer->Action == "update") {
    // While an update is offered, pressing the row installs it and does not choose the character.
    r.value = "update · " + PackagesSize(static_cast<double>(e.offer->Size));
    r.action = [packages, id = e.offer->Id](std::optional<PlayerNumber>) { packages->Install(id); };
  } else if (packages && e.here && leads && e.package && pending_removal == e.package->Id) {
    r.value = "remove it? press again";
    r.warn = true;
    r.action = [self = weak_from_this(), packages,
                id = e.package->Id](std::optional<PlayerNumber>) {
      // The lead goes back to the mannequins before the package is removed, so the dancers are not
      // left led by a character being taken away. This also clears the waiting removal.
      if (auto page = self.lock()) page->Choose(std::nullopt);
      packages->Remove(id);
    };
  } else if (e.here && leads) {
    r.value = "leads the dancers";
    r.accent = true;
    // The first press only notes the id, and the next rebuild of the rows then asks for the
    // second. Removing a character that does not lead thus takes three presses: choose, ask,
    // confirm. One here without an installed package gets no action, as there is nothing to
    // remove.
    if (packages && e.package)
      r.action = [self = weak_from_this(), id = e.package->Id](std::optional<PlayerNumber>) {
        if (auto page = self.lock()) page->pending_removal = id;
      };
  } else if (e.here) {
    r.value = "on this device · choose";
    r.action = [self = weak_from_this(), name = e.name](std::optional<PlayerNumber>) {
      if (auto page = self.lock()) page->Choose(name);
    };
  } else if (packages && e.offer && e.offer->Action != "remove") {
    r.value = "install · " + PackagesSize(static_cast<double>(e.offer->Size));
    r.action = [packages, id = e.offer->Id](std::optional<PlayerNumber>) { packages->Install(id); };
  }
  return r;
}

// Takes null or a row without a preview as the mannequin. It may run before the preview's actors
// exist; the row is then only remembered.
void CharactersPage::Show(const Look::ListRow* row) {
  std::optional<RowPreview> preview = PreviewOf(row);
  if (!preview) {
    row = &mannequin;
    preview = PreviewOf(row);
    // Before the first `rows` the mannequin's row is not made yet.
    if (!preview) preview = RowPreview{cx.theme.graphic_path(kMannequinModel), {}};
  }
  // A copy, since the caller's row may not last until the card's callback reads it. It must be set
  // before "SetBanner" is played below.
  focused = *row;
  if (!live) return;

  auto* name = static_cast<scene::Text*>(name_line.get());
  auto* status = static_cast<scene::Text*>(state_line.get());
  if (name) name->settext(Look::Capitals(focused.text));
  if (status) status->settext(focused.value);

  // Refreshing a row with the same model skips this block, so its dance goes on undisturbed while
  // the texts change.
  if (!shown_once || preview->model != shown_model) {
    shown_once = true;
    shown_model = preview->model;
    std::optional<std::string> key;
    if (preview->model) {
      key = ShowcaseKey(*preview->model);
      auto* frame = static_cast<scene::Frame*>(live.get());
      // Built only when first needed, since each showcase is a 3D world with its own render
      // target.
      if (!built.count(*key) && frame) {
        const double room = args.height - kRoomLess;
        scene::Frame& made = frame->add(MakeCharacterShowcase(
            cx,
            {.name = *key, .model = *preview->model, .width = args.width - 40, .height = room}));
        built.emplace(*key, made.ref());
      }
    }
    // With no key, for a row still to download, every showcase is hidden.
    for (auto& [k, showcase] : built)
      if (scene::Actor* a = showcase.get()) a->visible(key && k == *key);
  }

  if (scene::Actor* c = card.get()) c->playcommand("SetBanner");
  // Shown only when there is neither a model nor a card.
  if (scene::Actor* n = no_picture.get()) n->visible(!preview->model && preview->card.empty());
}

std::unique_ptr<scene::Actor> CharactersPage::MakePreview() {
  const double w = args.width, h = args.height;
  const double room = h - kRoomLess;
  // The middle of the room between the state line and the bottom margin. For a height of 400 the
  // room is 316, and its middle is at -200 + 72 + 158 = 30, a little below the box's own middle.
  const double room_y = -h / 2 + kRoomAbove + room / 2;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("CharactersPreview"));
  root->add(Look::Panel(cx.system, {.w = w + 24, .h = h, .glow = true, .Name = "Panel"}));
  scene::Text& name = root->add(scene::Text::make(Look::Fonts.Display22)
                                    .name("Name")
                                    .y(-h / 2 + kNameLine)
                                    .maxwidth(w - 24)
                                    .diffuse(Look::Colors.Text));
  // The limit is divided by the zoom to cancel it: a width of 324 gives 300 / 0.75 = 400, which is
  // 300 as drawn.
  scene::Text& status = root->add(scene::Text::make(Look::Fonts.Body16)
                                      .name("State")
                                      .y(-h / 2 + kStateLine)
                                      .zoom(0.75)
                                      .maxwidth((w - 24) / 0.75)
                                      .diffuse(Look::Colors.Dim));
  scene::Frame& frame = root->add(scene::Frame::make().name("Live").y(room_y));
  // The card of a character still to download: the focused row's, while it has no model.
  scene::Sprite& picture = root->add(Banners::Actor(
      cx.system,
      [self = weak_from_this()] {
        // An empty text means no card: the page is gone, or the focused row has a model to show
        // instead.
        const auto page = self.lock();
        const std::optional<RowPreview> p = page ? PreviewOf(&page->focused) : std::nullopt;
        return p && !p->model ? p->card : std::string();
      },
      [room_y](scene::Sprite& s) { s.name("Card").y(room_y); }, room, room));
  scene::Text& none = root->add(scene::Text::make(Look::Fonts.Body16)
                                    .name("NoPicture")
                                    .y(room_y)
                                    .zoom(0.75)
                                    .diffuse(Look::Colors.Dim)
                                    .settext("No picture of this one yet")
                                    .visible(false));
  // The tree is handed to the caller, so `Show` reaches its parts through these references and
  // tests each before use.
  live = frame.ref();
  name_line = name.ref();
  state_line = status.ref();
  card = picture.ref();
  no_picture = none.ref();
  return root;
}

}  // namespace

// The name joins the sources: a character here called "Ava", an installed package titled "Ava" and
// an offer titled "Ava" become one entry. A title that differs in a single letter makes an entry
// of its own.
std::vector<CharacterEntry> CharacterEntries(const LibraryContext& cx) {
  std::map<std::string, CharacterEntry> by_name;  // plain character order
  // Finds the entry for a name or makes an empty one, so any source may be the first to mention a
  // character.
  const auto entry = [&by_name](const std::string& name) -> CharacterEntry& {
    CharacterEntry& e = by_name[name];
    e.name = name;
    return e;
  };
  for (const std::string& name : Stage::CharactersHere(cx.stage)) entry(name).here = true;
  if (cx.packages) {
    for (const InstalledPackage& p : cx.packages->GetInstalled())
      if (p.Kind == kKind && p.Managed && !p.Title.empty()) {
        CharacterEntry& e = entry(p.Title);
        // If two installed packages share a title the first one listed is kept, and likewise for
        // offers below.
        if (!e.package) e.package = p;
      }
    for (const PackageOffer& o : cx.packages->GetAvailable())
      if (o.Kind == kKind && !o.Title.empty()) {
        CharacterEntry& e = entry(o.Title);
        if (!e.offer) e.offer = o;
      }
  }
  std::vector<CharacterEntry> out;
  out.reserve(by_name.size());
  for (auto& [name, e] : by_name) out.push_back(std::move(e));
  return out;
}

// A name that does not pass as a character's gets the mannequin's model, so there is always a path
// to give the showcase.
std::string CharacterPreviewModel(const LibraryContext& cx, std::string_view name) {
  if (Stage::IsCharacterName(name)) return Stage::CharacterModel(name);
  return cx.theme.graphic_path(kMannequinModel);
}

// Keeps ASCII letters and digits and turns every other byte into an underscore: "Ava/model.txt"
// becomes "Ava_model_txt". A letter that takes two bytes in UTF-8 gives two underscores.
std::string ShowcaseKey(std::string_view model_path) {
  std::string key(model_path);
  for (char& c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '_';
  }
  return key;
}

LibraryPage MakeCharactersPage(const LibraryContext& cx, const PageBrowserArgs& args) {
  // Must be a `shared_ptr` before `MakePreview` runs, because the callbacks made there and in
  // `Rows` come from `weak_from_this`.
  auto page = std::make_shared<CharactersPage>(cx, args);
  auto browser = std::make_shared<PageBrowser>();
  browser->preview = page->MakePreview();
  // This function and `show` own the page, so it lives as long as the browser keeps them; the page
  // holds no reference back to the browser.
  browser->rows = [page](std::vector<Look::ListRow>& rows) { page->Rows(rows); };
  browser->show = [page](const Look::ListRow* row) { page->Show(row); };
  LibraryPage out;
  out.label = "Characters";
  out.browser = std::move(browser);
  out.check = true;
  return out;
}

}  // namespace qlv::library
