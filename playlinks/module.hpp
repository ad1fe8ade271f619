#pragma once
// What play links keep for the system (`QLV.PlayLink`): the link's play once the game is set up
// for its song, what waits for a profile save or load, the card held on its way to the song and
// the small caches of the card's words. Kept with System::part, so it outlives a reload.

#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "playlinks/card_content.hpp"

namespace qlv {
struct Song;
struct Steps;
}  // namespace qlv

namespace qlv::playlinks {

inline constexpr const char* kCardScreen = kScreenQuorlavinePlayLink;
inline constexpr const char* kSaveScreen = kScreenQuorlavinePlayLinkSave;
inline constexpr const char* kLoadScreen = kScreenQuorlavinePlayLinkLoad;
inline constexpr const char* kOptionsScreen = kScreenPlayerOptions;
inline constexpr const char* kSection = "QLVPlayLink";

// One press of Play or Options on a ready card.
struct StartRecord {
  const Song* song = nullptr;
  const Steps* steps = nullptr;
  std::string style;                   // empty: keep the current style
  std::optional<std::string> profile;  // the local profile the card named
  std::string go = "play";             // "play" or "options"
  std::string who, note;
  std::optional<std::string> result;  // the next screen, once worked out
};

// What song selection had before a link's song continued the game.
struct WasRecord {
  const Song* song = nullptr;
  const Steps* steps = nullptr;
  std::optional<std::string> style;
};

struct LinkPlay {
  bool continues = false;
  WasRecord was;
  bool ready = false;
  std::string who, note;
  bool unsaved = false;
};

struct Pending {
  std::string kind;  // "here", "fresh", "pass", "leave", "sign_in"
  std::optional<StartRecord> start;
  std::optional<std::string> result;
};

struct ProfileWordsCache {
  std::string id;
  double at = 0;
  std::vector<std::string> words;
  bool filled = false;
};

struct PlayLinkModule {
  std::optional<LinkPlay> play;
  std::optional<Pending> pending;
  std::optional<StartRecord> loading;
  bool signing_in = false;
  std::string options_next = "Gameplay";
  std::optional<bool> up;  // the last answer of CardUp
  bool holding = false;
  std::optional<PlayLinkCardContent> card;  // the held card
  ProfileWordsCache profile_words;
};

}  // namespace qlv::playlinks
