#pragma once
// The in-memory session: the current role record of the signed-in account and the
// records of all its roles. It persists nothing; the sign-in service and the session
// manager fill it. Every accessor is thread-safe (one lock, whole-pointer swaps).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvr {

class UserModel;

class VNTGlobal {
public:
    using UserList = std::vector<std::shared_ptr<UserModel>>;

    // The one session of the process, made on first use.
    static std::shared_ptr<VNTGlobal> sharedVNTGlobal();
    // Direct creation: makes (and records) the session only while none exists yet;
    // afterwards it gives nullptr, so the session is reached through the accessor.
    static std::shared_ptr<VNTGlobal> create();

    std::shared_ptr<UserModel> userModel() const;
    void setUserModel(std::shared_ptr<UserModel> userModel);
    UserList users() const;
    void setUsers(UserList users);

    bool getIsLogin() const;
    bool getIsTeacher() const;    // role 1
    bool getIsParent() const;     // role 2
    bool getIsAssiant() const;    // role 3 (assistant or counsellor)
    bool getIsStudent() const;    // role 4
    bool getIsAdministrator() const;  // feature level 3, whatever the role
    // "" while signed out.
    std::string getUid() const;
    // The mobile when it is not empty, else the phone.
    std::string getAccountPhone() const;
    // The nickname when longer than one character, else the name when longer than one
    // character, else "" (lengths in UTF-16 units).
    std::string getAccountName() const;

    // Replaces the first record of `users` with the same uid and role by `userModel`.
    void replaceUsersWithUserModel(const std::shared_ptr<UserModel>& userModel);

    VNTGlobal(const VNTGlobal&) = delete;
    VNTGlobal& operator=(const VNTGlobal&) = delete;

private:
    VNTGlobal() = default;
    bool hasRole(std::uint64_t role) const;

    mutable std::mutex mutex_;
    std::shared_ptr<UserModel> userModel_;
    UserList users_;
};

}  // namespace kvr
