#pragma once
// The feedback form `ScreenFeedback`, of the fallback layer (the common fonts and plain shapes
// only, so that it works under any theme): the online-service client opens it over any screen at
// the keyboard's feedback chord; the player picks a kind, types what happened and sends it with
// the chord's screenshot. Tab changes the kind, Enter sends, Esc closes; once a report is sent
// the form closes by itself 3 s later, or at any key.

#include <string>

#include "online/context.hpp"
#include "platform/input.hpp"

namespace qlv::online {

inline constexpr const char* kFeedbackScreen = "ScreenFeedback";
inline constexpr double kFeedbackCloseSeconds = 3;

// The kinds sent and the labels shown, in the order Tab goes through them.
struct FeedbackKind {
  const char* sent;
  const char* label;
};
inline constexpr FeedbackKind kFeedbackKinds[] = {
    {"bug", "A bug"}, {"idea", "An idea"}, {"other", "Something else"}};

struct FeedbackForm {
  int kind = 0;
  std::string text;  // at most kFeedbackTextLimit bytes
  bool sending = false, sent = false;
  std::string status;
};

// What the screen does after an event.
enum class FeedbackStep { Nothing, Redraw, Send, Close };

// One input event on the form (a key, with the character it types): the form changed as it says,
// and what follows. A report to send is left to `Send`.
FeedbackStep FeedbackInput(FeedbackForm& form, const KeyEvent& key);
// Sending: false (the form says why, or nothing happens) when there is nothing to send now.
bool BeginSending(FeedbackForm& form);
// The answer: {Ok, Id, Error}.
void FeedbackAnswered(FeedbackForm& form, bool ok, double id, const std::string& error);

// The website's feedback page, shown without its scheme.
std::string FeedbackPage(const OnlineContext& cx);

// The form's overlay and behaviour (a load step).
void InstallFeedbackForm(const OnlineContext& cx);

}  // namespace qlv::online
