// The user-centre tab, the settings and their screens against the sandbox, driven as a
// person would and checked by what they show, open, store and post.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"
#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/TableViewCell.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/Cells/InformationMainCell.h"
#include "TAVUCenter/Cells/StudyProgressCell.h"
#include "TAVUCenter/Settings/AboutOrbiViewController.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/Settings/PermissionViewController.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "TAVUCenter/UCenterFixture.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "UserInformation/Cells/CustomInfoCell.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr::testing {
namespace {

// Runs the user-centre tab and its settings screens against the sandbox server, with a signed-in
// account and the real screen classes. A test signs in, prepares flags, files or faults, shows the
// screen and lets the replies land, then calls the handlers that a tap would reach. The outcome is
// read from cells, toasts and alerts, from the top screen's class, and from stored data,
// notifications and the server's request log. Signing in and preparing come before show(), because
// the screens load their content when they are shown.
class UCenterFlows : public UCenterFixture {
protected:
    // Gives "-" when there is no stack or no top screen, so a comparison fails with a readable
    // value and does not follow a null pointer.
    std::string topClass() const {
        auto top = nav_ ? nav_->topViewController() : nullptr;
        return top ? ScreenClassRegistry::classNameOf(*top) : "-";
    }
    // Lays the table out first so that its rows exist, then casts: the result is null when the row
    // is absent or is of another cell class, which is why callers assert it before use.
    template <class Cell>
    static std::shared_ptr<Cell> cellAt(ui::TableView& table, long section, long row) {
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({section, row}));
    }
    // Creates missing parent folders and replaces a file already there, so the size on disk is
    // exactly the given number of bytes.
    static void putFile(const std::string& path, std::size_t bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }
};

TEST_F(UCenterFlows, TabShowsTheStudentsHeaderProgressAndRedPoints) {
    ASSERT_TRUE(signIn("13800000004"));
    // Stored before the screen is created, so the red point has to show from the first load.
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
    auto tab = show(UCenterMainViewControllerForPhone::create());
    settle();
    auto& table = *tab->tableView();
    auto header = cellAt<ChangeAccountCell>(table, 0, 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nameLabel()->text(), "小明");
    auto progress = cellAt<StudyProgressCell>(table, 1, 0);
    ASSERT_TRUE(progress);
    // rfind with position 0 can match only at the start, so this is a prefix check; the hours
    // themselves depend on the sandbox's data.
    EXPECT_EQ(progress->progressLB()->text().rfind("已学习", 0), 0u);
    EXPECT_NE(progress->progressLB()->text(), "已学习0/0课时") << "the sandbox's packages were counted";
    auto homework = cellAt<InformationMainCell>(table, 2, 1);
    ASSERT_TRUE(homework);
    EXPECT_EQ(homework->titleLabel()->text(), "我的作业");
    EXPECT_FALSE(homework->redIconView()->isHidden());

    // Collecting the values in a list checks the number of posts along with their content: one tap
    // must post once, with false.
    std::vector<bool> posted;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, UCenterMainViewControllerForPhone::kHomeworkStateNotification,
        [&](const pf::Notification& n) { posted.push_back(n.objectAs<bool>(true)); });
    tab->tableViewDidSelectRowAtIndexPath(table, {2, 1});
    EXPECT_EQ(posted, std::vector<bool>{false});
    EXPECT_FALSE(KeyValueService::getBoolWithKey("homeworkRedPoint"));
    // The cell is fetched again because the table may have rebuilt the row after the tap.
    EXPECT_TRUE(cellAt<InformationMainCell>(table, 2, 1)->redIconView()->isHidden());

    // The offline flag's notification shows its point at once.
    KeyValueService::saveWithKeyBoolVal("kExistUnReadMessageForOfflineCourse", true);
    // The post carries no value, so the flag has to be stored before it for the row to have
    // something to read.
    pf::NotificationCenter::defaultCenter().postNotificationName("kExistUnReadMessageForOfflineCourse");
    EXPECT_FALSE(cellAt<InformationMainCell>(table, 2, 0)->redIconView()->isHidden());
    // Back from the homework list the row opened, so the picture shows the tab itself.
    nav_->popToRootViewControllerAnimated(false);
    settle();
    picture("tab-student-phone");
}

// The tab on a tablet spans the screen: the point sits beside the disclosure indicator,
// not in the middle of the row where a side menu's row would end.
TEST_F(UCenterFlows, OnATabletTheRedPointSitsBesideTheArrow) {
    ASSERT_TRUE(signIn("13800000004"));
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
    usePad();
    // The window was made at phone size, so without this the tab would be laid out narrow on a
    // tablet.
    window_->setFrame(ui::Screen::mainScreen().bounds());
    auto tab = show(UCenterMainViewControllerForPhone::create());
    settle();
    auto& table = *tab->tableView();
    auto homework = cellAt<InformationMainCell>(table, 2, 1);
    ASSERT_TRUE(homework);
    ASSERT_FALSE(homework->redIconView()->isHidden());
    const ui::Float rowWidth = homework->bounds().size.width;
    // Guards the two checks at the end: in a phone-wide row they would say nothing about the
    // tablet's layout.
    ASSERT_GT(rowWidth, 900);
    // Converted into the row's coordinates, so the check holds whichever view the point sits in.
    // In a row 1000 wide it has to start after 940 and end before 980.
    const ui::Rect point = homework->redIconView()->convertRectToView(homework->redIconView()->bounds(), homework.get());
    EXPECT_GT(point.origin.x, rowWidth - 60) << "x " << point.origin.x << " in a row " << rowWidth << " wide";
    EXPECT_LT(point.maxX(), rowWidth - 20);
}

TEST_F(UCenterFlows, RowsOpenTheirScreensAndTheButtonsBookOrCall) {
    ASSERT_TRUE(signIn("13800000004"));
    auto tab = show(UCenterMainViewControllerForPhone::create());
    settle();
    // Section 3, row 2 is the last entry of the student's closing group, the settings.
    tab->tableViewDidSelectRowAtIndexPath(*tab->tableView(), {3, 2});
    pf::testing::runFor(1);
    EXPECT_EQ(topClass(), "StudentSettingViewController");
    // Back to the tab after each step, so that the next class name read from the top can only come
    // from the next tap.
    nav_->popToRootViewControllerAnimated(false);
    tab->tableViewDidSelectRowAtIndexPath(*tab->tableView(), {0, 0});
    pf::testing::runFor(1);
    EXPECT_EQ(topClass(), "MyDetailedInformationViewController");
    nav_->popToRootViewControllerAnimated(false);
    // The row is looked up by title, not by a fixed position. If it were missing, nothing would
    // open and the class check below would fail on the tab itself.
    for (std::size_t section = 0; section < tab->dataSource().size(); ++section)
        for (std::size_t row = 0; row < tab->dataSource()[section].size(); ++row)
            if (tab->dataSource()[section][row].title == "我的离线课程")
                tab->tableViewDidSelectRowAtIndexPath(*tab->tableView(), {long(section), long(row)});
    pf::testing::runFor(1);
    EXPECT_EQ(topClass(), "MyCourseDownloadListContainerViewController");
    nav_->popToRootViewControllerAnimated(false);

    auto progress = cellAt<StudyProgressCell>(*tab->tableView(), 1, 0);
    ASSERT_TRUE(progress);
    // Before any booking reply the book button opens the booking screen.
    progress->buttonClicked(*progress->appointBtn());
    pf::testing::runFor(1);
    EXPECT_EQ(topClass(), "ReserveCourseViewController");
    nav_->popToRootViewControllerAnimated(false);

    // Taken from the tab's own model, so the alert and the dialled address are compared with what
    // the server really sent.
    const std::string adviser = tab->progressModel()->assistantPhone();
    ASSERT_FALSE(adviser.empty()) << "the sandbox gives the sample student an adviser";
    progress->buttonClicked(*progress->buyBtn());
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->lblTitle()->text(), "购买课时");
    EXPECT_EQ(alert->lblMsg()->text(), "即将为您拨打课程顾问电话" + adviser);
    // Opened addresses pile up in the application object, so the count before the tap is needed to
    // see that just one was added.
    const auto before = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(tapAlertButton("呼叫"));
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), before + 1);
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://" + adviser);

    // A number the server sent that is not a phone number is never dialled, nor one with a
    // plus or spaces (dropping them would dial another number); "-" is dropped.
    const struct {
        const char* phone;
        const char* url;
    } numbers[] = {{"10086;reboot", nullptr},
                   {"10086?body=x", nullptr},
                   {"//evil.example/x", nullptr},
                   {"+86 138-0000-0004", nullptr},
                   {"138-0000-0004", "tel://13800000004"}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.phone);
        // The button reads the number from the model at the moment of the tap, so changing the
        // model is enough and no reload is needed.
        tab->progressModel()->setAssistantPhone(n.phone);
        progress->buttonClicked(*progress->buyBtn());
        const auto count = ui::Application::shared().openedURLs().size();
        ASSERT_TRUE(tapAlertButton("呼叫"));
        if (n.url) {
            ASSERT_EQ(ui::Application::shared().openedURLs().size(), count + 1);
            EXPECT_EQ(ui::Application::shared().openedURLs().back(), n.url);
        } else {
            EXPECT_EQ(ui::Application::shared().openedURLs().size(), count);
            EXPECT_EQ(toast(), "无效的电话号码");
        }
        // Removes this round's alert and toast; otherwise the next round could find the old ones
        // and pass on them.
        clearOverlays();
    }

    // A phone of blanks only does nothing.
    tab->progressModel()->setAssistantPhone("   ");
    progress->buttonClicked(*progress->buyBtn());
    // This relies on the clean-up at the end of each round above, since a leftover alert would be
    // found here.
    EXPECT_FALSE(shownAlert());
}

TEST_F(UCenterFlows, StudentClearsThePictureCacheFromTheSettingsRow) {
    ASSERT_TRUE(signIn("13800000004"));
    auto& cache = ui::ImageCache::sharedImageCache();
    // 300 by 300 makes 90,000 opaque pixels, enough to give the cache a size above zero.
    ui::Bitmap bitmap{300, 300, std::vector<std::uint32_t>(300 * 300, 0xff3366ccu)};
    auto picture = ui::Image::imageWithBitmap(std::move(bitmap));
    ASSERT_TRUE(picture);
    cache.storeImageForKey(picture, "ucenter-test-picture", true);
    // The cache may finish storing after the call returns, so the size is polled for up to 5
    // seconds and asserted afterwards.
    pf::testing::runUntil([&] { return cache.getSize() > 0; }, 5);
    const auto bytes = cache.getSize();
    ASSERT_GT(bytes, 0u);
    auto settings = show(StudentSettingViewController::create());
    settings->viewDidAppear(false);
    auto row = cellAt<DetailedInformationCell>(*settings->tableView(), 1, 1);
    ASSERT_TRUE(row);
    // The expected text comes from the screen's own formatter, so the test does not depend on how
    // many bytes the stored picture takes.
    EXPECT_EQ(row->detailLabel()->text(), StudentSettingViewController::cacheSizeText(std::int64_t(bytes)));
    EXPECT_EQ(cellAt<DetailedInformationCell>(*settings->tableView(), 0, 0)->detailLabel()->text(), "张小明");
    EXPECT_EQ(cellAt<DetailedInformationCell>(*settings->tableView(), 2, 0)->titleLabel()->text(), "关于Kivora1对1");
    settings->tableViewDidSelectRowAtIndexPath(*settings->tableView(), {1, 1});
    EXPECT_EQ(toast(), "清除缓存成功");
    // The toast can come before the files are gone, so the emptying is waited for separately.
    pf::testing::runUntil([&] { return cache.getSize() == 0; }, 5);
    EXPECT_EQ(cache.getSize(), 0u);
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("ucenter-test-picture"));
    // Reloads so that the row asks for the size again; the text checked next must come from the
    // emptied cache.
    settings->tableView()->reloadData();
    EXPECT_EQ(cellAt<DetailedInformationCell>(*settings->tableView(), 1, 1)->detailLabel()->text(), "0.0MB");
}

TEST_F(UCenterFlows, SignOutConfirmsThenClearsTheAccount) {
    ASSERT_TRUE(signIn("13800000004"));
    // The account is written to disk first; without that, finding nothing stored at the end would
    // prove nothing.
    UserModuleData::sharedUserModuleData()->saveLoginUserToDisk(VNTGlobal::sharedVNTGlobal()->users());
    UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(VNTGlobal::sharedVNTGlobal()->userModel());
    int loggedOut = 0;
    pf::NotificationCenter::defaultCenter().addObserver(this, UserModuleData::kLogoutSuccessNotification,
                                                        [&](const pf::Notification&) { ++loggedOut; });
    auto settings = show(StudentSettingViewController::create());
    settings->logoutAction();
    ASSERT_TRUE(settings->logoutSheet());
    EXPECT_EQ(settings->logoutSheet()->dataSource(), std::vector<std::string>{"退出登录"});
    // Index 0 is the sheet's cancel and index 1 the first entry of its data source, so the two
    // calls take the same path with opposite outcomes.
    settings->actionSheetClickedButtonAtIndex(*settings->logoutSheet(), 0);  // cancel
    settle(1);
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
    settings->actionSheetClickedButtonAtIndex(*settings->logoutSheet(), 1);
    settle();
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    EXPECT_EQ(loggedOut, 1);
    EXPECT_FALSE(UserModuleData::sharedUserModuleData()->getSelectedUserFromDisk());
    // No stored list and a stored empty list both count as cleared; only a list with accounts in
    // it fails.
    EXPECT_FALSE(UserModuleData::sharedUserModuleData()->getLoginUserFromDisk().has_value() &&
                 !UserModuleData::sharedUserModuleData()->getLoginUserFromDisk()->empty());
}

TEST_F(UCenterFlows, AccountScreenListsRolesAndSecurityRows) {
    ASSERT_TRUE(signIn("13800000004"));
    auto account = show(AccountManagerViewController::create());
    // The first section holds the account's roles, the second its security rows. The sizes are
    // asserted before the entries are indexed.
    ASSERT_EQ(account->sectionArray().size(), 2u);
    ASSERT_EQ(account->sectionArray()[0].size(), 1u);
    EXPECT_TRUE(account->sectionArray()[0][0]->isSelected);
    EXPECT_EQ(account->sectionArray()[0][0]->extText, "学生");
    EXPECT_EQ(account->sectionArray()[1][0]->detailText, "13800000004");
    EXPECT_EQ(account->sectionArray()[1][1]->title, "修改密码");
    // The role in use: tapping it reaches no server.
    server_->clearRequestLog();
    account->chanageAccountWithIndexPath({0, 0});
    settle(1);
    EXPECT_TRUE(server_->requestsTo("user/loginByUid").empty());
    picture("account-student-phone");
}

TEST_F(UCenterFlows, RoleSwitchStopsThePreviousUploadsAndAFailureMarksNoWrongRole) {
    auto student = signIn("13800000004");
    ASSERT_TRUE(student);
    // Without the school code the only row no longer matches the user in use, so tapping it goes
    // through the whole switch instead of being ignored as the current role.
    student->setSchoolCode(std::nullopt);  // no row is marked in use
    int stopped = 0;
    // Swapping the stopper for a counter shows when the queues would be stopped, without touching
    // real uploads.
    AccountManagerViewController::setUploadQueuesStopper([&] { ++stopped; });
    auto account = show(AccountManagerViewController::create());
    ASSERT_EQ(account->sectionArray()[0].size(), 1u);
    ASSERT_FALSE(account->sectionArray()[0][0]->isSelected);
    // The fault hits the first switch only; the second one below goes through on the same row.
    server_->setFault("user/loginByUid", {0, 500, false, false, 1});
    account->chanageAccountWithIndexPath({0, 0});
    settle(1);
    EXPECT_EQ(toast(), "切换角色失败，请重新登录");
    EXPECT_FALSE(account->sectionArray()[0][0]->isSelected) << "the role that failed is not marked in use";
    // A failed switch leaves the user in the old role, so that role's uploads have to go on.
    EXPECT_EQ(stopped, 0);
    clearOverlays();
    // Makes sure the second switch really runs with signalling offline, which is the case it is
    // there to cover.
    ASSERT_FALSE(SignalLoginFront::shared()->isOnline());
    account->chanageAccountWithIndexPath({0, 0});
    settle(1);
    EXPECT_EQ(stopped, 1) << "the previous role's uploads stop while signalling is offline too";
    // The counting stopper refers to a local variable of this test, and the hook is static and
    // outlives it, so it is replaced before the test returns.
    AccountManagerViewController::setUploadQueuesStopper([] {
        FileUploadManager::shareFileUploadManager().stopUpload();
        KVRVideoUploadManager::shareVideoUploadManager()->cancel();
    });
}

TEST_F(UCenterFlows, TeacherClearsDeletableReplayDataAndKeepsPendingUploads) {
    ASSERT_TRUE(signIn("13800000001"));
    const std::string root = pf::AppFolders::documents() + "/PlaybackData/";
    // 1 << 20 is 1,048,576 bytes, shown as 1.0 MB; 512 << 10 is 524,288, half of that. The second
    // lesson is registered below as still to upload, and the row shows 1.0 MB, not 1.5, so its
    // data is left out.
    putFile(root + "CR9001/doodle_index.txt", 1 << 20);
    putFile(root + "CR9002/doodle_index.txt", 512 << 10);
    auto pending = VideoUploadModel::create();
    pending->setCourseId("CR9002");
    pending->setStatus(1);
    ASSERT_TRUE(VideoUploadDataAdapter::insertVideo(pending));
    // The file gets its own record with nothing uploaded yet, beside the lesson's upload entry, so
    // both stores agree that CR9002 is pending.
    auto record = PlaybackFileModel::create();
    record->setCourseId(std::string("CR9002"));
    record->setFileName(std::string("doodle_index.txt"));
    record->setSize(512 << 10);
    record->setUploadBuffer(0);
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(record));

    int cleared = 0, managed = 0;
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, StudentSettingViewController::kClearCacheNotification,
                       [&](const pf::Notification&) { ++cleared; });
    center.addObserver(this, ClearCacheViewController::kManagerCacheNotification,
                       [&](const pf::Notification&) { ++managed; });
    auto screen = show(ClearCacheViewController::create());
    settle(1);
    auto replay = cellAt<CustomInfoCell>(*screen->tableView(), 0, 0);
    ASSERT_TRUE(replay);
    // The size arrives after the row is shown, so the test waits for the text to be filled in.
    pf::testing::runUntil([&] { return !replay->subTitleLabel()->text().empty(); }, 5);
    // One form for every size on the screen.
    EXPECT_EQ(replay->subTitleLabel()->text(), "(1.0 MB)");
    for (long row : {1, 2}) {
        auto sized = cellAt<CustomInfoCell>(*screen->tableView(), 0, row);
        ASSERT_TRUE(sized);
        const std::string shown = sized->subTitleLabel()->text();
        // The last four characters must be " MB)", and more than five in all leaves room for the
        // bracket and a number before them. The amounts depend on what is on disk, so only the
        // form is checked.
        EXPECT_TRUE(shown.size() > 5 && shown.compare(shown.size() - 4, 4, " MB)") == 0) << shown;
    }
    // Nothing is ticked yet, so there is nothing to clear.
    EXPECT_FALSE(screen->clearBtn()->isEnabled());
    ASSERT_TRUE(screen->warningBtn()) << "a teacher with replay data still to upload";
    screen->manageUnUpLoadVideo();
    EXPECT_EQ(managed, 1);

    // Tapping the row toggles its tick, and the button follows: on, off, then on again, so the row
    // is ticked when clearCache() runs.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    EXPECT_TRUE(screen->clearBtn()->isEnabled());
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    EXPECT_FALSE(screen->clearBtn()->isEnabled());
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    screen->clearCache();
    EXPECT_EQ(toast(), "清理缓存成功");
    // The toast is already up at this point, but the notification may follow later, so it is
    // waited for before the folders are checked.
    pf::testing::runUntil([&] { return cleared > 0; }, 5);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(std::filesystem::exists(root + "CR9001"));
    EXPECT_TRUE(std::filesystem::exists(root + "CR9002/doodle_index.txt"));
    // Clearing also drops the tick, so a second clear needs a new choice.
    EXPECT_FALSE(screen->clearBtn()->isEnabled());
}

TEST_F(UCenterFlows, PermissionRowReadsTheNotificationStateAfresh) {
    ASSERT_TRUE(signIn("13800000004"));
    // Set before the screen is created, so the first text read is the closed state.
    pf::Permissions::setNotificationTypes(0);
    auto screen = show(PermissionViewController::create());
    screen->viewDidAppear(false);
    EXPECT_EQ(cellAt<DetailedInformationCell>(*screen->tableView(), 0, 0)->detailLabel()->text(), "已关闭");
    EXPECT_EQ(PermissionViewController::footerText(), "请在" + pf::Device::model() + "的“设置” -> “通知”，进行修改");
    // The state changes while the same screen stays in place, as when a user returns from the
    // system settings; the next viewDidAppear() has to read it anew.
    pf::Permissions::setNotificationTypes(pf::NotificationTypeAlert);
    screen->viewDidAppear(false);
    EXPECT_EQ(cellAt<DetailedInformationCell>(*screen->tableView(), 0, 0)->detailLabel()->text(), "已开启");
    // The hint on where to change the setting is shown only while notifications are off.
    EXPECT_EQ(PermissionViewController::footerText(), "");
    // The permission state is shared by the process, so it is put back for the tests that follow.
    pf::Permissions::reset();
}

TEST_F(UCenterFlows, AboutShowsTheServiceNumberAndDialsItsDigits) {
    ASSERT_TRUE(signIn("13800000004"));
    auto about = show(AboutOrbiViewController::create());
    settle(1);
    EXPECT_FALSE(about->tableView()->isHidden());
    EXPECT_EQ(about->title(), "关于Kivora1对1");
    auto row = cellAt<DetailedInformationCell>(*about->tableView(), 0, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "客服热线");
    EXPECT_EQ(row->detailLabel()->text(), "400-820-6688");
    about->tableViewDidSelectRowAtIndexPath(*about->tableView(), {0, 0});
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    // The alert keeps the dashes for reading, while the address opened after it holds the digits
    // alone.
    EXPECT_EQ(alert->lblMsg()->text(), "400-820-6688");
    ASSERT_TRUE(tapAlertButton("呼叫"));
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://4008206688");
    // The semicolon and the letter make the whole text invalid: it is refused, and the digits in
    // front of them are not dialled.
    about->callPhone("400 820;x");
    EXPECT_EQ(toast(), "无效的电话号码");
    // The © line is whole: as high as its text and inside the screen's view.
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        // The first round uses the phone screen already shown. For the second the device and
        // window change first and the screen is built again, so its layout starts from the
        // tablet's size.
        if (pad) {
            usePad();
            window_->setFrame(ui::Screen::mainScreen().bounds());
            about = show(AboutOrbiViewController::create());
            settle(1);
        }
        auto line = about->copyrightLabel();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text(), "© Kivora1对1");
        // A box of 1000 by 1000 leaves the text all the room it needs, so the result is its
        // natural height; half a point allows for rounding.
        EXPECT_GE(line->frame().size.height + 0.5, line->sizeThatFits({1000, 1000}).height);
        // Both bottoms are converted to the same outer coordinates, because the label and the
        // screen's view measure in different ones.
        EXPECT_LE(line->convertRectToView(line->bounds(), nullptr).maxY(),
                  about->view()->convertRectToView(about->view()->bounds(), nullptr).maxY() + 0.5);
        picture(pad ? "about-pad" : "about-phone");
    }
}

}  // namespace
}  // namespace kvr::testing
