#pragma once
// Script commands that set the simulated platform services (docs/scripting.md, "Simulated services"):
//   platform online true|false
//   platform utc ISO-TIME | platform utc +HOURS | platform utc -HOURS
//   adsim FORMAT|all NETWORK|all STATE [delay N frames|delay S] [outcome earned|closed-early|other [after S]]
//         [show fails] [close after S|close at T|close never] [reload-during-show]
//   adsim fallback init ok|fail
//   consent [form available|unavailable] [status unknown|required|notrequired|obtained] [update ok|fails]
//   consent dismiss | consent accept
//   remoteconfig reachable|unreachable [signin ok|fail] [RemoveAds true|false|none] [delay S]
#include <string>
#include <vector>

namespace ScriptedPlay {

// Applies one command line split into words. False, with `error` saying what is wrong, for a
// line that is not a service command, a malformed one, or a number out of range; nothing is
// changed then.
bool applyServiceCommand(const std::vector<std::string>& words, std::string& error);
// The same checks without applying (for checking a script before it runs).
bool checkServiceCommand(const std::vector<std::string>& words, std::string& error);
// Whether the first word names a service command.
bool isServiceCommand(const std::vector<std::string>& words);

}  // namespace ScriptedPlay
