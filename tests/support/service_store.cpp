/*
 * Turns the store's text into maps and back through one layout, four tables under fixed keys.
 * Reading gives up the whole store when a table is missing, but a bad entry inside a table costs
 * only that entry or the bad field. Writing puts down all four tables even when empty, as the
 * reader insists on them.
 */
#include "tests/support/service_store.hpp"

#include "host/net/json_fields.hpp"
#include "platform/json.hpp"

namespace qlv::tests {

using nlohmann::json;

std::optional<ServiceStore> ReadServiceStore(std::string_view text) {
  const json store = ParseOutsideJson(text);
  const json* accounts = host::JsonObject(store, "accounts");
  const json* sessions = host::JsonObject(store, "sessions");
  const json* config_features = host::JsonObject(store, "config_features");
  const json* passes = host::JsonObject(store, "passes");
  // Text that did not parse ends here too, as no table is found in it.
  if (!accounts || !sessions || !config_features || !passes) return std::nullopt;
  ServiceStore read;
  for (const auto& [name, a] : accounts->items()) {
    if (!a.is_object()) continue;
    const json* features = host::JsonObject(a, "features");
    // Features given as a list, say [1], become an empty object and the account stays.
    read.accounts[name] = {host::JsonText(a, "display_name"),
                           features ? *features : json::object()};
  }
  // Without a text username the session is dropped; a keep of "yes" only reads as false.
  for (const auto& [token, session] : sessions->items())
    if (const json* username = host::JsonField(session, "username");
        username && username->is_string())
      read.sessions[token] = {username->get<std::string>(), host::JsonTrue(session, "keep")};
  for (const auto& [key, on] : config_features->items())
    if (on.is_boolean()) read.config_features[key] = on.get<bool>();
  for (const auto& [pass, username] : passes->items())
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
  // The maps are sorted, so equal stores give equal text.
  return store.dump(2) + "\n";
}

}  // namespace qlv::tests
