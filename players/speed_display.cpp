/*
 * Keeps the speed and variant rows, the header speeds and the music-rate title in step with the
 * players' ActiveModifiers. AddSpeedDisplay settles the noteskins and variant lists, gives each
 * human a logic frame and a header text, and puts the shared commands on the overlay. Capture then
 * looks up the row texts. After that a press or message changes the modifiers and queues a Set
 * command, which rewrites the row and queues Refresh or RefreshVariants on the overlay. The
 * handlers share one State, whose pointers may be null.
 */
#include "players/speed_display.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "core/display_bpm.hpp"
#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "frontend/system_alive.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/option_rows.hpp"
#include "players/player_option_rows.hpp"
#include "players/speed.hpp"
#include "scene/all.hpp"

namespace qlv::SpeedDisplay {

namespace {

constexpr const char* kAttackMenu = kScreenAttackMenu;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Short(PlayerNumber pn) {
  return std::string(ShortName(pn));
}

// Callers ask again at each use and test for null, since another kind of screen may be on top.
OptionListScreen* TopList(const System& sys) {
  return sys.svc.screens.top<OptionListScreen>();
}

// A player's text of a row on the top options screen; null without the row.
scene::Text* RowItem(const System& sys, const std::string& row, PlayerNumber pn) {
  const OptionListScreen* list = TopList(sys);
  if (!list || !list->container()) return nullptr;
  auto* frame = list->container()->child_as<scene::Frame>(row);
  return frame ? frame->child_as<scene::Text>("Item" + Short(pn)) : nullptr;
}

scene::Text* RowTitle(const System& sys, const std::string& row) {
  const OptionListScreen* list = TopList(sys);
  if (!list || !list->container()) return nullptr;
  auto* frame = list->container()->child_as<scene::Frame>(row);
  return frame ? frame->child_as<scene::Text>("Title") : nullptr;
}

std::vector<PlayerNumber> Humans(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

// Without a noteskin service the list is empty, which VariantList turns into the noteskin's own
// name alone.
std::vector<std::string> VariantsOf(const System& sys, const std::string& noteskin) {
  return sys.svc.noteskins ? sys.svc.noteskins->variants(noteskin) : std::vector<std::string>{};
}

// What page 1's overlay keeps while its screen lives.
struct State {
  // Meaningful only where has_variants is true; otherwise ChangeVariant steps through a list of
  // just the current entry.
  std::array<std::vector<std::string>, 2> variants;
  std::array<bool, 2> has_variants{false, false};
  // Borrowed from the options screen's rows, and null until Capture finds them. In the routine
  // style only the master player's entry is filled.
  std::array<scene::Text*, 2> speed_text{nullptr, nullptr};
  std::array<scene::Text*, 2> variant_text{nullptr, nullptr};
  // Set by AddPlayer for human players; the other entries stay null.
  std::array<scene::Frame*, 2> logic{nullptr, nullptr};
  std::array<scene::Text*, 2> helpers{nullptr, nullptr};
};

// The arrays in State have two entries, so the player's numeric value must be 0 or 1.
std::size_t I(PlayerNumber pn) {
  return static_cast<std::size_t>(pn);
}

// A. The routine style's couples noteskin, and the variant lists.
void Settle(System& sys, State& st) {
  const bool routine = RoutineStyle(sys);
  const std::vector<PlayerNumber> humans = Humans(sys);
  if (routine && sys.svc.noteskins) {
    const auto names = sys.svc.noteskins->names(sys.svc.style.current_game().value_or("dance"));
    const auto couples = std::find_if(names.begin(), names.end(),
                                      [](const std::string& n) { return Lower(n) == "couples"; });
    if (couples != names.end()) {
      // If all humans have the couples noteskin already, they keep the variants they picked. If
      // even one differs, every human gets the noteskin and the blue and red variants are assigned
      // anew.
      const bool all = std::all_of(humans.begin(), humans.end(), [&](PlayerNumber pn) {
        return Lower(sys.player(pn).ActiveModifiers.NoteSkin.value_or("")) == "couples";
      });
      if (!all) {
        for (PlayerNumber pn : humans) sys.player(pn).ActiveModifiers.NoteSkin = *couples;
        sys.player(PlayerNumber::P1).ActiveModifiers.NoteSkinVariant = "couples__blue";
        sys.player(PlayerNumber::P2).ActiveModifiers.NoteSkinVariant = "couples__red";
      }
    }
  }
  for (PlayerNumber pn : humans) {
    const auto& skin = sys.player(pn).ActiveModifiers.NoteSkin;
    if (!skin) continue;
    // In the routine style the list built here leaves out the noteskin's own name when it has
    // variants, so stepping stays among the variants.
    st.variants[I(pn)] = VariantList(*skin, VariantsOf(sys, *skin), !routine);
    st.has_variants[I(pn)] = true;
  }
}

void ChangeVariant(System& sys, State& st, PlayerNumber pn, int direction) {
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  // Direction 0 comes from a press on the NoteSkin row. The list is rebuilt for the noteskin
  // stored by now, and StepVariant keeps the current variant if the new list has it, or else takes
  // the first entry, the noteskin's own name.
  if (direction == 0 && mods.NoteSkin) {
    st.variants[I(pn)] = VariantList(*mods.NoteSkin, VariantsOf(sys, *mods.NoteSkin), true);
    st.has_variants[I(pn)] = true;
  }
  // With no variant stored, stepping starts from the noteskin's own name.
  const std::string current = mods.NoteSkinVariant.value_or(mods.NoteSkin.value_or(""));
  const std::vector<std::string> list =
      st.has_variants[I(pn)] ? st.variants[I(pn)] : std::vector<std::string>{current};
  mods.NoteSkinVariant = StepVariant(list, current, direction);
}

// In the routine style both sides share one speed, so a press by either player changes the master
// player's.
PlayerNumber Acting(const System& sys, PlayerNumber pn) {
  return RoutineStyle(sys) ? sys.svc.players.master_player() : pn;
}

// Number and kind go together, because the number means nothing without its kind: 2 is a valid X
// speed but lies below the lowest C speed.
void CopySpeedToOther(System& sys, PlayerNumber from) {
  const ActiveModifiers& a = sys.player(from).ActiveModifiers;
  ActiveModifiers& b = sys.player(OtherPlayer(from)).ActiveModifiers;
  b.SpeedMod = a.SpeedMod;
  b.SpeedModType = a.SpeedModType;
}

// The handlers hold State as a raw pointer, which stays valid because the overlay's Init handler
// keeps the shared owner. Those here that capture sys test the alive token before they touch it.
void AddPlayer(System& sys, scene::Frame& overlay, const std::shared_ptr<State>& st,
               PlayerNumber pn) {
  const std::string p = Short(pn);
  State* s = st.get();
  auto alive = AliveToken(sys);
  scene::Frame& logic = overlay.add(scene::Frame::make().name(p + "SpeedLogic"));
  s->logic[I(pn)] = &logic;
  // D. A change of kind.
  logic.on("SpeedModType" + p + "Set", [&sys, pn, alive, s](scene::Actor&, const Value& params) {
    if (alive.expired()) return;
    const bool routine = RoutineStyle(sys);
    const Value who = params.get("Player");
    // Outside the routine style the message must name this player, and one without a readable
    // Player is ignored. In the routine style a message for either side is taken.
    if (!routine && (!who.is_text() || ParsePlayer(who.as_text()) != pn)) return;
    const PlayerNumber acted = Acting(sys, pn);
    const Value kind = params.get("SpeedModType");
    if (!kind.is_text()) return;
    SetSpeedModType(sys, acted, kind.as_text());
    if (routine) CopySpeedToOther(sys, acted);
    // The command goes to the acted player's own frame, since a frame answers only the Set command
    // that carries its player's short name. The frame is null if that player is not human.
    if (scene::Frame* l = s->logic[I(acted)]) l->queuecommand("Set" + Short(acted));
  });
  // F. Left and right.
  for (int direction : {-1, 1}) {
    logic.on(std::string(direction < 0 ? "MenuLeft" : "MenuRight") + p,
             [&sys, pn, alive, s, direction](scene::Actor& a) {
               if (alive.expired()) return;
               const OptionListScreen* list = TopList(sys);
               if (!list) return;
               const std::string row = list->row_name(list->current_row(pn));
               if (row == "SpeedMod") {
                 const PlayerNumber acted = Acting(sys, pn);
                 ChangeSpeedMod(sys, acted, direction);
                 if (RoutineStyle(sys)) CopySpeedToOther(sys, acted);
                 // Queued under this player's name even when the master player's speed was the one
                 // changed. The copy has made both speeds equal, and the Set handler picks the
                 // master player's text to write.
                 a.queuecommand("Set" + Short(pn));
               } else if (row == "NoteSkinVariant" || row == "NoteSkin") {
                 // On the NoteSkin row the press picks a noteskin, so the variant is not stepped
                 // but only fitted to it.
                 ChangeVariant(sys, *s, pn, row == "NoteSkin" ? 0 : direction);
                 a.queuecommand("Set" + Short(pn) + "Variant");
               }
             });
  }
  // A new chart can bring other display BPMs, and so another scroll speed in the header, while the
  // stored speed stays the same. Set leads on to the overlay's Refresh.
  for (const char* changed : {"CurrentSteps", "CurrentTrail"})
    logic.on(std::string(changed) + p + "Changed",
             [p](scene::Actor& a) { a.queuecommand("Set" + p); });
  // E. The speed row's text.
  logic.on("Set" + p, [&sys, pn, alive, s](scene::Actor&) {
    if (alive.expired()) return;
    const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
    const PlayerNumber writer = RoutineStyle(sys) ? sys.svc.players.master_player() : pn;
    // The text is null before Capture or without a speed row. Refresh is queued all the same, so
    // the header and the title still follow.
    if (scene::Text* text = s->speed_text[I(writer)])
      if (const auto kind = FindSpeedKind(mods.SpeedModType))
        text->settext(SpeedText(*kind, mods.SpeedMod));
    if (scene::Frame* frame = s->logic[I(pn)] ? s->logic[I(pn)]->parent() : nullptr)
      frame->queuecommand("Refresh");
  });
  // H. The variant row's text.
  logic.on("Set" + p + "Variant", [&sys, pn, alive, s](scene::Actor&) {
    if (alive.expired()) return;
    const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
    // Until a variant is stored, the noteskin's own name is shown in its place.
    const auto variant = mods.NoteSkinVariant ? mods.NoteSkinVariant : mods.NoteSkin;
    if (!variant) return;
    if (scene::Text* text = s->variant_text[I(pn)]) text->settext(VariantText(*variant));
    if (scene::Frame* frame = s->logic[I(pn)] ? s->logic[I(pn)]->parent() : nullptr)
      frame->queuecommand("RefreshVariants");
  });

  // I. The speed text in the header.
  const bool routine = RoutineStyle(sys);
  const double cx = sys.svc.display.width() / 2;
  // Our "Common Bold" is drawn at half the size the header's speed is read at, so the text is
  // zoomed to full size here.
  scene::Text& helper = overlay.add(scene::Text::make("Common Bold")
                                        .name(p + "SpeedModHelper")
                                        .zoom(1)
                                        .diffuse(Look::PlayerColor(pn))
                                        .shadowlength(0.55)
                                        .diffusealpha(0));
  // Subtracting half the screen width makes the position relative to the screen's centre.
  double x = OptionsLayout::PlayerSpeedX(sys, pn == PlayerNumber::P2) - cx;
  // Both players' header texts get the same position in the routine style, so only the master
  // player's is visible.
  if (routine) {
    x = TL_WideScale(sys, -77, -100) + TL_WideScale(sys, 140, 154);
    helper.halign(0.65);
    helper.visible(pn == sys.svc.players.master_player());
  }
  // In portrait the text sits 26 above the back button's bottom but never higher than 52: a bottom
  // of 100 gives 74, and one of 60 gives 52 rather than 34.
  const double y = IsPortraitScreen(sys) ? std::max(52.0, Look::BackButtonBottom(sys) - 26) : 18;
  helper.xy(x, y);
  helper.on("On", [](scene::Actor& a) { a.stoptweening().linear(0.4).diffusealpha(1); });
  helper.on("Refresh", [&sys, pn, alive](scene::Actor& a) {
    if (alive.expired()) return;
    static_cast<scene::Text&>(a).settext(SpeedHelperText(sys, pn));
  });
  s->helpers[I(pn)] = &helper;
}

}  // namespace

std::vector<std::string> VariantList(const std::string& noteskin,
                                     const std::vector<std::string>& variants, bool own_first) {
  if (variants.empty()) return {noteskin};
  std::vector<std::string> out;
  if (own_first) out.push_back(noteskin);
  out.insert(out.end(), variants.begin(), variants.end());
  return out;
}

std::string StepVariant(const std::vector<std::string>& list, const std::string& current,
                        int direction) {
  if (list.empty()) return current;
  const auto it = std::find(list.begin(), list.end(), current);
  const long n = static_cast<long>(list.size());
  // An entry that is not in the list counts as position 1, so a step right from it gives the
  // second entry.
  const long i = it == list.end() ? 1 : static_cast<long>(it - list.begin()) + 1;
  // The C++ remainder keeps the sign of a negative number, so n is added before the second
  // remainder. In a list of three, a step left from the first entry gives -1, then 2, the last
  // index.
  const long next = (((i + direction) - 1) % n + n) % n;
  return list[static_cast<std::size_t>(next)];
}

std::string VariantText(const std::string& variant) {
  const std::size_t under = variant.find('_');
  return under == std::string::npos ? variant : variant.substr(under + 1);
}

std::string MusicRateTitle(const std::string& title, const std::string& bpm) {
  return title + "\nbpm: " + bpm;
}

std::string SpeedHelperText(const System& sys, PlayerNumber pn) {
  const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  return mods.SpeedModType + CalculateScrollSpeed(sys, pn);
}

std::optional<std::size_t> FindOptionRowIndex(const System& sys, const std::string& name) {
  const OptionListScreen* list = TopList(sys);
  if (!list) return std::nullopt;
  for (std::size_t i = 0; i < list->row_count(); ++i)
    if (list->row_name(i) == name) return i;
  return std::nullopt;
}

void AddSpeedDisplay(System& sys, scene::Frame& overlay) {
  auto st = std::make_shared<State>();
  Settle(sys, *st);
  State* s = st.get();
  auto alive = AliveToken(sys);
  for (PlayerNumber pn : Humans(sys)) AddPlayer(sys, overlay, st, pn);

  // B. The rows' texts, as the screen comes on.
  overlay.on("Capture", [&sys, s, alive](scene::Actor&) {
    if (alive.expired()) return;
    const bool routine = RoutineStyle(sys);
    const PlayerNumber master = sys.svc.players.master_player();
    for (PlayerNumber pn : Humans(sys)) {
      const std::string p = Short(pn);
      scene::Frame* logic = s->logic[I(pn)];
      if (!logic) continue;
      if (routine) {
        if (pn == master) {
          // Copying first makes both players' speeds agree before the one shared text is written.
          CopySpeedToOther(sys, master);
          s->speed_text[I(pn)] = RowItem(sys, "SpeedMod", pn);
          if (s->speed_text[I(pn)]) logic->playcommand("Set" + p);
        }
      } else if (FindOptionRowIndex(sys, "SpeedMod")) {
        s->speed_text[I(pn)] = RowItem(sys, "SpeedMod", pn);
        logic->playcommand("Set" + p);
      }
      if (FindOptionRowIndex(sys, "NoteSkinVariant")) {
        s->variant_text[I(pn)] = RowItem(sys, "NoteSkinVariant", pn);
        logic->queuecommand("Set" + p + "Variant");
      }
    }
  });
  // G. The music-rate title and the speed texts.
  overlay.on("Refresh", [&sys, alive](scene::Actor&) {
    if (alive.expired() || !FindOptionRowIndex(sys, "MusicRate")) return;
    const std::vector<PlayerNumber> humans = Humans(sys);
    std::vector<Value> texts;
    for (PlayerNumber pn : humans) texts.emplace_back(StringifyDisplayBPMs(sys, pn));
    std::string text = StringifyDisplayBPMs(sys);
    // With two humans the title shows their common BPM text, or the theme's split text when they
    // differ. The separate texts are broadcast in either case.
    if (humans.size() == 2) {
      text = texts[0] == texts[1] ? texts[0].as_text()
                                  : sys.svc.theme.get_string(kScreenPlayerOptions, "SplitBPMs");
      sys.svc.messages.broadcast("RefreshBPMRange", Value::list(texts));
    }
    if (scene::Text* title = RowTitle(sys, "MusicRate"))
      title->settext(MusicRateTitle(sys.svc.theme.get_string("OptionTitles", "MusicRate"), text));
  });
  overlay.on("RefreshVariants", [&sys, s, alive](scene::Actor&) {
    if (alive.expired() || !FindOptionRowIndex(sys, "NoteSkinVariant")) return;
    for (PlayerNumber pn : Humans(sys)) {
      // A player whose variant text was not found gets no broadcast.
      if (!s->variant_text[I(pn)]) continue;
      Value params = PlayerParams(pn);
      params.as_table().set("Name", Value("NoteSkinVariant"));
      params.as_table().set("Value",
                            Value(sys.player(pn).ActiveModifiers.NoteSkinVariant.value_or("")));
      sys.svc.messages.broadcast("RefreshActorProxy", params);
    }
    if (OptionListScreen* list = TopList(sys)) list->redraw();
  });
  // A change of rate while the attack menu is on top leaves the title and header texts as they
  // are.
  overlay.on("MusicRateChanged", [&sys](scene::Actor& a) {
    if (sys.svc.screens.top_screen_name() != kAttackMenu) a.queuecommand("Refresh");
  });
  // The state lives as long as the tree.
  overlay.on("Init", [st](scene::Actor&) {});
}

}  // namespace qlv::SpeedDisplay
