#pragma once
// Device sign-in attempts (`QLV.StartSignIn`): one attempt per request, for a side or to link a
// local profile, each moved on by the client's news of its sign-in (the account messages'
// AccountNews) until it is approved, fails or is cancelled.

#include <memory>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kNoTarget = "No profile or player to sign in.";
inline constexpr const char* kDeclined = "The sign-in was declined.";
inline constexpr const char* kExpired = "The code expired. Try again.";
inline constexpr const char* kDidNotWork = "The sign-in didn't work.";
inline constexpr int kMostRestarts = 3;

std::shared_ptr<SignInAttempt> StartSignIn(const OnlineContext& cx, SignInTarget target,
                                           SignInHandlers handlers);
// Cancels every side's sign-in under way that was for this credit only (the credit ended).
void CancelCreditAttempts(const OnlineContext& cx);
// Attempts under way.
std::size_t AttemptCount(const OnlineContext& cx);

// A leading "http://" or "https://" and everything from the first "?" dropped.
std::string ShortUrl(const std::string& url);

void InstallSignIn(const OnlineContext& cx);

}  // namespace qlv::online
