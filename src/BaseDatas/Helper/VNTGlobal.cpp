/*
 * Holds the current record, the list of records and a separate request view behind one mutex.
 * setUserModel() raises the generation when the record differs and rebuilds the view through
 * publishLocked(); after a change made inside the record, userModelChanged() rebuilds the view and
 * leaves the generation alone. The role and account getters take one copy of the record pointer
 * and then work without the lock.
 */
#include "BaseDatas/Helper/VNTGlobal.h"

#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

std::recursive_mutex& classLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::shared_ptr<VNTGlobal>& globalSlot() {
    static std::shared_ptr<VNTGlobal> slot;
    return slot;
}

}  // namespace

std::shared_ptr<VNTGlobal> VNTGlobal::sharedVNTGlobal() {
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // create() locks classLock() again on the same thread, which is why that mutex is recursive.
    if (!globalSlot()) create();
    return globalSlot();
}

std::shared_ptr<VNTGlobal> VNTGlobal::create() {
    std::lock_guard<std::recursive_mutex> lock(classLock());
    if (globalSlot()) return nullptr;
    globalSlot() = std::shared_ptr<VNTGlobal>(new VNTGlobal());
    return globalSlot();
}

std::shared_ptr<UserModel> VNTGlobal::userModel() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return userModel_;
}

void VNTGlobal::setUserModel(std::shared_ptr<UserModel> userModel) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pointers are compared, not contents: setting the same object again keeps the generation,
    // while another object for the same user raises it.
    if (userModel != userModel_) ++generation_;
    userModel_ = std::move(userModel);
    publishLocked();
}

void VNTGlobal::userModelChanged() {
    std::lock_guard<std::mutex> lock(mutex_);
    publishLocked();
}

// The caller holds mutex_, which is not recursive, so locking here would deadlock. A new view is
// built each time instead of editing the old one, so a reader still holding the earlier view sees
// no change.
void VNTGlobal::publishLocked() {
    if (!userModel_) {
        sessionUser_.reset();
        return;
    }
    auto view = std::make_shared<SessionUser>();
    view->generation = generation_;
    view->uid = userModel_->uid();
    view->role = userModel_->role();
    view->schoolCode = userModel_->schoolCode();
    view->accessToken = userModel_->access_token().value_or("");
    view->validToken = userModel_->validToken().value_or("");
    sessionUser_ = std::move(view);
}

std::shared_ptr<const SessionUser> VNTGlobal::sessionUser() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionUser_;
}

std::uint64_t VNTGlobal::generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

std::shared_ptr<UserModel> VNTGlobal::userModelOfGeneration(std::uint64_t generation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Check and read share one lock, so no switch can slip between them. Work begun in generation
    // 3 gets nullptr once a switch has made it 4.
    return generation == generation_ ? userModel_ : nullptr;
}

VNTGlobal::UserList VNTGlobal::users() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return users_;
}

void VNTGlobal::setUsers(UserList users) {
    std::lock_guard<std::mutex> lock(mutex_);
    users_ = std::move(users);
}

bool VNTGlobal::getIsLogin() const { return userModel() != nullptr; }

bool VNTGlobal::hasRole(std::uint64_t role) const {
    auto user = userModel();
    return user && user->role() == role;
}

bool VNTGlobal::getIsTeacher() const { return hasRole(1); }
bool VNTGlobal::getIsParent() const { return hasRole(2); }
bool VNTGlobal::getIsAssiant() const { return hasRole(3); }
bool VNTGlobal::getIsStudent() const { return hasRole(4); }

bool VNTGlobal::getIsAdministrator() const {
    auto user = userModel();
    return user && UserModel::isAdministratorByLevel(user->level());
}

std::string VNTGlobal::getUid() const {
    auto user = userModel();
    return user ? user->uid().value_or("") : "";
}

std::string VNTGlobal::getAccountPhone() const {
    auto user = userModel();
    if (!user) return "";
    std::string mobile = user->mobile().value_or("");
    // A missing mobile and an empty one are treated alike: both fall through to the phone.
    if (!mobile.empty()) return mobile;
    return user->phone().value_or("");
}

std::string VNTGlobal::getAccountName() const {
    auto user = userModel();
    if (!user) return "";
    std::string nickname = user->nickname().value_or("");
    // Nickname "A" with name "Bo" gives "Bo"; if both have one character the result is "".
    if (pf::Text::length(nickname) > 1) return nickname;
    std::string name = user->name().value_or("");
    if (pf::Text::length(name) > 1) return name;
    return "";
}

// Only the list changes; the current record, its view and the generation stay as they are.
void VNTGlobal::replaceUsersWithUserModel(const std::shared_ptr<UserModel>& userModel) {
    if (!userModel) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& user : users_) {
        // The role is compared too, because the records of one account's roles can share a uid.
        // Without a match nothing is added.
        if (user && user->uid() == userModel->uid() && user->role() == userModel->role()) {
            user = userModel;
            return;
        }
    }
}

}  // namespace kvr
