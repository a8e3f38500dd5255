/*
 * Holds the application's single whiteboard state and the names of its drawing tools. The tool
 * getters fill their members on first use, and getCurrentImage combines the current tool with one
 * of the two image tables.
 */
#include "CourseHandle/DoodleMainManager.h"

#include <mutex>

namespace kvr {

std::shared_ptr<DoodleMainManager> DoodleMainManager::shareDoodleMainManager() {
    static std::once_flag once;
    static std::shared_ptr<DoodleMainManager> shared;
    std::call_once(once, [] { shared = create(); });
    return shared;
}

const std::string& DoodleMainManager::outShapeString() {
    // Empty means "not chosen", so a reset or an empty name set from outside turns back into
    // "tuya" at the next read.
    if (outShapeString_.empty()) outShapeString_ = "tuya";
    return outShapeString_;
}

std::vector<std::string>& DoodleMainManager::shapeStrings() {
    // The caller gets the list itself and may change it; a list emptied that way is filled again
    // on the next call.
    if (shapeStrings_.empty()) shapeStrings_ = {"line", "rect", "ellise"};
    return shapeStrings_;
}

const std::map<std::string, std::string>& DoodleMainManager::drawBtnImagesDic() {
    if (drawBtnImagesDic_.empty())
        drawBtnImagesDic_ = {
            {"line", "tool_line"}, {"rect", "tool_rect"}, {"ellise", "tool_ellise"}, {"tuya", "pencil_normal"}};
    return drawBtnImagesDic_;
}

const std::map<std::string, std::string>& DoodleMainManager::drawBtnSelectedImagesDic() {
    if (drawBtnSelectedImagesDic_.empty())
        drawBtnSelectedImagesDic_ = {{"line", "tool_line_selected"},
                                     {"rect", "tool_rect_selected"},
                                     {"ellise", "tool_ellise_selected"},
                                     {"tuya", "pencil_selected"}};
    return drawBtnSelectedImagesDic_;
}

std::string DoodleMainManager::getCurrentImage(bool selected) {
    const auto& table = selected ? drawBtnSelectedImagesDic() : drawBtnImagesDic();
    auto found = table.find(outShapeString());
    // A tool name without an entry in the table gives an empty image name.
    return found == table.end() ? std::string() : found->second;
}

bool DoodleMainManager::isWhiteBoardWithCoursesCountPageId(std::uint64_t count, std::int64_t pageId) const {
    const auto page = static_cast<std::uint64_t>(pageId);
    // count + 10 cannot wrap for any page count a lesson has; guard it all the same.
    if (count > UINT64_MAX - kWhiteBoardCount) return page >= count;
    // With count 5, pages 5 to 14 are blank pages, while 4 and 15 are not. Page -1 turns into the
    // largest unsigned value and fails the upper bound.
    return page >= count && page < count + kWhiteBoardCount;
}

// The two image tables are constant once filled, so they can stay. Resetting doodleMainView_ gives
// up this object's share in the board view.
void DoodleMainManager::resetData() {
    outShapeString_.clear();
    shapeStrings_.clear();
    doodleMainView_.reset();
}

}  // namespace kvr
