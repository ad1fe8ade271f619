#pragma once
// The host's noteskins: a fixed list per game, which tests may replace. The product's five dance
// noteskins have their art in the data folder's NoteSkins (mounted at /NoteSkins): the styled
// looks fall back on "quorlavine" for the art they share, and each has its `Style` in the
// `Global` settings. The scripts that draw the elements are the system's.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/listener_list.hpp"
#include "platform/noteskins.hpp"

namespace qlv {
class FileSystem;
}

namespace qlv::host {

class HostNoteSkins : public NoteSkins {
 public:
  static constexpr const char* kFolderPath = "/NoteSkins";

  explicit HostNoteSkins(const FileSystem* files = nullptr);
  std::vector<std::string> names(const std::string& game) const override;
  std::vector<std::string> stock_names(const std::string& game) const override;
  std::vector<std::string> variants(const std::string& noteskin) const override;
  std::string element_file(const std::string& game, const std::string& noteskin,
                           const std::string& button, const std::string& element) const override;
  std::string setting(const std::string& game, const std::string& noteskin,
                      const std::string& section, const std::string& key) const override;
  Subscription add_drawer(NoteSkinDrawer drawer) override;
  std::unique_ptr<scene::Actor> load(const NoteSkinElement& element) const override;
  // The scripts registered last; null when none are.
  std::shared_ptr<NoteSkinDrawer> drawer() const { return drawers_.last(); }

  void set_names(const std::string& game, std::vector<std::string> names);
  void set_stock_names(const std::string& game, std::vector<std::string> names);
  void set_variants(const std::string& noteskin, std::vector<std::string> variants);

 private:
  const FileSystem* files_;
  std::map<std::string, std::vector<std::string>> names_, stock_, variants_;
  ListenerList<NoteSkinDrawer> drawers_;
};

}  // namespace qlv::host
