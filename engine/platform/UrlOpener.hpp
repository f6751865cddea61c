#pragma once
// Opening an address in the system's browser or store.
#include <string>

namespace zv {

/// True for the addresses the game may hand to the system: "http://", "https://" and "market://".
[[nodiscard]] bool isOpenableUrl(const std::string& url);

/// Reports `url` {url, opened} to the trace. When handing to the system is on (a desktop
/// window) and the address is openable, starts the default handler (xdg-open) with the address
/// as its single argument, never through a shell. Returns whether a handler was started.
bool openUrl(const std::string& url);

/// Whether openUrl hands addresses to the system; default off (headless runs and tests only
/// trace). The desktop runner switches it on.
void setSystemUrlOpeningEnabled(bool enabled);
[[nodiscard]] bool isSystemUrlOpeningEnabled();

}  // namespace zv
