#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "BaseDatas/Helper/CatchCrash.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Testing/Testing.h"

namespace {

volatile bool gDeeper = true;

// Each call keeps a page on the stack until the stack runs out.
int deeper(int depth) {
    volatile char page[4096];
    page[0] = static_cast<char>(depth);
    return gDeeper ? deeper(depth + 1) + page[0] : 0;
}

}  // namespace

TEST(CrashStackOverflowDeathTest, OverflowIsRecorded) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("BaseDatas/StackOverflow")));
    const std::string path = kvr::CatchCrash::crashFilePath();
    EXPECT_EXIT(
        {
            kvr::CatchCrash::installExceptionHandler();
            std::fprintf(stderr, "%d\n", deeper(0));
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("UncaughtExceptionHandlerSignalKey = " + std::to_string(SIGSEGV) + ";"),
              std::string::npos);
}
