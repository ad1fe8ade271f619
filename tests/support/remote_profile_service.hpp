#pragma once
// The local test service's profiles kept for accounts: one per account, a zip of the profile
// folder with a version (0: none) and the archive's SHA-256, served to a signed-in account as
// "me/remote-profile" (the version, the digest and whether only signed profiles are taken) and
// "me/remote-profile/archive" (the zip, its ETag carrying the version). A test puts a profile in
// place as another device's upload would. docs/local-service.md lists the endpoints.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qlv::tests {

class LocalService;

class RemoteProfileService {
 public:
  struct Kept {
    long long version = 0;
    std::string archive;
    std::string sha256;
  };

  explicit RemoteProfileService(LocalService& service);
  RemoteProfileService(const RemoteProfileService&) = delete;
  RemoteProfileService& operator=(const RemoteProfileService&) = delete;

  // ---- each call safe from any thread
  // The account's profile becomes this archive, one version on; the new version.
  long long put(const std::string& username, std::string archive);
  // The account's profile at exactly this version (a test's own numbering).
  void set(const std::string& username, std::string archive, long long version);
  // The account has no profile any more (version 0).
  void remove(const std::string& username);
  std::optional<Kept> profile_of(const std::string& username) const;
  // Whether the service takes only profiles as the game saved and signed them.
  void set_signatures_required(bool required);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Kept> profiles_;
  bool signatures_required_ = false;
};

}  // namespace qlv::tests
