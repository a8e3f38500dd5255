// The main of every test executable: the test thread is the main thread, and the app's
// home folder is a fresh one under the test output folder, never the user's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

int main(int argc, char** argv) {
    pf::RunLoop::main().bindToCurrentThread();
    ::testing::InitGoogleTest(&argc, argv);
    // One home per process (fresh folders are per process), so executables that ctest runs
    // side by side never share files.
    pf::AppFolders::setHome(pf::testing::freshDirectory("home"));
    const int result = RUN_ALL_TESTS();
    // A failed run keeps its files to look at; so does any run with KVR_KEEP_TEST_FILES set.
    const char* keep = std::getenv("KVR_KEEP_TEST_FILES");
    if (result == 0 && !(keep && *keep)) pf::testing::removeProcessFiles();
    return result;
}
