/*
 * Checks and runs the scenario commands playlinks, playlink and embed. PlayLinkCommandProblem
 * checks a command's words and returns an empty string when they stand; run then indexes and
 * dereferences those words without checking again, so the check has to pass first. A playlink song
 * or hostile command describes a song the host already has as a link and adds it to the local test
 * service, which must be running by then. The open form and the embed commands act on the host
 * directly and need no service.
 */
#include "app/scenario_play_links.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/host.hpp"
#include "host/songs/zip_archive.hpp"
#include "platform/json.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::app {
namespace {

// The page's JSON as a scenario writes it: single quotes stand for double ones.
std::string PageJson(std::string text) {
  // Every single quote is turned, so {'a':1} becomes {"a":1} and a value written this way cannot
  // hold an apostrophe.
  for (char& c : text)
    if (c == '\'') c = '"';
  return text;
}

std::optional<PlayerNumber> Side(const std::string& s) {
  if (s == "P1") return PlayerNumber::P1;
  if (s == "P2") return PlayerNumber::P2;
  return std::nullopt;
}

// The song's files as archive entries, every file of its folder.
std::vector<host::ZipWriteEntry> SongFiles(Session& session, const std::string& song) {
  // A song folder with no real path gives an empty list, not an error.
  const auto real = session.host().files.real_path("/Songs/" + song);
  return real ? host::FolderEntries(*real) : std::vector<host::ZipWriteEntry>{};
}

}  // namespace

bool IsPlayLinkCommand(const std::string& name) {
  return name == "playlinks" || name == "playlink" || name == "embed";
}

std::string PlayLinkCommandProblem(const std::string& name, const std::vector<std::string>& a) {
  if (name == "playlinks") return a.empty() ? "" : "playlinks takes no words";
  if (name == "playlink") {
    if (a.empty()) return "playlink needs song, hostile or open";
    if (a[0] == "song")
      return a.size() == 4 && (a[3] == "own" || a[3] == "download")
                 ? ""
                 : "playlink song needs ID SONG own|download";
    if (a[0] == "hostile")
      return a.size() == 4 &&
                     (a[3] == "absolute" || a[3] == "climbs" || a[3] == "link" || a[3] == "large")
                 ? ""
                 : "playlink hostile needs ID SONG absolute|climbs|link|large";
    if (a[0] == "open") return a.size() == 2 ? "" : "playlink open needs a URL";
    return "playlink needs song, hostile or open: " + a[0];
  }
  if (name == "embed") {
    if (a.size() == 1 && (a[0] == "play" || a[0] == "replay" || a[0] == "off")) return "";
    // Side is tested here because run dereferences its result for the same word.
    if (a.size() == 3 && (a[0] == "options" || a[0] == "force") && Side(a[1])) {
      // Bad JSON has to be caught here: run parses the same text with nlohmann's parse, which
      // throws on it.
      const auto json = ParseOutsideJson(PageJson(a[2]));
      return json.is_discarded() ? "embed " + a[0] + " needs JSON: " + a[2] : "";
    }
    return "embed needs play, replay, off, options P1|P2 JSON or force P1|P2 JSON";
  }
  return "not a play-link command: " + name;
}

std::optional<std::string> PlayLinkScenario::run(const Command& c, Session& session) {
  host::Host& host = session.host();
  const auto& a = c.args;
  if (c.name == "playlinks") {
    if (!session.start_service()) return "playlinks must come before the game starts";
    return std::nullopt;
  }
  if (c.name == "playlink") {
    if (a[0] == "open") {
      host.playlinks.open(a[1]);
      return std::nullopt;
    }
    tests::LocalService* service = session.service();
    if (!service) return "playlinks (or service start) must come first";
    const Song* song = host.songs.find(a[2]);
    if (!song) return "no song " + a[2];
    tests::LocalService::PlayLink link;
    link.id = a[1];
    link.title = song->title;
    link.subtitle = song->subtitle;
    link.artist = song->artist;
    link.pack = song->group;
    link.song_url = service->url() + "/s/" + a[1];
    const bool own = a[0] == "song" && a[3] == "own";
    // An own link names the song's folder without its group: "Pack/Tune" gives "Tune". With no
    // slash, find returns npos, npos + 1 wraps to 0 and the whole dir is kept. The other links use
    // the ID as their folder.
    link.folder = own ? song->dir.substr(song->dir.find('/') + 1) : a[1];
    // The song's hardest single chart.
    const Steps* chart = nullptr;
    // The loop does not stop at a match, so the last single chart in the list wins and the choice
    // rests on the order of the song's steps.
    for (const Steps& s : song->steps)
      if (s.steps_type == "StepsType_Dance_Single") chart = &s;
    if (chart) {
      const Steps& s = *chart;
      // The prefix is cut, then underscores become hyphens and letters lower case:
      // "StepsType_Dance_Single" ends as "dance-single". The difficulty below only loses its
      // prefix and keeps its case.
      std::string type = s.steps_type.substr(std::string_view("StepsType_").size());
      for (char& ch : type) ch = ch == '_' ? '-' : static_cast<char>(std::tolower(ch));
      link.steps_type = type;
      link.difficulty = s.difficulty.substr(std::string_view("Difficulty_").size());
      link.meter = s.meter;
    }
    // An own link carries no archive. A hostile one starts from the song's real files, so the
    // added entry is all that sets it apart from a download.
    if (!own) {
      std::vector<host::ZipWriteEntry> entries = SongFiles(session, song->dir);
      if (a[0] == "hostile") {
        if (a[3] == "absolute") entries.push_back({"/etc/song.ini", "x", false, false});
        if (a[3] == "climbs") entries.push_back({"../../escape.txt", "x", false, false});
        if (a[3] == "link") entries.push_back({"music.ogg", "/etc/passwd", true, false});
        // This case leaves the archive as it is and lowers the host's limit instead, which stays
        // lowered after the command.
        if (a[3] == "large") host.playlinks.set_size_limit(16);
      }
      link.archive = host::WriteZip(entries);
    }
    service->add_play_link(std::move(link));
    return std::nullopt;
  }
  if (c.name == "embed") {
    if (a[0] == "options" || a[0] == "force") {
      const Value rows = ValueFromJson(nlohmann::json::parse(PageJson(a[2])));
      if (a[0] == "options")
        host.embed.apply(*Side(a[1]), rows);
      else
        host.embed.force_next_stage(*Side(a[1]), rows);
      return std::nullopt;
    }
    // No mode at all stands for off; play and replay are passed on as written.
    host.embed.set_mode(a[0] == "off" ? std::nullopt : std::optional<std::string>(a[0]));
    return std::nullopt;
  }
  return "not a play-link command: " + c.name;
}

}  // namespace qlv::app
