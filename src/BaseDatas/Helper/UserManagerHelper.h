#pragma once
// The session at start-up and on a change of user or role: loads the stored account
// into the session, opens the public and the user's database, refreshes the
// reference data once a day and sends the daily start-up event.
//
// Start-up: `installSessionHooks()` plugs the stored account into the request engine
// (the renewed user is stored, the sign-in-again alert signs out locally);
// `loadGlobalUserFromDisk()` calls it, so the application delegate needs only that.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvr {

class UserModel;

class UserManagerHelper {
public:
    static constexpr const char* kPublicDataDayKey = "public_role";

    static std::shared_ptr<UserManagerHelper> sharedUserManagerHelper();
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<UserManagerHelper> create();

    // Sets NetworkHelper's saveSelectedUser and logoutLocalAccount hooks (the others
    // are kept).
    static void installSessionHooks();

    void loadGlobalUserFromDisk();
    void changeUserRole();
    void createRoleDB();
    void requestPublicDbData();
    void initCommonData();
    void reportStartupIfNeed(const std::shared_ptr<UserModel>& user);
    // Password sign-in, then the record of `role` signed in by user id and made current.
    // Every failure ends silently.
    void loginActionPasswordRole(const std::string& account, const std::string& password, std::uint64_t role);

    // The daily reference-data request; by default "baseData/getSectionGradeAndSubject"
    // is sent without callbacks. The owner of the section, grade and subject tables sets
    // the request that rewrites them (nullptr restores the default).
    static void setCommonDataRequester(std::function<void()> requester);

    UserManagerHelper(const UserManagerHelper&) = delete;
    UserManagerHelper& operator=(const UserManagerHelper&) = delete;

private:
    UserManagerHelper() = default;
};

}  // namespace kvr
