// The local test service's store file: read back as written, and an entry of the wrong form
// left out rather than stopping the service as it starts.

#include "tests/support/service_store.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qlv::tests {
namespace {

using nlohmann::json;

// One entry in each table, so a table lost on the way out or back changes the text compared below.
TEST(ServiceStore, AWrittenStoreReadsBackTheSame) {
  ServiceStore store;
  store.accounts["anna"] = {"Anna", json{{"score_submit", true}}};
  store.sessions["t0k3n"] = {"anna", true};
  store.config_features["multiplayer_lan"] = false;
  store.passes["PASS1"] = "anna";
  const std::string text = WriteServiceStore(store);
  const std::optional<ServiceStore> back = ReadServiceStore(text);
  ASSERT_TRUE(back);
  // Comparing the rewritten text covers every field at once, with no need for the structs to have
  // an equality of their own.
  EXPECT_EQ(WriteServiceStore(*back), text);
  EXPECT_EQ(back->accounts.at("anna").display_name, "Anna");
  EXPECT_TRUE(back->sessions.at("t0k3n").keep);
}

// Each case damages one entry, and the expected counts tell whether the whole entry goes or just
// its field: a numeric display name keeps the account (1), an account that is a text loses it (0).
TEST(ServiceStore, AnEntryOfTheWrongFormIsLeftOut) {
  // The two tables no case touches; each case's text ends in a comma before them and gets its
  // closing brace after.
  const std::string tables = R"("config_features":{},"passes":{})";
  const struct {
    const char* name;
    std::string text;
    std::size_t accounts, sessions;
  } cases[] = {
      {"a display name that is a number",
       R"({"accounts":{"anna":{"display_name":5}},"sessions":{},)" + tables + "}", 1, 0},
      {"features that are a list",
       R"({"accounts":{"anna":{"features":[1]}},"sessions":{},)" + tables + "}", 1, 0},
      {"an account that is a text", R"({"accounts":{"anna":"x"},"sessions":{},)" + tables + "}", 0,
       0},
      {"a keep that is a text",
       R"({"accounts":{},"sessions":{"t":{"username":"anna","keep":"yes"}},)" + tables + "}", 0, 1},
      {"a session without its username",
       R"({"accounts":{},"sessions":{"t":{"keep":true}},)" + tables + "}", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ServiceStore> store = ReadServiceStore(c.text);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->accounts.size(), c.accounts);
    EXPECT_EQ(store->sessions.size(), c.sessions);
    // An account that survives has defaults in place of what was damaged or left out.
    for (const auto& [name, account] : store->accounts) {
      EXPECT_EQ(account.display_name, "");
      EXPECT_TRUE(account.features.is_object());
    }
    // "yes" is not true, so that session stays but is not kept.
    for (const auto& [token, session] : store->sessions) EXPECT_FALSE(session.keep);
  }
}

// The last text has all four tables, but its accounts are a number, which counts as missing.
TEST(ServiceStore, ATextThatIsNoStoreReadsAsNone) {
  for (const char* text : {"", "[]", R"({"accounts":{}})",
                           R"({"accounts":3,"sessions":{},)"
                           R"("config_features":{},"passes":{}})"})
    EXPECT_FALSE(ReadServiceStore(text)) << text;
}

}  // namespace
}  // namespace qlv::tests
