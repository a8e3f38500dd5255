// The offline-lessons row and list: size texts, the row's looks by status, its select
// button, the sections and empty state, the one-download rule, pauses on the mobile
// network and deletion.

#include "OfflineLessonsFixture.h"

#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"

namespace offlinetest {
namespace {

using kvr::MyCourseDownloadListCell;
using kvr::MyCourseDownloadListViewController;

TEST(OfflineRowTexts, SizesInThousandsAndSpeeds) {
    // Sizes below 1000000 are divided by a thousand and marked k, larger ones by a million and
    // marked M. The unit is chosen before rounding: 999999 is 999.999 thousand and reads 1000.0k,
    // not 1.0M. Zero is the exception and reads 0.0M.
    const std::pair<std::int64_t, const char*> sizes[] = {
        {512, "0.5k"},        {999949, "999.9k"}, {999999, "1000.0k"}, {1000000, "1.0M"},
        {1234567, "1.2M"},    {0, "0.0M"},        {52400000, "52.4M"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(MyCourseDownloadListCell::sizeText(bytes), text) << bytes;
    // Speeds change unit at the same limit, but zero stays in k here, unlike a size of zero. The
    // fraction in 1500.9 does not show at one decimal.
    const std::pair<double, const char*> speeds[] = {
        {1500, "1.5k/s"}, {999999, "1000.0k/s"}, {1000000, "1.0M/s"}, {1500.9, "1.5k/s"}, {0, "0.0k/s"}};
    for (const auto& [speed, text] : speeds) EXPECT_EQ(MyCourseDownloadListViewController::speedText(speed), text);
}

class OfflineRow : public OfflineLessonsTest {};

TEST_F(OfflineRow, LooksByStatus) {
    // What a row must show for one status: which of the progress bar, state text and failure flag
    // are visible, and which action picture is used. A null stateText means that the hidden
    // label's text is not compared.
    struct Case {
        std::int64_t status;
        std::int64_t size, done;
        const char* sizeText;
        bool bar, state, flag;
        const char* stateText;
        const char* action;
    };
    // The statuses are 0 not started, 1 downloading, 2 paused, 3 finished, 4 failed and 5 waiting.
    // A finished lesson shows one size and no bar; the others show the done and full sizes. Only a
    // failed one shows the flag, which takes the place of the state text.
    const Case cases[] = {
        {0, 0, 0, "0.0M/0.0M", true, true, false, "未开始", "courseDownloadBtnState_start"},
        {1, 45600000, 12300000, "12.3M/45.6M", true, true, false, "", "courseDownloadBtnState_pause"},
        {2, 1000, 500, "0.5k/1.0k", true, true, false, "已暂停", "courseDownloadBtnState_start"},
        {3, 52400000, 52400000, "52.4M", false, false, false, nullptr, "courseDownloadBtnState_play"},
        {4, 2000, 1000, "1.0k/2.0k", true, false, true, nullptr, "courseDownloadBtnState_reDown"},
        {5, 2000, 0, "0.0M/2.0k", true, true, false, "等待下载···", "courseDownloadBtnState_pause"},
    };
    // One row goes through all the cases, as a reused table cell would, so anything left over from
    // the status before shows up as a failure.
    auto row = MyCourseDownloadListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "r");
    for (const auto& c : cases) {
        auto v = kvr::CourseVideoModel::create();
        v->setCourseId("c");
        v->setTitle("标题");
        v->setStatus(c.status);
        v->setSize(c.size);
        v->setDownLoadSize(c.done);
        v->setSpeed(std::string());
        row->setModel(v);
        EXPECT_EQ(row->progressSizeLabel()->text(), c.sizeText) << c.status;
        EXPECT_EQ(!row->progressView()->isHidden(), c.bar) << c.status;
        EXPECT_EQ(!row->downloadStateLabel()->isHidden(), c.state) << c.status;
        EXPECT_EQ(!row->failFlagBtn()->isHidden(), c.flag) << c.status;
        if (c.stateText) EXPECT_EQ(row->downloadStateLabel()->text(), c.stateText) << c.status;
        EXPECT_EQ(row->actionImageName(), c.action) << c.status;
        // Progress is the done part of the size: 12300000 of 45600000 is about 0.27. A size of
        // zero must give 0 and not a division by zero.
        if (c.bar) EXPECT_DOUBLE_EQ(row->progressView()->progress(), c.size ? double(c.done) / double(c.size) : 0);
    }
    EXPECT_EQ(row->failFlagBtn()->text(), "下载失败");
    // An unknown status leaves the last lesson's figures.
    auto odd = kvr::CourseVideoModel::create();
    odd->setStatus(9);
    odd->setSize(1);
    row->setModelInfo(odd);
    // These figures are those of the last case, status 5 with 0 of 2000 bytes. The new size of 1
    // must not appear.
    EXPECT_EQ(row->progressSizeLabel()->text(), "0.0M/2.0k");
    EXPECT_EQ(row->actionImageName(), "courseDownloadBtnState_pause");
    // The action picture takes no touches: a tap reaches the table's row selection.
    EXPECT_FALSE(row->downloadActionBtn()->isUserInteractionEnabled());
}

TEST_F(OfflineRow, PhoneAndTabletGeometry) {
    // usePad() comes before the row is made, because the layout width and the frames follow the
    // current screen and idiom.
    for (bool pad : {false, true}) {
        usePad(pad);
        auto row = MyCourseDownloadListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "r");
        const ui::Float W = MyCourseDownloadListCell::layoutWidth();
        // A tablet's list is the detail column beside the user centre's 360-point menu.
        EXPECT_EQ(W, ui::Screen::mainScreen().bounds().size.width - (pad ? 360 : 0));
        EXPECT_EQ(MyCourseDownloadListCell::heightForRow(), pad ? 140 : 80);
        // The margins add up to the row height: 20 + 100 + 20 is 140 on a tablet, 10 + 60 + 10 is
        // 80 on a phone. The title starts 10 points after the picture, at 30 + 150 + 10 = 190 or
        // 10 + 90 + 10 = 110.
        EXPECT_EQ(row->imgView()->frame(), pad ? ui::Rect(30, 20, 150, 100) : ui::Rect(10, 10, 90, 60));
        EXPECT_EQ(row->titleLbl()->frame(), pad ? ui::Rect(190, 25, W - 290, 35) : ui::Rect(110, 10, W - 180, 35));
        EXPECT_EQ(row->progressView()->frame().origin.y, pad ? 74 : 49);
        EXPECT_EQ(row->progressSizeLabel()->frame().origin.y, pad ? 84 : 51);
        // The button is centred in the row, as 48 + 44 + 48 is 140 and 18 + 44 + 18 is 80. It ends
        // 30 points from the right edge on a tablet and 10 on a phone, clear of the title, which
        // ends at W - 100 or W - 70.
        EXPECT_EQ(row->downloadActionBtn()->frame(),
                  pad ? ui::Rect(W - 74, 48, 44, 44) : ui::Rect(W - 54, 18, 44, 44));
    }
}

// Keeps every reported state in order, so a test sees both how often the row reported and what it
// said.
struct OfflineRowListener : kvr::MyCourseDownloadListCellDelegate {
    std::vector<bool> heard;
    void downloadListCellSelectBtnClicked(MyCourseDownloadListCell&, bool selected) override { heard.push_back(selected); }
};

TEST_F(OfflineRow, EditModeHoldsOneSelectButtonThatReports) {
    auto row = MyCourseDownloadListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "r");
    row->setFrame(ui::Rect(0, 0, 375, 80));
    EXPECT_FALSE(row->selectBtn());
    row->setEditingAnimated(true, false);
    // Entering edit mode a second time must not add another select button; the count below has to
    // stay at one.
    row->setEditingAnimated(true, false);
    ASSERT_TRUE(row->editControl());
    long buttons = 0;
    for (auto& v : row->editControl()->subviews())
        if (v->tag() == MyCourseDownloadListCell::kSelectBtnTag) ++buttons;
    EXPECT_EQ(buttons, 1);
    // No listener: the tap only flips the picture.
    auto button = row->selectBtn();
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(button->isSelected());
    auto listener = std::make_shared<OfflineRowListener>();
    row->setDelegate(listener);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The first tap selected the button while nobody listened, so this second tap turns it off. A
    // single false shows that the earlier tap was not reported late.
    EXPECT_EQ(listener->heard, std::vector<bool>{false});
    // A tap on the edit control itself shows no delete button.
    row->editControl()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(row->showingDeleteConfirmation());
    // Leaving edit mode and entering it again must bring the select button back.
    row->setEditingAnimated(false, false);
    row->setEditingAnimated(true, false);
    ASSERT_TRUE(row->editControl());
    EXPECT_TRUE(row->editControl()->viewWithTag(MyCourseDownloadListCell::kSelectBtnTag));
}

class OfflineList : public OfflineLessonsTest {};

TEST_F(OfflineList, SectionsAndTheEmptyPrompt) {
    {
        // A page loads its lessons when it is shown, so each stage below keeps a lesson first and
        // then builds a new list to see it.
        auto list = showList();
        auto table = list->mainTableView();
        EXPECT_EQ(table->numberOfSections(), 0);
        bool prompt = false;
        // The prompt may sit at any depth, so the whole tree under the table is searched for its
        // text.
        std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == "暂无离线课程") prompt = true;
            for (auto& s : v->subviews()) walk(s);
        };
        walk(table);
        EXPECT_TRUE(prompt);
    }
    keep("done1", 3);
    {
        auto list = showList();
        ASSERT_EQ(list->mainTableView()->numberOfSections(), 1);
        auto header = list->tableViewViewForHeaderInSection(*list->mainTableView(), 0);
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->subviews()[0])->text(), "已下载");
    }
    keep("wait1", 5, "英语");
    auto list = showList();
    // With both kinds present, the unfinished lessons come first, as section 0, and the finished
    // ones move to section 1. A kind without lessons has no section, which is why the finished
    // lesson was in section 0 before.
    ASSERT_EQ(list->mainTableView()->numberOfSections(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(
                  list->tableViewViewForHeaderInSection(*list->mainTableView(), 0)->subviews()[0])
                  ->text(),
              "正在下载");
    // The waiting lesson was started by the load (nothing was downloading).
    EXPECT_EQ(list->downloadingListDataSource()[0]->status(), 1);
    // A subject's page holds only its lessons.
    auto english = showList("英语");
    // The finished lesson was kept under the default subject, so the English page leaves it out
    // and holds only the waiting one.
    EXPECT_EQ(english->downloadFinishListDataSource().size(), 0u);
    EXPECT_EQ(english->downloadingListDataSource().size(), 1u);
}

TEST_F(OfflineList, OneLessonDownloadsAtATime) {
    // Two lessons are stored as downloading, a state that loading the list has to put right: the
    // newer one, b, goes on, and a is set to waiting both in its row and in its record.
    keep("a", 1);
    keep("b", 1);
    keep("c", 0);
    auto list = showList();
    // A reference to the list's own rows, so each check after a tap reads the current state. The
    // order does not change: 0 is c, 1 is b and 2 is a.
    auto& rows = list->downloadingListDataSource();
    ASSERT_EQ(rows.size(), 3u);
    // Newest first: c, b, a. The first downloading one keeps going, the other waits.
    EXPECT_EQ(rows[0]->courseId(), "c");
    EXPECT_EQ(rows[1]->status(), 1);
    EXPECT_EQ(rows[2]->status(), 5);
    EXPECT_EQ(storedStatus("a"), 5);

    // Start while another downloads: waits, nothing asked of the manager; the course-video
    // downloader knows the address as a waiting task that has asked for nothing.
    auto& videos = kvr::FileDownloadManager::shareFileDownloadManager();
    // Lesson b is marked as downloading, yet the video downloader holds no task. The single task
    // counted after the tap is therefore the one made for c.
    EXPECT_TRUE(videos.downloadTaskArray().empty());
    tapRow(list, 0, 0);
    EXPECT_EQ(rows[0]->status(), 5);
    EXPECT_EQ(storedStatus("c"), 5);
    auto waitingTask = videos.existDownloadTaskWithURLString(*rows[0]->videoURL());
    ASSERT_TRUE(waitingTask);
    EXPECT_EQ(videos.downloadTaskArray().size(), 1u);
    EXPECT_EQ(waitingTask->state(), kvr::FileDownloadTask::State::Idle);
    EXPECT_EQ(waitingTask->offset(), 0);
    EXPECT_FALSE(videos.existDownloadingTaskAtList());
    // A tap on a waiting lesson starts it and sends the running one back to waiting.
    tapRow(list, 0, 2);
    // Lesson a takes over the only download and b goes back to waiting, so there is still just one
    // running.
    EXPECT_EQ(rows[2]->status(), 1);
    EXPECT_EQ(rows[1]->status(), 5);
    // Pause: the first waiting lesson in list order starts.
    tapRow(list, 0, 2);
    EXPECT_EQ(rows[2]->status(), 2);
    EXPECT_EQ(storedStatus("a"), 2);
    // Both c and b are waiting at this point. Lesson c stands higher in the list and gets the free
    // place, while b goes on waiting.
    EXPECT_EQ(rows[0]->status(), 1);
    EXPECT_EQ(rows[1]->status(), 5);
}

TEST_F(OfflineList, NetworkChecksAndTheMobileNetworkPause) {
    keep("p", 2);
    keep("w", 5);
    keep("d", 1);
    auto list = showList();
    auto& rows = list->downloadingListDataSource();
    ASSERT_EQ(rows.size(), 3u);
    // Newest first, the rows are d, w and p, one each of downloading, waiting and paused.
    ASSERT_EQ(rows[2]->courseId(), "p");
    setNetwork(pf::NetworkStatus::NotReachable);
    // Without a network, a tap on the paused lesson only shows the toast and leaves the lesson
    // paused.
    tapRow(list, 0, 2);
    EXPECT_EQ(shownToast(), "当前网络未连接，请检查你的网络。");
    EXPECT_EQ(rows[2]->status(), 2);

    // Mobile network: downloading and waiting lessons are all paused.
    setNetwork(pf::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(list->oldReachabilityStatus(), 1);
    // The paused lesson p is among these rows too and simply stays as it was. The stored record of
    // d is checked as well, since the pause must reach the table and not only the row.
    for (auto& r : rows) EXPECT_EQ(r->status(), 2) << *r->courseId();
    EXPECT_EQ(storedStatus("d"), 2);
    // A start asks first; "否" leaves everything.
    tapRow(list, 0, 0);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    std::shared_ptr<kvr::KVRAlertButtonItem> yes;
    // The button is found by its label, so its place in the alert does not matter; an empty item
    // is passed over.
    for (auto& item : alert->kvrAlertButtonItems())
        if (item && item->label() == "是") yes = item;
    ASSERT_TRUE(yes && yes->action());
    // Showing the question has started nothing yet. The status changes only when the button's
    // action is run.
    EXPECT_EQ(rows[0]->status(), 2);
    yes->action()();
    EXPECT_EQ(rows[0]->status(), 1);
    // The action was called directly and not by a tap on the button, so the test takes the alert
    // away itself.
    alert->removeFromSuperview();
    // Back on Wi-Fi nothing restarts by itself.
    setNetwork(pf::NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(rows[1]->status(), 2);
    EXPECT_EQ(rows[2]->status(), 2);
}

TEST_F(OfflineList, TheUnseenFlagIsClearedWhileTheListIsOnScreen) {
    using kvr::FileDownloadMessageManager;
    auto& shared = FileDownloadMessageManager::sharedFileDownloadMessageManager();
    int posts = 0;
    auto id = pf::NotificationCenter::defaultCenter().addObserver(
        FileDownloadMessageManager::kExistUnReadMessageForOfflineCourse, [&](const pf::Notification&) { ++posts; });
    FileDownloadMessageManager::newUnReadMessage();
    pf::testing::drainMain();
    // The message above was posted before the list came up. Counting starts again here so that
    // only what follows is included.
    posts = 0;
    auto list = showList();
    EXPECT_FALSE(FileDownloadMessageManager::existUnReadMessage());
    EXPECT_TRUE(shared.currentVCiSMyCourseDownloadListVC());
    // The one post comes from the list clearing the flag as it appears.
    EXPECT_EQ(posts, 1);
    // A download that ends meanwhile is cleared again when the list goes.
    FileDownloadMessageManager::newUnReadMessage();
    pf::testing::drainMain();
    // Taking the page out of the window is what makes it go. It clears the flag once more and no
    // longer counts as the current page.
    window->setRootViewController(nullptr);
    pf::testing::drainMain();
    EXPECT_FALSE(FileDownloadMessageManager::existUnReadMessage());
    EXPECT_FALSE(shared.currentVCiSMyCourseDownloadListVC());
    // One post for clearing on arrival, one for the new message and one for clearing on leaving
    // make three.
    EXPECT_EQ(posts, 3);
    // The observer captures the local counter by reference, so it must be removed before this test
    // returns.
    pf::NotificationCenter::defaultCenter().removeObserver(id);
}

// Counts how often the list tells its owner that everything has been removed.
struct OfflineListOwner : kvr::MyCourseDownloadListVCDelegate {
    int told = 0;
    void removeAllObjects(MyCourseDownloadListViewController&) override { ++told; }
};

TEST_F(OfflineList, SelectingEveryRowAndDeletingEmptiesTheList) {
    keep("x", 3);
    keep("y", 2);
    // The lesson's replay folder goes with its record.
    const std::string folder = kvr::PlaybackFileModule::playbackFolderWithCourseId("x");
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(folder, true));
    // A file inside makes the folder non-empty, so deleting the lesson has to remove the contents
    // along with the folder.
    ASSERT_TRUE(pf::FileManager::createFileAtPath(folder + "/ver", std::vector<std::uint8_t>{2, 0, 0, 0}));
    auto list = showList();
    auto owner = std::make_shared<OfflineListOwner>();
    list->setDelegate(owner);
    list->setTableEdit();
    pf::testing::runFor(0.5);
    EXPECT_TRUE(list->mainTableView()->isEditing());
    EXPECT_FALSE(list->toolView()->isHidden());
    // Nothing is selected yet, so there is nothing to delete.
    EXPECT_FALSE(list->delBtn()->isEnabled());
    // In edit mode a tap starts nothing.
    tapRow(list, 0, 0);
    // The first section holds the unfinished lesson y. It was paused, status 2, and a tap outside
    // edit mode would have started it.
    EXPECT_EQ(list->downloadingListDataSource()[0]->status(), 2);

    // Section 0 is the unfinished y and section 1 the finished x, so the selection spans both
    // sections.
    auto first = rowOf(list, 0, 0), second = rowOf(list, 1, 0);
    ASSERT_TRUE(first && second && first->selectBtn() && second->selectBtn());
    first->selectBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(list->delBtn()->isEnabled());
    // One row of two is enough to enable deleting, but the select-all button turns on only when
    // both rows are selected, even if they were picked one by one.
    EXPECT_FALSE(list->selectAllBtn()->isSelected());
    second->selectBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(list->selectAllBtn()->isSelected());
    list->delBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(1);
    // Two lessons were deleted, but the owner is told once, for the emptied list.
    EXPECT_EQ(owner->told, 1);
    EXPECT_TRUE(list->downloadingListDataSource().empty());
    EXPECT_TRUE(list->downloadFinishListDataSource().empty());
    // Both records are gone from the table, not just from the page's lists. The replay folder goes
    // too, and the page leaves edit mode by itself.
    EXPECT_EQ(storedStatus("x"), -100);
    EXPECT_EQ(storedStatus("y"), -100);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(folder));
    EXPECT_FALSE(list->mainTableView()->isEditing());
    EXPECT_TRUE(list->toolView()->isHidden());
}

TEST_F(OfflineList, SelectAllThenOffDeletesNothing) {
    keep("x", 3);
    auto list = showList();
    list->setTableEdit();
    pf::testing::runFor(0.5);
    // Select-all fills the selection and also updates the button of the row on screen. A second
    // tap undoes both and disables deleting again.
    list->selectAllBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(list->selectedCellDict().size(), 1u);
    EXPECT_TRUE(rowOf(list, 0, 0)->selectBtn()->isSelected());
    list->selectAllBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(list->selectedCellDict().empty());
    EXPECT_FALSE(list->delBtn()->isEnabled());
    // Leaving edit mode with nothing selected must keep the lesson, so its record still reads
    // finished.
    list->finishedEdit();
    pf::testing::runFor(0.5);
    EXPECT_EQ(storedStatus("x"), 3);
}

}  // namespace
}  // namespace offlinetest
