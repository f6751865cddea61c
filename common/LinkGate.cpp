/*
 * Keeps the one installed gate in a function-local static, built on first use, so installing works
 * even during another file's static initialisation.
 */
#include "common/LinkGate.hpp"

#include "engine/base/Log.hpp"

namespace {
LinkGate& installed() {
    static LinkGate gate;
    return gate;
}
}  // namespace

void setLinkGate(LinkGate gate) { installed() = std::move(gate); }

void throughLinkGate(std::function<void()> open) {
    if (!installed()) {
        zv::log("LINK: no grown-ups' gate installed; the link stays shut");
        return;
    }
    installed()(std::move(open));
}
