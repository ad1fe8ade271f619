#include "tests/support/service_store.hpp"

#include "platform/json.hpp"

namespace qlv::tests {

using nlohmann::json;

std::optional<ServiceStore> ReadServiceStore(std::string_view text) {
  const json store = ParseOutsideJson(text);
  const auto table = [&](const char* key) {
    return store.is_object() && store.contains(key) && store[key].is_object();
  };
  if (!table("accounts") || !table("sessions") || !table("config_features") || !table("passes"))
    return std::nullopt;
  ServiceStore read;
  for (const auto& [name, a] : store["accounts"].items()) {
    if (!a.is_object()) continue;
    ServiceStore::Account account{a.value("display_name", ""), a.value("features", json::object())};
    if (!account.features.is_object()) account.features = json::object();
    read.accounts[name] = std::move(account);
  }
  for (const auto& [token, session] : store["sessions"].items())
    if (session.is_object() && session.value("username", json()).is_string())
      read.sessions[token] = {session["username"].get<std::string>(), session.value("keep", false)};
  for (const auto& [key, on] : store["config_features"].items())
    if (on.is_boolean()) read.config_features[key] = on.get<bool>();
  for (const auto& [pass, username] : store["passes"].items())
    if (username.is_string()) read.passes[pass] = username.get<std::string>();
  return read;
}

std::string WriteServiceStore(const ServiceStore& s) {
  json store{{"accounts", json::object()},
             {"sessions", json::object()},
             {"config_features", json::object()},
             {"passes", json::object()}};
  for (const auto& [name, a] : s.accounts)
    store["accounts"][name] = json{{"display_name", a.display_name}, {"features", a.features}};
  for (const auto& [token, session] : s.sessions)
    store["sessions"][token] = json{{"username", session.username}, {"keep", session.keep}};
  for (const auto& [key, on] : s.config_features) store["config_features"][key] = on;
  for (const auto& [pass, username] : s.passes) store["passes"][pass] = username;
  return store.dump(2) + "\n";
}

}  // namespace qlv::tests
