#include "online/profile_swap.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/files.hpp"
#include "platform/profiles.hpp"

namespace qlv::online {
namespace {

std::string WithoutSlash(std::string dir) {
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

bool Named(const std::vector<std::string>& names, std::string_view entry) {
  return std::ranges::any_of(names, [entry](const std::string& name) {
    return std::ranges::equal(name, entry, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
}

}  // namespace

std::string StagingFolder(const std::string& dir) {
  return WithoutSlash(dir) + ".incoming/";
}

bool SwapInProfile(FileSystem& files, Profiles& profiles, const std::string& dir,
                   const std::string& zip, const std::vector<std::string>& keep) {
  const std::string here = WithoutSlash(dir);
  const std::string staged = StagingFolder(dir);
  // What an earlier replace left when the program stopped during it.
  files.remove_tree(WithoutSlash(staged));
  auto fail = [&] {
    files.remove_tree(WithoutSlash(staged));
    return false;
  };
  if (here.empty() || !profiles.UnzipProfile(zip, staged, keep) ||
      !files.exists(staged + "Editable.ini"))
    return fail();
  if (!files.is_dir(here)) return files.rename(WithoutSlash(staged), here) || fail();
  // This device's own entries are shared into the new profile, so the swap carries them over.
  for (const std::string& entry : files.list(here))
    if (Named(keep, entry) && !files.copy_tree(here + "/" + entry, staged + entry)) return fail();
  if (!files.exchange(WithoutSlash(staged), here)) return fail();
  // The old profile now has the staging name.
  files.remove_tree(WithoutSlash(staged));
  return true;
}

}  // namespace qlv::online
