// The online library's Find Packs page over a pack-archive client and a library frame of the
// test's own: offered only where the client is available, the list's state, the job rows, the
// newest packs twenty at a time, the search through the text entry, a pack's page with its
// install and stop asked twice, and the refusals as the frame's message.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "library/context.hpp"
#include "library/online_library/find_packs.hpp"
#include "platform/dialogs.hpp"
#include "platform/pack_sources.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {
namespace {

using library::LibraryFrame;
using library::RowBuilder;
using Look::ListRow;

// The client as a test sets it; it records what the page asks.
struct FakePackSources : PackSources {
  // Turned off before MakeFindPacksPage runs, this leaves the test with no page at all.
  bool available = true;
  // The state and the archive's own count. The count is kept apart from packs and feeds the
  // closing row, as in "3 there", so fill sets both together.
  ArchiveList list{"ready", 0};
  std::vector<ArchivePack> packs;  // the newest first
  std::vector<ArchiveJob> jobs;
  // Whether the install was taken and, if not, the word for why. The page turns a known word into
  // a sentence, so "Full" reaches the frame as the one about eight packs waiting.
  ArchiveInstall answer{true, ""};
  std::vector<std::string> installs, stops, pages;
  // Mutable, because the client's questions are const and still have to leave a record of how many
  // packs were asked for.
  mutable std::vector<std::size_t> newest_asked;
  mutable std::vector<std::pair<std::string, std::size_t>> searches;
  int refreshes = 0;

  bool Available() const override { return available; }
  ArchiveList List() const override { return list; }
  void Refresh() override { ++refreshes; }
  std::vector<ArchivePack> Newest(std::size_t n) const override {
    newest_asked.push_back(n);
    // The smaller of the two counts keeps the end iterator inside the vector: 21 asked of 45 gives
    // 21, 21 asked of 2 gives 2. The cast is there because iterator offsets are signed.
    return {packs.begin(), packs.begin() + static_cast<std::ptrdiff_t>(std::min(n, packs.size()))};
  }
  // Matches any part of a name, case included, and keeps the order of packs. Once n are found the
  // rest are passed over.
  std::vector<ArchivePack> Search(const std::string& query, std::size_t n) const override {
    searches.emplace_back(query, n);
    std::vector<ArchivePack> out;
    for (const ArchivePack& p : packs)
      if (out.size() < n && p.Name.find(query) != std::string::npos) out.push_back(p);
    return out;
  }
  // Hands out a copy looked up afresh, so a test can change a pack while its page is open and see
  // the change in the next rows. An unknown id gives nothing.
  std::optional<ArchivePack> Pack(const std::string& id) const override {
    for (const ArchivePack& p : packs)
      if (p.Id == id) return p;
    return std::nullopt;
  }
  std::vector<ArchiveJob> Jobs() const override { return jobs; }
  // The id is recorded before the answer is given, so a refused install counts in installs as
  // well.
  ArchiveInstall Install(const std::string& id) override {
    installs.push_back(id);
    return answer;
  }
  void Stop(const std::string& id) override { stops.push_back(id); }
  void OpenPage(const std::string& id) override { pages.push_back(id); }
};

// The stock dialogs, holding the text entry asked for.
struct FakeDialogs : Dialogs {
  // Kept after its done callback has run, until the next request replaces it. Tests answer the
  // entry by calling done on it themselves.
  std::optional<TextEntryRequest> entry;
  void text_entry(TextEntryRequest request) override { entry = std::move(request); }
  void prompt(PromptRequest) override {}
  void mini_menu(MiniMenuRequest) override {}
  void numpad(NumPadRequest) override {}
  bool is_open() const override { return entry.has_value(); }
  Subscription set_piece(DialogPiece, LayerFactory) override { return {}; }
};

// The library screen's frame, as far as a page uses it.
struct FakeFrame : LibraryFrame {
  std::optional<std::string> message;
  // The rows of the pack page that is open. While it is set, the fixture's rows() shows these in
  // place of the list.
  std::optional<RowBuilder> item;
  // The question waiting for its second press, such as "install" or "stop"; unset when nothing has
  // been asked.
  std::optional<std::string> pending;
  int refreshes = 0;
  void SetMessage(std::optional<std::string> m) override { message = std::move(m); }
  const std::optional<std::string>& Message() const override { return message; }
  // Opening drops the pending question, so a press left half done on one page can't count as the
  // confirmation on another.
  void OpenItem(RowBuilder rows) override {
    item = std::move(rows);
    pending.reset();
  }
  void CloseItem() override {
    item.reset();
    pending.reset();
  }
  bool ItemOpen() const override { return item.has_value(); }
  // A reference, so the page sets and clears the question in place and the tests can plant one
  // beforehand.
  std::optional<std::string>& Pending() override { return pending; }
  const online::AccountRecord* ShownAccount() const override { return nullptr; }
  bool Leaving() const override { return false; }
  void LeaveTo(const std::string&) override {}
  std::string Token() const override { return ""; }
  void Refresh() override { ++refreshes; }
};

// A pack not yet on the device and without a job, date or games. Its size reads "3.0 MB" in the
// rows. The Sync of "null" is a real value with words of its own, not a missing one.
ArchivePack APack(const std::string& id, const std::string& name) {
  ArchivePack p;
  p.Id = id;
  p.Name = name;
  p.Songs = 12;
  p.Bytes = 3 * 1024 * 1024;
  p.Sync = "null";
  return p;
}

// The id is that of the first pack fill makes, so the job's row can open that pack's page. The
// name is "Pack One" rather than "Pack 1", which keeps the job's text apart from the pack's own
// row.
ArchiveJob AJob(const std::string& state, std::int64_t done = 0, std::int64_t total = 0) {
  ArchiveJob j;
  j.Id = "p1";
  j.Name = "Pack One";
  j.State = state;
  j.Done = done;
  j.Total = total;
  return j;
}

// A base of its own because bases are built in the order they are listed: the fakes exist before
// ScreenTest is given their addresses and are destroyed after it.
struct FakesHolder {
  FakePackSources sources;
  FakeDialogs dialogs;
};

// Drives the page as a player would: a test sets the fakes, reads the rows and presses them by
// their text. Rows are built anew at each reading, so no step is needed to bring them up to date.
class FindPacksTest : public FakesHolder, public ScreenTest {
 public:
  // Without the client, pack_sources is left as the harness has it and only the dialogs are
  // replaced. The preference supplies the host name that the rows and questions quote.
  explicit FindPacksTest(bool with_client = true)
      : ScreenTest({.prefs = {{kPackArchivePreference, Value("https://packs.example.org/")}},
                    .services = [this, with_client](ServiceSwaps& s) {
                      if (with_client) s.pack_sources = &sources;
                      s.dialogs = &dialogs;
                    }}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  // The page made once, as the library screen makes it.
  library::LibraryPage& page() {
    // Made at first use, so a test can set the client before the page exists. The same page then
    // serves every later call, which lets presses of "More packs" and "Search" build on each
    // other.
    if (!page_) {
      page_ = library::MakeFindPacksPage(cx());
      EXPECT_TRUE(page_);
    }
    return *page_;
  }
  // Each call runs the builder again and so asks the client again, which adds to newest_asked or
  // searches when the list is showing. The tests look at back() for the latest question.
  std::vector<ListRow> rows() {
    std::vector<ListRow> out;
    if (frame.item)
      (*frame.item)(out);
    else
      page().rows(frame, out);
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const ListRow& r : rows()) out.push_back(r.text);
    return out;
  }
  // The first row with that text, as a copy whose action can still be called after the list it
  // came from is gone.
  std::optional<ListRow> row(const std::string& text) {
    for (ListRow& r : rows())
      if (r.text == text) return r;
    return std::nullopt;
  }
  // Chooses the row of that text; false when there is none to choose.
  bool press(const std::string& text) {
    const std::optional<ListRow> r = row(text);
    // An info row is there to be read, so it can't be pressed even if it carries an action.
    if (!r || !r->action || r->info) return false;
    r->action(std::nullopt);
    return true;
  }
  // Replaces the packs with "Pack 1" to "Pack n", ids "p1" to "pn", and marks the list ready with
  // that count. Any reference into the old packs is void afterwards, and a different state has to
  // be set after this call.
  void fill(int n) {
    sources.packs.clear();
    for (int i = 1; i <= n; ++i)
      sources.packs.push_back(APack("p" + std::to_string(i), "Pack " + std::to_string(i)));
    sources.list = {"ready", n};
  }
  FakeFrame frame;

 private:
  std::optional<library::LibraryPage> page_;
};

// The services are chosen while the fixture is constructed, so a missing client needs a fixture of
// its own rather than a setting inside the test.
class FindPacksWithoutClientTest : public FindPacksTest {
 public:
  FindPacksWithoutClientTest() : FindPacksTest(false) {}
};

TEST_F(FindPacksWithoutClientTest, ThereIsNoPage) {
  // A client that is absent has the same result as one that is unavailable: an empty optional
  // instead of a page.
  EXPECT_FALSE(library::MakeFindPacksPage(cx()));
}

// Calls MakeFindPacksPage directly, since page() would keep the first page it made and
// availability is looked at when the page is made.
TEST_F(FindPacksTest, IsOfferedOnlyWhileTheClientIsAvailable) {
  sources.available = false;
  EXPECT_FALSE(library::MakeFindPacksPage(cx()));
  sources.available = true;
  const std::optional<library::LibraryPage> made = library::MakeFindPacksPage(cx());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->label, "Find Packs");
  EXPECT_TRUE(made->rows);
  EXPECT_FALSE(made->browser);
  EXPECT_FALSE(made->account);
  EXPECT_FALSE(made->check);
  // Only the host is shown: the scheme and the closing slash of the preference are gone.
  EXPECT_EQ(library::ArchiveSite(cx()), "packs.example.org");
}

TEST_F(FindPacksTest, TheListsStateLeadsAndEndsThePage) {
  struct Case {
    const char* state;
    int packs;
    std::vector<std::string> texts;
  };
  // The closing "Packs from" row needs a ready list, and so does "Getting the newest packs…",
  // which stands in when there are none. A failed list still shows the packs it has, below the row
  // that offers another try.
  const Case cases[] = {
      {"failed", 0, {"packs.example.org couldn't be reached", "Search"}},
      {"fetching", 0, {"Getting packs.example.org's list of packs…", "Search"}},
      {"ready", 0, {"Search", "Getting the newest packs…", "Packs from packs.example.org"}},
      {"ready", 2, {"Search", "Pack 1", "Pack 2", "Packs from packs.example.org"}},
      {"failed", 1, {"packs.example.org couldn't be reached", "Search", "Pack 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " with " + std::to_string(c.packs));
    fill(c.packs);
    // Has to follow fill, which sets the state to "ready".
    sources.list.State = c.state;
    EXPECT_EQ(texts(), c.texts);
  }
  fill(3);
  EXPECT_EQ(row("Packs from packs.example.org")->value, "3 there");
  EXPECT_TRUE(row("Packs from packs.example.org")->info);
  sources.list.State = "failed";
  const ListRow failed = *row("packs.example.org couldn't be reached");
  EXPECT_EQ(failed.value, "try again");
  EXPECT_TRUE(failed.warn);
  EXPECT_TRUE(press(failed.text));
  // Pressing the failed row is what asks the client to fetch the list again.
  EXPECT_EQ(sources.refreshes, 1);
  sources.list.State = "fetching";
  EXPECT_TRUE(row("Getting packs.example.org's list of packs…")->info);
}

TEST_F(FindPacksTest, ShowsTheNewestTwentyAtATime) {
  fill(45);
  std::vector<ListRow> shown = rows();
  // One more than the twenty shown. The extra pack is never listed; its presence tells the page to
  // offer "More packs".
  EXPECT_EQ(sources.newest_asked.back(), 21u);
  // The space in "Pack " matters: it leaves out "Packs from packs.example.org", and "More packs"
  // doesn't begin that way, so only pack rows are counted.
  const auto packs = [](const std::vector<ListRow>& rs) {
    return std::count_if(rs.begin(), rs.end(),
                         [](const ListRow& r) { return r.text.starts_with("Pack "); });
  };
  EXPECT_EQ(packs(shown), 20);
  ASSERT_TRUE(press("More packs"));
  EXPECT_GT(frame.refreshes, 0);
  EXPECT_EQ(packs(rows()), 40);
  EXPECT_EQ(sources.newest_asked.back(), 41u);
  ASSERT_TRUE(press("More packs"));
  // The limit is now 60, but only 45 packs exist, so all are listed and there is no extra one to
  // call for another "More packs".
  EXPECT_EQ(packs(rows()), 45);
  EXPECT_FALSE(row("More packs"));

  // A pack's row: its line and its banner, else the fallback banner.
  sources.packs[0].Banner = "http://127.0.0.1:1/b.png";
  EXPECT_EQ(row("Pack 1")->value, "12 songs · 3.0 MB");
  EXPECT_EQ(row("Pack 1")->banner, "http://127.0.0.1:1/b.png");
  EXPECT_EQ(row("Pack 2")->banner, sys.functions.call(fn::GetFallbackBanner));
}

TEST_F(FindPacksTest, SearchesByNameThroughTheTextEntry) {
  fill(30);
  // The fifth pack, renamed so that exactly one matches "Neon".
  sources.packs[4].Name = "Neon Pack";
  EXPECT_EQ(row("Search")->value, "a pack's name");
  EXPECT_FALSE(row("‹  The newest packs"));
  // Widens the list to forty first, so that the steps below can tell a kept limit from one put
  // back to twenty.
  ASSERT_TRUE(press("More packs"));
  ASSERT_TRUE(press("Search"));
  ASSERT_TRUE(dialogs.entry);
  EXPECT_EQ(dialogs.entry->question, "Search packs.example.org's packs by name");
  EXPECT_EQ(dialogs.entry->initial, "");
  EXPECT_EQ(dialogs.entry->max_length, 64u);

  // Cancelled: nothing changes.
  dialogs.entry->done(std::nullopt);
  EXPECT_EQ(row("Search")->value, "a pack's name");
  // Still 41: cancelling keeps the widened list as well as the empty search.
  EXPECT_EQ(sources.newest_asked.back(), 41u);

  ASSERT_TRUE(press("Search"));
  dialogs.entry->done("Neon");
  EXPECT_EQ(row("Search")->value, "Neon");
  // A search starts again at twenty, plus the one extra, although the newest packs had been
  // widened to forty.
  EXPECT_EQ(sources.searches.back(), (std::pair<std::string, std::size_t>{"Neon", 21}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Search", "‹  The newest packs", "Neon Pack",
                                               "Packs from packs.example.org"}));
  ASSERT_TRUE(press("Search"));
  // The entry opens with the search in force, ready to be changed.
  EXPECT_EQ(dialogs.entry->initial, "Neon");
  dialogs.entry->done("Nothing like it");
  // An empty search result is final, so it has a row of its own instead of the one that says packs
  // are still coming.
  EXPECT_TRUE(row("No packs by that name"));
  EXPECT_FALSE(row("Getting the newest packs…"));

  ASSERT_TRUE(press("‹  The newest packs"));
  EXPECT_EQ(row("Search")->value, "a pack's name");
  // Leaving the search also puts the limit back: 21 is asked, not the 41 from before it.
  EXPECT_EQ(sources.newest_asked.back(), 21u);
  EXPECT_FALSE(row("‹  The newest packs"));
}

TEST_F(FindPacksTest, JobsLeadWithTheirWords) {
  fill(1);
  struct Case {
    // Given to both the client's job list and the pack, since the leading row and the pack's line
    // are checked separately.
    ArchiveJob job;
    const char* text;
    const char* value;
    bool warn;
    const char* line;  // the pack's line with that job
  };
  ArchiveJob wait = AJob("waiting");
  // Rounded up to whole seconds: 4.2 reads "again in 5s", while an even 2 stays "again in 2s".
  wait.WaitSeconds = 4.2;
  // A waiting job's message takes the place of the word "Waiting". Within the pack's line its
  // first letter becomes small.
  wait.Message = "The archive is busy";
  ArchiveJob plain_wait = AJob("waiting");
  plain_wait.WaitSeconds = 2;
  ArchiveJob installed = AJob("installed");
  installed.Songs = 12;
  ArchiveJob failed = AJob("failed");
  failed.Message = "Its archive is damaged";
  // The percentage is done over total: 2048 of 5120 is 40%, 1 of 3 is cut to 33%, and a total of
  // zero gives 0% rather than a division. Only the failed job warns, and it adds nothing to its
  // pack's line.
  const Case cases[] = {
      {AJob("downloading", 2048, 5120), "Downloading: Pack One", "40% · 2.0 KB of 5.0 KB", false,
       "12 songs · 3.0 MB · downloading 40% · 2.0 KB of 5.0 KB"},
      {AJob("downloading", 100, 0), "Downloading: Pack One", "0% · 100 B of 0 B", false,
       "12 songs · 3.0 MB · downloading 0% · 100 B of 0 B"},
      {AJob("unpacking", 1, 3), "Unpacking: Pack One", "33%", false,
       "12 songs · 3.0 MB · unpacking 33%"},
      {wait, "The archive is busy: Pack One", "again in 5s", false,
       "12 songs · 3.0 MB · the archive is busy again in 5s"},
      {plain_wait, "Waiting: Pack One", "again in 2s", false,
       "12 songs · 3.0 MB · waiting again in 2s"},
      {AJob("waiting"), "Waiting to download: Pack One", "next", false,
       "12 songs · 3.0 MB · waiting to download next"},
      {installed, "Installed: Pack One", "12 songs, on the wheel", false,
       "12 songs · 3.0 MB · on this device"},
      {failed, "Couldn't install it: Pack One", "Its archive is damaged", true,
       "12 songs · 3.0 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sources.jobs = {c.job};
    sources.packs[0].Job = c.job;
    const std::vector<ListRow> shown = rows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].value, c.value);
    EXPECT_EQ(shown[0].warn, c.warn);
    EXPECT_EQ(row("Pack 1")->value, c.line);
  }
  // A stopped job is not listed; its pack's line says only where the pack is.
  sources.jobs = {AJob("stopped")};
  sources.packs[0].Job = sources.jobs[0];
  EXPECT_EQ(texts()[0], "Search");
  EXPECT_EQ(row("Pack 1")->value, "12 songs · 3.0 MB");
  sources.packs[0].Here = true;
  EXPECT_EQ(row("Pack 1")->value, "12 songs · 3.0 MB · on this device");

  // A job row opens its pack's page while the client knows the pack, else nothing.
  sources.jobs = {AJob("downloading", 1, 2)};
  ASSERT_TRUE(press("Downloading: Pack One"));
  EXPECT_TRUE(frame.item);
  // Closes the pack's page by hand, because rows() would otherwise go on showing it and the job's
  // row couldn't be found.
  frame.item.reset();
  // The row can still be pressed, but Pack finds nothing under this id, so no page opens.
  sources.jobs[0].Id = "gone";
  ASSERT_TRUE(press("Downloading: Pack One"));
  EXPECT_FALSE(frame.item);
}

TEST_F(FindPacksTest, APacksPageInstallsOnTheSecondPress) {
  fill(2);
  ArchivePack& p = sources.packs[0];
  p.Bytes = 1024;
  p.Sync = "9ms";
  p.Date = "2026-03-01";
  p.Games = {"dance", "pump"};
  // A question left over from elsewhere, to show that opening a pack's page clears it.
  frame.pending = "remove";
  ASSERT_TRUE(press("Pack 1"));
  ASSERT_TRUE(frame.item);
  EXPECT_FALSE(frame.pending);
  // "Added" and "Plays in" are here because this pack was given a date and games; a pack without
  // them has neither row.
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"‹  All packs", "Pack 1", "Sync", "Added", "Plays in",
                                      "Install on this device", "Its page on packs.example.org"}));
  const ListRow name = *row("Pack 1");
  EXPECT_EQ(name.value, "12 songs · 1.0 KB");
  EXPECT_TRUE(name.accent);
  EXPECT_TRUE(name.info);
  EXPECT_EQ(name.banner, sys.functions.call(fn::GetFallbackBanner));
  EXPECT_EQ(row("Sync")->value, "ITG (+9 ms)");
  EXPECT_EQ(row("Added")->value, "2026-03-01");
  EXPECT_EQ(row("Plays in")->value, "dance, pump");
  EXPECT_EQ(row("Install on this device")->value, "1.0 KB");
  EXPECT_TRUE(row("Install on this device")->accent);

  // The first press only asks.
  ASSERT_TRUE(press("Install on this device"));
  EXPECT_TRUE(sources.installs.empty());
  EXPECT_EQ(frame.pending, "install");
  // The question takes the place of the install row and states the size and the source. The copy's
  // text is used below to find the same row again.
  const ListRow ask = *row("Download 1.0 KB from packs.example.org?");
  EXPECT_EQ(ask.value, "press again");
  EXPECT_TRUE(ask.warn);
  EXPECT_FALSE(row("Install on this device"));
  // Refused: the sentence becomes the frame's message.
  sources.answer = {false, "Full"};
  ASSERT_TRUE(press(ask.text));
  EXPECT_EQ(sources.installs, std::vector<std::string>{"p1"});
  // A refusal ends the question too, so another try starts from "Install on this device" and needs
  // both presses again.
  EXPECT_FALSE(frame.pending);
  EXPECT_EQ(frame.message, "Eight packs are waiting already. Let some finish first.");
  // Accepted: the message goes.
  sources.answer = {true, ""};
  ASSERT_TRUE(press("Install on this device"));
  ASSERT_TRUE(press(ask.text));
  // Two calls: the refused one and the accepted one. The first presses added none.
  EXPECT_EQ(sources.installs.size(), 2u);
  EXPECT_FALSE(frame.message);

  ASSERT_TRUE(press("Its page on packs.example.org"));
  EXPECT_EQ(sources.pages, std::vector<std::string>{"p1"});
  ASSERT_TRUE(press("‹  All packs"));
  EXPECT_FALSE(frame.item);
  EXPECT_EQ(texts()[0], "Search");
}

TEST_F(FindPacksTest, APacksPageFollowsItsJob) {
  fill(1);
  ASSERT_TRUE(press("Pack 1"));
  ArchivePack& p = sources.packs[0];
  // Picks out the rows that depend on the job. The offset of three holds only because this pack
  // has no date or games, whose rows would come after Sync.
  const auto after_games = [this] {
    const std::vector<ListRow> shown = rows();
    // "‹  All packs", the name, Sync; then the job's rows, then the archive's page.
    return std::vector<ListRow>(shown.begin() + 3, shown.end() - 1);
  };

  // Under way: its words; the first press asks to stop, the second stops it.
  for (const char* state : {"waiting", "downloading", "unpacking"}) {
    SCOPED_TRACE(state);
    p.Job = AJob(state, 1, 4);
    // Begins each state with no question open, so the first row is the job's words.
    frame.pending.reset();
    std::vector<ListRow> shown = after_games();
    ASSERT_EQ(shown.size(), 1u);
    // Compared with the library's own words for the job; the wording itself is checked where the
    // jobs lead the list.
    EXPECT_EQ(shown[0].text, library::WordsOf(*p.Job).state);
    shown[0].action(std::nullopt);
    EXPECT_EQ(frame.pending, "stop");
    shown = after_games();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Stop installing it?");
    EXPECT_EQ(shown[0].value, "press again");
    EXPECT_TRUE(shown[0].warn);
    shown[0].action(std::nullopt);
    EXPECT_FALSE(frame.pending);
  }
  // One stop for each of the three states, so the first presses stopped nothing.
  EXPECT_EQ(sources.stops, (std::vector<std::string>{"p1", "p1", "p1"}));

  struct Case {
    const char* name;
    std::optional<ArchiveJob> job;
    bool here;
    std::vector<std::pair<std::string, std::string>> rows;  // text and value
  };
  ArchiveJob installed = AJob("installed");
  // Unlike the pack's twelve songs, so the row is seen to count what the job added.
  installed.Songs = 7;
  ArchiveJob failed = AJob("failed");
  failed.Message = "It holds no songs";
  // A finished job speaks for itself, while a pack that was here already shows its folder. After a
  // failure the reason stands above a new offer to install; after a stop only the offer remains.
  const Case cases[] = {
      {"installed here", installed, true, {{"Installed: 7 songs added", "on the wheel"}}},
      {"here from before", std::nullopt, true, {{"On this device", "/Songs/Pack 1"}}},
      {"failed",
       failed,
       false,
       {{"Couldn't install it", "It holds no songs"}, {"Install on this device", "3.0 MB"}}},
      {"stopped", AJob("stopped"), false, {{"Install on this device", "3.0 MB"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.Job = c.job;
    p.Here = c.here;
    // The folder goes with Here: set for a pack on the device, empty otherwise.
    p.Folder = c.here ? std::optional<std::string>("/Songs/Pack 1") : std::nullopt;
    std::vector<std::pair<std::string, std::string>> got;
    for (const ListRow& r : after_games()) got.emplace_back(r.text, r.value);
    EXPECT_EQ(got, c.rows);
  }
  p.Job = failed;
  p.Here = false;
  EXPECT_TRUE(row("Couldn't install it")->warn);
  EXPECT_TRUE(row("Couldn't install it")->info);

  // The client no longer knows the pack: its page stands as it was listed.
  sources.packs.clear();
  EXPECT_EQ(row("Sync")->value, "null (synced to the music)");
  EXPECT_TRUE(row("Install on this device"));
}

TEST(FindPacksWords, SyncWordsAndRefusals) {
  // Known values get words; one that isn't known, such as "+4ms", is shown as it came.
  const std::pair<const char*, const char*> syncs[] = {{"null", "null (synced to the music)"},
                                                       {"9ms", "ITG (+9 ms)"},
                                                       {"n/a", "not given"},
                                                       {"+4ms", "+4ms"}};
  for (const auto& [sync, words] : syncs) EXPECT_EQ(library::SyncWords(sync), words);
  // The first five are the words the page knows, some of whose sentences name the site. Anything
  // else passes through unchanged, so a full sentence given as the reason can be shown as it is.
  const std::pair<const char*, const char*> refusals[] = {
      {"Off", "Packs from a.example aren't available on this device."},
      {"Unknown", "a.example doesn't list that pack any more."},
      {"Here", "It's on this device already."},
      {"Busy", "It's being installed already."},
      {"Full", "Eight packs are waiting already. Let some finish first."},
      {"Nope", "Nope"},
      {"The archive is closed today.", "The archive is closed today."}};
  for (const auto& [why, sentence] : refusals)
    EXPECT_EQ(library::RefusalSentence(why, "a.example"), sentence);
  EXPECT_EQ(library::JobPercent(AJob("downloading", 5, 0)), 0);
  // 99.9 is cut to 99, so 100 isn't shown before the work is done. More done than the total stops
  // at 100, and a total of zero gives 0.
  EXPECT_EQ(library::JobPercent(AJob("downloading", 999, 1000)), 99);
  EXPECT_EQ(library::JobPercent(AJob("downloading", 2000, 1000)), 100);
}

}  // namespace
}  // namespace qlv::tests
