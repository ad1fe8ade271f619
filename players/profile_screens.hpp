#pragma once
// The profile load and save screens' layers: when each screen continues, the small panel while
// the profiles load, the machine profile's save at the end of a set, and, as the profile load
// ends, every player's options put into effect (a side without a profile from the defaults).

namespace qlv {

class System;

void InstallProfileScreens(System& sys);

// Asks the top screen, when it is a profile screen, to continue.
void ContinueProfileScreen(System& sys);
// What the profile load does as it ends: for each human player, player 1 first, a fresh start
// when the player has no persistent profile, then the player's options put into effect.
void PutProfilesIntoEffect(System& sys);

}  // namespace qlv
