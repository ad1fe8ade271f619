#pragma once
// The local test service's store file ("store.json" in its folder): its accounts with their
// features, its sessions, the configuration's features and the sign-in passes,
// {"accounts": {username: {display_name, features}}, "sessions": {token: {username, keep}},
//  "config_features": {key: on}, "passes": {pass: username}}. Read and written here alone, as
// text, so that the service and the fuzzer read it the same way.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qlv::tests {

struct ServiceStore {
  struct Account {
    std::string display_name;
    nlohmann::json features = nlohmann::json::object();  // key -> true
  };
  struct Session {
    std::string username;
    bool keep = false;
  };
  std::map<std::string, Account> accounts;      // by username
  std::map<std::string, Session> sessions;      // by token
  std::map<std::string, bool> config_features;  // by key
  std::map<std::string, std::string> passes;    // pass -> username
};

// The store a file's text holds; an entry of the wrong form is left out. Nothing when the text
// is not a store (not JSON, nested too deep, one of its four tables missing).
std::optional<ServiceStore> ReadServiceStore(std::string_view text);

// The file's text of a store.
std::string WriteServiceStore(const ServiceStore& store);

}  // namespace qlv::tests
