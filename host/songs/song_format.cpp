/*
 * Reads a song's text file into a song with its timing and charts, writes a chart's notes back
 * into such a text, and derives figures from charts already read. Parsing goes in two passes: the
 * lines are read first, with each chart's notes kept only as a view into the text, and the notes
 * are unpacked once the tempos and stops are known, since each row's second depends on them.
 * Errors inside travel as a thrown Fail, which ParseSongFile turns into an empty result and a line
 * number. The editing path lets that same parser check the text first and then leans on its rules.
 * The analysis and the cues walk the notes in one pass and need them in time order, which is how
 * unpacking leaves them.
 */
#include "host/songs/song_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/text/text_util.hpp"
#include "platform/types.hpp"

namespace qlv::host {
namespace {

// The slack for calling two places equal. It is measured in seconds by ColumnCues, and in beats or
// in measures by AnalyseChart, so a change shifts all of these.
constexpr double kSameTime = 1e-6;

// The whole trimmed text has to be the number: "120" reads, while "120x", an empty text, "inf" and
// "nan" give nothing. Callers check the range themselves.
std::optional<double> Number(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  // strtod wants the text ended: a short one is copied onto the stack, a long one to the heap.
  char small[64];
  // Declared out here because `text` may point into it until strtod has run.
  std::string large;
  const char* text = small;
  // Strictly less, so that a text of 63 characters still leaves the last byte for the terminator.
  if (s.size() < sizeof small) {
    std::memcpy(small, s.data(), s.size());
    small[s.size()] = '\0';
  } else {
    large = std::string(s);
    text = large.c_str();
  }
  char* end = nullptr;
  double n = std::strtod(text, &end);
  // The end pointer is compared with the full length, so trailing characters, or a zero byte in
  // the middle, make the text no number.
  if (end != text + s.size() || !std::isfinite(n)) return std::nullopt;
  return n;
}

// The blanks between rows, as the C locale's isspace knows them, without asking the locale.
constexpr bool Blank(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Both the list of steps types that are accepted and their column counts. The transparent
// std::less<> lets a string_view be looked up without building a string. Pointers to the keys are
// handed out by KnownStepsType, so the map must stay unchanged for the program's life.
const std::map<std::string, int, std::less<>>& StepsTypeColumns() {
  static const std::map<std::string, int, std::less<>> table = {
      {"StepsType_Dance_Single", 4},  {"StepsType_Dance_Double", 8},
      {"StepsType_Dance_Solo", 6},    {"StepsType_Dance_Couple", 8},
      {"StepsType_Dance_Routine", 8}, {"StepsType_Dance_Threepanel", 3},
      {"StepsType_Pump_Single", 5},   {"StepsType_Pump_Halfdouble", 6},
      {"StepsType_Pump_Double", 10},  {"StepsType_Pump_Couple", 10},
      {"StepsType_Pump_Routine", 10}, {"StepsType_Kb7_Single", 7},
  };
  return table;
}

// The words as a [Chart ...] header spells them, matched with their case. EngineDifficulty is
// indexed by position in this list.
const char* const kDifficulties[] = {"Beginner", "Easy", "Medium", "Hard", "Challenge", "Edit"};

// The engine's name of each difficulty, kept for the program's life: every chart shares them.
const std::string& EngineDifficulty(std::size_t i) {
  // Built on first use and never changed after, so the references returned stay valid;
  // ParseSongFile keeps pointers to them and shares the texts among charts.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const char* d : kDifficulties) out.push_back(std::string("Difficulty_") + d);
    return out;
  }();
  return names[i];
}

// The table's own name of a steps type (which every chart shares); null when it has none.
const std::string* KnownStepsType(std::string_view steps_type) {
  auto it = StepsTypeColumns().find(steps_type);
  return it == StepsTypeColumns().end() ? nullptr : &it->first;
}

// Thrown by the parsing helpers and caught at the end of ParseSongFile, the only way in to them,
// so it does not reach callers.
struct Fail {
  int line;
  std::string what;
};

// One chart section as read, before its notes are unpacked.
struct ChartText {
  // Kept for errors found only after all lines are read, such as a chart that has no Notes.
  int line = 0;  // of the section header
  const std::string* difficulty = nullptr;
  const std::string* steps_type = nullptr;
  std::optional<double> meter;
  std::string description, credit, chart_name;
  // The notes as written from the "=" to the ";" that ends them, in the file's own text.
  std::string_view notes;
  int notes_line = 0;
  bool has_notes = false;
};

// The file's line of a place in the chart's notes (asked only as an error is reported).
int LineOf(const ChartText& c, std::size_t offset) {
  const std::string_view before = c.notes.substr(0, offset);
  return c.notes_line + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

// A list of "beat=value" changes separated by commas; `what` names one in the errors.
std::vector<SongTiming::Change> ParseChanges(std::string_view text, int line, const char* what,
                                             bool zero_allowed) {
  std::vector<SongTiming::Change> out;
  std::size_t pos = 0;
  // The `<=` lets the last item through, and an empty text makes one empty item. Empty items are
  // skipped, so "0=120,,4=140," gives two changes and an empty text gives none; a caller that
  // needs at least one checks for it.
  while (pos <= text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (item.empty()) continue;
    auto eq = item.find('=');
    if (eq == std::string_view::npos)
      throw Fail{line,
                 std::string("a ") + what + " needs beat=" + (zero_allowed ? "seconds" : "bpm")};
    auto beat = Number(item.substr(0, eq));
    auto value = Number(item.substr(eq + 1));
    // A stop may last 0 seconds, but a tempo of 0 is refused.
    if (!beat || !value || *beat < 0 || *value < 0 || (!zero_allowed && *value == 0))
      throw Fail{line,
                 std::string("a ") + what +
                     (zero_allowed ? " needs a beat of 0 or more and a length of 0 or more seconds"
                                   : " needs a beat of 0 or more and a positive bpm")};
    out.push_back({*beat, *value});
  }
  return out;
}

// Unpacks the notes of a chart into Steps::notes and counts its measures.
int UnpackNotes(const ChartText& c, int columns, const SongTiming& timing, Steps& steps) {
  struct Open {
    // An index rather than a pointer: it stays right even if the vector moves its notes.
    std::size_t note = 0;
    bool open = false;
  };
  std::vector<Open> open(static_cast<std::size_t>(columns));
  const std::string_view text = c.notes;
  // Every note is one of these characters: the notes never outgrow this. (Summed without a
  // branch, so the count runs many characters at a time.)
  std::size_t most = 0;
  // Hold ends ('3') are not counted, as they complete a note that is already there instead of
  // adding one.
  for (const char ch : text) most += (ch == '1') + (ch == '2') + (ch == '4') + (ch == 'M');
  steps.notes.reserve(steps.notes.size() + most);
  int measure = 0;
  std::size_t pos = 0;
  std::vector<std::pair<std::size_t, std::string_view>> rows;  // of one measure at a time
  while (pos <= text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    // The rows of one measure: runs of non-blank characters.
    rows.clear();
    std::size_t i = pos;
    while (i < end) {
      while (i < end && Blank(text[i])) ++i;
      std::size_t j = i;
      while (j < end && !Blank(text[j])) ++j;
      if (j > i) rows.emplace_back(i, text.substr(i, j - i));
      i = j;
    }
    bool last = end == text.size();
    // Only a last, empty piece after at least one measure is dropped. Notes with no rows at all
    // still count as one measure, and an empty piece between two commas counts as 4 silent beats.
    if (last && rows.empty() && measure > 0) break;  // a trailing ","
    for (std::size_t r = 0; r < rows.size(); ++r) {
      auto [offset, row] = rows[r];
      if (static_cast<int>(row.size()) != columns)
        throw Fail{LineOf(c, offset), "a row of " + std::to_string(row.size()) +
                                          " columns where the chart has " +
                                          std::to_string(columns)};
      // The row's place among its measure's rows gives the beat: in measure 2 with 8 rows, row 3
      // is at 8 + 4 * 3 / 8 = 9.5.
      double beat = 4.0 * measure + 4.0 * static_cast<double>(r) / static_cast<double>(rows.size());
      double second = timing.second_of(beat);
      for (int col = 0; col < columns; ++col) {
        char ch = row[static_cast<std::size_t>(col)];
        auto& o = open[static_cast<std::size_t>(col)];
        // The type stored in the note, 0 for no new note: 1 a tap, 2 a hold, 3 a roll (written
        // '4'), 4 a mine. The radar counts, NotesText and AnalyseChart all rely on these numbers.
        int type = 0;
        switch (ch) {
          case '0':
            break;
          case '1':
            type = 1;
            break;
          case '2':
            type = 2;
            break;
          case '4':
            type = 3;
            break;
          case 'M':
            type = 4;
            break;
          case '3':
            if (!o.open)
              throw Fail{LineOf(c, offset),
                         "a hold end in column " + std::to_string(col + 1) + " without a hold"};
            // The head was stored with its own second as its end; the real end is filled in only
            // now. Holds and rolls share this end mark.
            steps.notes[o.note].end_second = second;
            o.open = false;
            break;
          default:
            throw Fail{LineOf(c, offset), std::string("an unknown note \"") + ch + "\""};
        }
        if (type == 0) continue;
        // A mine may lie in a column that is being held; any other new note there is an error.
        if (o.open && type != 4)
          throw Fail{LineOf(c, offset),
                     "a note in column " + std::to_string(col + 1) + " inside a hold"};
        steps.notes.push_back({second, beat, col, type, second});
        if (type == 2 || type == 3) o = {steps.notes.size() - 1, true};
      }
    }
    ++measure;
    pos = end + 1;
    if (last) break;
  }
  // An end is looked for across measures, so a hold still open can be told only after the last
  // row. The error names the line where the notes begin.
  for (int col = 0; col < columns; ++col)
    if (open[static_cast<std::size_t>(col)].open)
      throw Fail{c.notes_line, "a hold in column " + std::to_string(col + 1) + " never ends"};
  return measure;
}

}  // namespace

// The notes must be in their final order and the steps type set, as both feed the hash in
// sequence. Tempos, hold ends, meter and names are left out, so changing only those keeps the
// hash.
std::string ChartHash(const Steps& steps) {
  // FNV-1a over the steps type and each note's beat (in 1/192 beats), column and type, each as
  // its 8 bytes, low first. A zero byte only multiplies by the prime, so the high zero bytes of
  // a number are taken in one multiplication by the prime's power.
  constexpr std::uint64_t kPrime = 1099511628211ull;
  static constexpr std::array<std::uint64_t, 9> kPrimePowers = [] {
    std::array<std::uint64_t, 9> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * kPrime;
    return p;
  }();
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    int i = 0;
    // Stops once the remaining bytes are zero. For v = 0x0102 two bytes are mixed and i ends at 2,
    // so the six zero bytes left are one multiplication by the prime's sixth power; v = 0 uses the
    // eighth.
    for (; i < 8 && v != 0; ++i, v >>= 8) {
      h ^= v & 0xff;
      h *= kPrime;
    }
    h *= kPrimePowers[static_cast<std::size_t>(8 - i)];
  };
  for (char c : steps.steps_type) mix(static_cast<unsigned char>(c));
  for (const Steps::Note& n : steps.notes) {
    // Rounding to a whole number keeps tiny floating-point differences in a beat out of the hash:
    // beat 1.5 gives 288.
    mix(static_cast<std::uint64_t>(std::llround(n.beat * 192)));
    // Column and type share one number, the type in the low byte: a hold in column 3 gives 3 * 256
    // + 2 = 770.
    mix(static_cast<std::uint64_t>(n.column) << 8 | static_cast<std::uint64_t>(n.type));
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Each part between dashes is lowered and given a capital first letter, so "dance-single" and
// "Dance-SINGLE" both become "StepsType_Dance_Single". A name that is not in the table gives an
// empty text.
std::string EngineStepsType(std::string_view file_type) {
  std::string out = "StepsType";
  std::size_t pos = 0;
  while (pos <= file_type.size()) {
    std::size_t end = file_type.find('-', pos);
    if (end == std::string_view::npos) end = file_type.size();
    std::string part(file_type.substr(pos, end - pos));
    pos = end + 1;
    // An empty name, a doubled dash or one at either end stops here, which also makes part[0]
    // below valid.
    if (part.empty()) return {};
    for (char& ch : part)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (part[0] >= 'a' && part[0] <= 'z') part[0] = static_cast<char>(part[0] - 'a' + 'A');
    out += '_';
    out += part;
  }
  return StepsTypeColumns().count(out) ? out : std::string();
}

// The way back from EngineStepsType: "StepsType_Dance_Single" gives "dance-single", and an unknown
// type gives an empty text.
std::string FileStepsType(std::string_view steps_type) {
  // Being in the table also guarantees the prefix, so the substr below cannot start past the end.
  if (!StepsTypeColumns().count(steps_type)) return {};
  std::string out(steps_type.substr(std::string_view("StepsType_").size()));
  for (char& ch : out) {
    if (ch == '_') ch = '-';
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// Writes what UnpackNotes reads, without the closing ";". Each measure takes the fewest rows that
// hold all its marks, so the text may be laid out differently from the one the notes came from.
// Notes in columns outside the chart are left out.
std::string NotesText(const std::vector<Steps::Note>& notes, int columns,
                      const SongTiming& timing) {
  // Every note and end on the finest grid a measure has: 192 rows, 48 to a beat.
  constexpr long kTicks = 192;
  struct Mark {
    long tick;
    int column;
    char ch;
  };
  std::vector<Mark> marks;
  marks.reserve(notes.size() * 2);
  // Places snap to the nearest 1/48 beat, and those before the start go to 0. A third of a beat is
  // exactly tick 16, while a fifth is 9.6 and moves to 10.
  const auto tick_of = [](double beat) { return std::max(0L, std::lround(beat * 48)); };
  for (const Steps::Note& n : notes) {
    if (n.column < 0 || n.column >= columns) continue;
    const char ch = n.type == 2 ? '2' : n.type == 3 ? '4' : n.type == 4 ? 'M' : '1';
    marks.push_back({tick_of(n.beat), n.column, ch});
    // The note keeps its end in seconds, so the timing must be the one the notes were made with
    // for the end to return to its beat.
    if (n.type == 2 || n.type == 3)
      marks.push_back({tick_of(timing.beat_of(n.end_second)), n.column, '3'});
  }
  std::sort(marks.begin(), marks.end(),
            [](const Mark& a, const Mark& b) { return a.tick < b.tick; });
  // The last mark decides the length: tick 191 gives 1 measure and tick 192 gives 2. A chart
  // without marks still gets one measure of empty rows.
  const long measures = marks.empty() ? 1 : marks.back().tick / kTicks + 1;
  // Each count divides 192, so kTicks / r is exact, and the order from small to large makes the
  // first fit the shortest. The last, 192, fits any tick; a measure without marks fits 4.
  constexpr std::array<long, 10> kRows{4, 8, 12, 16, 24, 32, 48, 64, 96, 192};
  std::string out = "\n";
  std::size_t at = 0;
  for (long m = 0; m < measures; ++m) {
    std::size_t end = at;
    while (end < marks.size() && marks[end].tick < (m + 1) * kTicks) ++end;
    long rows = kRows.back();
    for (long r : kRows)
      if (std::all_of(marks.begin() + static_cast<std::ptrdiff_t>(at),
                      marks.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](const Mark& k) { return k.tick % (kTicks / r) == 0; })) {
        rows = r;
        break;
      }
    // One block with room for a newline after each row, so a mark's place is simple arithmetic.
    std::string measure(static_cast<std::size_t>(rows * (columns + 1)), '0');
    for (long r = 0; r < rows; ++r)
      measure[static_cast<std::size_t>(r * (columns + 1) + columns)] = '\n';
    for (std::size_t i = at; i < end; ++i) {
      // In measure 1 with 8 rows, tick 264 is row (264 - 192) / 24 = 3.
      const long row = (marks[i].tick - m * kTicks) / (kTicks / rows);
      measure[static_cast<std::size_t>(row * (columns + 1) + marks[i].column)] = marks[i].ch;
    }
    // The last newline goes so that the comma, or the ";" the caller adds, follows the last row
    // directly.
    measure.pop_back();
    out += measure;
    out += m + 1 < measures ? ",\n" : "";
    at = end;
  }
  return out;
}

// Replaces only the characters between the "=" and the ";" of the matching chart, leaving the rest
// of the text as it was; with no such chart a new section is added at the end. Gives nothing for
// an unknown type or difficulty, or a text that does not parse. When several charts match, the
// first is the one changed.
std::optional<std::string> WithChartNotes(std::string_view text, std::string_view steps_type,
                                          std::string_view difficulty, std::string_view notes) {
  const std::string file_type = FileStepsType(steps_type);
  // The prefix is 11 characters long. The min keeps substr from throwing on a shorter text, which
  // the check below then turns away.
  const std::string_view word = difficulty.substr(std::min(difficulty.size(), std::size_t{11}));
  if (file_type.empty() || difficulty.substr(0, 11) != "Difficulty_" ||
      std::find(std::begin(kDifficulties), std::end(kDifficulties), word) ==
          std::end(kDifficulties) ||
      !ParseSongFile(text, "Group", "Song"))
    return std::nullopt;
  // The file reads, so its sections, keys and notes stand as the reader takes them.
  struct Section {
    bool chart = false;
    std::string difficulty, steps_type;
    std::size_t notes = std::string_view::npos, semi = 0;
    bool matches(std::string_view t, std::string_view d) const {
      return chart && notes != std::string_view::npos && steps_type == t && difficulty == d;
    }
  } section;
  std::optional<std::pair<std::size_t, std::size_t>> found;
  LineReader lines(text);
  std::string_view line;
  // A section can be judged only when it ends, because its StepsType may come after its Notes.
  const auto close = [&] {
    if (!found && section.matches(steps_type, difficulty))
      found.emplace(section.notes, section.semi);
  };
  while (lines.next(line)) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == '#') continue;
    if (t.front() == '[') {
      close();
      // No checks are needed in this second reading: the parse above has refused a header without
      // its "]", a line without "=" and notes without their ";".
      const std::string_view name = Trim(t.substr(1, t.size() - 2));
      section = {};
      section.chart = name.substr(0, 6) == "Chart ";
      if (section.chart) {
        const std::string_view rest = Trim(name.substr(6));
        // The word up to the first blank, as in the parser: "Chart Hard dance-single" gives
        // "Difficulty_Hard". The type is taken from the StepsType key, not from the header.
        section.difficulty = "Difficulty_" + std::string(rest.substr(0, rest.find(' ')));
      }
      continue;
    }
    const std::size_t eq = t.find('=');
    const std::string_view key = Trim(t.substr(0, eq));
    if (key == "StepsType") section.steps_type = EngineStepsType(Trim(t.substr(eq + 1)));
    if (key != "Notes") continue;
    // An offset into the whole text, which works because the reader's lines are views into it.
    section.notes = static_cast<std::size_t>(line.data() - text.data()) + line.find('=') + 1;
    section.semi = text.find(';', section.notes);
    // Without this the rows of the notes would be read as lines of their own.
    lines.skip_past(section.semi);
  }
  // The last section has no header after it to close it.
  close();
  std::string out;
  if (found) {
    out.reserve(text.size() + notes.size());
    // The tail starts at the old ";", so the new notes must not bring their own.
    out.append(text.substr(0, found->first)).append(notes).append(text.substr(found->second));
    return out;
  }
  out = std::string(text);
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += "\n[Chart " + std::string(word) + " " + file_type + "]\nStepsType=" + file_type +
         "\nNotes=" + std::string(notes) + ";\n";
  return out;
}

// 0 means an unknown steps type.
int ColumnsOf(std::string_view steps_type) {
  auto it = StepsTypeColumns().find(steps_type);
  return it == StepsTypeColumns().end() ? 0 : it->second;
}

// The sections may come in any order, but [Song] must appear exactly once. Tempos, stops and the
// displayed bpm are kept as text until all lines are read, and their own line numbers with them
// for the errors. On failure the result is empty and `error`, when given, holds the line and the
// reason.
std::optional<LoadedSong> ParseSongFile(std::string_view text, const std::string& group,
                                        const std::string& folder, SongFileError* error) {
  try {
    LoadedSong out;
    Song& song = out.song;
    song.group = group;
    song.dir = group + "/" + folder;
    song.title = folder;
    std::optional<double> music_length;
    std::optional<std::string> display_bpm;
    int display_line = 0;
    // Used when the file has no BPMs key: 120 from beat 0.
    std::string bpms_text = "0=120", stops_text;
    int bpms_line = 0, stops_line = 0;
    double offset = 0;
    bool saw_song = false;
    std::vector<ChartText> charts;
    enum class In { Nothing, Song, Chart } in = In::Nothing;

    int line_no = 0;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
      line_no = lines.number();
      std::string_view t = Trim(line);
      if (t.empty() || t.front() == '#') continue;
      if (t.front() == '[') {
        // This also refuses a lone "[", so the name's length t.size() - 2 below cannot wrap
        // around.
        if (t.back() != ']') throw Fail{line_no, "a section line without its closing \"]\""};
        std::string_view name = Trim(t.substr(1, t.size() - 2));
        if (name == "Song") {
          if (saw_song) throw Fail{line_no, "a second [Song] section"};
          saw_song = true;
          in = In::Song;
        } else if (name.substr(0, 6) == "Chart ") {
          std::string_view rest = Trim(name.substr(6));
          // Only the difficulty is read from the header; whatever follows it is not looked at.
          std::string_view diff = rest.substr(0, rest.find(' '));
          auto known = std::find(std::begin(kDifficulties), std::end(kDifficulties), diff);
          if (known == std::end(kDifficulties))
            throw Fail{line_no, "an unknown difficulty \"" + std::string(diff) + "\""};
          ChartText c;
          c.line = line_no;
          c.difficulty =
              &EngineDifficulty(static_cast<std::size_t>(known - std::begin(kDifficulties)));
          charts.push_back(std::move(c));
          in = In::Chart;
        } else {
          throw Fail{line_no, "an unknown section [" + std::string(name) + "]"};
        }
        continue;
      }
      // The first "=" splits the line, so a value may hold more of them: "BPMs=0=120,64=140" has
      // the value "0=120,64=140".
      auto eq = t.find('=');
      if (eq == std::string_view::npos)
        throw Fail{line_no, "a line that is neither a section, a key nor a comment"};
      std::string_view key = Trim(t.substr(0, eq));
      std::string_view value = Trim(t.substr(eq + 1));
      if (in == In::Nothing) throw Fail{line_no, "a key before the [Song] section"};
      if (in == In::Song) {
        if (key == "Title") {
          song.title = std::string(value);
        } else if (key == "Subtitle") {
          song.subtitle = std::string(value);
        } else if (key == "TitleTranslit") {
          song.title_translit = std::string(value);
        } else if (key == "SubtitleTranslit") {
          song.subtitle_translit = std::string(value);
        } else if (key == "Artist") {
          song.artist = std::string(value);
        } else if (key == "Genre") {
          song.genre = std::string(value);
        } else if (key == "Music") {
          song.music = std::string(value);
        } else if (key == "Banner" || key == "CDTitle" || key == "Background" || key == "Jacket") {
          // A picture beside song.ini: a bare file name, never a way out of the folder.
          if (value.empty() || value.find_first_of("/\\") != std::string_view::npos ||
              value == "." || value == "..")
            throw Fail{line_no, std::string(key) + " must name a file in the song's folder"};
          (key == "Banner"       ? song.banner
           : key == "CDTitle"    ? song.cd_title
           : key == "Background" ? song.background
                                 : song.jacket) = std::string(value);
        } else if (key == "SampleStart" || key == "SampleLength") {
          auto n = Number(value);
          if (!n || *n < 0) throw Fail{line_no, std::string(key) + " must be seconds, 0 or more"};
          (key == "SampleStart" ? song.sample_start : song.sample_length) = *n;
        } else if (key == "MusicLength") {
          music_length = Number(value);
          if (!music_length || *music_length <= 0)
            throw Fail{line_no, "MusicLength must be a positive number of seconds"};
        } else if (key == "Offset") {
          // Unlike the sample times, the offset may be negative.
          auto n = Number(value);
          if (!n) throw Fail{line_no, "Offset must be a number of seconds"};
          offset = *n;
        } else if (key == "BPMs") {
          bpms_text = std::string(value);
          bpms_line = line_no;
        } else if (key == "Stops") {
          stops_text = std::string(value);
          stops_line = line_no;
        } else if (key == "DisplayBPM") {
          display_bpm = std::string(value);
          display_line = line_no;
        } else if (key == "Locked") {
          if (value != "true" && value != "false")
            throw Fail{line_no, "Locked must be true or false"};
          song.locked_disabled = value == "true";
        } else {
          throw Fail{line_no, "an unknown key \"" + std::string(key) + "\" in [Song]"};
        }
        continue;
      }
      // There is a chart to take: `in` becomes Chart only right after one was added.
      ChartText& c = charts.back();
      if (key == "StepsType") {
        // The pointer leads to the table's own key and not to the temporary name, so it can be
        // kept.
        c.steps_type = KnownStepsType(EngineStepsType(value));
        if (!c.steps_type)
          throw Fail{line_no, "an unknown StepsType \"" + std::string(value) + "\""};
      } else if (key == "Meter") {
        c.meter = Number(value);
        if (!c.meter || *c.meter < 1 || *c.meter != std::floor(*c.meter))
          throw Fail{line_no, "Meter must be a whole number from 1"};
      } else if (key == "Description") {
        c.description = std::string(value);
      } else if (key == "Credit") {
        c.credit = std::string(value);
      } else if (key == "ChartName") {
        c.chart_name = std::string(value);
      } else if (key == "Notes") {
        if (c.has_notes) throw Fail{line_no, "a second Notes in one chart"};
        c.has_notes = true;
        c.notes_line = line_no;
        // The value as written after "=", up to the ";" that ends it (maybe lines later),
        // taken where it lies in the file; the lines it spans are passed over whole.
        const auto start = static_cast<std::size_t>(line.data() - text.data()) + line.find('=') + 1;
        const std::size_t semi = text.find(';', start);
        if (semi == std::string_view::npos)
          throw Fail{line_no, "notes without their closing \";\""};
        c.notes = text.substr(start, semi - start);
        const std::string_view after = lines.skip_past(semi);
        // The notes may have spanned many lines; later errors need the number of the line where
        // they ended.
        line_no = lines.number();
        if (!Trim(after.substr(1)).empty())
          throw Fail{line_no, "text after the \";\" that ends the notes"};
      } else {
        throw Fail{line_no, "an unknown key \"" + std::string(key) + "\" in a chart"};
      }
    }
    if (!saw_song) throw Fail{1, "no [Song] section"};
    if (!music_length) throw Fail{line_no, "no MusicLength in [Song]"};
    song.music_length = *music_length;
    auto tempos = ParseChanges(bpms_text, bpms_line, "BPM change", false);
    // A BPMs key that is present but empty replaces the default and is caught here.
    if (tempos.empty()) throw Fail{bpms_line, "BPMs names no tempo"};
    out.timing =
        SongTiming(offset, std::move(tempos), ParseChanges(stops_text, stops_line, "stop", true));

    song.display_bpm_low = out.timing.lowest_bpm();
    song.display_bpm_high = out.timing.highest_bpm();
    if (display_bpm) {
      // The search starts at 1 so that a leading minus is taken as a sign: "120-180" splits into
      // 120 and 180, while "-5" stays whole and is refused as not positive. A single number serves
      // as both ends.
      auto dash = display_bpm->find('-', 1);
      auto lo = Number(std::string_view(*display_bpm).substr(0, dash));
      auto hi =
          dash == std::string::npos ? lo : Number(std::string_view(*display_bpm).substr(dash + 1));
      if (!lo || !hi || *lo <= 0 || *hi < *lo)
        throw Fail{display_line, "DisplayBPM must be a bpm or a range low-high"};
      song.display_bpm_low = *lo;
      song.display_bpm_high = *hi;
    }

    bool any_note = false;
    song.first_second = 0;
    song.last_second = 0;
    // As many charts as the file has, and no room for more: a library keeps every song's.
    song.steps.reserve(charts.size());
    // Kept in step with song.steps: the measure count at an index belongs to the chart at the same
    // index.
    out.measures.reserve(charts.size());
    for (const ChartText& c : charts) {
      if (!c.steps_type) throw Fail{c.line, "a chart without its StepsType"};
      if (!c.has_notes) throw Fail{c.line, "a chart without its Notes"};
      Steps st;
      st.steps_type = Text::Shared(*c.steps_type);
      st.difficulty = Text::Shared(*c.difficulty);
      st.meter = c.meter ? SaturatingInt(*c.meter) : 1;
      st.description = c.description;
      st.author_credit = c.credit;
      st.chart_name = c.chart_name;
      st.display_bpm_low = song.display_bpm_low;
      st.display_bpm_high = song.display_bpm_high;
      // The charts show the DisplayBPM range when there is one, but these two keep the real range
      // of the tempos.
      st.timing_bpm_low = out.timing.lowest_bpm();
      st.timing_bpm_high = out.timing.highest_bpm();
      int measures = UnpackNotes(c, ColumnsOf(*c.steps_type), out.timing, st);
      // Taps and hold heads count by row: a jump is one step, judged once.
      std::optional<double> last_row;
      int in_row = 0;
      // Runs when a row is over, as only then its size is known. A row of three counts as a jump
      // and as a hand.
      auto end_row = [&st, &in_row] {
        if (in_row >= 2) st.radar.jumps += 1;
        if (in_row >= 3) st.radar.hands += 1;
        in_row = 0;
      };
      for (const auto& n : st.notes) {
        // The notes of one row carry the very same second, so an exact comparison is enough, and
        // the empty last_row differs from any second, which starts the first row. Row "1120" adds
        // 1 to taps_and_holds, jumps, hands and holds each. Mines neither start a row nor count in
        // one.
        if ((n.type == 1 || n.type == 2 || n.type == 3) && last_row != n.second) {
          end_row();
          st.radar.taps_and_holds += 1;
          last_row = n.second;
        }
        if (n.type == 1 || n.type == 2 || n.type == 3) ++in_row;
        if (n.type == 2) st.radar.holds += 1;
        if (n.type == 3) st.radar.rolls += 1;
        if (n.type == 4) st.radar.mines += 1;
        // The song's span covers all charts, mines included. It is seeded from the first note
        // found, since the starting 0 would otherwise always win the minimum.
        if (!any_note) {
          song.first_second = n.second;
          song.last_second = n.end_second;
          any_note = true;
        }
        song.first_second = std::min(song.first_second, n.second);
        song.last_second = std::max(song.last_second, n.end_second);
      }
      // No later note closes the last row.
      end_row();
      st.hash = ChartHash(st);
      song.steps.push_back(std::move(st));
      out.measures.push_back(measures);
    }
    return out;
  } catch (const Fail& f) {
    if (error) *error = {f.line, f.what};
    return std::nullopt;
  }
}

// Guesses which foot takes each single note by alternating feet, and counts the techniques that
// follow from that. Notes must be in beat order, since a row is taken as a run of neighbouring
// notes.
ChartAnalysis AnalyseChart(const Steps& steps, const SongTiming& timing, int measures) {
  ChartAnalysis a;
  // Step techniques: the single-note rows in order, jumps in between.
  const bool pad_of_four = ColumnsOf(steps.steps_type) == 4;
  enum Foot { Fresh, LeftFoot, RightFoot };
  Foot last_foot = Fresh;  // at the start and after a jump
  int last_column = -1;
  double last_beat = 0;
  // A row: the notes that start at one beat (mines left out), taken one at a time as the notes
  // are walked, its first two columns kept (all a row's techniques look at).
  struct Row {
    double beat = 0;
    int columns[2] = {0, 0};
    std::size_t count = 0;
  } row;
  std::optional<int> last_measure;  // of the last row
  auto end_row = [&] {
    const Row& r = row;
    // The slack puts a beat that rounding left just short of a bar line into the right measure:
    // 7.9999999 / 4 alone would floor to 1, and with it gives 2.
    const int measure = static_cast<int>(std::floor(r.beat / 4 + kSameTime));
    last_measure = measure;
    if (measure >= 0) {
      const auto m = static_cast<std::size_t>(measure);
      if (m >= a.notes_per_measure.size()) a.notes_per_measure.resize(m + 1, 0);
      // Counts rows, not notes: a jump adds 1.
      ++a.notes_per_measure[m];
    }
    const int* cols = r.columns;
    if (r.count >= 2) {
      if (r.count == 2) {
        int lo = std::min(cols[0], cols[1]);
        int hi = std::max(cols[0], cols[1]);
        // Neighbouring columns that begin on an even one: 0 and 1, or 2 and 3, but not 1 and 2.
        if (hi == lo + 1 && lo % 2 == 0) ++a.brackets;
      }
      // After a jump either foot may lead and no column counts as repeated. last_beat may stay
      // old, as it matters only for a repeat.
      last_column = -1;
      last_foot = Fresh;
      return;
    }
    const int col = cols[0];
    const bool repeat = col == last_column;
    // A repeat a sixteenth apart or closer is taken with the other foot; slower, the same foot.
    const bool fast = r.beat - last_beat <= 0.25 + kSameTime;
    last_column = col;
    last_beat = r.beat;
    // The foot rules below hold for four columns only; elsewhere each repeated column is a jack,
    // however fast.
    if (!pad_of_four) {
      if (repeat) ++a.jacks;
      return;
    }
    // The same foot hits again, so last_foot stays as it is.
    if (repeat && !fast) {
      ++a.jacks;
      return;
    }
    Foot foot;
    // A fresh start takes column 3 with the right foot and the others with the left; after that
    // the feet alternate. Columns 0, 1, 3 go left, right, left, and the left foot on column 3 is a
    // crossover.
    if (last_foot == Fresh)
      foot = col == 3 ? RightFoot : LeftFoot;
    else
      foot = last_foot == LeftFoot ? RightFoot : LeftFoot;
    // Tested before the crossovers, so a quick repeat on an outer column counts as a sideswitch
    // alone.
    if (repeat) {
      if (col == 0 || col == 3)
        ++a.sideswitches;
      else
        ++a.footswitches;
    } else if ((col == 0 && foot == RightFoot) || (col == 3 && foot == LeftFoot)) {
      ++a.crossovers;
    }
    last_foot = foot;
  };
  for (const auto& n : steps.notes) {
    if (n.type == 4) continue;
    // Compared with the row's first note, so small differences cannot add up along a row.
    if (row.count > 0 && std::abs(row.beat - n.beat) > kSameTime) {
      end_row();
      row.count = 0;
    }
    if (row.count == 0) row.beat = n.beat;
    // Further columns are dropped but still counted, so that three notes are not taken for a
    // possible bracket.
    if (row.count < 2) row.columns[row.count] = n.column;
    ++row.count;
  }
  if (row.count > 0) end_row();
  // The measures the chart spans: those written, and at least up to its last row's.
  const int count = std::max(measures, last_measure ? *last_measure + 1 : 0);
  // Only adds zeros, for measures after the last row; no counted measure is cut off.
  a.notes_per_measure.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
  a.nps_per_measure.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int m = 0; m < count; ++m) {
    // Taken from the timing, so tempo changes and stops alter the length. 16 rows in a measure at
    // a steady 120 bpm last 2 seconds and give 8 a second.
    double len = timing.second_of(4.0 * (m + 1)) - timing.second_of(4.0 * m);
    // A measure without length gives 0 instead of a division by zero.
    double nps = len > 0 ? a.notes_per_measure[static_cast<std::size_t>(m)] / len : 0;
    a.nps_per_measure.push_back(nps);
    a.peak_nps = std::max(a.peak_nps, nps);
  }
  return a;
}

// Finds the rests of at least min_seconds and tells which columns come after each. Notes must be
// in time order. Mines count as notes here, so they end a rest too.
std::vector<ColumnCue> ColumnCues(const Steps& steps, double min_seconds) {
  std::vector<ColumnCue> cues;
  // Starting at 0 makes the wait before the first note a rest like the others.
  double previous = 0;
  std::size_t i = 0;
  while (i < steps.notes.size()) {
    double t = steps.notes[i].second;
    ColumnCue cue;
    std::size_t j = i;
    for (; j < steps.notes.size() && std::abs(steps.notes[j].second - t) <= kSameTime; ++j)
      cue.columns.push_back({steps.notes[j].column + 1, steps.notes[j].type});
    if (t - previous >= min_seconds) {
      cue.start_time = previous;
      cue.duration = t - previous;
      cues.push_back(std::move(cue));
    }
    // Moves on even when no cue was made, so each rest is measured from the row just before. With
    // rows at 0.5 and 4.5 and a minimum of 2, only the second gives a cue, starting at 0.5 and
    // lasting 4.
    previous = t;
    i = j;
  }
  return cues;
}

}  // namespace qlv::host
