#pragma once
// The local test service's rankings: the board catalog, each board's standings a page at a time
// ("leaderboards/global"), the packs and each pack's board ("leaderboards/packs",
// "leaderboards/packs/<slug>"), the players' public profiles with their areas ("players/<name>"),
// each account's rivals ("rivals") and the head-to-head comparison of an account and a rival
// ("players/<name>/vs/<rival>"). Public answers carry a weak entity tag (W/"<version>", a new
// version at every change of what they show) and the time they may be kept (Cache-Control); a
// request whose If-None-Match holds the tag in force is answered 304 with no body. Rivals and
// comparisons are the account's own: asked with its session, never kept. docs/local-service.md
// lists the endpoints.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qlv::tests {

class LocalService;

class RankingsService {
 public:
  struct Row {
    std::string username, display_name, country;
    double value = 0;
    double charts = 0;
    double level = 0;
    std::string tier{};
    std::string reached_at{};
  };
  struct Pack {
    nlohmann::json record;    // {slug, title, origin, owner, ranked, song_count}
    std::string folder{};     // the song folder it is found by
    std::vector<Row> rows{};  // best first
    std::string game = "dance";
    int charts = 0;
  };
  struct SharedChart {
    nlohmann::json chart;  // {chart_hash, song_title, difficulty, meter, pack_title, steps_type}
    double left_ex = 0, right_ex = 0;
    std::optional<double> left_itg{}, right_itg{};
  };

  explicit RankingsService(LocalService& service);
  ~RankingsService();
  RankingsService(const RankingsService&) = delete;
  RankingsService& operator=(const RankingsService&) = delete;

  // ---- what it serves (each call safe from any thread; every change gives a new tag)
  // The catalog: the board records as the service sends them, in order.
  void set_boards(nlohmann::json boards);
  // A board's standings (for its choice, "" for none), best first: rank is the place in the list.
  void set_standings(const std::string& board, const std::string& key, std::vector<Row> rows);
  // A board of `count` made-up players ("p000001", ...), values falling from `count` * 10.
  void fill_standings(const std::string& board, const std::string& key, int count);
  void add_pack(Pack pack);
  // The areas a player picked: [{code, name, level}].
  void set_areas(const std::string& username, nlohmann::json areas);
  void add_rival(const std::string& username, const std::string& rival, std::string display = {});
  // The ranked charts both have passed, the first named on the left.
  void set_shared(const std::string& username, const std::string& rival,
                  std::vector<SharedChart> charts);

  // ---- what it saw
  // Answers 304 so far.
  int not_modified() const;
  // The If-None-Match of the last request to the path ("" without one).
  std::string last_if_none_match(const std::string& path) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
