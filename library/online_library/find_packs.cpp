/*
 * Draws the Find Packs page from the pack client's own records at every build, and turns presses
 * into calls on that client or into changes of a small search state. MakeFindPacksPage hands the
 * library a row builder holding one shared Page; its rows give the archive's state, the jobs and
 * the packs found, and pressing a pack opens its own page through the frame. Installing and
 * stopping take two presses, with the question kept in the frame's pending value between them. The
 * free functions at the end put jobs, packs and refusals into words for both kinds of page.
 */
#include "library/online_library/find_packs.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/colors.hpp"
#include "core/typed_reads.hpp"
#include "library/context.hpp"
#include "library/model.hpp"
#include "platform/dialogs.hpp"
#include "results/game_over.hpp"

namespace qlv::library {
namespace {

// The first helping of packs and also the step of "More packs": the list shows 20, then 40, then
// 60. A new search or a return to the newest packs starts again at 20.
constexpr std::size_t kShownAtFirst = 20;
constexpr std::size_t kMostQuery = 64;

// The search as the page keeps it.
struct FindState {
  std::string query;  // empty for the newest packs
  std::size_t count = kShownAtFirst;
};

// Changes ASCII capitals only, so the bytes of letters beyond ASCII pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Size(std::int64_t bytes) {
  return FormatBytes(static_cast<double>(bytes));
}

// The separator goes in only once there is text before it, so one part stands alone and no parts
// give an empty string.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

// True while the job is still to finish; the pack's page then offers to stop it rather than to
// install it.
bool Under(const ArchiveJob& job) {
  return job.State == "waiting" || job.State == "downloading" || job.State == "unpacking";
}

Look::ListRow Info(std::string text, std::string value = {}) {
  Look::ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  return row;
}

Look::ListRow Action(std::string text, std::string value, std::function<void()> act) {
  Look::ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  // The player who pressed is dropped here, since nothing on these pages depends on the side.
  row.action = [act = std::move(act)](std::optional<PlayerNumber>) { act(); };
  return row;
}

// What the page's rows need, shared by the page and the pack pages it opens.
struct Page : std::enable_shared_from_this<Page> {
  Page(const LibraryContext& context, PackSources& client)
      : cx(context), sources(client), state(std::make_shared<FindState>()) {}
  // The context and the client are held by reference, so both must outlive the page.
  const LibraryContext& cx;
  PackSources& sources;
  // Row actions share this object rather than copy it, so a press changes the very search the next
  // build reads, even though the page itself is handed out as const.
  std::shared_ptr<FindState> state;

  std::string site() const { return ArchiveSite(cx); }
  // The pack's own banner, else the theme's fallback, else an empty string where the theme has no
  // such function.
  std::string banner(const ArchivePack& pack) const {
    if (pack.Banner) return *pack.Banner;
    return cx.functions.find(fn::GetFallbackBanner) ? cx.functions.call(fn::GetFallbackBanner)
                                                    : std::string();
  }

  // Packs are listed whatever the list's state is, so those the client already has still show
  // after a failure or during the first fetch.
  void rows(LibraryFrame& frame, std::vector<Look::ListRow>& rows) const {
    LibraryFrame* f = &frame;
    const std::string at = site();
    const ArchiveList list = sources.List();
    const bool ready = list.State == "ready";
    if (list.State == "failed") {
      Look::ListRow row =
          Action(at + " couldn't be reached", "try again", [this] { sources.Refresh(); });
      row.warn = true;
      rows.push_back(std::move(row));
    } else if (!ready) {
      rows.push_back(Info("Getting " + at + "'s list of packs…"));
    }

    for (const ArchiveJob& job : sources.Jobs()) {
      if (job.State == "stopped") continue;
      const JobWords words = WordsOf(job);
      Look::ListRow row =
          Action(words.state + ": " + job.Name, words.value, [this, f, id = job.Id] {
            // The row keeps only the job's id and asks for the pack at the moment of the press; if
            // the client has no record of it, the press does nothing.
            if (const std::optional<ArchivePack> pack = sources.Pack(id)) open(*f, *pack);
          });
      // The prefix keeps this key apart from the "pack:" key of the same pack further down, as one
      // pack can be in both places at once.
      row.key = "job:" + job.Id;
      row.warn = job.State == "failed";
      rows.push_back(std::move(row));
    }

    const std::shared_ptr<FindState> s = state;
    rows.push_back(
        Action("Search", s->query.empty() ? "a pack's name" : s->query, [this, f] { ask(*f); }));
    std::vector<ArchivePack> packs;
    if (!s->query.empty()) {
      rows.push_back(Action("‹  The newest packs", "", [s, f] {
        s->query.clear();
        s->count = kShownAtFirst;
        f->Refresh();
      }));
      // One pack more than is shown is asked for, just to learn whether there are more: with a
      // count of 20 the client is asked for 21, 20 are drawn, and the 21st only brings the "More
      // packs" row.
      packs = sources.Search(s->query, s->count + 1);
    } else {
      packs = sources.Newest(s->count + 1);
    }
    for (std::size_t i = 0; i < packs.size() && i < s->count; ++i) {
      Look::ListRow row =
          Action(packs[i].Name, PackLine(packs[i]), [this, f, pack = packs[i]] { open(*f, pack); });
      row.key = "pack:" + packs[i].Id;
      row.banner = banner(packs[i]);
      rows.push_back(std::move(row));
    }
    if (packs.size() > s->count)
      rows.push_back(Action("More packs", "", [s, f] {
        s->count += kShownAtFirst;
        f->Refresh();
      }));
    if (packs.empty() && ready)
      rows.push_back(
          Info(s->query.empty() ? "Getting the newest packs…" : "No packs by that name"));
    if (ready) rows.push_back(Info("Packs from " + at, std::to_string(list.Count) + " there"));
  }

  // Without a dialog service the press does nothing. A cancelled dialog leaves the search as it
  // was, while an empty answer clears the query and so brings back the newest packs.
  void ask(LibraryFrame& frame) const {
    if (!cx.dialogs) return;
    LibraryFrame* f = &frame;
    TextEntryRequest request;
    request.question = "Search " + site() + "'s packs by name";
    request.initial = state->query;
    request.max_length = kMostQuery;
    request.done = [s = state, f](std::optional<std::string> answer) {
      if (!answer) return;
      s->query = std::move(*answer);
      s->count = kShownAtFirst;
      f->Refresh();
    };
    cx.dialogs->text_entry(std::move(request));
  }

  void open(LibraryFrame& frame, const ArchivePack& listed) const {
    LibraryFrame* f = &frame;
    // The builder holds the page by a shared pointer, so the page lives as long as its item stays
    // open. It also keeps the pack as listed, for when the client no longer has a record of it.
    frame.OpenItem([self = shared_from_this(), f, listed](std::vector<Look::ListRow>& rows) {
      self->item(*f, listed, rows);
    });
    frame.Pending().reset();
    frame.Refresh();
  }

  // A pack's page, from the client's record of it now, else as it was listed.
  void item(LibraryFrame& frame, const ArchivePack& listed,
            std::vector<Look::ListRow>& rows) const {
    LibraryFrame* f = &frame;
    const ArchivePack pack = sources.Pack(listed.Id).value_or(listed);
    const std::string at = site();
    const std::string id = pack.Id;
    rows.push_back(Action("‹  All packs", "", [f] {
      f->CloseItem();
      f->Refresh();
    }));
    Look::ListRow name =
        Info(pack.Name, std::to_string(pack.Songs) + " songs · " + Size(pack.Bytes));
    name.accent = true;
    name.banner = banner(pack);
    rows.push_back(std::move(name));
    rows.push_back(Info("Sync", SyncWords(pack.Sync)));
    if (pack.Date) rows.push_back(Info("Added", *pack.Date));
    if (!pack.Games.empty()) rows.push_back(Info("Plays in", Joined(pack.Games, ", ")));

    // The cases are tried in order: a job under way, one just installed, a pack already here, and
    // last the offer to install. A failed or stopped job falls through to the later cases, so a
    // failure can be tried again.
    const std::optional<ArchiveJob>& job = pack.Job;
    if (job && Under(*job)) {
      // The first press only sets the pending value and redraws; the row then comes back as a
      // question, and pressing that one acts. The value is cleared before acting, so the question
      // is not asked again by itself.
      if (frame.Pending() == "stop") {
        Look::ListRow row = Action("Stop installing it?", "press again", [this, f, id] {
          f->Pending().reset();
          sources.Stop(id);
          f->Refresh();
        });
        row.warn = true;
        rows.push_back(std::move(row));
      } else {
        const JobWords words = WordsOf(*job);
        rows.push_back(Action(words.state, words.value, [f] {
          f->Pending() = "stop";
          f->Refresh();
        }));
      }
    } else if (job && job->State == "installed") {
      Look::ListRow row =
          Info("Installed: " + std::to_string(job->Songs) + " songs added", "on the wheel");
      row.accent = true;
      rows.push_back(std::move(row));
    } else if (pack.Here) {
      rows.push_back(Info("On this device", pack.Folder.value_or("")));
    } else {
      if (job && job->State == "failed") {
        Look::ListRow row = Info("Couldn't install it", job->Message);
        row.warn = true;
        rows.push_back(std::move(row));
      }
      if (frame.Pending() == "install") {
        Look::ListRow row = Action("Download " + Size(pack.Bytes) + " from " + at + "?",
                                   "press again", [this, f, id, at] {
                                     f->Pending().reset();
                                     const ArchiveInstall answer = sources.Install(id);
                                     // A successful start also clears the message a former refusal
                                     // may have left at the top of the page.
                                     if (answer.ok)
                                       f->SetMessage(std::nullopt);
                                     else
                                       f->SetMessage(RefusalSentence(answer.why, at));
                                     f->Refresh();
                                   });
        row.warn = true;
        rows.push_back(std::move(row));
      } else {
        Look::ListRow row = Action("Install on this device", Size(pack.Bytes), [f] {
          f->Pending() = "install";
          f->Refresh();
        });
        row.accent = true;
        rows.push_back(std::move(row));
      }
    }
    rows.push_back(Action("Its page on " + at, "open", [this, id] { sources.OpenPage(id); }));
  }
};

}  // namespace

std::string ArchiveSite(const LibraryContext& cx) {
  std::string site = Results::WithoutScheme(
      EnginePrefText(cx.system, kPackArchivePreference, kDefaultPackArchive));
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

// The early returns keep the division away from a total of zero and hold the result between 0 and
// 100. Whole-number division rounds down: 2 of 3 bytes give 200 / 3 = 66.
int JobPercent(const ArchiveJob& job) {
  if (job.Total <= 0 || job.Done <= 0) return 0;
  if (job.Done >= job.Total) return 100;
  return static_cast<int>(job.Done * 100 / job.Total);
}

JobWords WordsOf(const ArchiveJob& job) {
  const std::string percent = std::to_string(JobPercent(job)) + "%";
  if (job.State == "downloading")
    return {"Downloading", percent + " · " + Size(job.Done) + " of " + Size(job.Total)};
  if (job.State == "unpacking") return {"Unpacking", percent};
  // A timed wait must be tested before the plain one, as both have the state "waiting". The
  // seconds are rounded up, so 2.1 reads "again in 3s" and a wait not yet over never reads "0s".
  if (job.State == "waiting" && job.WaitSeconds > 0)
    return {job.Message.empty() ? "Waiting" : job.Message,
            "again in " + std::to_string(static_cast<long long>(std::ceil(job.WaitSeconds))) + "s"};
  if (job.State == "waiting") return {"Waiting to download", "next"};
  if (job.State == "installed")
    return {"Installed", std::to_string(job.Songs) + " songs, on the wheel"};
  if (job.State == "failed") return {"Couldn't install it", job.Message};
  // Any state not named above also ends here.
  return {"Stopped", ""};
}

std::string PackLine(const ArchivePack& pack) {
  std::string line = std::to_string(pack.Songs) + " songs · " + Size(pack.Bytes);
  // A stopped or failed job says nothing about the pack in the list, so the line then depends on
  // `Here` alone. A running one is added in small letters, as in "· downloading 40% · 2.0 KB of
  // 5.0 KB".
  if (pack.Job && pack.Job->State != "stopped" && pack.Job->State != "failed") {
    if (pack.Job->State == "installed") return line + " · on this device";
    const JobWords words = WordsOf(*pack.Job);
    return line + " · " + Lower(words.state) + " " + words.value;
  }
  if (pack.Here) line += " · on this device";
  return line;
}

std::string SyncWords(const std::string& sync) {
  if (sync == "null") return "null (synced to the music)";
  if (sync == "9ms") return "ITG (+9 ms)";
  if (sync == "n/a") return "not given";
  // Any other value is shown as the archive gives it.
  return sync;
}

std::string RefusalSentence(const std::string& why, const std::string& site) {
  if (why == "Off") return "Packs from " + site + " aren't available on this device.";
  if (why == "Unknown") return site + " doesn't list that pack any more.";
  if (why == "Here") return "It's on this device already.";
  if (why == "Busy") return "It's being installed already.";
  if (why == "Full") return "Eight packs are waiting already. Let some finish first.";
  // A reason not listed here is shown as it came, so the player still gets some answer.
  return why;
}

std::optional<LibraryPage> MakeFindPacksPage(const LibraryContext& cx) {
  // Looked at once, as the page is made: a client that becomes available later brings no page
  // until the pages are made again.
  if (!cx.pack_sources || !cx.pack_sources->Available()) return std::nullopt;
  // It has to be made as a shared pointer, because opening a pack calls shared_from_this.
  std::shared_ptr<const Page> page = std::make_shared<Page>(cx, *cx.pack_sources);
  LibraryPage out;
  out.label = "Find Packs";
  out.rows = [page](LibraryFrame& frame, std::vector<Look::ListRow>& rows) {
    page->rows(frame, rows);
  };
  return out;
}

}  // namespace qlv::library
