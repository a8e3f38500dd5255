#pragma once
// Which feature levels may use which features. A feature the table does not know is
// always allowed; a signed-out user has level -99, outside every row.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

// One row: the allowed levels, keyed by their decimal text.
struct FunctionUserLevelInfo {
    std::string funcName;
    std::map<std::string, std::int64_t> levels;

    static std::shared_ptr<FunctionUserLevelInfo> createWithFuncNameLevels(const std::string& funcName,
                                                                          const std::vector<std::int64_t>& levels);
    // Every level from -10 to 19 except those given.
    static std::shared_ptr<FunctionUserLevelInfo> createWithFuncNameExcludeLevels(
        const std::string& funcName, const std::vector<std::int64_t>& excludeLevels);
};

class UserLevelHelper {
public:
    using NotPermissionBlock = std::function<void(std::int64_t level)>;
    static constexpr std::int64_t kSignedOutLevel = -99;
    static constexpr std::int64_t kNoRole = -999;

    // The check for the current user: a refusal shows the text as a toast (when not blank)
    // and calls the block with the level.
    static bool isCanDoWithFunctionNameNotPermissionBlockShowText(const std::string& functionName,
                                                                  const NotPermissionBlock& block,
                                                                  const std::optional<std::string>& showText);
    static bool isCanDoWithFunctionName(const std::string& functionName);
    static bool haveLevelToDoWithFunctionNameNotPermissionBlockShowText(const std::string& functionName,
                                                                        const NotPermissionBlock& block,
                                                                        const std::optional<std::string>& showText);
    static bool haveLevelToDoWithFunctionNameNotPermissionBlock(const std::string& functionName,
                                                                const NotPermissionBlock& block);
    // The check for a given level and role (kNoRole: none); no toast, no block.
    static bool isCanDoWithFunctionNameLevelRole(const std::string& functionName, std::int64_t level,
                                                 std::int64_t role);
    static bool isCanDoWithFunctionNameLevel(const std::string& functionName, std::int64_t level);

    // Builds the table (replacing any earlier one).
    static void FunctionMappingList();
    static std::map<std::string, std::shared_ptr<FunctionUserLevelInfo>> table();
};

}  // namespace kvr
