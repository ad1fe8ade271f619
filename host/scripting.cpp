#include "host/scripting.hpp"

#include <utility>

namespace qlv::host {
namespace {

std::size_t Index(PlayerNumber pn) {
  return static_cast<std::size_t>(pn);
}

}  // namespace

void Scripting::preselect(std::string song_dir, std::optional<std::string> difficulty) {
  preselection_ = Preselection{std::move(song_dir), std::move(difficulty)};
}

void Scripting::choose_style(std::string style) {
  style_ = std::move(style);
}

void Scripting::script_judgments(PlayerNumber pn, PlayerStageStats stats) {
  judgments_[Index(pn)] = std::move(stats);
}

void Scripting::fail_next_stage(PlayerNumber pn) {
  fail_next_[Index(pn)] = true;
}

std::optional<Scripting::Preselection> Scripting::take_preselection() {
  return std::exchange(preselection_, std::nullopt);
}

std::optional<std::string> Scripting::take_style() {
  return std::exchange(style_, std::nullopt);
}

std::optional<PlayerStageStats> Scripting::take_judgments(PlayerNumber pn) {
  return std::exchange(judgments_[Index(pn)], std::nullopt);
}

bool Scripting::take_fail(PlayerNumber pn) {
  return std::exchange(fail_next_[Index(pn)], false);
}

}  // namespace qlv::host
