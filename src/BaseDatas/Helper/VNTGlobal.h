#pragma once
// The in-memory session: the current role record of the signed-in account and the
// records of all its roles. It persists nothing; the sign-in service and the session
// manager fill it. Every accessor is thread-safe (one lock, whole-pointer swaps).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class UserModel;

// What a request needs of the signed-in user, copied when the main queue sets or
// changes the record, so that dispatch threads never read the record itself.
struct SessionUser {
    std::uint64_t generation = 0;  // of the session it was taken in
    std::optional<std::string> uid;
    std::uint64_t role = 0;
    std::optional<std::string> schoolCode;
    std::string accessToken;
    std::string validToken;
};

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
    // The request view of the current record; nullptr while signed out.
    std::shared_ptr<const SessionUser> sessionUser() const;
    // Copies the current record's request fields again; call it (on the main queue)
    // after changing the record in place.
    void userModelChanged();
    // Moves on with every sign-in, sign-out and switch of record: work started for an
    // older session must not touch the new one.
    std::uint64_t generation() const;
    // The current record while the session is still the one of `generation`.
    std::shared_ptr<UserModel> userModelOfGeneration(std::uint64_t generation) const;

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
    void publishLocked();

    std::shared_ptr<UserModel> userModel_;
    std::shared_ptr<const SessionUser> sessionUser_;
    std::uint64_t generation_ = 0;
    UserList users_;
};

}  // namespace kvr
