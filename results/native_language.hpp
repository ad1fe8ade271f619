#pragma once
// Reading texts in their native language: the engine shows a song's texts transliterated or in
// their own script by its preference ShowNativeLanguage, so a read that needs the native texts
// switches the preference on for the moment of the read. The switch is scoped: the preference
// goes back to the value it had however the read ends, a read that fails by throwing included.

#include <optional>
#include <string>
#include <utility>

#include "platform/preferences.hpp"
#include "platform/songs.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// An engine preference holding a value while the switch lives; a preference the engine does not
// have is left alone.
class ScopedEnginePreference {
 public:
  ScopedEnginePreference(EnginePreferences& prefs, std::string name, const Value& value);
  ~ScopedEnginePreference();
  ScopedEnginePreference(const ScopedEnginePreference&) = delete;
  ScopedEnginePreference& operator=(const ScopedEnginePreference&) = delete;

 private:
  EnginePreferences& prefs_;
  std::string name_;
  std::optional<Value> before_;
};

// Runs `read` with ShowNativeLanguage on and answers what it answers.
template <class Read>
auto WithNativeLanguage(EnginePreferences& prefs, Read&& read) {
  ScopedEnginePreference native(prefs, "ShowNativeLanguage", Value(true));
  return std::forward<Read>(read)();
}

// A song's texts in their native language; empty where the song has none.
struct NativeTexts {
  std::string SubTitle, Artist, FullTitle;
};
NativeTexts NativeSongTexts(const ResultsContext& cx, const Song& song);

}  // namespace qlv::Results
