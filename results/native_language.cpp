/*
 * Switches an engine preference within a scope to read a song's subtitle, artist and full title.
 */
#include "results/native_language.hpp"

#include "platform/preferences.hpp"
#include "results/context.hpp"

namespace qlv::Results {

ScopedEnginePreference::ScopedEnginePreference(EnginePreferences& prefs, std::string name,
                                               const Value& value)
    : prefs_(prefs), name_(std::move(name)) {
  // For a preference the engine lacks, before_ stays empty, which later tells the destructor that
  // there is nothing to put back.
  if (!prefs_.exists(name_)) return;
  before_ = prefs_.get(name_);
  prefs_.set(name_, value);
}

ScopedEnginePreference::~ScopedEnginePreference() {
  if (before_) prefs_.set(name_, *before_);
}

NativeTexts NativeSongTexts(const ResultsContext& cx, const Song& song) {
  return WithNativeLanguage(cx.prefs, [&song] {
    return NativeTexts{song.subtitle, song.artist, song.display_full_title()};
  });
}

}  // namespace qlv::Results
