#include "playlinks/managed.hpp"

#include <map>

#include "core/system.hpp"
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
  std::optional<std::pair<PlayerNumber, CatalogBefore>> catalog;
  std::optional<double> catalog_rate;
};

ManagedOptions& Managed(System& sys) {
  return sys.part<ManagedOptions>();
}

void ReadRate(System& sys) {
  sys.global().ActiveModifiers.SetMusicRate(
      sys.svc.options.song_options(ModsLevel::Preferred).music_rate);
}

bool SameText(const Value& a, const Value& b) {
  return !a.is_nil() && !b.is_nil() && !a.is_table() && !b.is_table() &&
         a.to_plain_text() == b.to_plain_text();
}

void ApplyRows(System& sys, PlayerNumber pn, const Value& rows) {
  if (!rows.is_table()) return;
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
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
      ChangePlayerOptions(sys, pn, [&noteskin](PlayerOptions& o) { o.noteskin = noteskin; });
      continue;
    }
    const auto row = BuildOptionRow(sys, id);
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
        list[i] = (id == "TargetScore" && value.is_number() &&
                   value.as_number() == static_cast<double>(i + 1)) ||
                  (id != "TargetScore" && (entry == value || SameText(entry, value)));
      }
    }
    row->SaveSelections(*row, list, pn);
  }
}

}  // namespace

std::string ProfileIdentity(const System& sys, PlayerNumber pn) {
  const auto profile = sys.svc.players.profile(pn);
  std::string identity = profile ? profile->guid : std::string();
  identity.push_back('\0');
  if (profile) identity += profile->dir;
  return identity;
}

const ManagedCapture* ManagedOptionsFor(System& sys, PlayerNumber pn) {
  auto& captures = Managed(sys).captures;
  const auto it = captures.find(pn);
  if (it == captures.end() || it->second.profile != ProfileIdentity(sys, pn)) return nullptr;
  return &it->second;
}

void ApplyManagedOptions(System& sys, PlayerNumber pn, const Value& rows,
                         const std::string& action) {
  if (!sys.loaded()) return;
  ManagedOptions& managed = Managed(sys);
  PlayerRecord& player = sys.player(pn);
  if (action == "catalog_begin") {
    managed.catalog = std::pair{pn, CatalogBefore{player.ActiveModifiers, player.EvalPanePrimary,
                                                  player.EvalPaneSecondary}};
    managed.catalog_rate = sys.global().ActiveModifiers.MusicRate();
  } else if (action == "catalog_end") {
    if (managed.catalog) {
      PlayerRecord& side = sys.player(managed.catalog->first);
      side.ActiveModifiers = managed.catalog->second.mods;
      side.EvalPanePrimary = managed.catalog->second.primary;
      side.EvalPaneSecondary = managed.catalog->second.secondary;
    }
    if (managed.catalog_rate) sys.global().ActiveModifiers.SetMusicRate(*managed.catalog_rate);
    managed.catalog.reset();
    managed.catalog_rate.reset();
  } else if (action == "capture") {
    managed.captures[pn] =
        ManagedCapture{.profile = ProfileIdentity(sys, pn),
                       .mods = std::make_shared<const ActiveModifiers>(player.ActiveModifiers),
                       .options = player.PlayerOptionsString,
                       .primary = player.EvalPanePrimary,
                       .secondary = player.EvalPaneSecondary};
  } else if (action == "apply") {
    ApplyRows(sys, pn, rows);
    ReadRate(sys);
  } else if (action == "restore_rate") {
    ReadRate(sys);
  } else if (action == "discard") {
    managed.captures.erase(pn);
  } else if (action == "restore") {
    if (const ManagedCapture* capture = ManagedOptionsFor(sys, pn)) {
      player.ActiveModifiers = *capture->mods;
      player.PlayerOptionsString = capture->options;
      player.EvalPanePrimary = capture->primary;
      player.EvalPaneSecondary = capture->secondary;
    }
    managed.captures.erase(pn);
    ReadRate(sys);
  }
}

void InstallManagedOptions(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define(fn::ApplyManagedOptions,
           [&sys](PlayerNumber pn, const Value& rows, const std::string& action) {
             ApplyManagedOptions(sys, pn, rows, action);
           });
  f.define(qlv::fn::ManagedOptionsFor, [&sys](PlayerNumber pn) -> std::optional<ManagedSnapshot> {
    const ManagedCapture* capture = ManagedOptionsFor(sys, pn);
    if (!capture) return std::nullopt;
    const auto profile = sys.svc.players.profile(pn);
    return ManagedSnapshot{.profile_dir = profile ? profile->dir : "",
                           .mods = capture->mods,
                           .options = capture->options};
  });
  f.define(qlv::fn::DropManagedOptions,
           [&sys](PlayerNumber pn) { Managed(sys).captures.erase(pn); });
}

}  // namespace qlv::playlinks
