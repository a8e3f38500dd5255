// The main of every test executable: the test thread is the main thread, and the app's
// home folder is a fresh one under the test output folder, never the user's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Sanitizers.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"

#if defined(KVR_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Every test starts with the keyboard down and no text input first responder: the stand-in
// keyboard is drawn, so one left up by an earlier test would cover the next one's pictures.
class TextInputResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pf::testing::resetTextInput(); }
};

}  // namespace

int main(int argc, char** argv) {
    pf::RunLoop::main().bindToCurrentThread();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TextInputResetListener);
    // One home per process (fresh folders are per process), so executables that ctest runs
    // side by side never share files.
    pf::AppFolders::setHome(pf::testing::freshDirectory("home"));
    const int result = RUN_ALL_TESTS();
    // A failed run keeps its files to look at; so does any run with KVR_KEEP_TEST_FILES set.
    const char* keep = std::getenv("KVR_KEEP_TEST_FILES");
    if (result == 0 && !(keep && *keep)) pf::testing::removeProcessFiles();
    // Ends as the app does: requests, picture writes and timers of the last tests may still
    // run on worker threads, and static objects and the libraries' exit handlers must not be
    // torn down under them. The leak check that would run at exit runs here; the thread
    // sanitizer reports its findings in _exit.
    std::fflush(nullptr);
#if defined(KVR_ASAN)
    __lsan_do_leak_check();
#endif
    ::_exit(result);
}
