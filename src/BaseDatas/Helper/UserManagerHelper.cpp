/*
 * Runs the session at start-up and on a change of user or role by driving other shared objects; it
 * keeps no user data itself. At start-up the stored records go into VNTGlobal first, then the
 * public database is opened, then the role database, because createRoleDB() picks it from the user
 * in VNTGlobal. A password sign-in ends in the same changeUserRole() step, so both paths open the
 * role database and report the day's start-up. The instance and the reference-data requester sit
 * in function-local statics, each behind its own lock.
 */
#include "BaseDatas/Helper/UserManagerHelper.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/UMStatisticsService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/HXPUserInfoModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/RVStaticHelper.h"

namespace kvr {

namespace {

// Taken by both sharedUserManagerHelper() and create(), so two threads cannot each build an
// instance.
std::recursive_mutex& instanceLock() {
    static std::recursive_mutex m;
    return m;
}

std::shared_ptr<UserManagerHelper>& instanceSlot() {
    static std::shared_ptr<UserManagerHelper> slot;
    return slot;
}

std::mutex& requesterMutex() {
    static std::mutex m;
    return m;
}

// Empty until setCommonDataRequester() fills it; read and written only under requesterMutex().
std::function<void()>& requesterSlot() {
    static std::function<void()> requester;
    return requester;
}

void defaultCommonDataRequest() {
    // The reference client refills the section, grade and subject tables from the reply.
    CommonalityModuleData::sharedCommonalityModuleData()->requestAllSectionNGradeNSubjectStartSuccessFailure(
        nullptr, nullptr, nullptr);
}

}  // namespace

std::shared_ptr<UserManagerHelper> UserManagerHelper::sharedUserManagerHelper() {
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    auto& slot = instanceSlot();
    // The constructor is private, so std::make_shared could not reach it.
    if (!slot) slot = std::shared_ptr<UserManagerHelper>(new UserManagerHelper());
    return slot;
}

std::shared_ptr<UserManagerHelper> UserManagerHelper::create() {
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    auto& slot = instanceSlot();
    if (slot) return nullptr;
    slot = std::shared_ptr<UserManagerHelper>(new UserManagerHelper());
    return slot;
}

void UserManagerHelper::installSessionHooks() {
    // Starting from the current presenter, not a blank one, is what keeps the hooks set elsewhere.
    NetworkPresenter presenter = NetworkHelper::presenter();
    presenter.saveSelectedUser = [](const std::shared_ptr<UserModel>& user) {
        auto service = UserModuleData::sharedUserModuleData();
        service->saveSelectedUserToDisk(user);
        service->updateCurrentUserInArray(user);
    };
    presenter.logoutLocalAccount = [] { UserModuleData::sharedUserModuleData()->logoutLocalAccount(); };
    NetworkHelper::setPresenter(std::move(presenter));
}

void UserManagerHelper::setCommonDataRequester(std::function<void()> requester) {
    std::lock_guard<std::mutex> lock(requesterMutex());
    requesterSlot() = std::move(requester);
}

void UserManagerHelper::loadGlobalUserFromDisk() {
    // The hooks go in first, ahead of the reference-data request that requestPublicDbData() may
    // start further down.
    installSessionHooks();
    auto service = UserModuleData::sharedUserModuleData();
    auto session = VNTGlobal::sharedVNTGlobal();
    auto users = service->getLoginUserFromDisk();
    session->setUsers(users ? *users : VNTGlobal::UserList{});
    // Must precede changeUserRole(): that step reads the session's user to choose the database and
    // to report the start-up.
    session->setUserModel(service->getSelectedUserFromDisk());
    auto db = GlobalDbHelper::sharedGlobalDbHelper();
    db->initWithPublicDb();
    db->createPublicAllTable();
    requestPublicDbData();
    changeUserRole();
}

void UserManagerHelper::changeUserRole() {
    createRoleDB();
    GlobalDbHelper::sharedGlobalDbHelper()->createRoleAllTable();
    if (auto user = VNTGlobal::sharedVNTGlobal()->userModel()) reportStartupIfNeed(user);
}

void UserManagerHelper::createRoleDB() {
    auto session = VNTGlobal::sharedVNTGlobal();
    auto db = GlobalDbHelper::sharedGlobalDbHelper();
    // Signed in means that VNTGlobal holds a current record, so the choice depends on
    // setUserModel() having run before.
    if (session->getIsLogin())
        db->initWithRoleDb(session->userModel());
    else
        db->initWithOutRoleDb();
}

void UserManagerHelper::requestPublicDbData() {
    // The block captures a plain `this`; instanceSlot() holds the instance and is never emptied or
    // refilled.
    RVStaticHelper::invokeEveryDayWithKeyBlock(kPublicDataDayKey, [this] { initCommonData(); });
}

void UserManagerHelper::initCommonData() {
    std::function<void()> requester;
    {
        // The requester is copied under the lock and called after its release, so one that itself
        // calls setCommonDataRequester() does not deadlock.
        std::lock_guard<std::mutex> lock(requesterMutex());
        requester = requesterSlot();
    }
    if (requester)
        requester();
    else
        defaultCommonDataRequest();
}

void UserManagerHelper::reportStartupIfNeed(const std::shared_ptr<UserModel>& user) {
    if (!user) return;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Uid "42" with role 1 gives "42_1_lastStartup", so each role of an account is reported
    // separately.
    const std::string key = user->uid().value_or("") + "_" + std::to_string(user->role()) + "_lastStartup";
    const std::string today = pf::DateFormatter::format(pf::Date::now(), "yyyy-MM-dd");
    nlohmann::json stored = defaults.objectForKey(key);
    if (!stored.is_null()) {
        // Anything but a text is left alone, and suppresses the event.
        if (!stored.is_string()) return;
        // Only equality counts: any other day, even an earlier one after the clock was set back,
        // sends the event again.
        if (stored.get<std::string>() == today) return;
    }
    // The day is stored before the event goes out, so a further call on the same day stops at the
    // check above.
    defaults.setStringForKey(today, key);
    auto info = HXPUserInfoModel::create();
    info->setUid(user->uid());
    info->setSchoolCode(user->schoolCode());
    info->setSchoolName(user->schoolName());
    info->setRole(std::to_string(user->role()));
    info->setUserName(user->name());
    UMStatisticsService::staticticsUserLogin(*info);
}

void UserManagerHelper::loginActionPasswordRole(const std::string& account, const std::string& password,
                                                std::uint64_t role) {
    auto service = UserModuleData::sharedUserModuleData();
    // Two requests in a row: the first yields the account's records, the second signs in the one
    // chosen by role, passing its uid and validToken. Only the second reply changes the session.
    service->requestLoginWithUsernamePasswordStartSuccessFailure(
        account, password, nullptr,
        [this, role](const VNTGlobal::UserList& users) {
            std::shared_ptr<UserModel> chosen;
            // The first record with the role wins; null entries are skipped, and without a match
            // the session stays as it was.
            for (const auto& user : users)
                if (user && user->role() == role) {
                    chosen = user;
                    break;
                }
            if (!chosen) return;
            UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleStartSuccessFailure(
                chosen->uid().value_or(""), chosen->validToken().value_or(""), static_cast<std::int64_t>(role),
                nullptr,
                [this, chosen](const std::string& token) {
                    // The token must be set before setUserModel(), which copies it into the
                    // request view; the other way round, sessionUser() would carry the old token
                    // until userModelChanged() ran.
                    chosen->setAccess_token(token);
                    VNTGlobal::sharedVNTGlobal()->setUserModel(chosen);
                    UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(chosen);
                    // Runs last, since it opens the database of whichever user the session now
                    // holds.
                    changeUserRole();
                },
                nullptr);
        },
        nullptr);
}

}  // namespace kvr
