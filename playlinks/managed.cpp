/*
 * Lends a player other options for a while and puts the player's own back. One entry point takes
 * an action name: a capture is taken, rows are applied through the option rows' own save
 * functions, and the capture is restored or discarded. A second snapshot, for the catalog, works
 * beside it and is held for one player at a time. Both live in a part of the context, and a
 * capture is put back only while the profile it was taken under is loaded.
 */
#include "playlinks/managed.hpp"

#include <map>

#include "platform/game_options.hpp"
#include "platform/players.hpp"
#include "players/later_subsystems.hpp"
#include "players/player_option_rows.hpp"
#include "playlinks/embed.hpp"

namespace qlv::playlinks {
namespace {

struct CatalogBefore {
  ActiveModifiers mods;
  int primary = 1, secondary = 5;
};

// `QLV.ManagedOptions` and the catalog's snapshots.
struct ManagedOptions {
  std::map<PlayerNumber, ManagedCapture> captures;
  // The player is stored with the snapshot, since the end puts back the side named at the
  // beginning, whichever side the closing call names.
  std::optional<std::pair<PlayerNumber, CatalogBefore>> catalog;
  std::optional<double> catalog_rate;
};

ManagedOptions& Managed(const PlayLinksContext& cx) {
  return cx.part<ManagedOptions>();
}

void ReadRate(const PlayLinksContext& cx) {
  cx.global().ActiveModifiers.SetMusicRate(
      cx.options.song_options(ModsLevel::Preferred).music_rate);
}

// Lets values of different kinds match by their plain text; nil and tables match nothing.
bool SameText(const Value& a, const Value& b) {
  return !a.is_nil() && !b.is_nil() && !a.is_table() && !b.is_table() &&
         a.to_plain_text() == b.to_plain_text();
}

// Builds a full selection list for each ordinary row and lets the row save it, so a choice the
// value doesn't name is turned off too.
void ApplyRows(const PlayLinksContext& cx, PlayerNumber pn, const Value& rows) {
  if (!rows.is_table()) return;
  ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  for (const auto& [id, value] : rows.as_table().fields) {
    if (id == "SpeedMod") {
      TakeSpeedToken(mods, value);
      continue;
    }
    if (id == "NoteSkin") {
      if (!value.is_text()) continue;
      mods.NoteSkin = value.as_text();
      mods.NoteSkinChosen = true;
      mods.NoteSkinVariant.reset();
      const std::string noteskin = value.as_text();
      ChangePlayerOptions(cx.system, pn, [&noteskin](PlayerOptions& o) { o.noteskin = noteskin; });
      continue;
    }
    const auto row = BuildOptionRow(cx.system, id);
    if (!row || !row->SaveSelections) continue;
    Selections list(row->size(), false);
    for (std::size_t i = 0; i < row->size(); ++i) {
      const Value entry = row->value_at(i);
      if (row->SelectType == RowSelect::SelectMultiple) {
        const std::string key =
            id == "Hide" ? "Hide" + entry.to_plain_text() : entry.to_plain_text();
        bool in = false;
        if (value.is_table())
          for (const Value& v : value.as_table().array)
            in = in || (v.is_text() && v.as_text() == key);
        list[i] = in;
      } else {
        // A target score is named by place, counted from 1: the value 3 selects index 2. Other
        // rows match by value or, failing that, by text.
        list[i] = (id == "TargetScore" && value.is_number() &&
                   value.as_number() == static_cast<double>(i + 1)) ||
                  (id != "TargetScore" && (entry == value || SameText(entry, value)));
      }
    }
    row->SaveSelections(*row, list, pn);
  }
}

}  // namespace

std::string ProfileIdentity(const PlayLinksContext& cx, PlayerNumber pn) {
  const auto profile = cx.players.profile(pn);
  std::string identity = profile ? profile->guid : std::string();
  // The zero character keeps the two parts apart: GUID "ab" with folder "c" can't equal GUID "a"
  // with folder "bc".
  identity.push_back('\0');
  if (profile) identity += profile->dir;
  return identity;
}

// Points into the stored captures, so the result must not be used after that side's capture is
// erased.
const ManagedCapture* ManagedOptionsFor(const PlayLinksContext& cx, PlayerNumber pn) {
  auto& captures = Managed(cx).captures;
  const auto it = captures.find(pn);
  if (it == captures.end() || it->second.profile != ProfileIdentity(cx, pn)) return nullptr;
  return &it->second;
}

void ApplyManagedOptions(const PlayLinksContext& cx, PlayerNumber pn, const Value& rows,
                         const std::string& action) {
  if (!cx.loaded()) return;
  ManagedOptions& managed = Managed(cx);
  PlayerRecord& player = cx.player(pn);
  if (action == "catalog_begin") {
    // A second begin before the end replaces the first snapshot.
    managed.catalog = std::pair{pn, CatalogBefore{player.ActiveModifiers, player.EvalPanePrimary,
                                                  player.EvalPaneSecondary}};
    managed.catalog_rate = cx.global().ActiveModifiers.MusicRate();
  } else if (action == "catalog_end") {
    if (managed.catalog) {
      PlayerRecord& side = cx.player(managed.catalog->first);
      side.ActiveModifiers = managed.catalog->second.mods;
      side.EvalPanePrimary = managed.catalog->second.primary;
      side.EvalPaneSecondary = managed.catalog->second.secondary;
    }
    if (managed.catalog_rate) cx.global().ActiveModifiers.SetMusicRate(*managed.catalog_rate);
    // Cleared so that a second end finds nothing to put back over later changes.
    managed.catalog.reset();
    managed.catalog_rate.reset();
  } else if (action == "capture") {
    managed.captures[pn] =
        ManagedCapture{.profile = ProfileIdentity(cx, pn),
                       .mods = std::make_shared<const ActiveModifiers>(player.ActiveModifiers),
                       .options = player.KeptOptions,
                       .primary = player.EvalPanePrimary,
                       .secondary = player.EvalPaneSecondary};
  } else if (action == "apply") {
    ApplyRows(cx, pn, rows);
    ReadRate(cx);
  } else if (action == "restore_rate") {
    ReadRate(cx);
  } else if (action == "discard") {
    managed.captures.erase(pn);
  } else if (action == "restore") {
    // With another profile loaded nothing is written back, yet the capture is still dropped. The
    // erasing comes after the copying because capture points at the erased entry.
    if (const ManagedCapture* capture = ManagedOptionsFor(cx, pn)) {
      player.ActiveModifiers = *capture->mods;
      player.KeptOptions = capture->options;
      player.EvalPanePrimary = capture->primary;
      player.EvalPaneSecondary = capture->secondary;
    }
    managed.captures.erase(pn);
    ReadRate(cx);
  }
}

void InstallManagedOptions(const PlayLinksContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::ApplyManagedOptions,
           [&cx](PlayerNumber pn, const Value& rows, const std::string& action) {
             ApplyManagedOptions(cx, pn, rows, action);
           });
  // The modifiers are shared through a pointer to a const object and the rest is copied, so a
  // snapshot stays valid after its capture is dropped.
  f.define(qlv::fn::ManagedOptionsFor, [&cx](PlayerNumber pn) -> std::optional<ManagedSnapshot> {
    const ManagedCapture* capture = ManagedOptionsFor(cx, pn);
    if (!capture) return std::nullopt;
    const auto profile = cx.players.profile(pn);
    return ManagedSnapshot{.profile_dir = profile ? profile->dir : "",
                           .mods = capture->mods,
                           .options = capture->options};
  });
  // Has no profile test, so a capture from an earlier profile is dropped too.
  f.define(qlv::fn::DropManagedOptions, [&cx](PlayerNumber pn) { Managed(cx).captures.erase(pn); });
}

}  // namespace qlv::playlinks
