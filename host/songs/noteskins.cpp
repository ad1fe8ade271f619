#include "host/songs/noteskins.hpp"

#include "host/files/ini.hpp"
#include "platform/files.hpp"
#include "scene/actor.hpp"

namespace qlv::host {

namespace {

std::vector<std::string> Find(const std::map<std::string, std::vector<std::string>>& table,
                              const std::string& key) {
  auto it = table.find(key);
  return it == table.end() ? std::vector<std::string>{} : it->second;
}

// The product's looks that stand on the styles, by their `Style`.
constexpr std::pair<const char*, const char*> kStyledLooks[] = {{"quorlavine-note", "note"},
                                                                {"quorlavine-vivid", "vivid"},
                                                                {"quorlavine-rainbow", "rainbow"},
                                                                {"quorlavine-flat", "flat"}};

const char* StyleOf(const std::string& noteskin) {
  for (const auto& [name, style] : kStyledLooks)
    if (noteskin == name) return style;
  return nullptr;
}

// The product's bases a noteskin of its own folder may stand on (its `Global` `FallbackNoteSkin`),
// whose art is the product's own where the noteskin has none.
bool OnProductBase(const std::string& base) {
  return base == "quorlavine-common" || base == "quorlavine-styles";
}

// A noteskin folder's settings (sections and keys) for any noteskin but the product's styled
// looks: the product's base it stands on ("[Global] FallbackNoteSkin=quorlavine-common") and its
// `Style`, as an installed package brings them.
constexpr const char* kSettingsFile = "noteskin.ini";
// The most a noteskin's settings file may hold.
constexpr std::size_t kMostSettingsBytes = 64 * 1024;

}  // namespace

HostNoteSkins::HostNoteSkins(const FileSystem* files) : files_(files) {
  stock_["dance"] = {"cel", "default", "metal"};
  names_["dance"] = {"cel",
                     "couples",
                     "default",
                     "metal",
                     "quorlavine",
                     "quorlavine-flat",
                     "quorlavine-note",
                     "quorlavine-rainbow",
                     "quorlavine-vivid"};
  variants_["couples"] = {"couples__blue", "couples__red"};
  for (const char* game : {"pump", "techno", "kb7", "para", "vpx"}) {
    stock_[game] = {"default"};
    names_[game] = {"default"};
  }
}

std::vector<std::string> HostNoteSkins::names(const std::string& game) const {
  return Find(names_, game);
}

std::vector<std::string> HostNoteSkins::stock_names(const std::string& game) const {
  return Find(stock_, game);
}

std::vector<std::string> HostNoteSkins::variants(const std::string& noteskin) const {
  return Find(variants_, noteskin);
}

std::string HostNoteSkins::element_file(const std::string& game, const std::string& noteskin,
                                        const std::string& button,
                                        const std::string& element) const {
  const std::string file = (button.empty() ? element : button + " " + element) + ".png";
  auto path_in = [&](const std::string& folder) {
    return std::string(kFolderPath) + "/" + game + "/" + folder + "/" + file;
  };
  // A noteskin's own file, else the one of the look it stands on.
  const std::string own = path_in(noteskin);
  if (!files_ || files_->exists(own)) return own;
  if (!StyleOf(noteskin) && !OnProductBase(setting(game, noteskin, "Global", "FallbackNoteSkin")))
    return own;
  return path_in("quorlavine");
}

std::string HostNoteSkins::setting(const std::string& game, const std::string& noteskin,
                                   const std::string& section, const std::string& key) const {
  const char* style = StyleOf(noteskin);
  if (style) return game == "dance" && section == "Global" && key == "Style" ? style : "";
  // Any other noteskin's settings are its folder's own (a package's, say), read as they stand.
  if (!files_ || noteskin.empty() || noteskin.find('/') != std::string::npos ||
      noteskin.starts_with("."))
    return {};
  const std::optional<std::string> text =
      files_->read(std::string(kFolderPath) + "/" + game + "/" + noteskin + "/" + kSettingsFile);
  if (!text || text->size() > kMostSettingsBytes) return {};
  const RawIniSections sections = ParseRawIni(*text);
  const auto s = sections.find(section);
  if (s == sections.end()) return {};
  const auto k = s->second.find(key);
  return k == s->second.end() ? std::string() : k->second;
}

Subscription HostNoteSkins::add_drawer(NoteSkinDrawer drawer) {
  return drawers_.add(std::move(drawer));
}

std::unique_ptr<scene::Actor> HostNoteSkins::load(const NoteSkinElement& element) const {
  const std::shared_ptr<NoteSkinDrawer> scripts = drawer();
  if (!scripts) return nullptr;
  std::unique_ptr<scene::Actor> drawn = (*scripts)(element);
  // A noteskin no script draws is drawn as the product's own.
  if (!drawn && element.noteskin != "quorlavine") {
    NoteSkinElement own = element;
    own.noteskin = "quorlavine";
    drawn = (*scripts)(own);
  }
  return drawn;
}

void HostNoteSkins::set_names(const std::string& game, std::vector<std::string> names) {
  names_[game] = std::move(names);
}

void HostNoteSkins::set_stock_names(const std::string& game, std::vector<std::string> names) {
  stock_[game] = std::move(names);
}

void HostNoteSkins::set_variants(const std::string& noteskin, std::vector<std::string> variants) {
  variants_[noteskin] = std::move(variants);
}

}  // namespace qlv::host
