#include "songselect/song_search.hpp"

#include <utf8proc.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/screen_names.hpp"
#include "core/system.hpp"

namespace qlv {
namespace {

constexpr int kMostLevel = SongSearchIndex::kMostLevel;
constexpr utf8proc_option_t kFolding =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);

// "<title> <subtitle>" (the title alone without a subtitle) folded, then a NUL: the displayed
// full title as the index holds it.
void AppendTitle(std::string& out, std::string_view title, std::string_view subtitle) {
  AppendFoldedForSearch(out, title);
  if (!subtitle.empty()) {
    out += ' ';
    AppendFoldedForSearch(out, subtitle);
  }
  out += '\0';
}

std::string Trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The bit of a byte among a signature's letters: one of its own for each ASCII letter, digit
// and the blank, which a one-letter title is then told by alone; the other bytes share the rest.
struct LetterBits {
  std::array<std::uint8_t, 256> bit{};
  LetterBits() {
    for (int b = 0; b < 256; ++b) {
      if (b >= 'a' && b <= 'z')
        bit[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 'a');
      else if (b >= '0' && b <= '9')
        bit[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(26 + b - '0');
      else if (b == ' ')
        bit[static_cast<std::size_t>(b)] = 36;
      else
        bit[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(37 + b % 27);
    }
  }
  static bool own(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == ' ';
  }
};
const LetterBits kLetterBits;

std::uint64_t LetterBit(unsigned char b) {
  return std::uint64_t{1} << kLetterBits.bit[b];
}

// A pair of neighbouring bytes hashed to one of a signature's pair bits.
unsigned PairBit(unsigned char a, unsigned char b) {
  constexpr unsigned kBits = SongSearchIndex::kPairWords * 64;
  const std::uint32_t hash = (static_cast<std::uint32_t>(a) << 8 | b) * 0x9E3779B1u;
  return (hash >> 16) % kBits;
}

// The letters and pairs of a run of folded text (NULs part the titles: no pair crosses one).
template <typename PairWords>
std::uint64_t Sign(std::string_view text, PairWords& pairs) {
  std::uint64_t letters = 0;
  int last = -1;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) {
      last = -1;
      continue;
    }
    letters |= LetterBit(c);
    if (last >= 0) {
      const unsigned bit = PairBit(static_cast<unsigned char>(last), c);
      pairs[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    last = c;
  }
  return letters;
}

// The first place of a text of two bytes or more in [from, end); null when it is not there. Where
// the processor has SSE2, sixteen places at a time are tested on the text's first and last byte
// and only those that hold both are compared whole; the C library's memmem does the rest.
const char* Find(const char* from, const char* end, std::string_view text) {
  const std::size_t m = text.size();
  if (m == 0 || static_cast<std::size_t>(end - from) < m) return nullptr;
#if defined(__SSE2__)
  if (m >= 2) {
    const __m128i first = _mm_set1_epi8(text[0]), last = _mm_set1_epi8(text[m - 1]);
    // Sixteen places from p are tested while the last byte of the last of them is in the text.
    for (; static_cast<std::size_t>(end - from) >= m + 15; from += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + m - 1));
      auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
      while (mask) {
        const int bit = __builtin_ctz(mask);
        if (std::memcmp(from + bit + 1, text.data() + 1, m - 2) == 0) return from + bit;
        mask &= mask - 1;
      }
    }
  }
#endif
  return static_cast<const char*>(
      memmem(from, static_cast<std::size_t>(end - from), text.data(), m));
}

}  // namespace

void AppendFoldedForSearch(std::string& out, std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    AppendAsciiLower(out, text);
    return;
  }
  // The code points go through one buffer kept per thread: folding allocates only as it grows.
  thread_local std::vector<utf8proc_int32_t> points(64);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto length = static_cast<utf8proc_ssize_t>(text.size());
  utf8proc_ssize_t n = utf8proc_decompose(bytes, length, points.data(),
                                          static_cast<utf8proc_ssize_t>(points.size()), kFolding);
  if (n > static_cast<utf8proc_ssize_t>(points.size())) {
    points.resize(static_cast<std::size_t>(n));
    n = utf8proc_decompose(bytes, length, points.data(), n, kFolding);
  }
  if (n >= 0) n = utf8proc_normalize_utf32(points.data(), n, kFolding);
  if (n < 0) {  // not UTF-8
    AppendAsciiLower(out, text);
    return;
  }
  utf8proc_uint8_t encoded[4];
  for (utf8proc_ssize_t i = 0; i < n; ++i)
    out.append(reinterpret_cast<const char*>(encoded),
               static_cast<std::size_t>(
                   utf8proc_encode_char(points[static_cast<std::size_t>(i)], encoded)));
}

std::string FoldForSearch(std::string_view text) {
  std::string out;
  AppendFoldedForSearch(out, text);
  return out;
}

int BpmTier(double bpm) {
  const double tier = std::floor((bpm + 0.5) / 10) * 10;
  if (!(tier > std::numeric_limits<int>::min() && tier < std::numeric_limits<int>::max()))
    return tier > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return static_cast<int>(tier);
}

// The entries of a run of songs, counted from the run's start: made on a worker from the songs
// alone, then copied into the index's own lists, each run into its own places, on the workers.
struct SongSearchIndex::Run {
  std::vector<Entry> entries;  // pack: into the run's packs
  std::vector<const Song*> songs;
  std::string text;
  std::vector<std::uint32_t> starts;  // into the run's text
  std::vector<std::uint64_t> letters;
  std::vector<std::array<std::uint64_t, kPairWords>> pairs;
  std::vector<std::string_view> groups;  // each pack's group as its songs have it
  std::vector<std::string> packs;        // folded
  std::vector<std::uint32_t> pack_first;
  std::array<std::vector<std::uint32_t>, kMostLevel + 1> by_level;
  std::array<std::vector<std::uint32_t>, kTierLists> by_tier;
  std::vector<std::uint32_t> wide_tiers;
  // Where the run's entries and list items go in the index's own lists.
  std::uint32_t base = 0, text_base = 0, pack_base = 0, wide_at = 0;
  std::array<std::uint32_t, kMostLevel + 1> level_at{};
  std::array<std::uint32_t, kTierLists> tier_at{};
};

void SongSearchIndex::MakeRun(Run& run, const std::vector<const Song*>& songs, std::size_t begin,
                              std::size_t end, std::string_view type) {
  const std::size_t n = end - begin;
  run.entries.reserve(n);
  run.songs.reserve(n);
  run.starts.reserve(n);
  run.letters.reserve(n);
  run.pairs.reserve(n);
  run.text.reserve(n * 48);
  for (std::size_t s = begin; s < end; ++s) {
    const Song* song = songs[s];
    Entry e;
    bool playable = false;
    for (const Steps& st : song->steps) {
      if (std::string_view(st.steps_type) != type) continue;
      playable = true;
      if (std::string_view(st.difficulty) != "Difficulty_Edit" && st.meter >= 0 &&
          st.meter <= kMostLevel)
        e.levels |= std::uint64_t{1} << st.meter;
    }
    if (!playable) continue;
    const auto index = static_cast<std::uint32_t>(run.entries.size());
    const std::size_t first = run.text.size();
    run.starts.push_back(static_cast<std::uint32_t>(first));
    AppendTitle(run.text, song->title, song->subtitle);
    // A song titled in Latin letters has its title once: the transliteration is the same.
    if (!song->title_translit.empty() || !song->subtitle_translit.empty())
      AppendTitle(run.text, song->title_translit.empty() ? song->title : song->title_translit,
                  song->subtitle_translit.empty() ? song->subtitle : song->subtitle_translit);
    std::array<std::uint64_t, kPairWords> pairs{};
    run.letters.push_back(Sign(std::string_view(run.text).substr(first), pairs));
    run.pairs.push_back(pairs);
    // Songs of a pack stand together in the list: a new pack name only when it changes.
    if (run.groups.empty() || std::string_view(song->group) != run.groups.back()) {
      run.groups.push_back(song->group);
      run.packs.push_back(FoldForSearch(song->group));
      run.pack_first.push_back(index);
    }
    e.pack = static_cast<std::uint32_t>(run.packs.size() - 1);
    for (std::uint64_t left = e.levels; left; left &= left - 1)
      run.by_level[static_cast<std::size_t>(__builtin_ctzll(left))].push_back(index);
    e.tier_low = BpmTier(song->display_bpm_low);
    e.tier_high = BpmTier(song->display_bpm_high);
    if (e.tier_low >= 0 && e.tier_high < 10 * static_cast<int>(kTierLists) &&
        e.tier_high - e.tier_low <= 10 * kMostTiersListed) {
      for (int tier = e.tier_low; tier <= e.tier_high; tier += 10)
        run.by_tier[static_cast<std::size_t>(tier / 10)].push_back(index);
    } else if (e.tier_low <= e.tier_high) {
      run.wide_tiers.push_back(index);
    }
    run.entries.push_back(e);
    run.songs.push_back(song);
  }
}

void SongSearchIndex::place(Run& run) {
  const std::uint32_t base = run.base;
  for (std::size_t k = 0; k < run.entries.size(); ++k) {
    Entry e = run.entries[k];
    e.pack += run.pack_base;
    entries_[base + k] = e;
    starts_[base + k] = run.text_base + run.starts[k];
    letters_[base + k] = run.letters[k];
    for (std::size_t w = 0; w < kPairWords; ++w) pairs_[w * stride_ + base + k] = run.pairs[k][w];
  }
  std::copy(run.songs.begin(), run.songs.end(), songs_.begin() + base);
  std::copy(run.text.begin(), run.text.end(), text_.begin() + run.text_base);
  auto put = [base](std::vector<std::uint32_t>& to, std::uint32_t at,
                    const std::vector<std::uint32_t>& from) {
    for (std::size_t k = 0; k < from.size(); ++k) to[at + k] = base + from[k];
  };
  for (std::size_t l = 0; l < by_level_.size(); ++l)
    put(by_level_[l], run.level_at[l], run.by_level[l]);
  for (std::size_t t = 0; t < by_tier_.size(); ++t)
    put(by_tier_[t], run.tier_at[t], run.by_tier[t]);
  put(wide_tiers_, run.wide_at, run.wide_tiers);
}

SongSearchIndex::SongSearchIndex(const std::vector<const Song*>& songs,
                                 const std::string& steps_type, Workers* workers)
    : steps_type_(steps_type), stride_(songs.size()) {
  // Runs big enough that a worker's wake-up is small beside its run, small enough that the
  // workers share the list evenly; on one thread, one run.
  constexpr std::size_t kSongsPerRun = 4096;
  const std::size_t per_run = workers ? kSongsPerRun : std::max<std::size_t>(1, songs.size());
  const std::size_t count = (songs.size() + per_run - 1) / per_run;
  std::vector<Run> runs(count);
  const std::string_view type(steps_type_);
  RunJobs(workers, count, [&](std::size_t r) {
    MakeRun(runs[r], songs, r * per_run, std::min(songs.size(), (r + 1) * per_run), type);
  });
  // Where each run goes: its entries after the runs before it, its lists' after theirs. A pack
  // that goes on from the run before is the same pack.
  std::uint32_t entries = 0, text = 0, wide = 0;
  std::array<std::uint32_t, kMostLevel + 1> levels{};
  std::array<std::uint32_t, kTierLists> tiers{};
  std::string_view last_group;
  for (Run& run : runs) {
    if (run.entries.empty()) continue;
    run.base = entries;
    run.text_base = text;
    const bool goes_on = !packs_.empty() && run.groups.front() == last_group;
    run.pack_base = static_cast<std::uint32_t>(packs_.size() - (goes_on ? 1 : 0));
    for (std::size_t p = goes_on ? 1 : 0; p < run.packs.size(); ++p) {
      packs_.push_back(std::move(run.packs[p]));
      pack_first_.push_back(entries + run.pack_first[p]);
    }
    last_group = run.groups.back();
    for (std::size_t l = 0; l < levels.size(); ++l) {
      run.level_at[l] = levels[l];
      levels[l] += static_cast<std::uint32_t>(run.by_level[l].size());
    }
    for (std::size_t t = 0; t < tiers.size(); ++t) {
      run.tier_at[t] = tiers[t];
      tiers[t] += static_cast<std::uint32_t>(run.by_tier[t].size());
    }
    run.wide_at = wide;
    wide += static_cast<std::uint32_t>(run.wide_tiers.size());
    entries += static_cast<std::uint32_t>(run.entries.size());
    text += static_cast<std::uint32_t>(run.text.size());
  }
  entries_.resize(entries);
  songs_.resize(entries);
  starts_.resize(entries + 1);
  starts_[entries] = text;
  letters_.resize(entries);
  text_.resize(text);
  pairs_.resize(stride_ * kPairWords);
  for (std::size_t l = 0; l < levels.size(); ++l) by_level_[l].resize(levels[l]);
  for (std::size_t t = 0; t < tiers.size(); ++t) by_tier_[t].resize(tiers[t]);
  wide_tiers_.resize(wide);
  RunJobs(workers, count, [&](std::size_t r) { place(runs[r]); });
}

// What a title asks of an entry's signature, and the title itself to find in its text.
struct SongSearchIndex::TitleTest {
  std::string_view title;
  std::uint64_t letters = 0;
  std::array<std::uint64_t, kPairWords> pairs{};
  std::array<std::size_t, kPairWords> words{};  // the words of `pairs` that are not 0
  std::size_t word_count = 0;
  bool exact = false;  // the signature alone tells: a one-letter title of a letter's own bit

  explicit TitleTest(std::string_view t) : title(t) {
    letters = Sign(t, pairs);
    for (std::size_t w = 0; w < kPairWords; ++w)
      if (pairs[w]) words[word_count++] = w;
    exact = t.size() == 1 && LetterBits::own(static_cast<unsigned char>(t[0]));
  }
};

bool SongSearchIndex::holds_title(std::size_t i, const TitleTest& t) const {
  if ((letters_[i] & t.letters) != t.letters) return false;
  for (std::size_t k = 0; k < t.word_count; ++k) {
    const std::size_t w = t.words[k];
    if ((pairs_[w * stride_ + i] & t.pairs[w]) != t.pairs[w]) return false;
  }
  if (t.exact) return true;
  return memmem(text_.data() + starts_[i], starts_[i + 1] - starts_[i], t.title.data(),
                t.title.size()) != nullptr;
}

bool SongSearchIndex::passes(const Entry& e, const Query& q, const std::vector<char>& packs) const {
  if (q.pack && !packs[e.pack]) return false;
  if (q.level && !(e.levels >> *q.level & 1)) return false;
  if (q.bpm_tier && (*q.bpm_tier < e.tier_low || *q.bpm_tier > e.tier_high)) return false;
  return true;
}

std::vector<const Song*> SongSearchIndex::search(const Query& q,
                                                 std::optional<std::size_t> limit) const {
  std::vector<const Song*> found;
  const std::size_t most = limit.value_or(entries_.size());
  if (most == 0) return found;
  if (q.title && q.title->find('\0') != std::string::npos) return found;  // no title holds one
  const std::size_t n = entries_.size();
  auto run_end = [&](std::size_t run) {
    return run + 1 < pack_first_.size() ? pack_first_[run + 1] : static_cast<std::uint32_t>(n);
  };
  // Each filter's candidates; the search walks the fewest.
  std::vector<char> packs;
  std::size_t in_packs = n;
  if (q.pack) {
    packs.resize(packs_.size());
    in_packs = 0;
    for (std::size_t i = 0; i < packs_.size(); ++i)
      if ((packs[i] = packs_[i].find(*q.pack) != std::string::npos))
        in_packs += run_end(i) - pack_first_[i];
  }
  const std::vector<std::uint32_t>* at_level =
      q.level ? &by_level_[static_cast<std::size_t>(*q.level)] : nullptr;
  const std::vector<std::uint32_t>* at_tier = nullptr;
  static const std::vector<std::uint32_t> kNone;
  if (q.bpm_tier) {
    const int tier = *q.bpm_tier;
    const bool listed = tier >= 0 && tier % 10 == 0 && tier / 10 < static_cast<int>(kTierLists);
    at_tier = listed ? &by_tier_[static_cast<std::size_t>(tier / 10)] : &kNone;
  }
  const bool has_title = q.title.has_value();
  const TitleTest title(has_title ? std::string_view(*q.title) : std::string_view());
  // The fewest candidates; a title of two letters or more over more than a sixteenth of the
  // entries is found faster by one scan of the whole text, which streams through memory, than
  // looked for in each candidate's titles.
  enum class From { Every, Level, Tier, Pack } from = From::Every;
  std::size_t fewest = n;
  if (at_level && at_level->size() < fewest) {
    fewest = at_level->size();
    from = From::Level;
  }
  if (at_tier && at_tier->size() + wide_tiers_.size() < fewest) {
    fewest = at_tier->size() + wide_tiers_.size();
    from = From::Tier;
  }
  if (q.pack && in_packs < fewest) {
    fewest = in_packs;
    from = From::Pack;
  }
  // Calls `f` with each candidate of a filter in index order until it answers true.
  auto each = [&](From filter, auto&& f) {
    switch (filter) {
      case From::Level:
        for (const std::uint32_t i : *at_level)
          if (f(i)) return;
        return;
      case From::Tier: {
        // The tier's list and the wide ranges' list, each in index order, merged.
        const std::vector<std::uint32_t>& a = *at_tier;
        const std::vector<std::uint32_t>& b = wide_tiers_;
        std::size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
          const bool from_a = j == b.size() || (i < a.size() && a[i] < b[j]);
          if (f(from_a ? a[i++] : b[j++])) return;
        }
        return;
      }
      case From::Pack:
        for (std::size_t run = 0; run < packs_.size(); ++run) {
          if (!packs[run]) continue;
          for (std::size_t i = pack_first_[run], end = run_end(run); i < end; ++i)
            if (f(i)) return;
        }
        return;
      case From::Every:
        for (std::size_t i = 0; i < n; ++i)
          if (f(i)) return;
        return;
    }
  };

  if (title.exact && !q.pack && !q.level && !q.bpm_tier) {
    // One letter of its own bit alone: the signatures tell. They are counted first, so that the
    // list is made once at its size, then copied without a branch on each entry: every entry is
    // written at the list's end, which moves on only past one that holds the letter.
    const std::uint64_t letter = title.letters;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += (letters_[i] & letter) != 0;
    const std::size_t want = std::min(count, most);
    found.resize(want + 1);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n && k < want; ++i) {
      found[k] = songs_[i];
      k += (letters_[i] & letter) != 0;
    }
    found.resize(want);
    return found;
  }
  if (!has_title || title.exact || fewest * 16 <= n) {
    each(from, [&](std::size_t i) {
      if (has_title && !holds_title(i, title)) return false;
      if (!passes(entries_[i], q, packs)) return false;
      found.push_back(songs_[i]);
      return found.size() >= most;
    });
    return found;
  }
  // A title of two letters or more over many candidates: one scan of the whole text, which
  // streams through memory, is faster than a look into each candidate's titles. The songs that
  // pass the filters are marked in a set of bits, small enough to stay in the cache, which each
  // hit is then tested on.
  std::vector<std::uint64_t> passing;
  auto narrow = [&](From filter) {
    std::vector<std::uint64_t> marks((n + 63) / 64);
    auto mark = [&](std::size_t i) {
      marks[i / 64] |= std::uint64_t{1} << (i % 64);
      return false;
    };
    if (filter == From::Tier) {
      // The tier's list, and each wide tempo range that holds the tier.
      for (const std::uint32_t i : *at_tier) mark(i);
      for (const std::uint32_t i : wide_tiers_)
        if (entries_[i].tier_low <= *q.bpm_tier && *q.bpm_tier <= entries_[i].tier_high) mark(i);
    } else {
      each(filter, mark);
    }
    if (passing.empty())
      passing = std::move(marks);
    else
      for (std::size_t k = 0; k < marks.size(); ++k) passing[k] &= marks[k];
  };
  if (q.level) narrow(From::Level);
  if (q.bpm_tier) narrow(From::Tier);
  if (q.pack) narrow(From::Pack);
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* at = begin;
  std::size_t i = 0;
  while (at < end) {
    const char* hit = Find(at, end, title.title);
    if (!hit) break;
    // The entry of the hit: the next one from the last hit's.
    const auto offset = static_cast<std::size_t>(hit - begin);
    while (starts_[i + 1] <= offset) ++i;
    if (passing.empty() || (passing[i / 64] >> (i % 64) & 1)) {
      found.push_back(songs_[i]);
      if (found.size() >= most) break;
    }
    at = begin + starts_[++i];  // on from the next entry
  }
  return found;
}

std::optional<SongSearchIndex::Query> ParseSongSearch(const std::string& input) {
  const std::string text = FoldForSearch(input);
  SongSearchIndex::Query q;
  std::string rest;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j > i + 1 && j < text.size() && text[j] == ']') {
        // Leading zeros add nothing ("[00012]" is 12); a long run of digits past them is held
        // at a huge tempo rather than read past the number's range.
        std::size_t first = i + 1;
        while (first + 1 < j && text[first] == '0') ++first;
        const std::string digits = text.substr(first, j - first);
        const double n = digits.size() > 15 ? 1e15 : std::stod(digits);
        if (n <= kMostLevel)
          q.level = static_cast<int>(n);
        else
          q.bpm_tier = BpmTier(n);
        i = j + 1;
        continue;
      }
    }
    rest += text[i++];
  }
  rest = Trimmed(rest);
  const auto slash = rest.find('/');
  if (slash != std::string::npos) {
    if (slash > 0) q.pack = rest.substr(0, slash);
    if (slash + 1 < rest.size()) q.title = rest.substr(slash + 1);
  } else if (!rest.empty()) {
    q.title = rest;
  }
  if (!q.level && !q.bpm_tier && !q.pack && !q.title) return std::nullopt;
  return q;
}

namespace {

// The index the system keeps, with what it was made of.
struct KeptSearchIndex {
  std::optional<std::uint64_t> revision;  // nothing: none made yet
  SongSearchIndex index;
};

}  // namespace

const SongSearchIndex& CurrentSongSearchIndex(System& sys) {
  KeptSearchIndex& kept = sys.part<KeptSearchIndex>();
  const std::uint64_t revision = sys.svc.songs.revision();
  const std::string steps_type = CurrentStepsType(sys.svc.style);
  if (kept.revision != revision || kept.index.steps_type() != steps_type) {
    kept.index = SongSearchIndex(sys.svc.songs.songs(), steps_type, sys.svc.workers);
    kept.revision = revision;
  }
  return kept.index;
}

std::optional<std::vector<const Song*>> SearchSongs(const std::string& input,
                                                    const SongSearchIndex& index,
                                                    std::optional<std::size_t> limit) {
  std::optional<SongSearchIndex::Query> q = ParseSongSearch(input);
  if (!q) return std::nullopt;
  return index.search(*q, limit);
}

void JumpToSong(System& sys, const Song& song) {
  if (MusicWheel* wheel = sys.svc.wheel) {
    wheel->set_preferred_song(&song);
    const WheelSort sort = wheel->sort();
    if (sort == WheelSort::Preferred || sort == WheelSort::Popularity || sort == WheelSort::Recent)
      wheel->change_sort(WheelSort::Group);
  }
  sys.svc.screens.go_to(kScreenReloadSSM);
}

}  // namespace qlv
