/*
 * Decides whether a user level may use a named function, from a table that maps function names to
 * their allowed levels. The table is built on the first lookup and guarded by a mutex, and a name
 * without a row is allowed. Checks that take no level use the signed-in user's and can show a text
 * and call a block on refusal; those given a level only return the answer.
 */
#include "BaseDatas/Helper/UserLevelHelper.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

constexpr const char* kBlockIMMsg = "LevelForBlockIMMsg";
constexpr std::int64_t kTeacherRole = 1;

std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<FunctionUserLevelInfo>>& tableStorage() {
    static std::map<std::string, std::shared_ptr<FunctionUserLevelInfo>> t;
    return t;
}

std::shared_ptr<FunctionUserLevelInfo> row(const std::string& key) {
    static std::once_flag built;
    // Must run before the lock below: FunctionMappingList takes the same non-recursive mutex.
    // Threads that arrive during the first build wait here until it is done.
    std::call_once(built, [] { UserLevelHelper::FunctionMappingList(); });
    std::lock_guard lock(tableMutex());
    auto& t = tableStorage();
    auto it = t.find(key);
    return it == t.end() ? nullptr : it->second;
}

bool allows(const FunctionUserLevelInfo& info, std::int64_t level) {
    return info.levels.count(std::to_string(level)) > 0;
}

}  // namespace

std::shared_ptr<FunctionUserLevelInfo> FunctionUserLevelInfo::createWithFuncNameLevels(
    const std::string& funcName, const std::vector<std::int64_t>& levels) {
    auto info = std::make_shared<FunctionUserLevelInfo>();
    info->funcName = funcName;
    // Keyed by the level's decimal text, the form allows() looks up; a level listed twice leaves
    // one entry.
    for (auto l : levels) info->levels[std::to_string(l)] = l;
    return info;
}

std::shared_ptr<FunctionUserLevelInfo> FunctionUserLevelInfo::createWithFuncNameExcludeLevels(
    const std::string& funcName, const std::vector<std::int64_t>& excludeLevels) {
    std::vector<std::int64_t> levels;
    // Exclusion works within -10 to 19 only: excluding {2} leaves 29 levels, and level 20 is
    // refused just like level 2, as neither is in the row.
    for (std::int64_t l = -10; l <= 19; ++l)
        if (std::find(excludeLevels.begin(), excludeLevels.end(), l) == excludeLevels.end()) levels.push_back(l);
    return createWithFuncNameLevels(funcName, levels);
}

void UserLevelHelper::FunctionMappingList() {
    std::map<std::string, std::shared_ptr<FunctionUserLevelInfo>> t;
    auto add = [&](std::shared_ptr<FunctionUserLevelInfo> info) { t[info->funcName] = std::move(info); };
    add(FunctionUserLevelInfo::createWithFuncNameLevels("LevelFor_NotBuyCourse", {1}));
    add(FunctionUserLevelInfo::createWithFuncNameExcludeLevels("LevelFor_HiddenFuncForSubmitAppstore", {2}));
    add(FunctionUserLevelInfo::createWithFuncNameLevels(kBlockIMMsg, {2, 3}));
    add(FunctionUserLevelInfo::createWithFuncNameLevels("LevelForBlockIMMsgAndSendNotice", {2, 3}));
    add(FunctionUserLevelInfo::createWithFuncNameLevels("LevelForCanCloseADBanner", {4}));
    add(FunctionUserLevelInfo::createWithFuncNameLevels("LevelForSearchAllCourse", {3, 5}));
    // The new table is filled before the lock is taken and moved in whole, so a reader never meets
    // a half-built one.
    std::lock_guard lock(tableMutex());
    tableStorage() = std::move(t);
}

std::map<std::string, std::shared_ptr<FunctionUserLevelInfo>> UserLevelHelper::table() {
    // Called only to force the first build, its result unused; it locks the mutex itself, so it
    // has to come before the lock here.
    row("");
    std::lock_guard lock(tableMutex());
    // The map is copied but its rows are shared, so changing a row through the copy changes the
    // permission itself.
    return tableStorage();
}

bool UserLevelHelper::isCanDoWithFunctionNameNotPermissionBlockShowText(const std::string& functionName,
                                                                        const NotPermissionBlock& block,
                                                                        const std::optional<std::string>& showText) {
    auto info = row(functionName);
    if (!info) {
        std::fprintf(stderr, "%s[行号:%d] 没有配置该功能权限，默认可用。\n", __func__, __LINE__);
        return true;
    }
    // Stays in force when nobody is signed in, and also when the login flag is set but there is no
    // user model.
    std::int64_t level = kSignedOutLevel;
    auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsLogin()) {
        if (auto user = global->userModel()) level = user->level();
        // Teachers pass here whatever their level: the row lists {2, 3}, so at level 5 a teacher
        // is allowed and anyone else refused.
        if (functionName == kBlockIMMsg && global->getIsTeacher()) return true;
    }
    if (allows(*info, level)) return true;
    if (!NSStringCategory::isNullOrEmpty(showText)) BaseHelper::showProgressHudWithText(*showText);
    // The block receives the level that was refused, after the text, if there is one, has been
    // shown.
    if (block) block(level);
    return false;
}

bool UserLevelHelper::isCanDoWithFunctionName(const std::string& functionName) {
    return isCanDoWithFunctionNameNotPermissionBlockShowText(functionName, nullptr, std::nullopt);
}

bool UserLevelHelper::haveLevelToDoWithFunctionNameNotPermissionBlockShowText(
    const std::string& functionName, const NotPermissionBlock& block, const std::optional<std::string>& showText) {
    return isCanDoWithFunctionNameNotPermissionBlockShowText(functionName, block, showText);
}

bool UserLevelHelper::haveLevelToDoWithFunctionNameNotPermissionBlock(const std::string& functionName,
                                                                      const NotPermissionBlock& block) {
    return isCanDoWithFunctionNameNotPermissionBlockShowText(functionName, block, std::nullopt);
}

bool UserLevelHelper::isCanDoWithFunctionNameLevelRole(const std::string& functionName, std::int64_t level,
                                                       std::int64_t role) {
    auto info = row(functionName);
    if (!info) {
        std::fprintf(stderr, "%s[行号:%d] 没有设置该功能权限，默认可用。\n", __func__, __LINE__);
        return true;
    }
    // The role comes from the caller, so the login state plays no part. For kBlockIMMsg at level
    // 5, role 1 gives true, while kNoRole falls through to the row {2, 3} and gives false.
    if (role != kNoRole && functionName == kBlockIMMsg && role == kTeacherRole) return true;
    return allows(*info, level);
}

bool UserLevelHelper::isCanDoWithFunctionNameLevel(const std::string& functionName, std::int64_t level) {
    return isCanDoWithFunctionNameLevelRole(functionName, level, kNoRole);
}

}  // namespace kvr
