/*
 * Signs an account in and collects the course home's data by chaining asynchronous requests while
 * the calling thread drives the run loop. run() starts the sign-in, whose success callbacks lead
 * through chooseRole() to loadHome(); summarise() enters at loadHome() with the user already
 * current. Each answer lands in the shared HomeData and sets a bit through arrived(), and the last
 * bit composes the summary. fail() ends the run from any step, and whichever of the two sets
 * finished_ first decides the result that waitForAnswers() returns. These members have no lock, so
 * the callbacks must arrive on the thread that waits.
 */
#include "KVRTAVPhone/KVRHeadlessRun.h"

#include <functional>
#include <sstream>

#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CommonNoticeModel.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "KVRTAVPhone/KVRScreenDriver.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/RunLoop.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

// Held by shared_ptr because the request callbacks capture it: a reply writes into the object its
// request was made for, even after reset() has put a new one in home_.
struct KVRHeadlessRun::HomeData {
    std::shared_ptr<UserModel> user;
    TAVScheduleModuleData::SketchList packages;
    TAVScheduleModuleData::CourseList lessons;
    TAVCommonModuleData::AdList banners;
    std::shared_ptr<CommonNoticeModel> notice;
    std::int64_t unread = 0;
};

namespace {

// Empty text counts as missing, so both give the fallback. Calls may be nested with c_str(), as
// composeSummary() does, because the inner temporary lives until the end of the full expression.
std::string text(const std::optional<std::string>& value, const char* fallback = "") {
    return value && !value->empty() ? *value : fallback;
}

const char* lessonState(std::int64_t status) {
    switch (status) {
        case 1:
            return "未开始";
        case 2:
            return "上课中";
        case 3:
            return "已取消";
        case 4:
            return "已结束";
        default:
            return "未知";
    }
}

// A lesson from 09:00 to 09:45 on 3 May reads "05-03 09:00-09:45". The end carries no date, even
// when it falls on another day, and without a start the end is not shown at all.
std::string lessonTime(const CourseTAVModel& lesson) {
    if (!lesson.startTime()) return "时间待定";
    std::string out = pf::DateFormatter::format(*lesson.startTime(), "MM-dd HH:mm");
    if (lesson.endTime()) out += "-" + pf::DateFormatter::format(*lesson.endTime(), "HH:mm");
    return out;
}

}  // namespace

// The constructor is private, which rules out make_shared, and the object must be owned by a
// shared_ptr before any step calls shared_from_this().
std::shared_ptr<KVRHeadlessRun> KVRHeadlessRun::create(Options options) {
    return std::shared_ptr<KVRHeadlessRun>(new KVRHeadlessRun(std::move(options)));
}

// Clears everything but the options, so one object can run or summarise again without the bits,
// error or text of the last time.
void KVRHeadlessRun::reset() {
    finished_ = false;
    arrived_ = 0;
    homeAsked_ = false;
    summary_.clear();
    error_.clear();
    home_ = std::make_shared<HomeData>();
}

int KVRHeadlessRun::waitForAnswers() {
    // `done` is checked after every pass: work that follows (the session restore's own
    // answers and what they store) must not hold back the result; settle() runs it afterwards.
    // A list asked again by a screen meanwhile (the course home refreshing as it comes back)
    // makes our older request's reply stale, and a stale reply is dropped: ask the home data
    // again now and then; each part counts once, whichever request brought it.
    const double askAgain = options_.askAgainSeconds > 0 ? options_.askAgainSeconds : 10;
    // One deadline for the whole chain, sign-in included; asking again does not extend it. With a
    // timeout of 25 seconds and 10 between requests, the loop waits 10, 10 and then 5.
    const auto end = pf::Clock::monotonic() + options_.timeoutSeconds;
    while (!finished_) {
        const double left = end - pf::Clock::monotonic();
        if (left <= 0) break;
        if (KVRScreenDriver::runUntil([this] { return finished_; }, std::min(left, askAgain))) break;
        // homeAsked_ stays false until loadHome() has run once, so a slow sign-in is waited for
        // and not answered with home requests that have no user yet.
        if (homeAsked_ && !finished_ && end - pf::Clock::monotonic() > 0) loadHome();
    }
    if (!finished_) fail("等待服务器", "超时");
    return error_.empty() ? 0 : 1;
}

// Uses the session's current user instead of signing in; composeSummary() dereferences that user,
// hence the check before any request goes out.
int KVRHeadlessRun::summarise() {
    reset();
    home_->user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!home_->user) {
        fail("课程首页", "没有登录的用户");
        return 1;
    }
    loadHome();
    return waitForAnswers();
}

int KVRHeadlessRun::run() {
    reset();
    if (options_.username.empty() || options_.password.empty()) {
        fail("配置", std::string("缺少登录账号或密码 (") + kUsernameKey + ", " + kPasswordKey + ")");
        return 1;
    }
    // What the launch does before the first screen: the stored account, the public and
    // the signed-out databases, the daily reference data.
    TAVScheduleModuleData::installSharedCourseHooks();
    KVRRoutes::registerAll();
    UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
    signIn();
    return waitForAnswers();
}

void KVRHeadlessRun::settle() { pf::RunLoop::main().drain(); }

// Signing in takes two requests: this one returns the account's users, and chooseRole() then signs
// in the one with the wanted role. The callbacks hold `self`, which keeps the run alive until they
// are released.
void KVRHeadlessRun::signIn() {
    auto self = shared_from_this();
    UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
        options_.username, options_.password, nullptr,
        [self](const VNTGlobal::UserList& users) {
            // The first user with the role wins and ends the search; an empty list or one without
            // the role falls through to the failure below.
            for (const auto& user : users)
                if (user && user->role() == self->options_.role) {
                    self->chooseRole(user);
                    return;
                }
            self->fail("登录", "账号没有" + SelectRolesView::rolesNameWithRolesType(self->options_.role) + "角色");
        },
        [self](const std::string& message) { self->fail("登录", message); });
}

// The second sign-in passes the token the first one returned in the password's place; a user
// without uid or token sends empty text.
void KVRHeadlessRun::chooseRole(const std::shared_ptr<UserModel>& user) {
    auto self = shared_from_this();
    UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleStartSuccessFailure(
        user->uid().value_or(""), user->validToken().value_or(""), static_cast<std::int64_t>(user->role()), nullptr,
        [self, user](const std::string& token) {
            // As the role choice of the sign-in screen: current user, its database, stored.
            user->setAccess_token(token);
            // The order matters: the user already carries the new access token when it becomes
            // current, it is current before the role change is announced, and only then is it
            // stored.
            VNTGlobal::sharedVNTGlobal()->setUserModel(user);
            UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
            UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(user);
            // The summary's first line is made from this user, so it has to be set before the
            // home's answers can complete the run.
            self->home_->user = user;
            UserModuleData::restoreLoginStatus();
            self->loadHome();
        },
        [self](const std::string& message) { self->fail("选择角色", message); });
}

// May run several times in one run: each call sends all five requests again, including those for
// parts that have arrived. A failure of any one ends the run under that part's name.
void KVRHeadlessRun::loadHome() {
    auto self = shared_from_this();
    auto home = home_;
    homeAsked_ = true;
    auto failed = [self](const char* step) { return [self, step](const std::string& m) { self->fail(step, m); }; };
    // Each part keeps what arrived in its field of the home data.
    auto keep = [self, home](auto field, unsigned part) {
        return [self, home, field, part](const auto& value) {
            (*home).*field = value;
            // The value is stored before its bit is set, since the last bit composes the summary
            // at once, inside this call.
            self->arrived(part);
        };
    };
    auto page = [](std::int64_t pageNo, std::int64_t pageSize) {
        auto params = PullParams::create();
        params->setPageNo(pageNo);
        params->setPageSize(pageSize);
        return params;
    };

    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAllSketchListWithParamStartSuccessFailure(
        page(1, 20), nullptr, keep(&HomeData::packages, 1u), failed("课程包"));
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestRecentCourseListParamsStartSuccessFailure(
        page(1, 10), nullptr, keep(&HomeData::lessons, 2u), failed("最近课程"));
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestAdvertisementWithStartSuccessFailure(
        AdvertisementModel::kHomeBanner, nullptr, keep(&HomeData::banners, 4u), failed("横幅"));
    CommonalityModuleData::sharedCommonalityModuleData()->requestCommonNoticeStartOnlyCheckUpgradeSuccessFailure(
        nullptr, false, keep(&HomeData::notice, 8u), failed("公告"));

    auto messages = MessageParam::create();
    messages->setPullType(1);
    messages->setSize(100);
    MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(
        messages, nullptr,
        [self, home](const std::vector<std::shared_ptr<MessageModel>>& list) {
            // The batch goes into the store before the unread count is asked for, so the count can
            // take in the messages just fetched.
            MessageModuleData::batchInserMessageList(list);
            home->unread = MessageModuleData::getMessageUnReadCount();
            self->arrived(16u);
        },
        failed("消息"));
}

// The five bits add up to 31. A repeated part changes nothing: parts 1, 2, 4 and again 2 give 7,
// so the run goes on waiting for 8 and 16. Replies after the end still set their bit but leave the
// summary as it was.
void KVRHeadlessRun::arrived(unsigned part) {
    constexpr unsigned kHomeParts = 1u | 2u | 4u | 8u | 16u;
    arrived_ |= part;
    if (finished_ || arrived_ != kHomeParts) return;
    summary_ = composeSummary();
    finished_ = true;
}

// Only the first outcome counts: an error after a finished run, or a second error, is dropped. An
// empty reason is written as "未知错误", so error() is never empty after a failure, which is what
// waitForAnswers() tests.
void KVRHeadlessRun::fail(const std::string& step, const std::string& reason) {
    if (finished_) return;
    error_ = step + "失败: " + (reason.empty() ? "未知错误" : reason);
    finished_ = true;
}

// Needs home_->user to be set; both ways in see to that before the first home request. The notice
// may be null and then gets its own line.
std::string KVRHeadlessRun::composeSummary() const {
    std::ostringstream out;
    const auto& user = home_->user;
    out << SelectRolesView::rolesNameWithRolesType(user->role()) << ": " << text(user->name(), text(user->getDisplayName()).c_str()) << " (" << user->uid().value_or("")
        << ")\n";
    out << "课程包 (" << home_->packages.size() << "):\n";
    for (const auto& p : home_->packages)
        out << "  " << text(p->title(), "未命名课程包") << " | " << text(p->teaName(), "-") << " | 已上 "
            << p->pastCourseCount() << "/" << p->courseCount() << " 课时\n";
    out << "最近课程 (" << home_->lessons.size() << "):\n";
    for (const auto& l : home_->lessons)
        out << "  " << lessonTime(*l) << " " << text(l->title(), "未命名课程") << " [" << lessonState(l->status())
            << "]\n";
    out << "横幅 (" << home_->banners.size() << "):\n";
    for (const auto& b : home_->banners)
        out << "  " << b->adId().value_or("") << " " << text(b->adUrl(), text(b->imgUrl(), "-").c_str()) << "\n";
    if (home_->notice)
        out << "公告: " << text(home_->notice->title(), text(home_->notice->content(), "-").c_str()) << "\n";
    else
        out << "公告: 无\n";
    out << "未读消息: " << home_->unread << "\n";
    return out.str();
}

}  // namespace kvr
