// Linked into every GoogleTest binary the suite registers (demos_add_gtest in
// tests/support/registration.cmake). A registration this build leaves out,
// for a tool, a folder or a machine it does not have, still lists the
// binary's tests; each then reports itself skipped with the reason the
// registration gives in DEMOS_TEST_SKIP, instead of running.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class ConfigureTimeSkip : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* reason = std::getenv("DEMOS_TEST_SKIP");
        if (reason != nullptr && *reason != '\0') {
            // A skip in the global set-up runs no test but reports them
            // passed, without GoogleTest's mark: the mark is printed here,
            // for CTest to report the test skipped.
            std::printf("[  SKIPPED ] %s\n", reason);
            std::fflush(stdout);
            GTEST_SKIP() << reason;
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kConfigureTimeSkip =
    ::testing::AddGlobalTestEnvironment(new ConfigureTimeSkip);

}  // namespace
