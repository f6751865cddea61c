// Handing addresses to the system: only web and store addresses, and only when switched on.
#include <gtest/gtest.h>

#include "engine/base/Trace.hpp"
#include "engine/platform/UrlOpener.hpp"

// Checks which addresses count as openable, and that with system opening switched off openUrl
// returns false yet still leaves a trace event.
TEST(UrlOpener, OnlyWebAndStoreAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme alone is not enough: a newline inside an https address gets it refused.
    const Case cases[] = {{"https://example.org/a?b=c", true}, {"http://x", true},
                          {"market://details?id=a.b", true},  {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},      {"; rm -rf ~", false},
                          {"https://x\n--help", false},        {"", false}};
    for (const Case& c : cases) EXPECT_EQ(zv::isOpenableUrl(c.url), c.openable) << c.url;
}

TEST(UrlOpener, HeadlessOnlyTraces) {
    // Switched off before the call, so that running the tests starts no browser.
    zv::setSystemUrlOpeningEnabled(false);
    zv::Trace::instance().clear();
    EXPECT_FALSE(zv::openUrl("https://example.org"));
    const zv::TraceEvent* e = zv::Trace::instance().last("url");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->str("url"), "https://example.org");
    EXPECT_FALSE(e->flag("opened", true));
}
