#pragma once
// The Themes page of the online library screen: the themes on offer, installed or not, each
// with what can be done with it (install, update, switch the game to it), an update of all
// themes at once, the reload of the running theme to take in its update, and a fresh check.
// Themes come as packages of the package service; the page is open to everyone.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/online_library/page.hpp"

namespace qlv::library {

struct LibraryContext;

class ThemesPage : public std::enable_shared_from_this<ThemesPage> {
 public:
  ThemesPage(const LibraryContext& cx, std::weak_ptr<LibraryFrame> frame);

  // GET "packages/catalog?kind=theme" with the shown account: every theme package's banner.
  void ReadCatalog();
  void Rows(LibraryFrame& frame, std::vector<Look::ListRow>& rows);

  const std::map<std::string, std::string>& banners() const { return banners_; }

 private:
  const LibraryContext& cx_;
  std::weak_ptr<LibraryFrame> frame_;
  std::map<std::string, std::string> banners_;  // theme package id -> banner address
};

}  // namespace qlv::library
