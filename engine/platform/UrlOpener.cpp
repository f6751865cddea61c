#include "engine/platform/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>


#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"

extern char** environ;

namespace zv {
namespace {
bool g_systemOpening = false;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The handler is a child that is never waited for; ignoring SIGCHLD would change the process
// for everyone, so the child is reaped without blocking on the next call instead.
void reapFinishedHandlers() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

bool spawnHandler(const std::string& url) {
    reapFinishedHandlers();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("URL: cannot start %s for %s (error %d)", program.c_str(), url.c_str(), rc);
        return false;
    }
    return true;
}
}  // namespace

bool isOpenableUrl(const std::string& url) {
    if (url.find_first_of("\r\n") != std::string::npos) return false;
    return startsWith(url, "http://") || startsWith(url, "https://") || startsWith(url, "market://");
}

bool openUrl(const std::string& url) {
    const bool openable = isOpenableUrl(url);
    bool opened = false;
    if (!openable) log("URL: refused to open \"%s\"", url.c_str());
    else if (g_systemOpening) opened = spawnHandler(url);
    Trace::instance().emit("url", {{"url", url}, {"opened", opened}});
    return opened;
}

void setSystemUrlOpeningEnabled(bool enabled) { g_systemOpening = enabled; }
bool isSystemUrlOpeningEnabled() { return g_systemOpening; }

}  // namespace zv
