#pragma once
// The package service as a test sets it: its state, offers, installed packages and game update
// as the test writes them, and what it was asked, in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packages.hpp"

namespace qlv::tests {

// The package service as a test sets it, with what it was asked.
struct FakePackages : PackageService {
  PackageState state;
  std::vector<PackageOffer> offers;
  std::vector<InstalledPackage> installed;
  std::optional<GameUpdate> update;
  PackageReloads reload;
  std::vector<std::string> asked;

  void ClearReloadNeeded(std::string_view what) override {
    asked.push_back("clear " + std::string(what));
  }
  PackageState GetState() const override { return state; }
  std::vector<PackageOffer> GetAvailable() const override { return offers; }
  std::vector<InstalledPackage> GetInstalled() const override { return installed; }
  std::optional<GameUpdate> GetGameUpdate() const override { return update; }
  PackageReloads GetReloadNeeded() const override { return reload; }
  bool IsChecking() const override { return state.Checking; }
  bool IsBusy() const override { return state.Busy; }
  void CheckForUpdates(const std::string& token) override { asked.push_back("check " + token); }
  void Install(const std::string& id) override { asked.push_back("install " + id); }
  void InstallAll() override { asked.push_back("install all"); }
  void Remove(const std::string& id) override { asked.push_back("remove " + id); }
  void ReloadTheme() override { asked.push_back("reload theme"); }
  void RefreshNoteSkins() override { asked.push_back("refresh noteskins"); }
  bool OpenGameUpdate() override {
    asked.push_back("open update");
    return true;
  }
};

}  // namespace qlv::tests
