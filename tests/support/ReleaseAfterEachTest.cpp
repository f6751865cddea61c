// Linked into every test executable: a test is one frame that never ends, so what it handed to
// the frame's autorelease pool is released when it ends, as the frame's end would. Without it
// every such object would be reported as a leak.
#include <gtest/gtest.h>

#include "engine/base/RefCounted.hpp"

namespace {
class ReleaseAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { zv::AutoreleasePool::current().drain(); }
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseAfterEachTest);
    return true;
}();
}  // namespace
