#pragma once
// The board's pages: four lists (assistant courseware, teacher courseware, ten sheets of
// paper, photos), the kind shown, the index remembered for each kind, and the global page
// id that names a page the same way on every device of a lesson:
//
//   0 .. A-1 assistant | A .. A+T-1 teacher | A+T .. A+T+P-1 paper | then the photos
//
// The board view owns one and forwards to it; nothing here touches a view.

#include "BaseDatas/Model/CoursewareModels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class CourseWare;
class CoursewareItemModel;

class CourseWarePageModel {
public:
    using Pages = std::vector<std::shared_ptr<CourseWare>>;
    using Items = std::vector<std::shared_ptr<CoursewareItemModel>>;

    static constexpr std::int64_t kKindTeacher = 1;
    static constexpr std::int64_t kKindPaper = 2;
    static constexpr std::int64_t kKindPhoto = 3;
    static constexpr std::int64_t kKindAssistant = 4;
    // A received photo id may leave at most this many empty pages before it.
    static constexpr std::size_t kPhotoPaddingLimit = 16;
    // Pages kept of one courseware list or of the photos: the classroom's count and the
    // replay's page ids keep as many.
    static constexpr std::size_t kMaxListPages = CoursewareModels::kMaxListPages;

    struct Location {
        std::int64_t kind = 0;
        std::int64_t index = 0;
    };

    explicit CourseWarePageModel(std::uint64_t paperCount = 10) : paperCount_(paperCount) {}

    // --- Lists ---
    Pages& assistantArray() { return assistantArray_; }
    Pages& imageArray() { return imageArray_; }
    Pages& paperArray();
    Pages& cameraArray() { return cameraArray_; }
    const Pages& dataSource() const { return dataSource_; }
    Pages& listOfKind(std::int64_t kind);

    // Rebuilds the assistant, photo and teacher lists from the lesson's courseware.
    void resetTeacherDataAndAssistantAndCamera(const Items& teacher, const Items& assistant, const Items& camera);
    void resetData(const Items& teacher);

    // --- Kind and position ---
    std::int64_t pageType() const { return pageType_; }
    // Switches the kind, remembering the position of the kind left.
    void setPageType(std::int64_t kind);
    // Hears every setPageType (the thumbnail strip).
    void setPageTypeObserver(std::function<void(std::int64_t)> observer) { pageTypeObserver_ = std::move(observer); }
    // Takes the current kind's list into dataSource and its remembered index (clamped to
    // the list) into nowPage. False when the board has no kind yet and no teacher pages:
    // the caller then opens global id 0.
    bool configData();
    void setNowPage();
    std::int64_t nowPage() const { return nowPage_; }
    void setNowPageIndex(std::int64_t index) { nowPage_ = index; }
    std::int64_t rememberedIndex(std::int64_t kind) const;
    void setRememberedIndex(std::int64_t kind, std::int64_t index);
    std::int64_t lastPageType() const { return lastPageType_; }
    bool nowPageIsValid() const { return nowPage_ >= 0 && std::size_t(nowPage_) < dataSource_.size(); }

    // --- Global page ids ---
    std::int32_t getNowPageForDoodleWithPage(std::int64_t index);
    std::int32_t getNowPageForDoodle() { return getNowPageForDoodleWithPage(nowPage_); }
    std::int32_t getSumPage();
    // The global id of the first photo page.
    std::int32_t photoBase();
    // The kind and index a global id names, or none.
    std::optional<Location> locate(std::int64_t pageId);

    // Marks every page so that its cell records a clear-page command when next shown.
    void setNeedInsertCleanCommand(bool need);
    bool needInsertCleanCommand() const { return needInsertCleanCommand_; }

    // --- Photos ---
    // Appends a photo page; false when the list is full.
    bool appendPhoto(const std::string& url, bool isLocal);
    enum class PhotoPlacement { Refused, Duplicate, Placed };
    // A received photo with its global id: lands at index id - base (replacing what is
    // there, padding a short list with empty pages); an exact duplicate is ignored; an
    // address that is not http(s), an id below the photos or far beyond them is refused.
    PhotoPlacement placePhoto(std::int64_t pageId, const std::string& url);
    // "id,address" pairs of the photos, joined by ","; sets each photo's pageIndex.
    std::string getCameraImageUrls();
    // Merges a received photo list text; the unpaired last part is ignored.
    void receieveImageUrls(const std::string& list);

private:
    std::uint64_t paperCount_;
    Pages assistantArray_, imageArray_, paperArray_, cameraArray_, dataSource_;
    bool paperBuilt_ = false;
    std::int64_t pageType_ = 0;
    std::int64_t lastPageType_ = 0;
    std::int64_t nowPage_ = 0;
    std::int64_t assistantPage_ = 0, imagePage_ = 0, paperPage_ = 0, cameraPage_ = 0;
    bool needInsertCleanCommand_ = false;
    std::function<void(std::int64_t)> pageTypeObserver_;
};

}  // namespace kvr
