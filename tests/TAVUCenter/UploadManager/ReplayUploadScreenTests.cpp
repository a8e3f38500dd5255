// A lesson the teacher's tablet recorded reaches the cloud storage: handed over when the
// class ends, and sent when the upload manager shows a row left uploading; against the
// sandbox, seen from the upload manager's lists.

#include <gtest/gtest.h>

#include "Base/CloudStorage/KS3Upload.h"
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
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/Screen.h"
#include "Platform/Foundation/Device.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "PublicUIClass/Progress/RLProgressView.h"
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
        // A storage that stays out of reach is given up on after its retries: short ones here.
        KS3Upload::setFirstRetryPause(0.01);
        SandboxClientFixture::SetUp();
    }
    void TearDown() override {
        if (window_) window_->setHidden(true);
        window_.reset();
        screen_.reset();
        CourseVideoHandler::shareCourseVideoHandler()->setServices({});
        KVRVideoUploadManager::shareVideoUploadManager()->cancel();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        SandboxClientFixture::TearDown();
        KS3Upload::setFirstRetryPause(0.5);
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
    // The lesson's recording-upload row, stored with the given status.
    std::shared_ptr<VideoUploadModel> storeRow(std::int64_t status) {
        auto row = std::make_shared<VideoUploadModel>();
        row->setCourseId(kLesson);
        row->setFileTitle("二元一次方程组");
        row->setFileSize(3760);
        row->setStatus(status);
        return CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row) ? row : nullptr;
    }
    std::int64_t storedStatus() {
        auto row = CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(kLesson);
        return row ? row->status() : -1;
    }
    bool stored(const std::string& name) {
        return server_->storedObject(std::string("PlaybackData/") + kLesson + "/" + name).has_value();
    }
    std::shared_ptr<UploadsVideoManagerCell> firstRow() {
        return std::dynamic_pointer_cast<UploadsVideoManagerCell>(
            screen_->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    }
    void picture(const std::string& name) {
        const std::string dir = pf::testing::outputDirectory() + "/gallery/upload-manager";
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(dir, true));
        window_->layoutIfNeeded();
        EXPECT_TRUE(ui::render(window_, dir + "/" + name + ".png"));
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
    ASSERT_TRUE(storeRow(1));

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
    ASSERT_TRUE(storeRow(1));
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

    // The row says why, in the words the failure carried.
    auto cell = firstRow();
    ASSERT_TRUE(cell);
    const std::string why = cell->downloadStateLabel()->text();
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why, "已暂停");
    EXPECT_EQ(why, KVRVideoUploadManager::shareVideoUploadManager()->failureText(kLesson));
    EXPECT_FALSE(cell->downloadStateLabel()->isHidden());
    picture("replay_upload_failed_row");

    // "继续" with the storage back sends the lesson.
    pf::Config::shared().setString("cloudStorage.endpoint", endpoint);
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "继续");
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kReported; }, 60));
    EXPECT_TRUE(stored("im_body"));
}

TEST_F(ReplayUploadScreen, PauseAndContinueWhileAFileUploadsSendsEachFileOnce) {
    ASSERT_TRUE(signIn("teacher01"));
    // Two large files: whatever order the folder lists them in, a tenth to two fifths of
    // the way through the lesson one of them is being sent and the other waits behind it.
    const std::string folder = PlaybackManagerBase::initPathWithCourseId(kLesson)->playbackFolderPath();
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(folder, true));
    std::map<std::string, std::string> files{{"doodle_index", std::string(900, 'i')},
                                             {"doodle_body_0", std::string(8u << 20, 'a')},
                                             {"doodle_body_1", std::string(8u << 20, 'b')},
                                             {"im_index", std::string(120, 'j')},
                                             {"im_body", std::string(640, 'k')}};
    std::int64_t total = 0;
    for (auto& [name, body] : files) {
        body[body.size() / 2] = static_cast<char>(name.size());
        total += static_cast<std::int64_t>(body.size());
        ASSERT_TRUE(pf::FileManager::createFileAtPath(folder + "/" + name,
                                                      std::vector<std::uint8_t>(body.begin(), body.end())));
    }
    auto row = std::make_shared<VideoUploadModel>();
    row->setCourseId(kLesson);
    row->setFileTitle("二元一次方程组");
    row->setFileSize(total);
    row->setStatus(1);
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));

    showScreen();
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            auto cell = firstRow();
            return cell && cell->progressView()->progress() > 0.1;
        },
        60));
    auto cell = firstRow();
    ASSERT_LT(cell->progressView()->progress(), 0.4);
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "暂停");
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    cell = firstRow();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "继续");
    // "继续" while the file the pause left running is still on its way.
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(storedStatus(), 1);

    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus() == KVRVideoUploadManager::kReported; }, 120))
        << "the lesson stalled at " << storedStatus();
    for (const auto& [name, body] : files) {
        const std::string key = std::string("PlaybackData/") + kLesson + "/" + name;
        auto object = server_->storedObject(key);
        ASSERT_TRUE(object) << name;
        EXPECT_TRUE(*object == body) << name;
        EXPECT_EQ(server_->storageUploadsBegun(key), 1u) << name << " was sent more than once";
    }
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen_->finishedDataSource().size() == 1; }));
}

// In the tablet's user centre the screen is the split view's detail column: the table and
// a row's button at its right end reach that column's right edge.
TEST_F(ReplayUploadScreen, OnATabletTheRowsFillTheDetailColumn) {
    ASSERT_TRUE(signIn("teacher01"));
    ASSERT_TRUE(storeRow(2));
    ui::Screen::mainScreen().configureAsPad();
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
    window_->makeKeyAndVisible();
    screen_ = UploadVideoManagerViewController::create();
    auto nav = BaseNavigationController::initWithRootViewController(screen_);
    auto split = BaseSplitViewController::create();
    split->setViewControllers({BaseViewController::create(), nav});
    window_->setRootViewController(split);
    pf::testing::runFor(0.5);
    window_->layoutIfNeeded();
    picture("upload-manager-pad-split");
    const ui::Rect pane = nav->view()->convertRectToView(nav->view()->bounds(), window_.get());
    auto table = screen_->tableView();
    EXPECT_NEAR(table->convertRectToView(table->bounds(), window_.get()).maxX(), pane.maxX(), 1);
    table->layoutIfNeeded();
    auto cell = firstRow();
    ASSERT_TRUE(cell);
    auto button = cell->downloadActionBtn();
    EXPECT_NEAR(button->convertRectToView(button->bounds(), window_.get()).maxX(), pane.maxX() - 20, 1);
}

}  // namespace
}  // namespace kvr::testing
