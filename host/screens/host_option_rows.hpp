#pragma once
// The engine's side of the option-row contract (platform/option_rows.hpp): where options
// screens get their rows, and one row as a screen holds it, with each player's selection.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/listener_list.hpp"
#include "platform/messages.hpp"
#include "platform/option_rows.hpp"

namespace qlv::host {

class HostOptionRowService : public OptionRowService {
 public:
  [[nodiscard]] Subscription set_row_source(OptionRowSource source) override;
  // The row of that name from the source set last; nothing without a source or such a row.
  std::optional<OptionRowDefinition> row(const std::string& name) const;
  [[nodiscard]] Subscription set_row_graphics(RowGraphicSource source) override;
  // The graphic of that name from the latest source that has one; null when none has.
  std::unique_ptr<scene::Frame> graphic(const std::string& name) const;
  // The engine's own rows of one kind, which a page's line names as "<kind>,<Name>" (its
  // configuration rows "conf", the edited profile's settings "profile"): the row of that name;
  // nothing when there is none.
  using EngineRows = std::function<std::optional<OptionRowDefinition>(const std::string& name)>;
  void set_engine_rows(const std::string& kind, EngineRows rows) {
    engine_rows_[kind] = std::move(rows);
  }
  // Nothing for a kind without rows, or a name its rows do not have.
  std::optional<OptionRowDefinition> engine_row(const std::string& kind,
                                                const std::string& name) const;

 private:
  std::map<std::string, EngineRows, std::less<>> engine_rows_;
  ListenerList<OptionRowSource> sources_;
  ListenerList<RowGraphicSource> graphics_;
};

// Tells an options screen's row its frame's focus: "Focus" {on} on the row's child "Frame" as a
// cursor comes onto the row or leaves it; `lit` keeps what the frame was told last.
void TellRowFocus(scene::Frame& row, bool& lit, bool on);

// One row on an options screen. Built, it loads every player's selection; it loads again on
// each of its reload messages while it lives.
class HostOptionRow {
 public:
  HostOptionRow(OptionRowDefinition definition, MessageBus& messages);
  const OptionRowDefinition& definition() const { return definition_; }
  const Selections& selections(PlayerNumber pn) const { return selections_[idx(pn)]; }
  // The first marked entry (from 0), else 0.
  std::size_t selected(PlayerNumber pn) const;
  bool enabled_for(PlayerNumber pn) const;

  // Loads every player's selection (as the row is built or reloaded).
  void load();
  // A player's left or right press on the row: a SelectOne row moves its choice (wrapping; a
  // one-choice-for-all row for both players); nothing for a player the row is not enabled for.
  // The row is told (NotifyOfSelection) and, when it exports on change, saved.
  void step(PlayerNumber pn, int direction);
  // A player's Start on an entry of a SelectMultiple row toggles it; of a SelectOne row picks it.
  void choose(PlayerNumber pn, std::size_t entry);
  // Saves a player's selection (as the screen is left by Start).
  void save(PlayerNumber pn);
  // Told after the row loaded again on one of its reload messages.
  std::function<void()> on_reload;

 private:
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  void changed(PlayerNumber pn, std::size_t entry);
  void load(PlayerNumber pn);

  OptionRowDefinition definition_;
  MessageBus& messages_;
  std::array<Selections, 2> selections_;
  std::vector<Subscription> reloads_;
};

}  // namespace qlv::host
