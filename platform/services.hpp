#pragma once
// Every platform service the system uses, handed to it once at load. Optional services are
// null pointers on a build without them.

#include "platform/bluetooth.hpp"
#include "platform/calendar.hpp"
#include "platform/card_readers.hpp"
#include "platform/clock.hpp"
#include "platform/controllers.hpp"
#include "platform/dialogs.hpp"
#include "platform/display.hpp"
#include "platform/embed_host.hpp"
#include "platform/engine.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/game_options.hpp"
#include "platform/gameplay.hpp"
#include "platform/high_scores.hpp"
#include "platform/http.hpp"
#include "platform/library.hpp"
#include "platform/lights.hpp"
#include "platform/log.hpp"
#include "platform/machine.hpp"
#include "platform/memory_cards.hpp"
#include "platform/menu_timer.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/music.hpp"
#include "platform/music_wheel.hpp"
#include "platform/notefield_preview.hpp"
#include "platform/noteskins.hpp"
#include "platform/online_client.hpp"
#include "platform/option_rows.hpp"
#include "platform/other_games.hpp"
#include "platform/pack_sources.hpp"
#include "platform/packages.hpp"
#include "platform/play_links.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/profiles.hpp"
#include "platform/qr_codes.hpp"
#include "platform/random.hpp"
#include "platform/screens.hpp"
#include "platform/screenshots.hpp"
#include "platform/soft_keyboard.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "platform/sync_check.hpp"
#include "platform/sync_overlay.hpp"
#include "platform/theme.hpp"
#include "platform/theme_prefs.hpp"
#include "platform/touch_controls.hpp"
#include "platform/trackpad.hpp"
#include "platform/websocket.hpp"
#include "platform/wifi.hpp"
#include "platform/workers.hpp"
#include "platform/workouts.hpp"

namespace qlv {

// Every service, once, in the order of Services' members: QLV_SERVICE(Type, member) is a
// service every build has (a reference), QLV_OPTIONAL_SERVICE(Type, member) one a build may
// lack (a pointer, null on a build without it, as the note beside it says). The record below,
// the host's filling of it (host/host.cpp) and the tests' swap of fakes
// (tests/services_with.hpp) are made from this list: a new service is one line here and the
// host's object of the member's name.
#define QLV_SERVICES(QLV_SERVICE, QLV_OPTIONAL_SERVICE)                                           \
  QLV_SERVICE(EnginePreferences, prefs)                                                           \
  /* The current game, by concern (platform/game_state.hpp lists them). */                        \
  QLV_SERVICE(Players, players)                                                                   \
  QLV_SERVICE(Machine, machine)                                                                   \
  QLV_SERVICE(PlayStyle, style)                                                                   \
  QLV_SERVICE(Stages, stages)                                                                     \
  QLV_SERVICE(SongSelection, selection)                                                           \
  QLV_SERVICE(GameOptions, options)                                                               \
  QLV_SERVICE(SongPosition, position)                                                             \
  QLV_SERVICE(GameEnvironment, env)                                                               \
  QLV_SERVICE(SongLibrary, songs)                                                                 \
  QLV_SERVICE(EngineInfo, engine)                                                                 \
  QLV_SERVICE(ThemeResources, theme)                                                              \
  QLV_OPTIONAL_SERVICE(ThemePrefService, theme_prefs) /* the fallback layer offers none */        \
  QLV_SERVICE(FileSystem, files)                                                                  \
  QLV_SERVICE(Display, display)                                                                   \
  QLV_SERVICE(Clock, clock)                                                                       \
  QLV_SERVICE(Calendar, calendar)                                                                 \
  QLV_SERVICE(Random, random)                                                                     \
  QLV_SERVICE(MessageBus, messages)                                                               \
  QLV_SERVICE(ScreenManager, screens)                                                             \
  QLV_SERVICE(Fonts, fonts)                                                                       \
  QLV_SERVICE(Log, log)                                                                           \
  QLV_OPTIONAL_SERVICE(PackageService, packages)              /* no package service */            \
  QLV_OPTIONAL_SERVICE(Music, music)                          /* music it plays not reported */   \
  QLV_OPTIONAL_SERVICE(NoteSkins, noteskins)                  /* no noteskins listed */           \
  QLV_OPTIONAL_SERVICE(Profiles, profiles)                    /* no local profiles */             \
  QLV_OPTIONAL_SERVICE(OptionRowService, option_rows)         /* no options screens */            \
  QLV_OPTIONAL_SERVICE(Gameplay, gameplay)                    /* no gameplay screen's services */ \
  QLV_OPTIONAL_SERVICE(TouchControls, touch)                  /* no native touch service */       \
  QLV_OPTIONAL_SERVICE(Lights, lights)                        /* no cabinet lamps nor lightbox */ \
  QLV_OPTIONAL_SERVICE(Trackpad, trackpad)                    /* no trackpad that ticks */        \
  QLV_OPTIONAL_SERVICE(MusicWheel, wheel)                     /* no music wheel */                \
  QLV_OPTIONAL_SERVICE(CardReaders, cards)                    /* no card readers */               \
  QLV_OPTIONAL_SERVICE(MenuTimer, menu_timer)                 /* no menu timer */                 \
  QLV_OPTIONAL_SERVICE(Controllers, controllers)              /* no controllers listed */         \
  QLV_OPTIONAL_SERVICE(MemoryCards, memory_cards)             /* no memory cards read */          \
  QLV_OPTIONAL_SERVICE(HighScores, high_scores)               /* no high scores kept */           \
  QLV_OPTIONAL_SERVICE(NoteFieldPreviews, notefield_previews) /* no note-field preview */         \
  QLV_OPTIONAL_SERVICE(Dialogs, dialogs)                      /* no stock dialogs */              \
  QLV_OPTIONAL_SERVICE(Screenshots, screenshots)              /* no screenshots taken */          \
  QLV_OPTIONAL_SERVICE(CourseLibrary, courses)                /* no courses */                    \
  QLV_OPTIONAL_SERVICE(Workers, workers)                      /* all work on the frame thread */  \
  QLV_OPTIONAL_SERVICE(QrCodes, qr_codes)                     /* no QR codes made */              \
  QLV_OPTIONAL_SERVICE(Workouts, workouts)                    /* no workout goals */              \
  QLV_OPTIONAL_SERVICE(SyncOverlay, sync)                     /* stock sync texts only */         \
  QLV_OPTIONAL_SERVICE(SoftKeyboard, soft_keyboard)           /* no on-screen keyboard */         \
  QLV_OPTIONAL_SERVICE(SyncCheck, sync_check)                 /* no sync measurement */           \
  QLV_OPTIONAL_SERVICE(HttpClient, http)                      /* no HTTP client */                \
  QLV_OPTIONAL_SERVICE(WebSocketClient, websockets)           /* no WebSocket client */           \
  QLV_OPTIONAL_SERVICE(OnlineClient, quorlavine)              /* no online-service client */      \
  QLV_OPTIONAL_SERVICE(Multiplayer, multiplayer)              /* no play-together sessions */     \
  QLV_OPTIONAL_SERVICE(Wifi, wifi)                            /* no native Wi-Fi service */       \
  QLV_OPTIONAL_SERVICE(Bluetooth, bluetooth)                  /* no native Bluetooth service */   \
  QLV_OPTIONAL_SERVICE(PlayLinkService, playlinks)            /* no play links */                 \
  QLV_OPTIONAL_SERVICE(LibraryService, library)               /* no online library */             \
  QLV_OPTIONAL_SERVICE(PackSources, pack_sources)             /* no outside pack archive */       \
  QLV_OPTIONAL_SERVICE(OtherGamesService, othergames)         /* no other games' songs */         \
  QLV_OPTIONAL_SERVICE(EmbedHost, embed)                      /* not embedded in a page */

struct Services {
#define QLV_SERVICE_MEMBER(Type, member) Type& member;
#define QLV_OPTIONAL_SERVICE_MEMBER(Type, member) Type* member = nullptr;
  QLV_SERVICES(QLV_SERVICE_MEMBER, QLV_OPTIONAL_SERVICE_MEMBER)
#undef QLV_SERVICE_MEMBER
#undef QLV_OPTIONAL_SERVICE_MEMBER
};

}  // namespace qlv
