/*
 * Opens the tablet or the phone classroom for a chosen role, puts a list of strings in place of
 * the board's send side and runs delayed work on a virtual clock. A test calls open, hands over
 * lesson time, members or recorder through the setters, clears the list, calls an order or a
 * button callback, advances the clock and compares the results. SetUp and TearDown reset the
 * shared board, user and screen size, and table-driven tests also call them by hand between cases.
 * The send list and the finish counter outlive such a round, so a test clears them before it
 * counts.
 */
#pragma once
// Classroom screens of both twins built without their entry (no server, no sessions) on
// the virtual clock, with the board's send side recorded, so the class-state orders,
// the join report and the end panel can be driven as the board and the clock drive them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Base/Screens/BaseNavigationController.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/PlaybackManager.h"
#include "DataTransfer/SDKInterface.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace classorderstest {

// What the board sent, one text a command: "state:2", "stateUri:7", "page", "pageNoSend",
// "recordedClean" (a clear that goes into the recording alone).
struct ClassOrdersSends : kvr::SDKInterface {
    // Kept in sending order and never emptied here. A join sends commands of its own, so a test
    // that measures a later step clears the list after the join.
    std::vector<std::string> sent;
    void doDoodle(const std::shared_ptr<kvr::DoodleAction>&) override {}
    void clean(std::int32_t) override {}
    void cleanWithoutSend(std::int32_t) override { sent.push_back("recordedClean"); }
    void scrollContentOffsetPageId(float, std::int32_t) override {}
    void sendImageWithUrlPage(const std::string&, std::int32_t) override {}
    void sendImageWithUrlsPageUserUri(const std::string&, std::int32_t, const std::string&) override {}
    void selectPage(std::int32_t) override { sent.push_back("page"); }
    void selectPageNoSendCmd(std::int32_t) override { sent.push_back("pageNoSend"); }
    void sendState(std::int32_t order) override { sent.push_back("state:" + std::to_string(order)); }
    // The account is dropped, so a test can see that the order went out by this route but not for
    // whom.
    void sendStateAndUserUri(std::int32_t order, const std::optional<std::string>&) override {
        sent.push_back("stateUri:" + std::to_string(order));
    }
    void delegateSendImageToTeacherWithImageUrl(const std::string&) override {}
    void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool, const std::string&,
                                                                                   std::int64_t,
                                                                                   const std::string&) override {}
    // Compares whole entries: counting "page" leaves out "pageNoSend", and "state:7" would not
    // match "stateUri:7".
    long count(const std::string& what) const { return long(std::count(sent.begin(), sent.end(), what)); }
};

// The twins with their views but without the entry: the test gives the lesson time, the
// channel's members and the recorder.
template <class Twin>
class ClassOrdersOffline : public Twin {
public:
    // Calls the common base directly and so skips the twin's own viewDidLoad, then does by hand
    // the two steps the tests need: building the views and making the screen the board's delegate.
    // initUI comes first because courseWareView_ is used right after it.
    void viewDidLoad() override {
        kvr::BaseViewController::viewDidLoad();
        this->initUI();
        this->courseWareView_->setDelegate(
            std::static_pointer_cast<kvr::CourseWareViewDelegate>(this->template sharedAs<kvr::CourseViewControllerCore>()));
    }
    void setCourse(std::shared_ptr<kvr::MyCourseModel> course) { this->storeCourse(std::move(course), false, "R1"); }
    void setTime(std::shared_ptr<kvr::CourseTimeModel> time) { this->timeModel_ = std::move(time); }
    void setMembers(std::vector<std::string> accounts) {
        // The channel object is created only when the screen has none. The list is replaced, not
        // extended, and has to be in place before the join report, which chooses its page sync by
        // it.
        if (!this->dorezAzaZoridad_) this->dorezAzaZoridad_ = kvr::DorezAzaZoridad::create();
        this->dorezAzaZoridad_->userLists() = std::move(accounts);
    }
    void setRecorder(std::shared_ptr<kvr::PlaybackManager> recorder) { this->playbackManager_ = std::move(recorder); }
};
using ClassOrdersPad = ClassOrdersOffline<kvr::CourseViewController>;
using ClassOrdersPhone = ClassOrdersOffline<kvr::CourseViewController_iPhone>;

class ClassOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        board_ = kvr::DoodleMainManager::shareDoodleMainManager();
        board_->setCanTouch(true);
        board_->setClassStatus(0);
        // Added by each SetUp and removed by TearDown, so a notice is counted once however many
        // rounds a test has run.
        finishObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
            this, kvr::CourseViewControllerCore::kFinishCourseNotice, [this](const pf::Notification&) { ++finished_; });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(finishObserver_);
        // Null when no screen was opened since the last SetUp. That is the normal end of a
        // table-driven test, where the framework's TearDown follows a SetUp called by hand.
        if (screen_) {
            if (screen_->powerButton()) screen_->powerButton()->clear();
            if (auto pad = std::dynamic_pointer_cast<kvr::CourseViewController>(screen_); pad && pad->endAlertView())
                pad->endAlertView()->clear();
        }
        window_->setRootViewController(nullptr);
        // Iterates over a copy, because removing a view changes the window's own list.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        screen_.reset();
        // Delayed work due within three seconds fires here, while the user model is still set and
        // before the board is reset, instead of running into the next case.
        pf::testing::runFor(3);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        board_->resetData();
        ui::Screen::mainScreen().configureAsPhone();
    }

    static std::shared_ptr<kvr::UserModel> userOfRole(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        // Uid, role and Agora uid are the three parts of the member texts in the tests: role 4
        // gives 40001, 4 and 640001, as in "40001_4_640001". Any role outside 1 to 3 gets the uid
        // of role 4, and every role but 1 gets 640001.
        user->setUid(role == 1 ? "10001" : role == 2 ? "20001" : role == 3 ? "30001" : "40001");
        user->setRole(role);
        user->setAgoraUId(role == 1 ? 610001 : 640001);
        return user;
    }

    // A screen of that role on that device, its view loaded in the window.
    template <class Screen>
    std::shared_ptr<Screen> open(std::uint64_t role) {
        auto user = userOfRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        // The device is set before the screen is made, so that construction, loading and layout
        // all see the right screen size.
        if (std::is_same_v<Screen, ClassOrdersPad>)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        auto screen = ui::make<Screen>();
        auto course = kvr::MyCourseModel::create();
        course->setCourseId("CR9001");
        course->setTitle(std::string("二元一次方程组"));
        course->setStuId(std::string("40001"));
        course->setEndTime(pf::Date::now());
        screen->setCourse(course);
        kvr::CourseViewControllerEnvironment env;
        // The lambda holds its own reference to the user, so the environment still answers after
        // the global user model is set to null.
        env.currentUser = [user] { return user; };
        env.micPermitted = [] { return true; };
        screen->setEnvironment(env);
        if constexpr (std::is_same_v<Screen, ClassOrdersPhone>) {
            auto nav = kvr::BaseNavigationController::initWithRootViewController(screen);
            window_->setRootViewController(nav);
        } else {
            window_->setRootViewController(screen);
        }
        // Loading runs viewDidLoad above, so the course and the environment have to be set by now.
        screen->loadViewIfNeeded();
        window_->layoutIfNeeded();
        // The board's views exist only after loading, so the recorder goes in here and commands
        // sent while loading are not in the list.
        screen->courseWareView()->drawMainView()->sendOperator()->setDelegate(sends_);
        // Building the board took the board-command permission away; these screens may send.
        board_->setCanTouch(true);
        screen_ = screen;
        return screen;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    // One recorder serves the whole test: SetUp does not renew it, and each open connects it to
    // the new board.
    std::shared_ptr<ClassOrdersSends> sends_ = std::make_shared<ClassOrdersSends>();
    std::shared_ptr<kvr::CourseViewControllerCore> screen_;
    pf::NotificationCenter::ObserverId finishObserver_{};
    int finished_ = 0;
};

}  // namespace classorderstest
