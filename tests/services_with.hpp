#pragma once
// The same services with some of the engine's replaced by a test's own fakes; every other
// member, the optional services too, is carried over by name.

#include <vector>

#include "platform/services.hpp"

namespace qlv::tests {

// Null: keep the one the services have.
struct ServiceSwaps {
  PlayStyle* style = nullptr;
  SongLibrary* songs = nullptr;
  ScreenManager* screens = nullptr;
  FileSystem* files = nullptr;
};

// Every member of Services is one reference or one pointer: when this fails a member came or
// went, and ServicesWith, ServiceAddresses and host::Host::services must name it.
static_assert(sizeof(Services) == 39 * sizeof(void*), "name every member of Services below");

inline Services ServicesWith(const Services& s, const ServiceSwaps& swaps) {
  return Services{.prefs = s.prefs,
                  .players = s.players,
                  .machine = s.machine,
                  .style = swaps.style ? *swaps.style : s.style,
                  .stages = s.stages,
                  .selection = s.selection,
                  .options = s.options,
                  .position = s.position,
                  .env = s.env,
                  .songs = swaps.songs ? *swaps.songs : s.songs,
                  .engine = s.engine,
                  .theme = s.theme,
                  .theme_prefs = s.theme_prefs,
                  .files = swaps.files ? *swaps.files : s.files,
                  .display = s.display,
                  .clock = s.clock,
                  .calendar = s.calendar,
                  .random = s.random,
                  .messages = s.messages,
                  .screens = swaps.screens ? *swaps.screens : s.screens,
                  .fonts = s.fonts,
                  .log = s.log,
                  .packages = s.packages,
                  .music = s.music,
                  .noteskins = s.noteskins,
                  .profiles = s.profiles,
                  .option_rows = s.option_rows,
                  .gameplay = s.gameplay,
                  .touch = s.touch,
                  .lights = s.lights,
                  .wheel = s.wheel,
                  .cards = s.cards,
                  .menu_timer = s.menu_timer,
                  .controllers = s.controllers,
                  .memory_cards = s.memory_cards,
                  .high_scores = s.high_scores,
                  .notefield_previews = s.notefield_previews,
                  .dialogs = s.dialogs,
                  .screenshots = s.screenshots};
}

// Where each member refers to, in the order they are declared (null for an absent service).
inline std::vector<const void*> ServiceAddresses(const Services& s) {
  return {&s.prefs,
          &s.players,
          &s.machine,
          &s.style,
          &s.stages,
          &s.selection,
          &s.options,
          &s.position,
          &s.env,
          &s.songs,
          &s.engine,
          &s.theme,
          s.theme_prefs,
          &s.files,
          &s.display,
          &s.clock,
          &s.calendar,
          &s.random,
          &s.messages,
          &s.screens,
          &s.fonts,
          &s.log,
          s.packages,
          s.music,
          s.noteskins,
          s.profiles,
          s.option_rows,
          s.gameplay,
          s.touch,
          s.lights,
          s.wheel,
          s.cards,
          s.menu_timer,
          s.controllers,
          s.memory_cards,
          s.high_scores,
          s.notefield_previews,
          s.dialogs,
          s.screenshots};
}

}  // namespace qlv::tests
