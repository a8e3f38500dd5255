/*
 * Every test here runs against one MemberLessonState that the mute store writes and the lesson's
 * isBlockAll reads, so a mute sent through the command session changes what a screen sees on its
 * next look. SetUp signs the user in, builds the window, attaches the commands to the base
 * fixture's session and then begins listening for mute notices; TearDown undoes this after letting
 * time run on. Three records result: stored_ for the store, posted_ for the notices, and the base
 * client's sends for the channel. Change the user with signInAs and the device with useScreen
 * before creating the screen under test.
 */
#pragma once
// The member screens, editors and bubbles on a key window and the virtual clock, with a
// lesson command session over a scripted signalling client whose mute store is written
// down, and members made from account texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/SessionFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Members/CourseMemberLesson.h"

namespace membertest {

using CourseMemberLesson = kvr::CourseMemberLesson;

inline std::shared_ptr<kvr::ParticipantModel> member(const std::string& uid, int role, const std::string& name,
                                                     std::int64_t level = 1) {
    auto m = kvr::ParticipantModel::create();
    // The account text is uid, role, then 6 and the uid again: uid 40001 with role 4 gives
    // 40001_4_640001. Mute records and notices name the same member by the first two parts,
    // 40001_4.
    m->setDisplayName(uid + "_" + std::to_string(role) + "_6" + uid);
    m->setUserUri(uid + "_" + std::to_string(role) + "_6" + uid);
    // Name and level are set on the display model, so a participant without one keeps neither.
    if (m->displayModel()) {
        m->displayModel()->setName(name);
        m->displayModel()->setLevel(level);
    }
    return m;
}

class MemberTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        // The signed-in user is a teacher of level 2 unless a test says otherwise.
        user_ = sessiontest::sampleUser("10001", 1, 610001);
        SessionTest::SetUp();
        ui::Screen::mainScreen().configureAsPad();
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
        window_->makeKeyAndVisible();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user_);
        kvr::LessonMuteStore mutes;
        mutes.isSelfMuted = [](const std::string&) { return false; };
        // Screens of one test may outlive it (windows stay listed): they share the state.
        auto state = state_;
        // Records the change and also flips blockAll, so after "all CR1004 on" the lesson reports
        // everyone as muted. The single-member store below leaves that flag alone.
        mutes.storeAll = [state](const std::string& course, bool mute) {
            state->blockAll = mute;
            state->stored.push_back("all " + course + (mute ? " on" : " off"));
        };
        mutes.storeUser = [state](const std::string& course, const std::string& user, bool mute) {
            state->stored.push_back(user + " " + course + (mute ? " on" : " off"));
        };
        commands_ = kvr::LessonCommandSession::attach(session_, mutes);
        // The lesson hands out a locked weak pointer: a screen that outlives the test does not
        // keep the command session alive and gets null once it is gone.
        std::weak_ptr<kvr::LessonCommandSession> commands = commands_;
        lesson_.commands = [commands] { return commands.lock(); };
        lesson_.isBlockAll = [state](const std::string&) { return state->blockAll; };
        // The callback captures this, so the observer has to be removed in TearDown, before the
        // fixture is destroyed.
        observer_ = pf::NotificationCenter::defaultCenter().addObserver(
            kvr::MessageModuleData::kBlockUserNotification, [this](const pf::Notification& n) {
                // The pointer form of any_cast gives null for another payload type, so such a
                // notice is skipped instead of throwing.
                if (auto* m = std::any_cast<std::shared_ptr<kvr::BlockUserNotificationModel>>(&n.object)) posted_.push_back(*m);
            });
    }
    void TearDown() override {
        // Gives delayed work three seconds of clock time to finish while the window, the user and
        // the observer still exist.
        pf::testing::runFor(3);
        pf::NotificationCenter::defaultCenter().removeObserver(observer_);
        // Walks over a copy, because removing a view changes the window's own list of subviews.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::Screen::mainScreen().configureAsPhone();
        SessionTest::TearDown();
    }
    // Replaces the user only; session_ and commands_ remain those made in SetUp.
    void signInAs(const std::string& uid, std::uint64_t role, std::int64_t level) {
        user_ = sessiontest::sampleUser(uid, role, 600000);
        user_->setLevel(level);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user_);
    }
    void useScreen(ui::Float width, ui::Float height, bool pad) {
        auto& screen = ui::Screen::mainScreen();
        if (pad) screen.configureAsPad();
        else screen.configureAsPhone();
        // The bounds are set after the device kind, so the requested size is the one that stays,
        // and the window then follows it.
        screen.setBounds(ui::Rect(0, 0, width, height));
        window_->setFrame(screen.bounds());
    }
    // Waits for the background search and its hand-over to the main queue.
    static bool settle(const std::function<bool()>& done) { return pf::testing::runUntil(done, 5); }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<kvr::LessonCommandSession> commands_;
    kvr::CourseMemberLesson lesson_;
    struct MemberLessonState {
        bool blockAll = false;
        std::vector<std::string> stored;
    };
    std::shared_ptr<MemberLessonState> state_ = std::make_shared<MemberLessonState>();
    // This reference and stored_ point into the object state_ holds, so state_ must be declared
    // before them and not be pointed at another object later.
    bool& blockAll_ = state_->blockAll;
    std::vector<std::string>& stored_ = state_->stored;
    std::vector<std::shared_ptr<kvr::BlockUserNotificationModel>> posted_;
    pf::NotificationCenter::ObserverId observer_{};
};

}  // namespace membertest
