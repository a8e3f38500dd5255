/*
 * Gives each offline-lessons test its own home folder, databases, signed-in user, virtual clock
 * and window, and takes them down again. A test keeps lessons first and calls showList()
 * afterwards, because the page reads the table when it loads; it then taps rows and compares the
 * page's models with the stored records. The managers, the global user, the screen and the main
 * run loop are shared by the whole process, so TearDown() puts them back for the next test. The
 * free functions find an alert or a toast by looking through the application's windows.
 */
#pragma once
// The offline-lessons screens over a fresh signed-in database: kept lessons are rows of
// the course-video table, made by the test; phone or tablet screen; a window to show in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListCell.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListContainerViewController.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListViewController.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace offlinetest {

// The first alert of that kind shown on any window.
inline std::shared_ptr<kvr::KVRAlertView> shownAlert() {
    // Depth-first search through a view and its subviews. The lambda is held in a std::function
    // because it has to call itself by name.
    std::function<std::shared_ptr<kvr::KVRAlertView>(const std::shared_ptr<ui::View>&)> walk =
        [&](const std::shared_ptr<ui::View>& v) -> std::shared_ptr<kvr::KVRAlertView> {
        if (auto a = std::dynamic_pointer_cast<kvr::KVRAlertView>(v)) return a;
        for (auto& s : v->subviews())
            if (auto a = walk(s)) return a;
        return nullptr;
    };
    for (auto& w : ui::Application::shared().windows())
        if (auto a = walk(w)) return a;
    return nullptr;
}

// Reads the first window that has an overlay and looks no further. The details text is preferred,
// and the label text is used when there are no details.
inline std::string shownToast() {
    for (auto& w : ui::Application::shared().windows())
        if (auto hud = kvr::ProgressHUD::HUDForView(w))
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    return "";
}

class OfflineLessonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the suite and the test, for example
        // "OfflineList.OneLessonDownloadsAtATime", so no test sees another's records. It must be
        // set before the databases are opened, since they are to be made under it.
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("CourseCalendar/Offline/") +
                                                                        info->test_suite_name() + "." + info->name())));
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        auto user = kvr::UserModel::create();
        // The same user opens the role database and becomes the global user, so the records and
        // the signed-in account belong together.
        user->setUid("40001");
        user->setRole(4);
        ASSERT_TRUE(db->initWithRoleDb(user));
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        ui::Application::shared().reset();
        // This also makes the first window, so it comes after the application reset.
        usePad(false);
        setNetwork(pf::NetworkStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // Downloads are stopped first, then the page is released and the clock runs a second, so
        // that work the page leaves behind ends while the managers, the user and the databases are
        // still in place.
        kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->cancelAll();
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(1);
        // A released all-subjects page hands its rows to the app-wide list: start each test empty.
        kvr::FileDownloadManager::shareFileDownloadManager().reset();
        kvr::VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()->reset();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        kvr::GlobalDbHelper::setDocumentsDirectory("");
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        pf::RunLoop::main().reset();
    }
    // Sets the screen and the device idiom together and then makes a new window with the new
    // bounds. The former window is replaced, so call it before showList(); a page shown earlier
    // stays with the old window.
    void usePad(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
    }
    void setNetwork(pf::NetworkStatus status) {
        auto reach = kvr::NetworkHelper::sharedNetworkHelper()->reach();
        // The status is set only when there is a reachability object. Draining the main queue lets
        // listeners react before the call returns, so a test can check the result on its next
        // line.
        if (reach) reach->setStatus(status);
        pf::testing::drainMain();
    }
    // A kept lesson; later ones are newer.
    std::shared_ptr<kvr::CourseVideoModel> keep(const std::string& id, std::int64_t status,
                                                const std::string& subject = "数学", std::int64_t size = 52400000,
                                                std::int64_t done = 0) {
        auto v = kvr::CourseVideoModel::create();
        v->setCourseId(id);
        v->setTitle("课程 " + id + " 一元一次方程的应用");
        v->setSubjectName(subject);
        v->setStatus(status);
        v->setSize(size);
        v->setDownLoadSize(done);
        v->setVideoURL("https://files.invalid/" + id + "/voice.wav");
        // The date comes from the virtual clock, which moves on a second below. Lessons kept one
        // after another therefore get different dates, and the list's newest-first order is
        // certain. Only a finished lesson, status 3, also gets a completion date.
        v->setCreateDate(pf::Date::now());
        if (status == 3) v->setComplateDate(pf::Date::now());
        pf::Clock::advance(1);
        EXPECT_TRUE(kvr::CourseVideoDataAdapter::insertVideo(v));
        return v;
    }
    std::int64_t storedStatus(const std::string& id) {
        auto v = kvr::PlaybackFileModule::getCourseVideoModelByCourseId(id);
        // No record gives -100, which lies outside the statuses 0 to 5 that the tests store, so a
        // deleted lesson can't be taken for one in some state.
        return v ? v->status() : -100;
    }
    // A list alone in a navigation screen, loaded and shown.
    std::shared_ptr<kvr::MyCourseDownloadListViewController> showList(const std::string& subject = "全部") {
        auto list = kvr::MyCourseDownloadListViewController::create();
        // The subject is set before the page goes into the window, because loading the page uses
        // it to choose the lessons.
        list->setSubjectName(subject);
        auto nav = ui::NavigationController::initWithRootViewController(list);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        pf::testing::runFor(1);
        return list;
    }
    std::shared_ptr<kvr::MyCourseDownloadListCell> rowOf(const std::shared_ptr<kvr::MyCourseDownloadListViewController>& list,
                                                        long section, long row) {
        auto table = list->mainTableView();
        // The table is laid out first so that its cells exist. The result is null when there is no
        // cell at that place or it is of another type.
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<kvr::MyCourseDownloadListCell>(
            table->cellForRowAtIndexPath(ui::IndexPath{section, row}));
    }
    void tapRow(const std::shared_ptr<kvr::MyCourseDownloadListViewController>& list, long section, long row) {
        auto table = list->mainTableView();
        // Calls the table's selection handler directly, so no touch is simulated and the row need
        // not be visible.
        list->tableViewDidSelectRowAtIndexPath(*table, ui::IndexPath{section, row});
        pf::testing::drainMain();
    }
    std::string picture(const std::string& name) {
        pf::testing::runFor(0.5);
        const std::string dir = pf::testing::outputDirectory() + "/gallery/offline";
        // The folder is made on demand, with its parents, since rendering needs a place to write
        // to.
        pf::FileManager::createDirectoryAtPath(dir, true);
        window->layoutIfNeeded();
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(ui::render(window, path));
        return path;
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

}  // namespace offlinetest
