// The recording-upload manager and its rows, drawn on phone and pad with a record in
// every state, and the row's texts for the sizes and states that matter.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/DbFixture.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/FileTransfer/FileTransferViewController.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/PictureServer.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"
#include "TAVUCenter/UploadManager/UploadsVideoManagerCell.h"

namespace kvr {
namespace {

// Checks the upload manager's rows and draws the whole screen in its different states. The row
// test feeds records straight into a single cell and reads back its texts and hidden flags. The
// gallery tests sign in, set the shared screen up as a phone or a pad, and open the manager in a
// window through show(). They then store records in the database and call loadVideoUploadList(),
// so that the screen reads them, before shoot() saves a picture. Every gallery test runs once per
// device and puts the shared screen settings back afterwards.
std::shared_ptr<VideoUploadModel> record(const std::string& id, std::int64_t status, std::int64_t size,
                                         std::int64_t sent, const std::string& title) {
    auto row = VideoUploadModel::create();
    row->setCourseId(id);
    row->setStatus(status);
    row->setFileSize(size);
    row->setUploadSize(sent);
    row->setFileTitle(title);
    row->setDuration(3725);
    return row;
}

TEST(UploadsVideoManagerRow, SizesDurationAndStates) {
    // The step to M comes only above 1048576 bytes: exactly that many still reads 1048576 / 1024 =
    // 1024.00k, and one more byte reads 1.00M.
    EXPECT_EQ(UploadsVideoManagerCell::totalText(1048576), "1024.00k");
    EXPECT_EQ(UploadsVideoManagerCell::totalText(1048577), "1.00M");
    // An empty file must give zeros, not a failed division.
    EXPECT_EQ(UploadsVideoManagerCell::transferText(0, 0), "0.00/0.00k");
    // Both numbers share one unit, and the sent amount does not choose it: 524288 alone would read
    // in k, but beside a total of 2097152 it is 0.50 of 2.00M.
    EXPECT_EQ(UploadsVideoManagerCell::transferText(524288, 2097152), "0.50/2.00M");
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(UploadsVideoManagerCell::durationText(3725), "01:02:05");

    // One cell serves all the cases, as a table reuses its cells, so each setModel() must also
    // undo what the previous state showed or hid.
    auto cell = UploadsVideoManagerCell::create("row");
    struct Case {
        std::int64_t status;
        bool barShown, buttonShown;
        const char* button;
        const char* state;  // the state label's text when shown, else ""
    } cases[] = {
        {0, true, true, "继续", "已暂停"},  {1, true, true, "暂停", ""},     {2, true, true, "继续", "已暂停"},
        {3, false, false, "", ""},          {4, true, true, "修复中", "修复中"}, {5, false, true, "重试", ""},
        {6, false, true, "立即处理", ""},
    };
    for (const auto& c : cases) {
        cell->setModel(record("1", c.status, 3 * 1048576, 1048576, "数学"));
        EXPECT_EQ(!cell->progressView()->isHidden(), c.barShown) << c.status;
        EXPECT_EQ(!cell->downloadActionBtn()->isHidden(), c.buttonShown) << c.status;
        if (c.buttonShown) EXPECT_EQ(cell->downloadActionBtn()->titleForState(ui::ControlStateNormal).value_or(""), c.button);
        // The label is compared only in the cases that name a text for it.
        if (*c.state) EXPECT_EQ(cell->downloadStateLabel()->text(), c.state) << c.status;
        EXPECT_TRUE(cell->playprogressTimeLabel()->isHidden());
    }
    // The last case left the button visible, so finding it hidden below is the work of the
    // finished record.
    EXPECT_FALSE(cell->downloadActionBtn()->isHidden());
    // A finished record hides everything; an unknown state then changes only the title.
    cell->setModel(record("1", 3, 100, 100, "数学"));
    cell->setModel(record("2", 7, 100, 0, "语文"));
    EXPECT_TRUE(cell->progressView()->isHidden());
    EXPECT_TRUE(cell->downloadActionBtn()->isHidden());
    // The brackets come from the cell; the record's title has none.
    EXPECT_EQ(cell->titleView()->text(), "【语文】");
    // A failed transfer says why instead of "已暂停".
    cell->setFailureText("磁盘空间不足");
    // The reason is set before the model, and setModel() then shows it for status 2, which read
    // "已暂停" in the cases above.
    cell->setModel(record("3", 2, 100, 0, "英语"));
    EXPECT_EQ(cell->downloadStateLabel()->text(), "磁盘空间不足");
}

// DbFixture already brings the gtest base class, so the parameter is added with
// WithParamInterface; TestWithParam would bring in a second one.
class UploadManagerGallery : public testing::DbFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("10001", 1);
        // The parameter is a char pointer; without the std::string, == would compare addresses and
        // not the text.
        if (std::string(GetParam()) == "pad") {
            ui::Screen::mainScreen().configureAsPad();
            ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
        }
        // The manager is shared by the whole process, so rows left by an earlier test are cleared
        // here.
        FileUploadManager::shareFileUploadManager().reset();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        if (window_) window_->setHidden(true);
        // Screen and device are shared too; without this a pad run would leave its layout to the
        // tests after it.
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        DbFixture::TearDown();
    }
    std::shared_ptr<UploadVideoManagerViewController> show() {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        auto screen = UploadVideoManagerViewController::create();
        // The manager sits in a navigation controller, which is where the help link's page is
        // later looked for.
        window_->setRootViewController(BaseNavigationController::initWithRootViewController(screen));
        pf::testing::runFor(1);
        return screen;
    }
    void shoot(const std::string& name) {
        pf::testing::runFor(1);
        // The device is part of the name, so the phone and pad runs do not overwrite each other:
        // "empty" on the pad becomes upload-manager-empty-pad.png.
        std::string path = pf::testing::outputDirectory() + "/upload-manager-" + name + "-" + GetParam() + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
    }
    // As a member it is in place before SetUp() starts and lasts until after TearDown(), so the
    // waits in both run under it.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
};

TEST_P(UploadManagerGallery, EveryStateAndTheEmptyList) {
    auto screen = show();
    EXPECT_TRUE(screen->unfinishedDataSource().empty());
    shoot("empty");

    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    // Statuses 1, 2, 4 and 6 belong to the unfinished list, 5 and 3 to the finished one, which
    // gives the 4 and 2 below. The sizes are int products: 640 * 1048576 is 671088640 and fits,
    // but 2048 * 1048576 would overflow.
    const std::vector<std::shared_ptr<VideoUploadModel>> rows = {
        record("CR1001", 1, 380 * 1048576, 120 * 1048576, "初二数学 一元二次方程"),
        record("CR1002", 2, 210 * 1048576, 30 * 1048576, "英语阅读"),
        record("CR1003", 4, 95 * 1048576, 0, "物理 力与运动"),
        record("CR1004", 6, 512 * 1048576, 0, "语文作文"),
        record("CR1005", 5, 640 * 1048576, 640 * 1048576, "化学实验"),
        record("CR1006", 3, 800000, 800000, "地理"),
    };
    for (const auto& row : rows) ASSERT_TRUE(data->insertVideoModelToDb(row));
    // The screen was opened while the table was empty, so it has to read the list again.
    screen->loadVideoUploadList();
    EXPECT_EQ(screen->unfinishedDataSource().size(), 4u);
    EXPECT_EQ(screen->finishedDataSource().size(), 2u);
    shoot("states");
}

// A record's thumbnail at a web address is drawn; in edit mode the delete button reads
// "删除" and the row's round control slides out with the row, off its thumbnail.
TEST_P(UploadManagerGallery, AWebThumbnailShowsAndTheDeleteButtonIsChineseAndClear) {
    // Declared first so that it is still serving while the cell loads its picture.
    pf::testing::PictureServer pictures;
    ASSERT_TRUE(pictures.start());
    auto screen = show();
    auto row = record("CR2001", 3, 800000, 800000, "地理");
    row->setThumImagePath(pictures.baseUrl() + "/thumb/CR2001.png");
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
    screen->loadVideoUploadList();
    auto table = screen->tableView();
    // Lays the table out so that the row has a cell to ask for.
    table->layoutIfNeeded();
    // Section 1 holds the finished records, and status 3 puts this one there as row 0.
    auto cell = std::dynamic_pointer_cast<UploadsVideoManagerCell>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    // The picture comes over HTTP, so it is there only after the loop has turned for a while.
    ASSERT_TRUE(pf::testing::runUntil([&] { return cell->imgView()->image() != nullptr; }, 10));
    shoot("web-thumbnail");
    auto picture = ui::renderToImage(*window_, 1, true);
    ASSERT_TRUE(picture);
    // The thumbnail's frame is converted to window coordinates. The window is rendered at scale 1,
    // so a point is a pixel and the centre can be used directly as a pixel position.
    const ui::Rect thumb = cell->imgView()->convertRectToView(cell->imgView()->bounds(), window_.get());
    const auto blue = picture->rgbaAtPixel(int(thumb.midX()), int(thumb.midY()));
    // The served picture is blue. Limits on red and blue are used instead of an exact colour,
    // which scaling could shift slightly.
    EXPECT_LT(blue[0], 40);
    EXPECT_GT(blue[2], 200);

    screen->setTableEdit();
    // The round control exists only once edit mode is on, and the delete button only after a tap
    // on it, so each step waits before the next.
    pf::testing::runFor(0.5);
    ASSERT_TRUE(cell->editControl());
    pf::testing::tap(*cell->editControl());
    pf::testing::runFor(0.5);
    ASSERT_TRUE(cell->deleteConfirmationButton());
    EXPECT_EQ(cell->deleteConfirmationButton()->titleForState(ui::ControlStateNormal).value_or(""), "删除");
    shoot("edit-delete");
    // Both frames are measured in the window after the slide; the control's right edge may touch
    // the thumbnail's left edge but not pass it.
    const ui::Rect control = cell->editControl()->convertRectToView(cell->editControl()->bounds(), window_.get());
    const ui::Rect slid = cell->imgView()->convertRectToView(cell->imgView()->bounds(), window_.get());
    EXPECT_LE(control.maxX(), slid.minX()) << "the round control lies over the thumbnail";
}

TEST_P(UploadManagerGallery, TheHelpLinkOpensTheFileTransferPageOnTheReplayFolder) {
    auto screen = show();
    pf::testing::tap(screen->buttonUploadTip());
    pf::testing::runFor(1);
    // The casts give null for another type, so a wrong page fails at the ASSERT and not at a null
    // access.
    auto nav = std::dynamic_pointer_cast<BaseNavigationController>(window_->rootViewController());
    ASSERT_TRUE(nav);
    auto page = std::dynamic_pointer_cast<FileTransferViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // The page must open on the folder that holds the replays, under the fixture's documents
    // folder.
    EXPECT_EQ(page->folderPath(), documents_ + "/PlaybackData");
    EXPECT_EQ(page->title(), "文件传输");
}

// Each TEST_P above runs twice, and these two strings are what SetUp() compares and shoot() puts
// into the file names.
INSTANTIATE_TEST_SUITE_P(Devices, UploadManagerGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr
