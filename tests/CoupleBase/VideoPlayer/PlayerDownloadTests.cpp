// The player's download button against the sandbox: a video streamed from its start is
// completed from what the stream kept, a video streamed to its end is moved into the
// finished downloads without a byte from the network, and a second tap adds nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "CoupleBase/ViewControllers/VideoPlayerViewController.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"
#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "PlayerFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/TestingSupport.h"
#include "PublicUIClass/Player/KVRPlayerSliderView.h"
#include "../../../sandbox/lib/SampleVideos.h"
#include "../ReplayFileServer.h"

namespace {

using kvr::VideoPlayerManager;
using kvr::VideoPlayerViewController;

std::string playerDownloadRead(const std::string& path) {
    return kvr::testing::fileBytes(path);
}

// Opens the player on one course and looks up the download record of that same course. The
// download managers are shared between tests, so they are reset on the way in, and the file
// download manager also on the way out.
class PlayerDownloadTest : public kvr::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_TRUE(signIn("student01"));
        kvr::KeyValueService::saveWithKeyBoolVal("VideoPlayer_AlreadyUsed", true);
        // 8 GiB free, so the real disk of the machine cannot decide the outcome. The cast matters:
        // 8 << 30 does not fit a 32-bit int.
        pf::Device::setFreeDiskBytes(std::uint64_t(8) << 30);
        kvr::FileDownloadManager::shareFileDownloadManager().reset();
        kvr::VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()->reset();
        // The player is a landscape screen.
        ui::Screen::mainScreen().setBounds({0, 0, 667, 375});
        // Set after the screen bounds, because the window takes its frame from them.
        window->setFrame(ui::Screen::mainScreen().bounds());
        root_ = ui::ViewController::create();
        window->setRootViewController(root_);
    }
    void TearDown() override {
        // screen_ is empty if the test failed before opening the player or has closed it. The
        // second of run loop afterwards lets the dismissal finish before the screen and the
        // managers are reset.
        if (screen_) screen_->dismissViewControllerBlcok(nullptr);
        pf::testing::runFor(1);
        screen_.reset();
        kvr::FileDownloadManager::shareFileDownloadManager().reset();
        pf::Device::resetOverrides();
        PlayerFixture::TearDown();
    }
    // The course, title and address are set before the screen is presented, so they are there when
    // it loads. The short run of the loop lets it appear before the test reaches for its controls.
    std::shared_ptr<VideoPlayerViewController> open(const std::string& url) {
        screen_ = VideoPlayerViewController::create();
        screen_->courseId = "CR1001";
        screen_->titleStr = "一元一次方程（一）";
        screen_->videoURLString = url;
        root_->presentViewControllerAnimatedCompletion(screen_, false, nullptr);
        pf::testing::runFor(0.1);
        return screen_;
    }
    // Drops the screen as well as dismissing it, so a following open() starts with a new player
    // and not with one that still holds the stream.
    void close() {
        screen_->dismissViewControllerBlcok(nullptr);
        pf::testing::runFor(1);
        screen_.reset();
    }
    // Looked up afresh on every call, so a test sees the stored progress. It is null until a
    // download has been recorded.
    std::shared_ptr<kvr::CourseVideoModel> record() {
        return kvr::PlaybackFileModule::getCourseVideoModelByCourseId("CR1001");
    }
    // Needs an open screen: it goes through screen_, which is empty before open() and after
    // close().
    const std::shared_ptr<VideoPlayerManager>& manager() { return screen_->playerManager(); }

    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<VideoPlayerViewController> screen_;
};

TEST_F(PlayerDownloadTest, APartlyStreamedVideoGoesOnFromWhatTheStreamKept) {
    const std::string url = videoUrl("sample-long.mp4");
    auto screen = open(url);
    ASSERT_TRUE(untilState(manager(), VideoPlayerManager::kStatePlaying));
    playFor(manager(), 1);
    ASSERT_TRUE(manager()->completeCachePart());
    auto button = screen->toolsView()->downloadBtn();
    ASSERT_TRUE(button && !button->isHidden() && button->isEnabled());
    // Taken just before the tap, so that bytes already streamed do not count against the download.
    const std::uint64_t streamed = server_->sampleVideoBytesServed();
    pf::testing::tap(button);
    ASSERT_TRUE(pf::testing::runUntil([&] { return record() != nullptr; }));
    EXPECT_TRUE(kvr::FileDownloadMessageManager::existUnReadMessage());

    const std::string finished = kvr::NSStringVideo::downloadFinishDirectory() + "/sample-long.mp4";
    // Whether the stream had kept part of the video or all of it (it runs ahead of the
    // playback), the finished file is the video, and only what it lacked was fetched.
    const std::string& want = *kvr::sandbox::sampleVideoBytes("sample-long.mp4");
    ASSERT_TRUE(pf::testing::runUntil([&] { return record()->status() == 3; }, 30 * pf::testing::waitScale()));
    // Waited for apart from the status, so the comparison below does not read the file before it
    // is complete at its final place.
    ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileSizeAtPath(finished) == want.size(); }));
    EXPECT_TRUE(playerDownloadRead(finished) == want);
    EXPECT_EQ(record()->downLoadSize(), record()->size());
    EXPECT_GT(record()->size(), 0);
    EXPECT_FALSE(button->isEnabled());
    // Only what the stream had not fetched came from the network (the stream itself may
    // have gone on meanwhile).
    const auto size = kvr::sandbox::sampleVideoBytes("sample-long.mp4")->size();
    // Strictly less than the whole video: a download that ignored the kept part would add at least
    // the full size to the counter.
    EXPECT_LT(server_->sampleVideoBytesServed() - streamed, size);

    // Already queued: nothing more.
    const std::uint64_t served = server_->sampleVideoBytesServed();
    pf::testing::tap(button);
    // Half a second for an unwanted second download to show itself; checking at once after the tap
    // could pass too early.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(kvr::FileDownloadManager::shareFileDownloadManager().downloadTaskArray().empty());
    EXPECT_EQ(server_->sampleVideoBytesServed(), served);
}

TEST_F(PlayerDownloadTest, AVideoStreamedToItsEndIsMovedWithoutTheNetwork) {
    const std::string url = videoUrl("sample.mp4");
    open(url);
    ASSERT_TRUE(untilState(manager(), VideoPlayerManager::kStateFinished));
    // Reaching the end of playback does not prove the file is in place, so the cache is asked
    // before the screen is closed. Without the complete file the second opening would have to
    // stream again.
    ASSERT_TRUE(pf::testing::runUntil([&] { return kvr::RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(url).has_value(); }));
    close();

    // Counted after the first viewing. The equality at the end therefore covers everything that
    // follows: opening again, the tap, the move and the cover.
    const std::uint64_t served = server_->sampleVideoBytesServed();
    auto screen = open(url);
    auto button = screen->toolsView()->downloadBtn();
    pf::testing::tap(button);
    // record() is tested first because there may be no record yet right after the tap.
    ASSERT_TRUE(pf::testing::runUntil([&] { return record() && record()->status() == 3; }));
    EXPECT_FALSE(button->isEnabled());
    const std::string finished = kvr::NSStringVideo::downloadFinishDirectory() + "/sample.mp4";
    ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(finished); }));
    EXPECT_EQ(playerDownloadRead(finished), *kvr::sandbox::sampleVideoBytes("sample.mp4"));
    // The record keeps the bare file name, not the full path; the directory is added by whoever
    // opens the file.
    EXPECT_EQ(record()->filePath(), std::optional<std::string>("sample.mp4"));
    // The cover is made from the moved file.
    EXPECT_TRUE(pf::testing::runUntil([&] { return record()->coverUrl() == std::optional<std::string>("sample.png"); }));
    // Equal, not merely less: with the whole video in the cache, not one more byte of it may be
    // served.
    EXPECT_EQ(server_->sampleVideoBytesServed(), served);
}

}  // namespace
