#pragma once
// A screen of the online account drawn wholly by its overlay, in the one screen form
// (look/screen_form.hpp): Build gives its tree, Enter begins it, Exit ends it.

#include "look/screen_form.hpp"

namespace qlv::online {

template <typename Screen>
void InstallOverlayScreen(System& sys, const char* name) {
  Look::InstallScreenForm<Screen>(sys, name);
}

}  // namespace qlv::online
