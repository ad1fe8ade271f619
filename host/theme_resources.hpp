#pragma once
// The theme's resources: language strings ("languages/en.ini") and the screen configuration
// ("screens.ini"), both read from the theme folder "/Themes/Quorlavine".
//
// Every text value read is offered to the value resolver (the system's), so that a value
// written as an expression ("ThemePref.PreferredStyle == auto") is answered at every read.

#include <functional>
#include <string>
#include <vector>

#include "host/files/ini.hpp"
#include "host/listener_list.hpp"
#include "platform/theme.hpp"

namespace qlv::host {

class HostFileSystem;
class HostLog;

class HostThemeResources : public ThemeResources {
 public:
  static constexpr const char* kFolderName = "Quorlavine";
  static constexpr const char* kFolderPath = "/Themes/Quorlavine";

  HostThemeResources(HostFileSystem& files, HostLog& log);

  bool has_string(const std::string& section, const std::string& key) const override;
  std::string get_string(const std::string& section, const std::string& key) const override;
  std::string current_language() const override { return "en"; }
  Value metric(const std::string& section, const std::string& key) const override;
  // Reads the screen configuration again; values set by set_metric are dropped.
  void reload_metrics() override;
  [[nodiscard]] Subscription set_value_resolver(ValueResolver resolver) override;
  std::optional<std::string> sound_path(const std::string& name) const override;
  [[nodiscard]] Subscription set_sound_resolver(SoundResolver resolver) override;
  std::string folder_name() const override { return kFolderName; }
  std::string display_name() const override { return kFolderName; }
  std::string current_theme() const override { return current_theme_; }
  std::string folder_path() const override { return kFolderPath; }
  // "<theme folder>/Graphics/<name>" when that file exists; else a picture of the same name with
  // another picture extension (.png, .jpg, .jpeg), so "Stage.jpg" finds "Stage.png".
  std::string graphic_path(const std::string& name) const override;
  // A theme installed on this device beside this one: its folder and the name players know it by.
  struct InstalledTheme {
    std::string folder;
    std::string display;
  };
  using InstalledThemes = std::function<std::vector<InstalledTheme>()>;
  // This theme, then the themes a scenario installed beside it, then the installed ones the
  // source gives (asked at every read, so a theme just installed is there at once).
  std::vector<std::string> selectable_themes() const override;
  std::string display_name_of(const std::string& folder) const override;
  void set_installed_themes(InstalledThemes source) { installed_ = std::move(source); }
  // The engine runs that theme from now on: the host keeps drawing this one's layers, counts the
  // switch and tells the listener, which starts the game again in it.
  bool switch_theme(const std::string& name) override;
  void set_switch_listener(std::function<void(const std::string&)> listener) {
    on_switch_ = std::move(listener);
  }
  void add_theme(const std::string& name);
  int theme_switches() const { return theme_switches_; }

  // Reads the language strings and the screen configuration.
  void load();
  void set_string(const std::string& section, const std::string& key, const std::string& text);
  // A language file without that string.
  void remove_string(const std::string& section, const std::string& key);
  void set_metric(const std::string& section, const std::string& key, const Value& value);
  void set_current_theme(std::string name) { current_theme_ = std::move(name); }
  int reload_count() const { return reload_count_; }
  const IniSections& metrics() const { return metrics_; }

 private:
  void read_metrics();

  HostFileSystem& files_;
  HostLog& log_;
  RawIniSections strings_;
  IniSections metrics_;
  std::string current_theme_ = kFolderName;
  ListenerList<ValueResolver> resolvers_;
  ListenerList<SoundResolver> sound_resolvers_;
  int reload_count_ = 0;
  std::vector<std::string> other_themes_;
  InstalledThemes installed_;
  std::function<void(const std::string&)> on_switch_;
  int theme_switches_ = 0;
};

}  // namespace qlv::host
