#pragma once
// Theme resources: language strings, screen configuration values, the theme's folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/subscription.hpp"
#include "platform/value.hpp"

namespace qlv {

class ThemeResources {
 public:
  // Answers a configuration value that is an expression of the system's
  // ("ThemePref.PreferredStyle == auto"); nothing when the text is not one of its.
  using ValueResolver = std::function<std::optional<Value>(const std::string& expression)>;
  // Answers a theme sound's name ("ScreenGameOver music") with the path of the sound to play;
  // nothing when the scripts have no answer for that name.
  using SoundResolver = std::function<std::optional<std::string>(const std::string& name)>;

  virtual ~ThemeResources() = default;
  virtual bool has_string(const std::string& section, const std::string& key) const = 0;
  // The text of a language string; the key itself when it is missing.
  virtual std::string get_string(const std::string& section, const std::string& key) const = 0;
  virtual std::string current_language() const = 0;
  // A screen configuration value, typed; nil when absent. A text value is first offered to the
  // value resolver, whose answer is given instead when it has one.
  virtual Value metric(const std::string& section, const std::string& key) const = 0;
  // The resolver set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_value_resolver(ValueResolver resolver) = 0;
  virtual void reload_metrics() = 0;
  virtual std::string folder_name() const = 0;  // also this theme's section in ThemePrefs.ini
  virtual std::string display_name() const = 0;
  virtual std::string current_theme() const = 0;  // the theme the engine runs now
  // The theme's folder as a virtual path ("/Themes/Quorlavine").
  virtual std::string folder_path() const = 0;
  // The path of a theme graphic, a name under the theme's graphics folder
  // ("_Quorlavine/ui/frame.png"); the path of the name itself when no such graphic exists.
  virtual std::string graphic_path(const std::string& name) const = 0;
  // The path of a theme sound by name: the sound resolver's answer, else a file of that name in
  // the theme's sounds folder; nothing when neither has one. A build without the scripts'
  // answers has only the files.
  virtual std::optional<std::string> sound_path(const std::string& /*name*/) const {
    return std::nullopt;
  }
  // The resolver set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_sound_resolver(SoundResolver /*resolver*/) { return {}; }
  // The themes the operator may choose, by folder name; none on a build that cannot switch.
  virtual std::vector<std::string> selectable_themes() const { return {}; }
  // The name players know a theme of that folder by; the folder's name where it has no other.
  virtual std::string display_name_of(const std::string& folder) const { return folder; }
  // Hands the whole display over to that theme; false when the engine cannot.
  virtual bool switch_theme(const std::string& /*name*/) { return false; }
};

}  // namespace qlv
