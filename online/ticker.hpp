#pragma once
// The service ticker `_modules/Quorlavine Service`: one object of the always-present system
// layer. Every 0.25 s a sign-in without the service (the offline stand-in's) hears that it
// failed and the money matches due are read (a sign-in with the service hears the client's news
// as it comes); on the client's account, profile and configuration messages the records are
// rebuilt and QuorlavineChanged broadcast; on every screen change each joined player's presence
// is sent; in credit mode the idle screens end the credit's sign-in question.

#include <memory>
#include <string>
#include "online/context.hpp"

namespace qlv {
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::online {

inline constexpr double kTickSeconds = 0.25;

// The screens that end a credit's sign-in question.
bool EndsCredit(const std::string& screen);
std::unique_ptr<scene::Frame> ServiceTicker(const OnlineContext& cx);
void InstallTicker(const OnlineContext& cx);

// Whether this credit's players were asked to sign in.
bool& CreditAsked(const OnlineContext& cx);

}  // namespace qlv::online
