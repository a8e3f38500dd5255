// Pause and continue from the recording-upload manager over a real transfer to the
// sandbox's large-file service.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"
#include "TAVUCenter/UploadManager/UploadsVideoManagerCell.h"
#include "QueueFixture.h"

namespace kvr {
namespace {

// Works the recording-upload screen the way a user would and checks that the queue, the database
// and the service follow. The first test queues a real file, opens the manager on the running
// upload, then pauses and continues it with the row's button. The second fills the finished list
// with two records and deletes them through the table's edit call. Both put the controller in a
// visible window and turn the run loop after an action before they read its effect.
class UploadManagerScreen : public uploadtest::QueueFixture {
protected:
    void TearDown() override {
        // The window goes before the queue fixture is taken down, so no visible screen is left
        // over it. It is null when a test ended before creating one.
        if (window) window->setHidden(true);
        QueueFixture::TearDown();
    }
    std::shared_ptr<UploadsVideoManagerCell> firstRow() {
        // Asks the table each time instead of keeping a cell. The cast gives null when there is no
        // such row, and callers assert on that.
        return std::dynamic_pointer_cast<UploadsVideoManagerCell>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<UploadVideoManagerViewController> screen;
};

TEST_F(UploadManagerScreen, PauseAndContinueARecordingFromItsRow) {
    pf::FileManager::createDirectoryAtPath(documents_ + "/video/10001/new", true);
    // data keeps the file's bytes for the comparison at the end; data_ below is the database
    // module. The file is written under documents_, while the row holds only the path below it.
    std::string data = uploadtest::writeSampleFile(documents_ + "/video/10001/new/CR7.mp4", 8000000, 77);
    auto row = VideoUploadModel::initWithFilePath(std::string("video/10001/new/CR7.mp4"));
    row->setCourseId("CR7");
    row->setFileTitle("几何");
    auto data_ = CommonalityModuleData::sharedCommonalityModuleData();
    ASSERT_TRUE(data_->insertVideoModelToDb(row));
    // Slow blocks, so that the upload is still running when the screen looks at it.
    service->setBlockDelay(0.4);
    auto& queue = FileUploadManager::shareFileUploadManager();
    // Queued before the screen exists and without callbacks, so the screen has to pick up a
    // running upload and follow its progress by itself.
    queue.upload(row, nullptr, nullptr);

    window = ui::Window::create();
    window->makeKeyAndVisible();
    screen = UploadVideoManagerViewController::create();
    window->setRootViewController(BaseNavigationController::initWithRootViewController(screen));
    pf::testing::runFor(0.5);
    ASSERT_EQ(screen->unfinishedDataSource().size(), 1u);
    auto cell = firstRow();
    ASSERT_TRUE(cell);
    // Waiting for a fifth of the file puts the pause in the middle of the transfer, with data both
    // sent and left to send.
    ASSERT_TRUE(pf::testing::runUntil([&] { return cell->progressView()->progress() > 0.2; },
                                      30 * pf::testing::waitScale()));
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "暂停");

    // The same button pauses now and continues later; what a touch does depends on the row's state
    // at that moment.
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.3);
    EXPECT_EQ(data_->getModelByCourseId("CR7")->status(), kVideoUploadWaiting);
    EXPECT_FALSE(queue.hasUploading());
    // The row is fetched again because the table may have built a new cell after the status
    // change.
    cell = firstRow();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->downloadStateLabel()->text(), "已暂停");
    EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), "继续");
    // Two readings of the service's counter 0.3 seconds apart must match, which shows that the
    // pause stopped the transfer and not just the display.
    auto heldAtPause = service->bytesReceived();
    pf::testing::runFor(0.3);
    EXPECT_EQ(service->bytesReceived(), heldAtPause);

    service->setBlockDelay(0);
    cell->downloadActionBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Waits on the screen's own list, so the test also proves that the end of the upload reaches
    // the screen and moves the row to the finished section.
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen->finishedDataSource().size() == 1; },
                                      30 * pf::testing::waitScale()));
    ZNFileManager files;
    // The path is read from the stored row, since a finished file no longer lies where it was
    // written.
    auto state = service->fileState(files.getFileFID(documents_ + "/" + data_->getModelByCourseId("CR7")->filePath()));
    ASSERT_TRUE(state);
    // The part sent before the pause was not sent again.
    EXPECT_EQ(state->duplicateBytes, 0);
    EXPECT_EQ(uploadtest::readWholeFile(state->storedPath), data);
}

TEST_F(UploadManagerScreen, DeletingFinishedRecordsRemovesThemAndTheirFolder) {
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    for (const char* id : {"CR81", "CR82"}) {
        auto row = VideoUploadModel::create();
        row->setCourseId(id);
        // One record of each kind, as both statuses must appear in the finished list.
        row->setStatus(std::string(id) == "CR81" ? kVideoUploadDone : kVideoUploadSentNotReported);
        row->setFileSize(1000);
        ASSERT_TRUE(data->insertVideoModelToDb(row));
        // The record's folder carries its course id, and deleting has to find it by that name.
        pf::FileManager::createDirectoryAtPath(documents_ + "/PlaybackData/" + id, true);
    }
    window = ui::Window::create();
    window->makeKeyAndVisible();
    screen = UploadVideoManagerViewController::create();
    window->setRootViewController(BaseNavigationController::initWithRootViewController(screen));
    pf::testing::runFor(0.5);
    ASSERT_EQ(screen->finishedDataSource().size(), 2u);
    // The arguments are row, then section: (0, 0) is in the unfinished section, which refuses
    // editing, and (0, 1) is the first finished row, which allows it.
    EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(screen->tableViewCanEditRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRowInSection(0, 1)));
    // left is the number of rows expected after the deletion, first 1 and then 0. Row 0 is deleted
    // both times, because the second record moves up.
    for (int left = 1; left >= 0; --left) {
        // Taken before the deletion, since afterwards the entry is gone. Reading it from the list
        // also keeps the test free of the order in which the two records appear.
        auto id = screen->finishedDataSource()[0]->courseId();
        screen->tableViewCommitEditingStyleForRowAtIndexPath(*screen->tableView(), ui::TableViewCellEditingStyle::Delete,
                                                             ui::IndexPath::indexPathForRowInSection(0, 1));
        pf::testing::runFor(0.5);
        EXPECT_EQ(screen->finishedDataSource().size(), std::size_t(left));
        EXPECT_FALSE(data->getModelByCourseId(id));
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(documents_ + "/PlaybackData/" + id));
    }
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 0);
}

}  // namespace
}  // namespace kvr
