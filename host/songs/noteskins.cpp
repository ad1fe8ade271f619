#include "host/songs/noteskins.hpp"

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
  if (!files_ || files_->exists(own) || !StyleOf(noteskin)) return own;
  return path_in("quorlavine");
}

std::string HostNoteSkins::setting(const std::string& game, const std::string& noteskin,
                                   const std::string& section, const std::string& key) const {
  const char* style = StyleOf(noteskin);
  if (game == "dance" && style && section == "Global" && key == "Style") return style;
  return {};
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
