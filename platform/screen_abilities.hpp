#pragma once
// What a screen can do for the system beyond its frame: small interfaces (a song selection's
// way out, an options screen's rows, a profile screen's Continue, ...), each known by a tag. A
// screen offers the ones it has as it is made; the screen manager answers them for the top
// screen (ScreenManager::top<Ability>()), so the system never has to guess a screen's type.

#include <array>
#include <cstddef>
#include <type_traits>

namespace qlv {

// One tag for each interface a screen may offer.
enum class ScreenAbility {
  SongSelection,     // SongSelectionScreen, platform/screens.hpp
  RemoteMenu,        // RemoteMenuScreen, platform/screens.hpp
  Choice,            // ChoiceScreen, platform/choice_screen.hpp
  OptionList,        // OptionListScreen, platform/option_rows.hpp
  Profile,           // ProfileScreen, platform/profiles.hpp
  ProfileSelection,  // ProfileSelection, platform/profiles.hpp
  Playing,           // PlayingScreen, platform/gameplay.hpp
  CreditRoll,        // CreditRoll, platform/credit_roll.hpp
};
inline constexpr std::size_t kScreenAbilityCount = 8;

// The tag of an interface, given beside the interface's own declaration:
//   template <> inline constexpr ScreenAbility kScreenAbilityOf<OptionListScreen> = ...;
// Only the interface itself has one (a screen class implementing it does not), so an ability is
// always offered and found as that very interface.
template <class A>
inline constexpr bool kIsScreenAbility = false;
template <class A>
inline constexpr ScreenAbility kScreenAbilityOf{};

template <class A>
concept ScreenAbilityInterface = kIsScreenAbility<std::remove_cv_t<A>>;

// The abilities one screen offers, by tag; an ability offered again replaces the earlier one.
class ScreenAbilities {
 public:
  // Named explicitly (offer<OptionListScreen>(*this)): it is kept as that interface.
  template <ScreenAbilityInterface A>
  void offer(std::type_identity_t<A>& ability) {
    slots_[Slot<A>()] = static_cast<void*>(&ability);
  }
  // The ability of that kind; null when the screen does not offer it.
  template <ScreenAbilityInterface A>
  std::remove_cv_t<A>* find() const {
    return static_cast<std::remove_cv_t<A>*>(slots_[Slot<A>()]);
  }

 private:
  template <class A>
  static constexpr std::size_t Slot() {
    constexpr auto slot = static_cast<std::size_t>(kScreenAbilityOf<std::remove_cv_t<A>>);
    static_assert(slot < kScreenAbilityCount, "a tag without a slot");
    return slot;
  }
  std::array<void*, kScreenAbilityCount> slots_{};
};

// Declares an interface's tag; at namespace qlv scope, after the interface.
#define QLV_SCREEN_ABILITY(Interface, Tag)                  \
  template <>                                               \
  inline constexpr bool kIsScreenAbility<Interface> = true; \
  template <>                                               \
  inline constexpr ScreenAbility kScreenAbilityOf<Interface> = ScreenAbility::Tag

}  // namespace qlv
