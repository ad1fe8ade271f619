// What the service says a play link names, read from the transfer's outcome: each kind of
// answer, and the fields of another kind or out of bounds, which read as absent or as trouble
// and never throw.

#include "host/net/play_link_answer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qlv::host {
namespace {

using Kind = PlayLinkAnswer::Kind;

HttpOutcome Outcome(int status, std::string body) {
  HttpOutcome o;
  o.status = status;
  o.body = std::move(body);
  return o;
}

// A link's answer whose data has these fields besides its id and folder.
std::string Named(const std::string& fields) {
  return R"({"success":true,"data":{"id":"night-drive","folder":"Night Drive")" +
         (fields.empty() ? "" : "," + fields) + "}}";
}

TEST(PlayLinkAnswer, EachAnswerReadsAsItsKind) {
  const struct {
    const char* name;
    int status;
    std::string body;
    Kind want;
  } cases[] = {
      {"a song named", 200, Named(""), Kind::Named},
      {"not found by status", 404, "", Kind::NotFound},
      {"not found by its code", 200,
       R"({"success":false,"error":{"code":"NOT_FOUND","message":"No such link."}})",
       Kind::NotFound},
      {"asked too often", 429, Named(""), Kind::RateLimited},
      {"another error", 500, R"({"success":false,"error":{"code":"OOPS","message":"x"}})",
       Kind::Trouble},
      {"not JSON", 200, "<html>", Kind::Trouble},
      {"no data", 200, R"({"success":true})", Kind::Trouble},
      // A failure without its error, or a success or an error's code of another kind.
      {"a failure without an error", 200, R"({"success":false})", Kind::Trouble},
      {"an error that is no object", 200, R"({"success":false,"error":"NOT_FOUND"})",
       Kind::Trouble},
      {"a success that is a text", 200, R"({"success":"yes","data":{}})", Kind::Trouble},
      {"an error's code that is a number", 200, R"({"success":false,"error":{"code":404}})",
       Kind::Trouble},
      // The song is fetched and kept by its id and folder: each one plain name.
      {"a folder that climbs", 200, R"({"success":true,"data":{"id":"a","folder":"../Elsewhere"}})",
       Kind::Trouble},
      {"an id that climbs", 200, R"({"success":true,"data":{"id":"../../Songs/x","folder":"X"}})",
       Kind::Trouble},
      {"an id with a slash", 200, R"({"success":true,"data":{"id":"a/b","folder":"X"}})",
       Kind::Trouble},
      {"no id", 200, R"({"success":true,"data":{"folder":"X"}})", Kind::Trouble},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPlayLinkAnswer(Outcome(c.status, c.body)).kind, c.want);
  }
  HttpOutcome unreachable;
  unreachable.failure = HttpFailure{};
  EXPECT_EQ(ReadPlayLinkAnswer(unreachable).kind, Kind::Unreachable);
}

TEST(PlayLinkAnswer, AFieldOfAnotherKindReadsAsAbsent) {
  struct Want {
    std::string title;
    std::int64_t bytes = 0;
    int meter = 0;
    bool chosen = false, players_only = false;
  };
  const struct {
    const char* name;
    std::string fields;
    Want want;
  } cases[] = {
      {"every field",
       R"("title":"T","bytes":512,"players_only":true,"chart":{"meter":9,"chosen":true})",
       {"T", 512, 9, true, true}},
      {"flags that are texts", R"("players_only":"yes","chart":{"chosen":1})", {}},
      {"a title that is a number", R"("title":3)", {}},
      {"a size below none", R"("bytes":-5)", {}},
      {"a size past any", R"("bytes":18446744073709551615)", {}},
      {"a meter past an int", R"("chart":{"meter":4294967305})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayLinkAnswer answer = ReadPlayLinkAnswer(Outcome(200, Named(c.fields)));
    ASSERT_EQ(answer.kind, Kind::Named);
    const PlayLinkNamed& n = answer.named;
    EXPECT_EQ(n.id, "night-drive");
    EXPECT_EQ(n.folder, "Night Drive");
    EXPECT_EQ(n.title, c.want.title);
    EXPECT_EQ(n.bytes, c.want.bytes);
    EXPECT_EQ(n.meter, c.want.meter);
    EXPECT_EQ(n.chosen, c.want.chosen);
    EXPECT_EQ(n.players_only, c.want.players_only);
  }
}

}  // namespace
}  // namespace qlv::host
