/*
 * Looks up option rows by name and keeps one row's selections for both players. The service holds
 * scripted sources and the engine's own rows by kind, and answers each lookup afresh from them. A
 * row built from such a definition loads its selections at once, and a press passes from step
 * through choose to changed, which tells the definition's callbacks and may save and broadcast.
 */
#include "host/screens/host_option_rows.hpp"

#include <algorithm>

#include "scene/frame.hpp"

namespace qlv::host {

Subscription HostOptionRowService::set_row_source(OptionRowSource source) {
  return sources_.add(std::move(source));
}

// Two empties are told apart: no source set at all, and a source set as an empty function, which
// would throw if called. Both answer nothing.
std::optional<OptionRowDefinition> HostOptionRowService::row(const std::string& name) const {
  const auto source = sources_.last();
  if (!source || !*source) return std::nullopt;
  return (*source)(name);
}

std::optional<OptionRowDefinition> HostOptionRowService::engine_row(const std::string& kind,
                                                                    const std::string& name) const {
  const auto rows = engine_rows_.find(kind);
  return rows == engine_rows_.end() || !rows->second ? std::nullopt : rows->second(name);
}

Subscription HostOptionRowService::set_row_graphics(RowGraphicSource source) {
  return graphics_.add(std::move(source));
}

std::unique_ptr<scene::Frame> HostOptionRowService::graphic(const std::string& name) const {
  // Each subsystem names its own graphics: the latest source that has one of that name wins.
  std::unique_ptr<scene::Frame> found;
  graphics_.each([&](const RowGraphicSource& source) {
    // An empty source is passed over, and one that answers null leaves the graphic found so far in
    // place. A graphic made by an earlier source is destroyed when a later one replaces it.
    if (!source) return;
    if (std::unique_ptr<scene::Frame> made = source(name)) found = std::move(made);
  });
  return found;
}

void TellRowFocus(scene::Frame& row, bool& lit, bool on) {
  // Focus is sent on a change only, so callers may repeat the call on every layout without
  // restarting the frame's command. The state is recorded even when the row has no child to tell.
  if (lit == on) return;
  lit = on;
  scene::Actor* frame = row.child("Frame");
  if (!frame) return;
  Value params = Value::table(true);
  params.as_table().set("on", Value(on));
  frame->playcommand("Focus", params);
}

// The handlers hold this, so the row must stay at its address while it is subscribed. The
// subscriptions are declared last and so are destroyed before the selections they write to.
HostOptionRow::HostOptionRow(OptionRowDefinition definition, MessageBus& messages)
    : definition_(std::move(definition)), messages_(messages) {
  for (const std::string& message : definition_.ReloadRowMessages)
    reloads_.push_back(messages_.subscribe(message, [this](const Value&) {
      load();
      if (on_reload) on_reload();
    }));
  load();
}

std::size_t HostOptionRow::selected(PlayerNumber pn) const {
  const Selections& list = selections_[idx(pn)];
  const auto it = std::find(list.begin(), list.end(), true);
  return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin());
}

bool HostOptionRow::enabled_for(PlayerNumber pn) const {
  const auto players = definition_.enabled_players();
  return std::find(players.begin(), players.end(), pn) != players.end();
}

void HostOptionRow::load(PlayerNumber pn) {
  Selections list(definition_.size(), false);
  // The callback is handed a list already sized to the choices and all unmarked, and its answer
  // replaces that list.
  if (definition_.LoadSelections) list = definition_.LoadSelections(definition_, list, pn);
  // The screen shows one entry per choice, whatever the load answered.
  list.resize(definition_.size(), false);
  selections_[idx(pn)] = std::move(list);
}

void HostOptionRow::load() {
  for (PlayerNumber pn : kPlayers) load(pn);
}

void HostOptionRow::changed(PlayerNumber pn, std::size_t entry) {
  // The callback counts entries from 1, so entry 0 is reported as 1. It runs before the save, and
  // the messages go out after it, so their listeners find the choice already saved.
  if (definition_.NotifyOfSelection)
    definition_.NotifyOfSelection(definition_, pn, static_cast<int>(entry) + 1);
  if (!definition_.ExportOnChange) return;
  save(pn);
  for (const std::string& message : definition_.BroadcastOnExport) messages_.broadcast(message);
}

void HostOptionRow::step(PlayerNumber pn, int direction) {
  const std::size_t n = definition_.size();
  if (n == 0 || !enabled_for(pn) || definition_.SelectType != RowSelect::SelectOne) return;
  const auto now = static_cast<long>(selected(pn));
  // The remainder keeps the sign of its left side in C++, so n is added before the second one.
  // With 4 choices, a step of -1 from 0 gives -1, then 3.
  const auto next = static_cast<std::size_t>(
      ((now + direction) % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n));
  choose(pn, next);
}

void HostOptionRow::choose(PlayerNumber pn, std::size_t entry) {
  if (entry >= definition_.size() || !enabled_for(pn)) return;
  std::vector<PlayerNumber> players{pn};
  if (definition_.OneChoiceForAllPlayers) players = {kPlayers.begin(), kPlayers.end()};
  Selections list = selections_[idx(pn)];
  if (definition_.SelectType == RowSelect::SelectMultiple) {
    list[entry] = !list[entry];
  } else {
    std::fill(list.begin(), list.end(), false);
    list[entry] = true;
  }
  // Every list is written before the first callback runs, so a callback for one player never meets
  // the other's old choice.
  for (PlayerNumber p : players) selections_[idx(p)] = list;
  for (PlayerNumber p : players) changed(p, entry);
}

void HostOptionRow::save(PlayerNumber pn) {
  if (definition_.SaveSelections) definition_.SaveSelections(definition_, selections_[idx(pn)], pn);
}

}  // namespace qlv::host
