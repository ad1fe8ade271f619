#pragma once
// The package service: a flag that downloaded packs wait to be read.

#include <string_view>

#include "platform/packages.hpp"

namespace qlv::host {

class HostPackageService : public PackageService {
 public:
  PackageState GetState() const override { return {}; }
  std::vector<PackageOffer> GetAvailable() const override { return {}; }
  std::vector<InstalledPackage> GetInstalled() const override { return {}; }
  std::optional<GameUpdate> GetGameUpdate() const override { return std::nullopt; }
  PackageReloads GetReloadNeeded() const override { return {false, songs_reload_needed_, false}; }
  void CheckForUpdates(const std::string&) override {}
  bool IsChecking() const override { return false; }
  bool IsBusy() const override { return false; }
  void Install(const std::string&) override {}
  void InstallAll() override {}
  void Remove(const std::string&) override {}
  // Clears the flag named by `what` ("Songs"); other names are not flags of this service.
  void ClearReloadNeeded(std::string_view what) override {
    if (what == "Songs") songs_reload_needed_ = false;
  }
  void ReloadTheme() override {}
  void RefreshNoteSkins() override {}
  bool OpenGameUpdate() override { return false; }
  void set_songs_reload_needed(bool on) { songs_reload_needed_ = on; }

 private:
  bool songs_reload_needed_ = false;
};

}  // namespace qlv::host
