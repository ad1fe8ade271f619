#include "host/songs/song_cache.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>

#include "host/worker_pool.hpp"

namespace qlv::host {
namespace {

constexpr char kMagic[8] = {'Q', 'L', 'V', 'S', 'O', 'N', 'G', 'S'};
constexpr std::uint8_t kSongRecord = 1, kSkippedRecord = 2;
// Flags of a song record and of a chart.
constexpr std::uint8_t kHasSampleStart = 1, kHasSampleLength = 2, kLocked = 4, kRemote = 8;
constexpr std::uint8_t kHasTimingBpms = 1, kWholeRadar = 2, kSongsDisplayBpms = 4, kHashNumber = 8;
// No song has more charts than this; a count past it is a damaged cache.
constexpr std::uint64_t kMostCharts = 1u << 16;
// Records a block: what one thread reads at a time.
constexpr std::size_t kBlockRecords = 512;
// What the checksum hashes at a time.
constexpr std::size_t kChecksumPiece = std::size_t{1} << 20;

// The texts a cache writes, each numbered once, in the order they are first written: its table
// of texts. An open-addressed table of the texts' numbers finds a text again; it holds a number
// per slot, at most half of them used.
class TextNumbers {
 public:
  std::uint64_t number(std::string_view s) {
    if (2 * (texts_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>()(s) & mask;; at = (at + 1) & mask) {
      std::uint32_t& slot = slots_[at];
      if (slot == 0) {
        texts_.push_back(s);
        slot = static_cast<std::uint32_t>(texts_.size());
        return texts_.size() - 1;
      }
      if (texts_[slot - 1] == s) return slot - 1;
    }
  }
  const std::vector<std::string_view>& texts() const { return texts_; }

 private:
  void grow() {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), 0);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t n : old) {
      if (n == 0) continue;
      std::size_t at = std::hash<std::string_view>()(texts_[n - 1]) & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = n;
    }
  }
  std::vector<std::string_view> texts_;
  std::vector<std::uint32_t> slots_;  // a text's number + 1; 0 for an empty slot
};

// Writes numbers (fixed-size, or as 7-bit groups, low first) and texts: a text is written as
// its number in the table of texts that goes before the records. A writer without a string to
// write into only counts the bytes it would write, so that the whole cache can be measured
// first and then written once into a string of its size.
class Writer {
 public:
  // `full`, when given, is called whenever `out` holds a checksum's piece or more.
  explicit Writer(std::string* out, TextNumbers* texts = nullptr,
                  const std::function<void()>* full = nullptr)
      : out_(out), texts_(texts), full_(full) {}
  template <typename T>
  void put(T v) {
    static_assert(std::is_arithmetic_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    raw(std::string_view(bytes, sizeof(T)));
  }
  void count(std::uint64_t v) {
    char bytes[10];
    std::size_t n = 0;
    while (v >= 0x80) {
      bytes[n++] = static_cast<char>((v & 0x7f) | 0x80);
      v >>= 7;
    }
    bytes[n++] = static_cast<char>(v);
    raw(std::string_view(bytes, n));
  }
  void raw(std::string_view s) {
    if (!out_) {
      measured_ += s.size();
      return;
    }
    out_->append(s);
    if (full_ && out_->size() >= kChecksumPiece) (*full_)();
  }
  void text(std::string_view s) { count(texts_->number(s)); }
  // The table of texts.
  void table(const std::vector<std::string_view>& texts) {
    count(texts.size());
    for (std::string_view t : texts) {
      count(t.size());
      raw(t);
    }
  }
  // What was written or measured so far.
  std::size_t size() const { return out_ ? out_->size() : measured_; }

 private:
  std::string* out_;
  TextNumbers* texts_;
  const std::function<void()>* full_;
  std::size_t measured_ = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <typename T>
  T get() {
    static_assert(std::is_arithmetic_v<T>);
    T v{};
    if (in_.size() - pos_ < sizeof(T)) return fail(v);
    std::memcpy(&v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  std::uint64_t count() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ == in_.size()) return fail(std::uint64_t{0});
      const auto byte = static_cast<unsigned char>(in_[pos_++]);
      v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return v;
    }
    return fail(std::uint64_t{0});
  }
  std::string_view raw_text() {
    const std::uint64_t n = count();
    if (in_.size() - pos_ < n) return fail(std::string_view());
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  bool read_table(std::vector<std::string_view>& texts) {
    const std::uint64_t n = count();
    if (n > in_.size() - pos_) return false;  // every text takes a byte at least
    texts.reserve(n);
    for (std::uint64_t i = 0; i < n && !failed_; ++i) texts.push_back(raw_text());
    return !failed_;
  }
  void use_table(const std::vector<std::string>& texts) { strings_ = &texts; }
  std::size_t position() const { return pos_; }
  std::string_view rest() {
    std::string_view r = in_.substr(pos_);
    pos_ = in_.size();
    return r;
  }
  // A text of the table in use.
  const std::string& shared_text() {
    static const std::string none;
    const std::uint64_t i = count();
    if (strings_ && i < strings_->size()) return (*strings_)[i];
    failed_ = true;
    pos_ = in_.size();
    return none;
  }
  std::string_view text() { return shared_text(); }
  bool failed() const { return failed_; }
  bool done() const { return pos_ == in_.size(); }
  void spoil() { fail(0); }

 private:
  template <typename T>
  T fail(T v) {
    failed_ = true;
    pos_ = in_.size();
    return v;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  const std::vector<std::string>* strings_ = nullptr;
};

bool Whole(double v) {
  return v >= 0 && v < 4294967296.0 && v == static_cast<double>(static_cast<std::uint64_t>(v));
}

// A chart hash of 16 lower-case hex digits as its number, else nothing.
std::optional<std::uint64_t> HashNumber(std::string_view hash) {
  if (hash.size() != 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : hash) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint64_t>(digit);
  }
  return v;
}

ShortText HashText(std::uint64_t v) {
  char out[16];
  for (int i = 15; i >= 0; --i, v >>= 4)
    out[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
  return ShortText(std::string_view(out, sizeof out));
}

void PutSong(Writer& w, const Song& s) {
  for (const Text* t : {&s.title, &s.subtitle, &s.title_translit, &s.subtitle_translit, &s.artist,
                        &s.genre, &s.music, &s.banner, &s.cd_title, &s.background, &s.jacket})
    w.text(t->view());
  w.put(static_cast<std::uint8_t>((s.sample_start ? kHasSampleStart : 0) |
                                  (s.sample_length ? kHasSampleLength : 0) |
                                  (s.locked_disabled ? kLocked : 0) | (s.remote ? kRemote : 0)));
  if (s.sample_start) w.put(*s.sample_start);
  if (s.sample_length) w.put(*s.sample_length);
  for (double v :
       {s.music_length, s.first_second, s.last_second, s.display_bpm_low, s.display_bpm_high})
    w.put(v);
  w.count(s.steps.size());
  for (const Steps& st : s.steps) {
    for (const Text* t :
         {&st.steps_type, &st.difficulty, &st.description, &st.author_credit, &st.chart_name})
      w.text(t->view());
    const std::optional<std::uint64_t> hash = HashNumber(st.hash.view());
    w.count(static_cast<std::uint32_t>(st.meter));
    const RadarValues& r = st.radar;
    const double radar[] = {r.taps_and_holds, r.holds, r.rolls, r.mines, r.jumps, r.hands};
    const bool whole = std::all_of(std::begin(radar), std::end(radar), Whole);
    const bool timing = st.timing_bpm_low && st.timing_bpm_high;
    const bool songs_bpms =
        st.display_bpm_low == s.display_bpm_low && st.display_bpm_high == s.display_bpm_high;
    w.put(static_cast<std::uint8_t>((timing ? kHasTimingBpms : 0) | (whole ? kWholeRadar : 0) |
                                    (songs_bpms ? kSongsDisplayBpms : 0) |
                                    (hash ? kHashNumber : 0)));
    if (hash)
      w.put(*hash);
    else
      w.text(st.hash.view());
    for (double v : radar) whole ? w.count(static_cast<std::uint64_t>(v)) : w.put(v);
    if (!songs_bpms) w.put(st.display_bpm_low), w.put(st.display_bpm_high);
    if (timing) w.put(*st.timing_bpm_low), w.put(*st.timing_bpm_high);
  }
}

// Reads a song's summary; its texts are the cache's.
void GetSong(Reader& r, Song& s) {
  for (Text* t : {&s.title, &s.subtitle, &s.title_translit, &s.subtitle_translit, &s.artist,
                  &s.genre, &s.music, &s.banner, &s.cd_title, &s.background, &s.jacket})
    *t = Text::Shared(r.shared_text());
  const auto flags = r.get<std::uint8_t>();
  if (flags & kHasSampleStart) s.sample_start = r.get<double>();
  if (flags & kHasSampleLength) s.sample_length = r.get<double>();
  s.locked_disabled = flags & kLocked;
  s.remote = flags & kRemote;
  for (double* v :
       {&s.music_length, &s.first_second, &s.last_second, &s.display_bpm_low, &s.display_bpm_high})
    *v = r.get<double>();
  const std::uint64_t charts = r.count();
  if (r.failed() || charts > kMostCharts) return r.spoil();
  s.steps.resize(charts);
  for (Steps& st : s.steps) {
    for (Text* t :
         {&st.steps_type, &st.difficulty, &st.description, &st.author_credit, &st.chart_name})
      *t = Text::Shared(r.shared_text());
    st.meter = static_cast<int>(static_cast<std::uint32_t>(r.count()));
    const auto chart_flags = r.get<std::uint8_t>();
    st.hash =
        chart_flags & kHashNumber ? HashText(r.get<std::uint64_t>()) : ShortText(r.shared_text());
    RadarValues& rv = st.radar;
    for (double* v : {&rv.taps_and_holds, &rv.holds, &rv.rolls, &rv.mines, &rv.jumps, &rv.hands})
      *v = chart_flags & kWholeRadar ? static_cast<double>(r.count()) : r.get<double>();
    st.display_bpm_low = s.display_bpm_low;
    st.display_bpm_high = s.display_bpm_high;
    if (!(chart_flags & kSongsDisplayBpms)) {
      st.display_bpm_low = r.get<double>();
      st.display_bpm_high = r.get<double>();
    }
    if (chart_flags & kHasTimingBpms) {
      st.timing_bpm_low = r.get<double>();
      st.timing_bpm_high = r.get<double>();
    }
    if (r.failed()) return;
  }
}

// Reads one record; what is wrong with it, or null. Its folder is kept in `dir`, its song (when
// it is one) in `song`.
const char* GetRecord(Reader& r, CachedSong& c, std::string& dir, Song& song) {
  const auto kind = r.get<std::uint8_t>();
  const std::string& group = r.shared_text();
  const std::string_view folder = r.text();
  c.stamp.size = r.get<std::uint64_t>();
  c.stamp.mtime_ns = r.get<std::int64_t>();
  c.stamp.text_hash = r.get<std::uint64_t>();
  if (r.failed()) return "a record runs past its end";
  if (group.empty() || folder.empty() || group.find('/') != std::string_view::npos ||
      folder.find('/') != std::string_view::npos)
    return "a song's folder is not Group/Song";
  dir.reserve(group.size() + 1 + folder.size());
  dir.append(group).append("/").append(folder);
  c.dir = dir;
  if (kind == kSongRecord) {
    c.song = &song;
    song.dir = Text::Shared(dir);
    song.group = Text::Shared(group);
    GetSong(r, song);
  } else if (kind == kSkippedRecord) {
    c.skipped = r.text();
  } else {
    return "a record of an unknown kind";
  }
  return r.failed() ? "a record runs past its end" : nullptr;
}

}  // namespace

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

namespace {

// A piece's hash: its 8-byte little-endian words, then its last bytes one at a time, each
// mixed in as FNV-1a does with the high half folded down after it.
std::uint64_t PieceHash(std::string_view piece) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h = 1469598103934665603ull;
  std::size_t at = 0;
  for (; at + 8 <= piece.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, piece.data() + at, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 32;
  }
  for (; at < piece.size(); ++at) {
    h = (h ^ static_cast<unsigned char>(piece[at])) * kPrime;
    h ^= h >> 32;
  }
  return h;
}

// The checksum of bytes of that length, from their pieces' hashes in order.
std::uint64_t ChecksumOfPieces(const std::vector<std::uint64_t>& hashes, std::uint64_t length) {
  std::string_view all(reinterpret_cast<const char*>(hashes.data()),
                       hashes.size() * sizeof(std::uint64_t));
  return PieceHash(all) ^ length;
}

}  // namespace

std::uint64_t CacheChecksum(std::string_view bytes) {
  const std::size_t pieces = (bytes.size() + kChecksumPiece - 1) / kChecksumPiece;
  std::vector<std::uint64_t> hashes(pieces);
  RunOnWorkers(pieces, [&](std::size_t p) {
    hashes[p] = PieceHash(bytes.substr(p * kChecksumPiece, kChecksumPiece));
  });
  return ChecksumOfPieces(hashes, bytes.size());
}

bool EncodeSongCache(std::string_view songs_folder, std::int64_t scanned_at_ns,
                     const std::vector<CacheRecord>& records,
                     const std::function<bool(std::string_view)>& write) {
  // The records in blocks, each block's record count and length in bytes written before them,
  // so that a reader can take the blocks apart and read them on several threads.
  auto put_records = [&records](Writer& w, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const CacheRecord& c = records[i];
      const std::size_t slash = c.dir.find('/');
      w.put(c.song ? kSongRecord : kSkippedRecord);
      w.text(c.dir.substr(0, slash));
      w.text(slash == std::string_view::npos ? std::string_view() : c.dir.substr(slash + 1));
      w.put(c.stamp.size);
      w.put(c.stamp.mtime_ns);
      w.put(c.stamp.text_hash);
      if (c.song)
        PutSong(w, *c.song);
      else
        w.text(c.skipped);
    }
  };
  // Measured first, which numbers the texts as the records name them (the table of texts goes
  // before the records) and gives each block its length; then written.
  TextNumbers texts;
  Writer measure(nullptr, &texts);
  std::vector<std::pair<std::size_t, std::size_t>> blocks;  // records, bytes
  for (std::size_t first = 0; first < records.size(); first += kBlockRecords) {
    const std::size_t start = measure.size();
    const std::size_t end = std::min(records.size(), first + kBlockRecords);
    put_records(measure, first, end);
    blocks.emplace_back(end - first, measure.size() - start);
  }
  // Handed on a checksum's piece at a time, each piece hashed as it goes.
  std::string piece;
  piece.reserve(2 * kChecksumPiece);
  std::vector<std::uint64_t> hashes;
  std::uint64_t length = 0;
  bool written = true;
  auto hand_on = [&](std::string_view bytes) {
    hashes.push_back(PieceHash(bytes));
    length += bytes.size();
    written = written && write(bytes);
  };
  const std::function<void()> full = [&] {
    std::size_t at = 0;
    for (; piece.size() - at >= kChecksumPiece; at += kChecksumPiece)
      hand_on(std::string_view(piece).substr(at, kChecksumPiece));
    piece.erase(0, at);
  };
  Writer w(&piece, &texts, &full);
  w.raw(std::string_view(kMagic, sizeof kMagic));
  w.put(kSongCacheVersion);
  w.count(songs_folder.size());
  w.raw(songs_folder);
  w.put(scanned_at_ns);
  w.table(texts.texts());
  w.count(blocks.size());
  for (auto [count, bytes] : blocks) w.count(count), w.count(bytes);
  put_records(w, 0, records.size());
  if (!piece.empty()) hand_on(piece);
  std::string sum;
  Writer(&sum).put(ChecksumOfPieces(hashes, length));
  return written && write(sum);
}

std::string EncodeSongCache(std::string_view songs_folder, std::int64_t scanned_at_ns,
                            const std::vector<CacheRecord>& records) {
  std::string out;
  EncodeSongCache(songs_folder, scanned_at_ns, records, [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  });
  return out;
}

std::optional<SongCache> DecodeSongCache(std::string_view bytes, std::string* why,
                                         const std::function<void(std::string_view)>& done) {
  auto fail = [why](const char* what) -> std::optional<SongCache> {
    if (why) *why = what;
    return std::nullopt;
  };
  constexpr std::size_t kChecksum = sizeof(std::uint64_t);
  if (bytes.size() < sizeof kMagic + sizeof(std::uint32_t) + kChecksum ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("it is not a library cache");
  Reader head(bytes.substr(sizeof kMagic));
  if (head.get<std::uint32_t>() != kSongCacheVersion) return fail("it is of another version");
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksum);
  Reader sum(bytes.substr(body.size()));
  if (sum.get<std::uint64_t>() != CacheChecksum(body)) return fail("its checksum does not match");

  const std::string_view inner = body.substr(sizeof kMagic + sizeof(std::uint32_t));
  Reader r(inner);
  SongCache cache;
  cache.songs_folder = r.raw_text();
  cache.scanned_at_ns = r.get<std::int64_t>();
  std::vector<std::string_view> texts;
  const std::size_t table_at = r.position();
  if (r.failed() || !r.read_table(texts)) return fail("its table of texts runs past its end");
  const std::string_view table = inner.substr(table_at, r.position() - table_at);
  const std::uint64_t block_count = r.count();
  if (r.failed() || block_count > body.size()) return fail("its block count does not fit");
  struct Block {
    std::size_t first = 0;  // record
    std::string_view bytes;
    const char* problem = nullptr;
  };
  std::vector<Block> blocks(block_count);
  std::uint64_t records = 0;
  std::vector<std::uint64_t> lengths(block_count);
  for (std::uint64_t b = 0; b < block_count; ++b) {
    blocks[b].first = records;
    const std::uint64_t n = r.count();
    lengths[b] = r.count();
    // Every record takes more than 16 bytes: a count past that is a damaged cache.
    if (r.failed() || n > kBlockRecords || n * 16 > lengths[b]) return fail("a block does not fit");
    records += n;
  }
  std::string_view rest = r.rest();
  for (std::uint64_t b = 0; b < block_count; ++b) {
    if (lengths[b] > rest.size()) return fail("a record runs past its end");
    blocks[b].bytes = rest.substr(0, lengths[b]);
    rest.remove_prefix(lengths[b]);
  }
  if (!rest.empty()) return fail("bytes after its last record");
  cache.songs.resize(records);
  // The texts are made once each, a share of the table on each worker; the songs only point at
  // them.
  cache.storage = std::make_unique<CacheStorage>();
  CacheStorage& kept = *cache.storage;
  kept.table.resize(texts.size());
  constexpr std::size_t kTextsAJob = 4096;
  RunOnWorkers((texts.size() + kTextsAJob - 1) / kTextsAJob, [&](std::size_t job) {
    const std::size_t end = std::min(texts.size(), (job + 1) * kTextsAJob);
    for (std::size_t i = job * kTextsAJob; i < end; ++i) kept.table[i] = texts[i];
  });
  if (done) done(table);
  kept.dirs.resize(records);
  kept.songs.resize(records);
  // The blocks are read on the workers, each into its own records; the table of texts is only
  // read.
  RunOnWorkers(blocks.size(), [&](std::size_t b) {
    Block& block = blocks[b];
    Reader in(block.bytes);
    in.use_table(kept.table);
    const std::size_t end = b + 1 < blocks.size() ? blocks[b + 1].first : cache.songs.size();
    for (std::size_t i = block.first; i < end && !block.problem; ++i)
      block.problem = GetRecord(in, cache.songs[i], kept.dirs[i], kept.songs[i]);
    if (!block.problem && !in.done()) block.problem = "a block is longer than its records";
    if (done) done(block.bytes);
  });
  for (const Block& b : blocks)
    if (b.problem) return fail(b.problem);
  return cache;
}

}  // namespace qlv::host
