// Crash capture in forked children, folder sizes and cache clearing, event handlers.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "BaseDatas/Helper/CalculateFileHelper.h"
#include "BaseDatas/Helper/CatchCrash.h"
#include "BaseDatas/Helper/EventBaseHandler.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

class CrashCaptureDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("BaseDatas/") + info->name())));
        path_ = CatchCrash::crashFilePath();
    }
    std::string path_;
};

TEST_F(CrashCaptureDeathTest, SignalWritesOneTextAndTheProcessStillDies) {
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            std::raise(SIGFPE);
        },
        ::testing::KilledBySignal(SIGFPE), "");
    std::string text = readFile(path_);
    EXPECT_EQ(count(text, "versionInfo:\n targetName: "), 1u);
    EXPECT_NE(text.find("\nExceptionreason：\nExceptionname：\nExceptionstack：{"), std::string::npos);
    EXPECT_NE(text.find("UncaughtExceptionHandlerSignalKey = " + std::to_string(SIGFPE) + ";"), std::string::npos);
    EXPECT_NE(text.find("SingalExceptionHandlerAddressesKey = ("), std::string::npos);
    EXPECT_NE(text.find("\nphoneModel: "), std::string::npos);

    // A second crash appends.
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    text = readFile(path_);
    EXPECT_EQ(count(text, "versionInfo:"), 2u);
    EXPECT_NE(text.find("UncaughtExceptionHandlerSignalKey = " + std::to_string(SIGSEGV) + ";"), std::string::npos);
}

TEST_F(CrashCaptureDeathTest, FullFileStartsAfresh) {
    std::vector<std::uint8_t> big(600 * 1024, 'x');
    ASSERT_TRUE(pf::FileManager::createFileAtPath(path_, big));
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            std::raise(SIGBUS);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    std::string text = readFile(path_);
    EXPECT_EQ(text.rfind("versionInfo:", 0), 0u);
    EXPECT_EQ(text.find('x' + std::string("xxxx")), std::string::npos);
}

TEST_F(CrashCaptureDeathTest, TwentyEventsAtMostPerProcess) {
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            int recorded = 0;
            for (int i = 0; i < 21; ++i) recorded += CatchCrash::recordSignal(SIGILL) ? 1 : 0;
            recorded += CatchCrash::exceptionHandler({"late", "ignored"}) ? 1 : 0;
            _exit(recorded == 20 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(count(readFile(path_), "versionInfo:"), 20u);
}

TEST_F(CrashCaptureDeathTest, BrokenPipeIsNoCrash) {
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            std::raise(SIGPIPE);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(path_), "");
}

TEST_F(CrashCaptureDeathTest, UncaughtExceptionRecordedOnce) {
    EXPECT_EXIT(
        {
            CatchCrash::installExceptionHandler();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    std::string text = readFile(path_);
    EXPECT_EQ(count(text, "versionInfo:"), 1u);
    EXPECT_NE(text.find("Exceptionreason：boom\nExceptionname：std::runtime_error\n"), std::string::npos);
    EXPECT_NE(text.find("ExceptionHandlerAddressesKey = ("), std::string::npos);
}

class CalculateFileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = pf::testing::freshDirectory("BaseDatas/CalculateFileHelper");
        helper_ = CalculateFileHelper::sharedCalculateFileHelper();
        helper_->setImageCacheSizeProvider([] { return std::int64_t(1000); });
    }
    void TearDown() override { helper_->setImageCacheSizeProvider(nullptr); }
    void file(const std::string& rel, std::size_t size) {
        auto path = dir_ + "/" + rel;
        pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(path, std::vector<std::uint8_t>(size, 'a')));
    }
    std::string dir_;
    std::shared_ptr<CalculateFileHelper> helper_;
};

TEST_F(CalculateFileHelperTest, SizesAndClearing) {
    EXPECT_EQ(helper_->fileSizeAtPath(dir_ + "/missing"), 0);
    EXPECT_EQ(helper_->folderSizeAtPath(dir_ + "/missing"), 0);
    EXPECT_EQ(helper_->folderSizeAtPath(dir_), 1000);  // empty: the image cache only

    file("a.bin", 100);
    file("sub/b.bin", 20);
    file("sub/deeper/c.bin", 3);
    EXPECT_EQ(helper_->fileSizeAtPath(dir_ + "/a.bin"), 100);
    EXPECT_GE(helper_->folderSizeAtPath(dir_), 1123);

    helper_->clearCache(dir_ + "/missing");
    helper_->clearCache(dir_);
    EXPECT_TRUE(pf::FileManager::isDirectoryAtPath(dir_));
    EXPECT_TRUE(pf::FileManager::contentsOfDirectoryAtPath(dir_)->empty());
    EXPECT_EQ(CalculateFileHelper::sharedCalculateFileHelper(), helper_);
}

struct CountingHandler : EventBaseHandler {
    bool applies = false;
    int ran = 0;
    bool Handler() override { return applies; }
    void Repository() override { ++ran; }
};

TEST(EventBaseHandlerTest, ActionRunsOnlyWhenTheTestApplies) {
    CountingHandler h;
    EXPECT_FALSE(h.Execute());
    EXPECT_EQ(h.ran, 0);
    h.applies = true;
    EXPECT_TRUE(h.Execute());
    EXPECT_EQ(h.ran, 1);

    EventBaseHandler base;
    try {
        base.Execute();
        FAIL() << "no exception";
    } catch (const EventHandlerNotImplemented& e) {
        EXPECT_EQ(e.name(), "Not_Implement_Handler_Method");
        EXPECT_STREQ(e.what(), "SubClass must to be implement Handler method.");
    }
    struct OnlyTest : EventBaseHandler {
        bool Handler() override { return true; }
    } onlyTest;
    try {
        onlyTest.Execute();
        FAIL() << "no exception";
    } catch (const EventHandlerNotImplemented& e) {
        EXPECT_EQ(e.name(), "Not_Implement_Repository_Method");
    }
}

}  // namespace
}  // namespace kvr
