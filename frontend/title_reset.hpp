#pragma once

namespace qlv {

class System;

// A new game cycle starts from the defaults: the title menu and the arcade join screen reset
// the state table each time they are built. A listener on the screen manager: the front end's
// load steps install it once.
void InstallTitleReset(System& sys);

}  // namespace qlv
