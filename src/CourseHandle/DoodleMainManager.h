#pragma once
// The one whiteboard state of the application: the open lesson, the current global
// page, whether the local user's board commands go out, the class status and the live
// board view. Written and read on the main queue, except the page id and the drawing
// permission, which the delayed scroll send reads off it: those two are atomic.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class DoodleBoardTarget;

class DoodleMainManager {
public:
    static std::shared_ptr<DoodleMainManager> shareDoodleMainManager();
    // A state of its own, for tests.
    static std::shared_ptr<DoodleMainManager> create() { return std::shared_ptr<DoodleMainManager>(new DoodleMainManager); }

    static constexpr std::uint64_t kWhiteBoardCount = 10;

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& id) { courseId_ = id; }
    std::int32_t pageId() const { return pageId_.load(); }
    void setPageId(std::int32_t id) { pageId_.store(id); }
    bool canTouch() const { return canTouch_.load(); }
    void setCanTouch(bool value) { canTouch_.store(value); }
    std::int64_t classStatus() const { return classStatus_; }
    void setClassStatus(std::int64_t status) { classStatus_ = status; }
    std::uint64_t coursewareCount() const { return coursewareCount_; }
    void setCoursewareCount(std::uint64_t count) { coursewareCount_ = count; }
    std::uint64_t whiteBoardCount() const { return kWhiteBoardCount; }
    std::shared_ptr<DoodleBoardTarget> doodleMainView() const { return doodleMainView_; }
    void setDoodleMainView(std::shared_ptr<DoodleBoardTarget> view) { doodleMainView_ = std::move(view); }

    // Lazy tool tables.
    const std::string& outShapeString();
    void setOutShapeString(const std::string& name) { outShapeString_ = name; }
    std::vector<std::string>& shapeStrings();
    const std::map<std::string, std::string>& drawBtnImagesDic();
    const std::map<std::string, std::string>& drawBtnSelectedImagesDic();
    std::string getCurrentImage(bool selected);

    // True when `pageId` is one of the blank pages that follow `count` pages; both
    // comparisons are unsigned, so a negative page id is never one.
    bool isWhiteBoardWithCoursesCountPageId(std::uint64_t count, std::int64_t pageId) const;

    // Forgets the tool tables and the board view; the lesson facts stay.
    void resetData();

private:
    DoodleMainManager() = default;

    std::string courseId_;
    std::atomic<std::int32_t> pageId_{0};
    std::atomic<bool> canTouch_{false};
    std::int64_t classStatus_ = 0;
    std::uint64_t coursewareCount_ = 0;
    std::shared_ptr<DoodleBoardTarget> doodleMainView_;
    std::string outShapeString_;
    std::vector<std::string> shapeStrings_;
    std::map<std::string, std::string> drawBtnImagesDic_, drawBtnSelectedImagesDic_;
};

}  // namespace kvr
