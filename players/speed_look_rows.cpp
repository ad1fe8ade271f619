// The rows that set how the notes scroll and look: speed, noteskin and its variant, judgment,
// hold-judgment and combo graphics, the darkening behind the notes, the judgment layer, Mini,
// the visual delay and the note field's offsets.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/play_helpers.hpp"
#include "core/player_options.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "players/noteskin_list.hpp"
#include "players/player_option_rows.hpp"

namespace qlv {

namespace {

// The spaces keep the row blank until the speed display writes a player's value over them.
constexpr const char* kPlaceholder = "       ";

// Several rows send this one message, so a listener has to go by Name, and by the player in the
// parameters, to tell what changed.
void SendProxy(System& sys, PlayerNumber pn, const char* name, const std::string& value) {
  Value params = PlayerParams(pn);
  params.as_table().set("Name", Value(name));
  params.as_table().set("Value", Value(value));
  sys.svc.messages.broadcast("RefreshActorProxy", params);
}

// Serves as the previous noteskin for a player who has none stored.
std::string EngineNoteSkin(System& sys, PlayerNumber pn) {
  return sys.svc.options.player_options(pn, OptionsLevel(sys)).noteskin;
}

// An empty list means either no noteskin service or a noteskin without variants; both keep the
// player off the variant row.
std::vector<std::string> Variants(const System& sys, const std::string& noteskin) {
  return sys.svc.noteskins ? sys.svc.noteskins->variants(noteskin) : std::vector<std::string>{};
}

// A row that shows only the chosen entry and is saved at every change.
RowDescription ShowOne(std::function<std::vector<std::string>()> choices) {
  RowDescription d;
  d.Choices = std::move(choices);
  d.row.LayoutType = RowLayout::ShowOneInRow;
  d.row.ExportOnChange = true;
  return d;
}

// A row whose one placeholder choice the options screen writes over.
RowDescription Placeholder() {
  return ShowOne([] { return std::vector<std::string>{kPlaceholder}; });
}

// A row of graphic files shown without their sprite hints, which stores the file and tells the
// previews.
RowDescription GraphicRow(System& sys, const char* name,
                          std::vector<std::string> (*list)(const System&)) {
  RowDescription d;
  // Values and Choices each call list, and the two results must agree in order and length, because
  // the marked index ties the shown name to its file.
  d.Values = [&sys, list] {
    std::vector<Value> out;
    for (const std::string& file : list(sys)) out.emplace_back(file);
    return out;
  };
  d.Choices = [&sys, list] {
    std::vector<std::string> out;
    for (const std::string& file : list(sys)) out.push_back(StripSpriteHints(file));
    return out;
  };
  d.row.LayoutType = RowLayout::ShowOneInRow;
  d.row.ExportOnChange = true;
  // The name is captured as a bare pointer and must outlive the row; the callers pass string
  // literals.
  d.row.SaveSelections = [&sys, name](const OptionRowDefinition& row, const Selections& list,
                                      PlayerNumber pn) {
    const auto i = MarkedEntry(row, list);
    if (!i) return;
    const Value file = row.value_at(*i);
    // The setting keeps the full file name, while the previews get the stripped name that the row
    // shows.
    SetMod(sys.player(pn).ActiveModifiers, name, file);
    SendProxy(sys, pn, name, StripSpriteHints(file.to_plain_text()));
  };
  return d;
}

// A row of numbers, stored as numbers, of which only an equal stored number is marked.
RowDescription OffsetRow(System& sys, const char* name, int from, int to) {
  RowDescription d = ShowOne([from, to] { return NumberTexts(from, to, "%d"); });
  // There must be one value for each choice text, so this loop covers the same range that
  // NumberTexts is given.
  d.Values = [from, to] {
    std::vector<Value> out;
    for (int i = from; i <= to; ++i) out.emplace_back(i);
    return out;
  };
  d.row.LoadSelections = [&sys, name](const OptionRowDefinition& row, Selections list,
                                      PlayerNumber pn) {
    Value stored = GetMod(sys.player(pn).ActiveModifiers, name);
    // A missing setting, or one that is not a number, counts as 0, which lies within both ranges
    // used below.
    if (!stored.is_number()) stored = Value(0);
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row.value_at(i) == stored) return Marked(std::move(list), i);
    // A stored number outside the range matches no entry, so the selections go back as they came.
    return list;
  };
  d.row.SaveSelections = [&sys, name](const OptionRowDefinition& row, const Selections& list,
                                      PlayerNumber pn) {
    if (const auto i = MarkedEntry(row, list))
      SetMod(sys.player(pn).ActiveModifiers, name, row.value_at(*i));
  };
  return d;
}

// A row of texts with a unit whose number, scaled, sets an engine option.
RowDescription UnitRow(System& sys, const char* name, int from, int to, const char* unit,
                       double scale, void (*apply)(PlayerOptions&, double)) {
  RowDescription d;
  d.Choices = [from, to, unit] {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i) + unit);
    return out;
  };
  // The setting keeps the text with its unit, while the engine gets the scaled number. For Mini,
  // "50%" is stored as that text and applied as 0.5.
  d.row.SaveSelections = [&sys, name, unit, scale, apply](const OptionRowDefinition& row,
                                                          const Selections& list, PlayerNumber pn) {
    const auto i = MarkedEntry(row, list);
    if (!i) return;
    SetMod(sys.player(pn).ActiveModifiers, name, Value(row.Choices[*i]));
    const double amount = OptionNumber(row.Choices[*i], unit) / scale;
    ChangePlayerOptions(sys, pn, [&](PlayerOptions& o) { apply(o, amount); });
  };
  return d;
}

}  // namespace

void AddSpeedAndLookRows(System& sys, Overrides& o) {
  {
    RowDescription d;
    d.Values = [] { return TextValues({"X", "C", "M"}); };
    d.row.LayoutType = RowLayout::ShowOneInRow;
    d.row.ExportOnChange = true;
    // The options screen converts the speed to the new kind when it hears the message.
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = MarkedEntry(row, list);
      if (!i) return;
      Value params = PlayerParams(pn);
      params.as_table().set("SpeedModType", row.value_at(*i));
      // The new kind must not be stored before this: SetSpeedModType compares it with the stored
      // letter and skips the conversion when they match. The message name has to equal the one the
      // player's logic frame listens for.
      sys.svc.messages.broadcast("SpeedModType" + std::string(ShortName(pn)) + "Set", params);
    };
    o.rows["SpeedModType"] = std::move(d);
  }
  {
    RowDescription d = Placeholder();
    // The selections are ignored, because the only choice is a blank. The real speed is in
    // ActiveModifiers, where the left and right presses put it.
    d.row.SaveSelections = [&sys](const OptionRowDefinition&, const Selections&, PlayerNumber pn) {
      const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
      const char kind = mods.SpeedModType.empty() ? 'X' : mods.SpeedModType[0];
      ChangePlayerOptions(sys, pn, [&](PlayerOptions& p) {
        // Only C and M are passed on as they are; an empty type or another letter reaches the
        // engine as X.
        p.speed_type = (kind == 'C' || kind == 'M') ? kind : 'X';
        p.speed = mods.SpeedMod;
      });
    };
    o.rows["SpeedMod"] = std::move(d);
  }
  {
    RowDescription d = ShowOne([&sys] { return NoteSkinChoices(sys); });
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = MarkedEntry(row, list);
      if (!i) return;
      ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
      // Read before the new choice is stored, since the comparison below needs the old noteskin.
      // With none stored, the engine's noteskin is compared instead, so saving that same one again
      // does not count as a pick.
      const std::string was = mods.NoteSkin.value_or(EngineNoteSkin(sys, pn));
      const std::string& choice = row.Choices[*i];
      // Only the player's own pick on the options screen counts as chosen.
      if (!OptionRowOverrides(sys).applying && choice != was) mods.NoteSkinChosen = true;
      mods.NoteSkin = choice;
      // Sent after the noteskin is stored: the variant row lists this message among its reload
      // messages, and its EnabledForPlayers reads the stored noteskin.
      SendProxy(sys, pn, "NoteSkin", choice);
      ChangePlayerOptions(sys, pn, [&](PlayerOptions& p) { p.noteskin = choice; });
    };
    o.rows["NoteSkin"] = std::move(d);
  }
  {
    RowDescription d = Placeholder();
    d.row.HideOnDisable = true;
    d.row.ReloadRowMessages = {"RefreshActorProxy"};
    // Lists the joined humans whose stored noteskin has variants. A player with no stored noteskin
    // is left out, even if the engine has one set.
    d.row.EnabledForPlayers = [&sys] {
      std::vector<PlayerNumber> players;
      for (PlayerNumber pn : kPlayers) {
        if (!sys.svc.players.is_side_joined(pn) || !sys.svc.players.is_human_player(pn)) continue;
        const auto& skin = sys.player(pn).ActiveModifiers.NoteSkin;
        if (skin && !Variants(sys, *skin).empty()) players.push_back(pn);
      }
      return players;
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition&, const Selections&, PlayerNumber pn) {
      const auto& variant = sys.player(pn).ActiveModifiers.NoteSkinVariant;
      // Without a stored variant nothing is sent, and the engine keeps the noteskin it has.
      if (!variant) return;
      SendProxy(sys, pn, "NoteSkinVariant", *variant);
      // The variant goes into the same engine field that the NoteSkin row writes, so whichever of
      // the two rows saves last decides the engine's noteskin.
      ChangePlayerOptions(sys, pn, [&](PlayerOptions& p) { p.noteskin = *variant; });
    };
    o.rows["NoteSkinVariant"] = std::move(d);
  }
  o.rows["JudgmentGraphic"] = GraphicRow(sys, "JudgmentGraphic", GetJudgmentGraphics);
  o.rows["HoldJudgment"] = GraphicRow(sys, "HoldJudgment", GetHoldJudgments);
  {
    RowDescription d = ShowOne([&sys] { return GetComboFonts(sys); });
    // The row gives no separate values, as the shown text is itself what gets stored and sent.
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = MarkedEntry(row, list);
      if (!i) return;
      sys.player(pn).ActiveModifiers.ComboFont = row.Choices[*i];
      SendProxy(sys, pn, "ComboFont", row.Choices[*i]);
    };
    o.rows["ComboFont"] = std::move(d);
  }
  {
    // Unlike the graphic rows, this row and JudgmentLayer set no save handler here, so nothing in
    // this function sends a preview message for them.
    RowDescription d;
    d.Values = [] { return TextValues({"Off", "Dark", "Darker", "Darkest"}); };
    o.rows["BackgroundFilter"] = std::move(d);
  }
  {
    RowDescription d;
    d.Values = [] { return TextValues({"Behind", "InFront"}); };
    o.rows["JudgmentLayer"] = std::move(d);
  }
  // The last argument is a plain function pointer, so the lambda given for it cannot capture
  // anything and gets all it needs as parameters.
  o.rows["Mini"] = UnitRow(sys, "Mini", -100, 150, "%", 100,
                           [](PlayerOptions& p, double v) { p.set("Mini", v); });
  {
    // Dividing by 1000 turns milliseconds into seconds, so "25ms" sets a delay of 0.025.
    RowDescription d = UnitRow(sys, "VisualDelay", -100, 100, "ms", 1000,
                               [](PlayerOptions& p, double v) { p.visual_delay = v; });
    // UnitRow leaves the layout and the export setting alone, so this row sets them itself.
    d.row.LayoutType = RowLayout::ShowOneInRow;
    d.row.ExportOnChange = true;
    o.rows["VisualDelay"] = std::move(d);
  }
  o.rows["NoteFieldOffsetX"] = OffsetRow(sys, "NoteFieldOffsetX", 0, 50);
  // This range starts below zero, so a player with nothing stored gets index 50 marked, the value
  // 0, where the X row marks index 0.
  o.rows["NoteFieldOffsetY"] = OffsetRow(sys, "NoteFieldOffsetY", -50, 50);
}

}  // namespace qlv
