#pragma once
// A screen of the online account drawn wholly by its overlay, in the one screen form
// (look/screen_form.hpp): Build gives its tree, Enter begins it, Exit ends it. The folder's
// record makes each visit's screen and keeps it.

#include "look/screen_form.hpp"
#include "online/context.hpp"

namespace qlv::online {

template <typename Screen>
void InstallOverlayScreen(const OnlineContext& cx, const char* name) {
  Look::InstallScreenForm<Screen>(cx, cx.screens, name);
}

}  // namespace qlv::online
