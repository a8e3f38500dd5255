// The main of every test executable: the test thread is the main thread.
#include <gtest/gtest.h>

#include "Platform/Foundation/RunLoop.h"

int main(int argc, char** argv) {
    pf::RunLoop::main().bindToCurrentThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
