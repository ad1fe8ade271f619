/*
 * Carries a player's options between the game and the web page it is embedded in. Option rows are
 * reshaped on the way out, and the page's choices are checked against freshly built rows on the
 * way back before they reach the player's modifiers. Both ways share the same conventions, such as
 * the "Hide" prefix and target scores given by place, so a change on one side needs its match on
 * the other. InstallEmbed hands these paths to the host as hooks.
 */
#include "playlinks/embed.hpp"

#include <cmath>
#include <regex>
#include <set>

#include "core/screen_names.hpp"
#include "core/theme_prefs.hpp"
#include "platform/embed_host.hpp"
#include "platform/game_options.hpp"
#include "platform/log.hpp"
#include "platform/noteskins.hpp"
#include "platform/play_style.hpp"
#include "players/player_option_rows.hpp"
#include "playlinks/managed.hpp"
#include "stage/stage_dancers.hpp"

namespace qlv::playlinks {
namespace {

struct SpeedRange {
  double least, most, step;
};

Value SpeedSteps() {
  Value steps = Value::table(true);
  for (const auto& [kind, range] :
       {std::pair{"X", SpeedRange{0.05, 20, 0.05}}, std::pair{"C", SpeedRange{5, 2000, 5}},
        std::pair{"M", SpeedRange{5, 2000, 5}}}) {
    Value entry = Value::table(true);
    entry.as_table().set("least", Value(range.least));
    entry.as_table().set("most", Value(range.most));
    entry.as_table().set("step", Value(range.step));
    steps.as_table().set(kind, entry);
  }
  return steps;
}

bool LeftOut(const std::string& id) {
  return id == "Stepchart" || id == "MusicRate" || id == "NoteSkinVariant" ||
         id == "HideLightType" || id.starts_with("ScreenAfterPlayerOptions");
}

// Every "[m]" mark with the blanks before it.
std::string WithoutMarks(std::string help) {
  // Compiled once, on first use. The blanks go with the mark, so "Speed [m]" becomes "Speed".
  static const std::regex mark(R"(\s*\[m\])");
  return std::regex_replace(help, mark, "");
}

std::optional<double> ReadNumber(const Value& v) {
  if (v.is_number()) return v.as_number();
  if (!v.is_text()) return std::nullopt;
  const std::string& t = v.as_text();
  char* end = nullptr;
  const double n = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it can't use, so "1.5x" is refused by where it stopped.
  // Empty text needs its own test, as it would otherwise pass as 0.
  if (t.empty() || end != t.c_str() + t.size()) return std::nullopt;
  return n;
}

// Puts a choice under the name its modifier has in the record. ApplyPlay builds its keys with the
// same prefix, and the two must agree.
Value Prefixed(const Value& v) {
  return v.is_text() ? Value("Hide" + v.as_text()) : v;
}

// Nil matches nothing here, not even another nil, so ApplyPlay tests for an unset modifier
// separately.
bool SameKind(const Value& a, const Value& b) {
  return (a.is_bool() && b.is_bool()) || (a.is_number() && b.is_number()) ||
         (a.is_text() && b.is_text()) || (a.is_table() && b.is_table());
}

// The row's own value that the page's value names: one the row offers, by its text or, for a
// row of numbers, by its number; the target score's by its place (the page's rows number its
// choices). Nothing when the row offers no such value.
std::optional<Value> OfferedValue(const OptionRowDefinition& row, const std::string& id,
                                  const Value& given) {
  // With 4 choices the whole numbers 1 to 4 pass, while 0, 2.5 and 5 are refused. The place itself
  // is the result, not the row's value at that place.
  if (id == "TargetScore") {
    const auto place = ReadNumber(given);
    if (!place || *place != std::floor(*place) || *place < 1 ||
        *place > static_cast<double>(row.size()))
      return std::nullopt;
    return Value(*place);
  }
  // Numbers match within 1e-9, as the page's may differ from the row's in the last bits. The row's
  // own value is returned, so the player gets exactly what the row offers.
  const auto number = ReadNumber(given);
  for (std::size_t i = 0; i < row.size(); ++i) {
    const Value offered = row.value_at(i);
    if (offered.is_number() ? number && std::abs(*number - offered.as_number()) < 1e-9
                            : SameKind(offered, given) && offered == given)
      return offered;
  }
  return std::nullopt;
}

const std::string& GameOf(const PlayLinksContext& cx, std::string& keep) {
  keep = cx.style.current_game().value_or("dance");
  return keep;
}

bool NoteSkinExists(const PlayLinksContext& cx, const std::string& name) {
  if (!cx.noteskins) return false;
  std::string game;
  for (const std::string& n : cx.noteskins->names(GameOf(cx, game)))
    if (n == name) return true;
  return false;
}

}  // namespace

// The number comes first for X and last for C and M: "1.5X" reads as X at 1.5, "c600" as C at 600,
// and "600" alone as nothing. The kind comes out in upper case, so later comparisons need one form
// only.
std::optional<SpeedToken> ReadSpeedToken(const std::string& text) {
  static const std::regex x(R"(^\s*(\d*\.?\d+)\s*[xX]\s*$)");
  static const std::regex cm(R"(^\s*([cCmM])\s*(\d*\.?\d+)\s*$)");
  std::smatch m;
  if (std::regex_match(text, m, x)) return SpeedToken{"X", std::stod(m[1].str())};
  if (std::regex_match(text, m, cm)) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(m[1].str()[0])));
    return SpeedToken{std::string(1, letter), std::stod(m[2].str())};
  }
  return std::nullopt;
}

std::string WriteSpeedToken(const std::string& kind, double speed) {
  if (kind == "X") return FormatNumber(speed) + "x";
  return kind + FormatNumber(speed);
}

// The record is touched only after the whole token has been read, so a refused value can't leave a
// new kind beside an old number.
bool TakeSpeedToken(ActiveModifiers& mods, const Value& value) {
  if (!value.is_text()) return false;
  const auto token = ReadSpeedToken(value.as_text());
  if (!token) return false;
  mods.SpeedModType = token->kind;
  mods.SpeedMod = token->speed;
  return true;
}

bool EmbedPlaying(const PlayLinksContext& cx) {
  if (!cx.embed) return false;
  return cx.embed->EmbedMode() == std::optional<std::string>("play");
}

// Works in two passes, because the row of speed kinds may come before or after the speed row that
// takes over its choices. The speed's default comes from the player's modifiers, read from P1 when
// no player is given. Without a kinds row, the speed row keeps its form.
Value EmbedOptionRows(const PlayLinksContext& cx, Value rows, std::optional<PlayerNumber> player) {
  const PlayerNumber pn = player.value_or(PlayerNumber::P1);
  Value result = Value::list({});
  if (!rows.is_table()) return result;
  Value kinds;
  for (const Value& row : rows.as_table().array) {
    if (!row.is_table()) continue;
    const std::string id = row.get("id").to_plain_text();
    if (id == "SpeedModType") {
      kinds = row;
      continue;
    }
    if (LeftOut(id)) continue;
    result.as_table().array.push_back(row);
  }
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  for (Value& row : result.as_table().array) {
    Table& t = row.as_table();
    if (const Value help = t.get("help"); help.is_text())
      t.set("help", Value(WithoutMarks(help.as_text())));
    const std::string id = t.get("id").to_plain_text();
    if (id == "SpeedMod" && kinds.is_table()) {
      Value speed = Value::table(true);
      Table& s = speed.as_table();
      s.set("id", Value("SpeedMod"));
      s.set("title", t.get("title"));
      s.set("help", t.get("help"));
      s.set("kind", Value("speed"));
      s.set("target", Value("player"));
      s.set("choices", kinds.get("choices"));
      s.set("default", Value(WriteSpeedToken(mods.SpeedModType == "X" ? "X" : mods.SpeedModType,
                                             mods.SpeedMod)));
      s.set("speeds", SpeedSteps());
      row = speed;
    } else if (id == "Hide") {
      // Choices and default both get the prefix; with only one of them changed, no default would
      // match a choice.
      if (const Value choices = t.get("choices"); choices.is_table())
        for (Value& c : choices.as_table().array)
          if (c.is_table()) c.as_table().set("value", Prefixed(c.get("value")));
      if (const Value def = t.get("default"); def.is_table())
        for (Value& d : def.as_table().array) d = Prefixed(d);
    } else if (id == "TargetScore") {
      // Read before the choices are renumbered, since the search compares their old values. With
      // choices a, b, c and default b, the values become 1, 2, 3 and the default 2. A default that
      // matches no choice stays as it was.
      const Value def = t.get("default");
      std::optional<int> place;
      if (const Value choices = t.get("choices"); choices.is_table()) {
        int i = 0;
        for (Value& c : choices.as_table().array) {
          // Counted before the skip, so the number stays the choice's position in the whole list.
          ++i;
          if (!c.is_table()) continue;
          if (!place && c.get("value") == def) place = i;
          c.as_table().set("value", Value(i));
        }
      }
      if (place) t.set("default", Value(*place));
    } else if (id == "TiltMultiplier") {
      if (const Value choices = t.get("choices"); choices.is_table())
        for (Value& c : choices.as_table().array)
          if (c.is_table())
            if (const auto n = ReadNumber(c.get("value"))) c.as_table().set("value", Value(*n));
      if (const auto n = ReadNumber(t.get("default"))) t.set("default", Value(*n));
    }
  }
  return result;
}

// Starts from the engine's preferred speed, lays the page's rows over it and ends by passing the
// modifiers on through ApplyMods. A value its row doesn't offer is logged and skipped, and the
// other rows still count.
void ApplyPlay(const PlayLinksContext& cx, PlayerNumber pn, const Value& rows) {
  if (!cx.loaded()) return;
  ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  const PlayerOptions& engine = cx.options.player_options(pn, ModsLevel::Preferred);
  // Comes before the rows so that a SpeedMod from the page wins. With another speed type the
  // record's speed is kept.
  if (engine.speed_type == 'C' || engine.speed_type == 'M' || engine.speed_type == 'X') {
    mods.SpeedModType = std::string(1, engine.speed_type);
    mods.SpeedMod = engine.speed;
  }
  std::set<std::string> considered, on;
  if (rows.is_table()) {
    for (const auto& [id, value] : rows.as_table().fields) {
      if (id == "SpeedMod") {
        TakeSpeedToken(mods, value);
        continue;
      }
      if (id == "NoteSkin") {
        if (value.is_text() && NoteSkinExists(cx, value.as_text())) {
          mods.NoteSkin = value.as_text();
          mods.NoteSkinChosen = true;
          mods.NoteSkinVariant.reset();
        }
        continue;
      }
      const auto row = BuildOptionRow(cx.system, id);
      if (!row) {
        cx.log.warn("The page's option " + id + " names no row; it is ignored");
        continue;
      }
      if (row->SelectType == RowSelect::SelectMultiple) {
        std::set<std::string> keys;
        for (std::size_t i = 0; i < row->size(); ++i) {
          const std::string key = row->value_at(i).to_plain_text();
          // The row offers bare names, but the page sends back the prefixed ones EmbedOptionRows
          // gave it.
          keys.insert(id == "Hide" ? "Hide" + key : key);
        }
        considered.insert(keys.begin(), keys.end());
        if (value.is_table())
          for (const Value& v : value.as_table().array) {
            if (v.is_text() && keys.count(v.as_text()))
              on.insert(v.as_text());
            else
              cx.log.warn("The page's value " + v.to_plain_text() + " for " + id +
                          " is not one of the row's; it is ignored");
          }
        continue;
      }
      const std::optional<Value> offered = OfferedValue(*row, id, value);
      if (!offered) {
        cx.log.warn("The page's value " + value.to_plain_text() + " for " + id +
                    " is not one of the row's; it is ignored");
        continue;
      }
      const Value held = GetMod(mods, id);
      const Value& given = *offered;
      // An unset modifier has no kind to compare, so SetMod alone decides whether the value fits.
      if (held.is_nil() || SameKind(held, given)) {
        if (!SetMod(mods, id, given))
          cx.log.warn("The page's value for " + id + " does not fit the row; it is ignored");
      } else {
        cx.log.warn("The page's value for " + id + " is of the wrong kind; it is ignored");
      }
    }
  }
  // Switches that weren't selected are turned off only here. If a row has A, B and C and the page
  // sends just B, then B becomes true and A and C false. A row the page left out adds nothing to
  // considered, so its switches keep their state.
  for (const std::string& key : considered)
    if (GetMod(mods, key).is_bool()) SetMod(mods, key, Value(on.count(key) > 0));
  // The page is offered no row for the rate, so it is taken from the engine's song options.
  cx.global().ActiveModifiers.SetMusicRate(
      cx.options.song_options(ModsLevel::Preferred).music_rate);
  ApplyMods(cx.system, pn);
}

// Fields are walked by name, and TimingWindows is the one table let through. With nothing loaded,
// the result still has its theme and character, beside an empty hud.
Value GetReplayOptions(const PlayLinksContext& cx, PlayerNumber pn) {
  Value out = Value::table(true);
  Value hud = Value::table(true);
  if (cx.loaded()) {
    const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
    ForEachField<ActiveModifiers>([&](const auto& entry) {
      const Value v = GetMod(mods, entry.name);
      if (v.is_bool() || v.is_number() || v.is_text() ||
          (entry.name == "TimingWindows" && v.is_table()))
        hud.as_table().set(entry.name, v);
    });
  }
  out.as_table().set("theme", Value("Quorlavine"));
  out.as_table().set("hud", hud);
  out.as_table().set("character", Value(Stage::ChosenCharacter(cx.stage).value_or("")));
  return out;
}

// The mode decides what the options mean: in play they are the page's rows, otherwise a look as
// GetReplayOptions builds it, ignored unless it carries the theme name written there.
void ApplyEmbedOptions(const PlayLinksContext& cx, PlayerNumber pn, const Value& options,
                       const std::string& mode) {
  if (mode == "play") {
    ApplyPlay(cx, pn, options);
    return;
  }
  if (!options.is_table() || options.get("theme") != Value("Quorlavine")) return;
  const Value hud = options.get("hud");
  if (cx.loaded() && hud.is_table()) {
    ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
    for (const auto& [key, value] : hud.as_table().fields) {
      // A stored field replaces only one that is set now and of the same kind, so an old look
      // can't put text where a number is held.
      const Value held = GetMod(mods, key);
      if (!held.is_nil() && SameKind(held, value)) SetMod(mods, key, value);
    }
  }
  if (const Value character = options.get("character"); character.is_text())
    SetThemePref(cx.system, "StageCharacter", character);
}

void InstallEmbed(const PlayLinksContext& cx) {
  // The mode is asked for each time the step is taken, so nothing has to be unwrapped when play
  // from the page ends. Without a host the inner step decides.
  cx.branch.wrap("GameplayScreen", "EmbedGameplayScreen", [&cx](const Branch::Step& inner) {
    return EmbedPlaying(cx) ? std::string(kScreenGameplayEmbed) : inner();
  });
  if (!cx.embed) return;
  cx.keep(cx.embed->set_hooks(
      {.EmbedOptionRows = [&cx](Value rows,
                                PlayerNumber pn) { return EmbedOptionRows(cx, rows, pn); },
       .ApplyEmbedOptions =
           [&cx](PlayerNumber pn, const Value& options, const std::string& mode) {
             ApplyEmbedOptions(cx, pn, options, mode);
           },
       .GetReplayOptions = [&cx](PlayerNumber pn) { return GetReplayOptions(cx, pn); },
       .ApplyManagedOptions =
           [&cx](PlayerNumber pn, const Value& rows, const std::string& action) {
             // Goes through the registry, not straight to the function, so the definition in force
             // there is the one that runs.
             cx.functions.call(fn::ApplyManagedOptions, pn, rows, action);
           }}));
}

}  // namespace qlv::playlinks
