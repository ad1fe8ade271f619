#include "moneymatch/screens/routing.hpp"

#include "core/screen_flow.hpp"
#include "look/later_subsystems.hpp"
#include "moneymatch/model.hpp"
#include "platform/screens.hpp"

namespace qlv::moneymatch {
namespace {

// The host of an address ("https://Host:443/x" gives "host:443"'s host, "host"), lower case;
// nothing for an address with a user part or without a scheme.
std::optional<std::string> HostOf(std::string_view url, std::string_view* scheme = nullptr) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  if (scheme) *scheme = url.substr(0, colon);
  std::string_view rest = url.substr(colon + 3);
  const std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.empty() || authority.find('@') != std::string_view::npos ||
      authority.find('\\') != std::string_view::npos)
    return std::nullopt;
  std::string_view host = authority;
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = host.substr(0, close + 1);
  } else if (const std::size_t port = host.rfind(':'); port != std::string_view::npos) {
    host = host.substr(0, port);
  }
  if (host.empty()) return std::nullopt;
  return Lower(host);
}

}  // namespace

// Song selection's menu and the other screens that open a match call it by its name.
void DefineOpen(const MoneyMatchContext& cx);

MoneyMatchHandOff& HandOffOf(const MoneyMatchContext& cx) {
  return cx.part<MoneyMatchHandOff>();
}

void Open(const MoneyMatchContext& cx, const std::string& back,
          const std::optional<std::string>& id, OpenMode mode) {
  MoneyMatchHandOff& h = HandOffOf(cx);
  h.back = back;
  h.open_id = id;
  h.open_mode = mode;
  cx.screens.go_to(kMatchesScreen);
}

void FromTitle(const MoneyMatchContext& cx) {
  MoneyMatchHandOff& h = HandOffOf(cx);
  h.back = cx.branch.ask("TitleMenu");
  h.open_id.reset();
  h.open_mode = OpenMode::None;
}

std::string PrevScreen(const MoneyMatchContext& cx) {
  const MoneyMatchHandOff& h = HandOffOf(cx);
  return h.back && !h.back->empty() ? *h.back : cx.branch.ask("TitleMenu");
}

std::string BackFromGameplay(const MoneyMatchContext& cx, const std::string& fallback) {
  if (ResultDue(cx) || LocalLive(cx)) {
    HandOffOf(cx).after = fallback;
    return kMatchesScreen;
  }
  return fallback;
}

bool BrowserMayOpen(std::string_view url, std::string_view server) {
  std::string_view scheme;
  const std::optional<std::string> host = HostOf(url, &scheme);
  const std::optional<std::string> service = HostOf(server);
  return host && service && Lower(scheme) == "https" && *host == *service;
}

void InstallRouting(const MoneyMatchContext& cx) {
  cx.functions.define(fn::MoneyMatch::FromTitle, [&cx] { FromTitle(cx); });
  DefineOpen(cx);
  cx.branch.wrap("SSMCancel", "MoneyMatchSSMCancel", [&cx](const Branch::Step& inner) {
    const std::string own = inner();
    if (!LocalLive(cx)) return own;
    MoneyMatchHandOff& h = HandOffOf(cx);
    h.after = own;
    h.open_mode = OpenMode::Leave;
    return std::string(kMatchesScreen);
  });
  cx.branch.wrap("AfterEvaluationStage", "MoneyMatchAfterEvaluation",
                 [&cx](const Branch::Step& inner) {
                   const std::string own = inner();
                   if (!ResultDue(cx)) return own;
                   MoneyMatchHandOff& h = HandOffOf(cx);
                   h.after = own;
                   h.open_mode = OpenMode::Result;
                   return std::string(kMatchesScreen);
                 });
  cx.branch.wrap("PlayLinkBackFromGameplay", "MoneyMatchBackFromGameplay",
                 [&cx](const Branch::Step& inner) { return BackFromGameplay(cx, inner()); });
}

}  // namespace qlv::moneymatch
