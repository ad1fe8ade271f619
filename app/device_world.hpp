#pragma once
// The scenario commands that set up the world the operator's device pages look at, and change
// it while a page is open (docs/scenarios.md, "The device world"):
//   wifi network <name> <signal> open|secure [<password>]   a network in range
//   wifi hidden <name> <signal> <password>                   one that does not announce itself
//   wifi gone <name>                                         out of range
//   wifi connect <name>|cable|none                           the connection in use now
//   wifi available|managed|permission|asks|insettings on|off
//   wifi answer <joined|declined|failed|saved|returned>      the system's question's outcome
//   wifi error <text>                                        a standing error ("-" for none)
//   lightbox usb|wifi <where> | none                         the lightbox's link
//   lightbox busy <game>|off                                 another game drawing on it
//   lightbox joins|engine on|off                             a join takes; lightboxes at all
//   bluetooth device <address> <kind> <family>|- <signal>|- [<name>]   a device in range
//   bluetooth code <address> type|pin|show <code>           the code it asks for as it pairs
//   bluetooth gone|wake|lost|paired <address>               out of range; connects by itself;
//                                                           its link drops; paired already
//   bluetooth battery <address> <percent>|-
//   bluetooth controller <name> <device>                    a controller of another driver
//   bluetooth available|adapter|power|blocked|permission|pairs|scan|settings|asks|turnon on|off
//   bluetooth place <text>|-                                where the system's settings keep it
//   bluetooth answer paired|declined|failed                 the system's question's outcome
//   bluetooth error <text>                                  a standing error ("-" for none)
//   theme install <name>                                     another theme the engine offers

#include <optional>
#include <string>
#include <vector>

namespace qlv::host {
class Host;
}

namespace qlv::app {

bool IsDeviceCommand(const std::string& name);
// What is wrong with the command's arguments; empty when nothing is.
std::string CheckDeviceCommand(const std::string& name, const std::vector<std::string>& args);
// Carries the command out; what went wrong, when something did.
std::optional<std::string> RunDeviceCommand(host::Host& host, const std::string& name,
                                            const std::vector<std::string>& args);

}  // namespace qlv::app
