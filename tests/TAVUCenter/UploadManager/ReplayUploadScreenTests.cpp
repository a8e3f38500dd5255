// A lesson the teacher's tablet recorded reaches the cloud storage: handed over when the
// class ends, and sent when the upload manager shows a row left uploading; against the
// sandbox, seen from the upload manager's lists.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "DataTransfer/CourseVideoHandler.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Replay/ReplayUploadHandOver.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"
#include "TAVUCenter/UploadManager/UploadsVideoManagerCell.h"

namespace kvr::testing {
namespace {

constexpr const char* kLesson = "CR1004";

class ReplayUploadScreen : public SandboxClientFixture {
protected:
    void SetUp() override {
        before_ = pf::Config::shared().text();
        pf::Config::shared().setString("cloudStorage.accessKey", "AKLTsandboxReplay01");
        pf::Config::shared().setString("cloudStorage.secretKey", "replay-secret-0123456789abcdefghijABCDEF");
        SandboxClientFixture::SetUp();
    }
    void TearDown() override {
        if (window_) window_->setHidden(true);
        window_.reset();
        screen_.reset();
        CourseVideoHandler::shareCourseVideoHandler()->setServices({});
        KVRVideoUploadManager::shareVideoUploadManager()->cancel();
        SandboxClientFixture::TearDown();
        pf::Config::shared().loadText(before_);
    }
    // What the lesson recorder leaves in the lesson's replay folder.
    void recordLesson() {
        const std::string folder = PlaybackManagerBase::initPathWithCourseId(kLesson)->playbackFolderPath();
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(folder, true));
        for (const auto& [name, size] : std::map<std::string, std::size_t>{
                 {"doodle_index", 900}, {"doodle_body_0", 2100}, {"im_index", 120}, {"im_body", 640}}) {
            std::vector<std::uint8_t> body(size);
            for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 7 + name.size());
            ASSERT_TRUE(pf::FileManager::createFileAtPath(folder + "/" + name, body));
        }
    }
    void showScreen() {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        screen_ = UploadVideoManagerViewController::create();
        window_->setRootViewController(BaseNavigationController::initWithRootViewController(screen_));
        pf::testing::runFor(0.2);
    }
    std::int64_t storedStatus() {
        auto row = CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(kLesson);
        return row ? row->status() : -1;
    }
    bool stored(const std::string& name) {
        return server_->storedObject(std::string("PlaybackData/") + kLesson + "/" + name).has_value();
    }

    std::string before_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<UploadVideoManagerViewController> screen_;
};

TEST_F(ReplayUploadScreen, AClassEndedByTheTeacherIsUploadedAndFinished) {
    ASSERT_TRUE(signIn("teacher01"));
    ReplayUploadHandOver::install();
    auto handler = CourseVideoHandler::shareCourseVideoHandler();
    handler->insertVideoAndNameAndImage(kLesson, "二元一次方程组", std::nullopt);
    ASSERT_EQ(storedStatus(), 6);
    recordLesson();

    // No screen is open: the class's end alone sends the files.
    handler->uploadVideoAndFirstImage(PlaybackFileModule::getWillUploadFilesWithCourseId(kLesson), "");
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kReported; }, 60));
    EXPECT_TRUE(stored("doodle_body_0"));
    EXPECT_TRUE(stored("im_body"));
    showScreen();
    ASSERT_EQ(screen_->finishedDataSource().size(), 1u);
    EXPECT_TRUE(screen_->unfinishedDataSource().empty());
}

TEST_F(ReplayUploadScreen, ARowLeftUploadingIsSentWhenTheScreenShowsIt) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    // A lesson ended in an earlier run: its row says uploading and nothing is queued.
    auto row = std::make_shared<VideoUploadModel>();
    row->setCourseId(kLesson);
    row->setFileTitle("二元一次方程组");
    row->setFileSize(3760);
    row->setStatus(1);
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));

    pf::testing::runFor(0.3);
    ASSERT_EQ(storedStatus(), 1);
    ASSERT_FALSE(stored("doodle_index"));

    showScreen();
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kReported; }, 60));
    EXPECT_TRUE(stored("doodle_index"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen_->finishedDataSource().size() == 1; }));
}

TEST_F(ReplayUploadScreen, AFailedUploadWaitsForContinue) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    auto row = std::make_shared<VideoUploadModel>();
    row->setCourseId(kLesson);
    row->setFileTitle("二元一次方程组");
    row->setFileSize(3760);
    row->setStatus(1);
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
    // The storage cannot be reached.
    const std::string endpoint = pf::Config::shared().string("cloudStorage.endpoint");
    pf::Config::shared().setString("cloudStorage.endpoint", "http://127.0.0.1:1");

    showScreen();
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kFailed; }, 30));
    // Each change reloads the lists and binds the row again: the failed lesson is not retried.
    std::atomic<int> changes{0};
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        KVRVideoUploadManager::kStatusChange, [&](const pf::Notification&) { ++changes; });
    pf::testing::runFor(2);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_LE(changes.load(), 2);
    EXPECT_EQ(storedStatus(), KVRVideoUploadManager::kFailed);
    EXPECT_EQ(KVRVideoUploadManager::shareVideoUploadManager()->operationQueueMain()->operationCount(), 0u);

    // "继续" with the storage back sends the lesson.
    pf::Config::shared().setString("cloudStorage.endpoint", endpoint);
    auto cell = std::dynamic_pointer_cast<UploadsVideoManagerCell>(
        screen_->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "继续");
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kReported; }, 60));
    EXPECT_TRUE(stored("im_body"));
}

}  // namespace
}  // namespace kvr::testing
