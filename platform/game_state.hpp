#pragma once
// The engine's current game, one interface per concern, each its own member of Services:
//   Players          players and sides                       (platform/players.hpp)
//   Machine          money and machine                       (platform/machine.hpp)
//   PlayStyle        game, style and play mode               (platform/play_style.hpp)
//   Stages           stages left and the stage's statistics  (platform/stages.hpp)
//   SongSelection    current song, charts and trails         (platform/song_selection.hpp)
//   GameOptions      options at their levels                 (platform/game_options.hpp)
//   SongPosition     where the music stands                  (platform/song_position.hpp)
//   GameEnvironment  the environment table                   (platform/environment.hpp)
// Include the one a piece uses; this header gathers them for code that needs them all.

#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
