/*
 * Holds a lesson board's pages as separate lists and converts between a position in one list and a
 * single running page id. The id comes from the list sizes, added in the order assistant, teacher,
 * paper, photo, so a list that changes length shifts the ids of the lists after it. Control
 * usually runs from a reset of the lists, through setPageType, to configData, which publishes the
 * current list and a valid index. Photos can also arrive singly or as text, and placePhoto decides
 * where each one lands.
 */
#include "TAVCourse/Board/CourseWarePageModel.h"

#include <algorithm>
#include <charconv>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "TAVCourse/Board/CourseWare.h"

namespace kvr {

namespace {

// A whole decimal number that fits an int32, else none.
std::optional<std::int64_t> courseWarePageModelParseId(const std::string& text) {
    // Parsing straight into 32 bits lets from_chars report an overflow itself. The test on ptr
    // then turns down trailing characters, so "12a" gives none instead of 12.
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty parts, so "7,,8" gives three parts and an empty text gives one. receieveImageUrls
// relies on this, because a dropped part would shift each later id and address out of step.
std::vector<std::string> courseWarePageModelSplit(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Replaces the list with new page objects; items past kMaxListPages are dropped, and a null item
// becomes an empty page.
void courseWarePageModelFill(CourseWarePageModel::Pages& pages, const CourseWarePageModel::Items& items,
                             std::int64_t type) {
    pages.clear();
    for (const auto& item : items) {
        if (pages.size() >= CourseWarePageModel::kMaxListPages) break;
        // A page whose address is not a web address keeps its place (ids stay aligned) but shows nothing.
        std::string url = item ? item->original() : std::string();
        if (!CourseWare::isRemoteAddress(url)) url.clear();
        pages.push_back(CourseWare::create(type, std::move(url)));
    }
}

}  // namespace

CourseWarePageModel::Pages& CourseWarePageModel::paperArray() {
    // The sheets are made on first use and then kept, because the reset methods never refill this
    // list. The flag, not the list size, marks the work as done, so a count of zero is not tried
    // again.
    if (!paperBuilt_) {
        paperBuilt_ = true;
        for (std::uint64_t i = 0; i < paperCount_; ++i) paperArray_.push_back(CourseWare::create(CourseWare::kTypePaper));
    }
    return paperArray_;
}

CourseWarePageModel::Pages& CourseWarePageModel::listOfKind(std::int64_t kind) {
    switch (kind) {
        case kKindAssistant: return assistantArray_;
        case kKindPaper: return paperArray();
        case kKindPhoto: return cameraArray_;
        // The teacher kind lands here together with unknown kinds, including 0, the state before a
        // kind is chosen.
        default: return imageArray_;
    }
}

void CourseWarePageModel::resetTeacherDataAndAssistantAndCamera(const Items& teacher, const Items& assistant,
                                                                const Items& camera) {
    courseWarePageModelFill(assistantArray_, assistant, CourseWare::kTypeCourseware);
    courseWarePageModelFill(cameraArray_, camera, CourseWare::kTypePhoto);
    resetData(teacher);
}

void CourseWarePageModel::resetData(const Items& teacher) {
    courseWarePageModelFill(imageArray_, teacher, CourseWare::kTypeCourseware);
}

std::int64_t CourseWarePageModel::rememberedIndex(std::int64_t kind) const {
    // These indexes survive a reload of the lists and may point past a shorter list until
    // configData clamps them.
    switch (kind) {
        case kKindTeacher: return imagePage_;
        case kKindPaper: return paperPage_;
        case kKindPhoto: return cameraPage_;
        case kKindAssistant: return assistantPage_;
        default: return 0;
    }
}

void CourseWarePageModel::setRememberedIndex(std::int64_t kind, std::int64_t index) {
    switch (kind) {
        case kKindTeacher: imagePage_ = index; break;
        case kKindPaper: paperPage_ = index; break;
        case kKindPhoto: cameraPage_ = index; break;
        case kKindAssistant: assistantPage_ = index; break;
        default: break;
    }
}

// With kind 0 there is no slot to write, so the call changes nothing.
void CourseWarePageModel::setNowPage() { setRememberedIndex(pageType_, nowPage_); }

void CourseWarePageModel::setPageType(std::int64_t kind) {
    // The guard matters when the same kind is chosen again: a caller may have just stored a new
    // remembered index for it, and saving nowPage_ would overwrite that.
    if (kind != pageType_) {
        // Paper and photo are not recorded, so going teacher, paper, photo still leaves teacher as
        // the kind to return to.
        if (pageType_ == kKindTeacher || pageType_ == kKindAssistant) lastPageType_ = pageType_;
        // Must run before pageType_ changes, since nowPage_ still belongs to the kind being left.
        setNowPage();
    }
    pageType_ = kind;
    if (pageTypeObserver_) pageTypeObserver_(kind);
}

bool CourseWarePageModel::configData() {
    if (pageType_ < kKindTeacher || pageType_ > kKindAssistant) {
        if (imageArray_.empty()) return false;
        setPageType(kKindTeacher);
    }
    auto& list = listOfKind(pageType_);
    // This copies the vector but shares the page objects. A change to a page shows through at
    // once, while a photo added to cameraArray_ appears here only after the next configData.
    dataSource_ = list;
    const auto count = static_cast<std::int64_t>(list.size());
    std::int64_t index = rememberedIndex(pageType_);
    if (pageType_ == kKindPhoto) {
        // An empty photo list shows no page (-1); otherwise a remembered index past the end
        // (the list shrank on a reload) comes back to the last photo.
        index = count == 0 ? -1 : std::clamp<std::int64_t>(index, 0, count - 1);
    } else {
        // Remembered index 5 in a list of 3 becomes 2. For an empty list the index is 0, which
        // nowPageIsValid still rejects.
        index = count == 0 ? 0 : std::clamp<std::int64_t>(index, 0, count - 1);
    }
    setRememberedIndex(pageType_, index);
    nowPage_ = index;
    return true;
}

// With 2 assistant, 5 teacher and 10 paper pages, teacher index 3 gives 5, paper index 0 gives 7
// and photo index 0 gives 17.
std::int32_t CourseWarePageModel::getNowPageForDoodleWithPage(std::int64_t index) {
    const auto a = static_cast<std::int64_t>(assistantArray_.size());
    const auto t = static_cast<std::int64_t>(imageArray_.size());
    const auto p = static_cast<std::int64_t>(paperArray().size());
    switch (pageType_) {
        case kKindTeacher: return static_cast<std::int32_t>(index + a);
        case kKindPaper: return static_cast<std::int32_t>(index + a + t);
        // Index -1 stands for an empty photo list; added to the base it would name the last paper
        // sheet.
        case kKindPhoto: return index < 0 ? 0 : static_cast<std::int32_t>(index + a + t + p);
        case kKindAssistant: return static_cast<std::int32_t>(index);
        default: return 0;
    }
}

std::int32_t CourseWarePageModel::getSumPage() {
    return static_cast<std::int32_t>(photoBase() + static_cast<std::int64_t>(cameraArray_.size()));
}

std::int32_t CourseWarePageModel::photoBase() {
    return static_cast<std::int32_t>(assistantArray_.size() + imageArray_.size() + paperArray().size());
}

std::optional<CourseWarePageModel::Location> CourseWarePageModel::locate(std::int64_t pageId) {
    if (pageId < 0) return std::nullopt;
    std::int64_t id = pageId;
    // The order must match getNowPageForDoodleWithPage. With sizes 2, 5 and 10, id 8 drops to 6,
    // then to 1, and is found as paper index 1. An empty list takes no ids and is passed over.
    const std::pair<std::int64_t, std::size_t> spans[] = {{kKindAssistant, assistantArray_.size()},
                                                          {kKindTeacher, imageArray_.size()},
                                                          {kKindPaper, paperArray().size()},
                                                          {kKindPhoto, cameraArray_.size()}};
    for (const auto& [kind, size] : spans) {
        if (id < static_cast<std::int64_t>(size)) return Location{kind, id};
        id -= static_cast<std::int64_t>(size);
    }
    return std::nullopt;
}

void CourseWarePageModel::setNeedInsertCleanCommand(bool need) {
    needInsertCleanCommand_ = need;
    for (Pages* list : {&assistantArray_, &imageArray_, &paperArray(), &cameraArray_})
        for (auto& page : *list) page->setNeedSetCleanCommand(true);
}

bool CourseWarePageModel::appendPhoto(const std::string& url, bool isLocal) {
    if (cameraArray_.size() >= kMaxListPages) return false;
    cameraArray_.push_back(CourseWare::create(CourseWare::kTypePhoto, url, isLocal));
    return true;
}

CourseWarePageModel::PhotoPlacement CourseWarePageModel::placePhoto(std::int64_t pageId, const std::string& url) {
    if (!CourseWare::isRemoteAddress(url)) return PhotoPlacement::Refused;
    // With photoBase 17, id 20 is photo index 3. If one photo is held, indexes 1 and 2 are padded
    // and the new page goes in at 3.
    const std::int64_t k = pageId - photoBase();
    const auto count = static_cast<std::int64_t>(cameraArray_.size());
    // An index equal to count is a plain append. The last test keeps the list within kMaxListPages
    // even after padding.
    if (k < 0 || k > count + static_cast<std::int64_t>(kPhotoPaddingLimit) ||
        k >= static_cast<std::int64_t>(kMaxListPages))
        return PhotoPlacement::Refused;
    if (k < count) {
        auto& page = cameraArray_[std::size_t(k)];
        // A local page with the same address is not a duplicate; it goes on to be marked as
        // remote.
        if (page->url() == url && !page->isLocal()) return PhotoPlacement::Duplicate;
        page->setUrl(url);
        page->setIsLocal(false);
        page->setPageIndex(static_cast<std::int32_t>(pageId));
        return PhotoPlacement::Placed;
    }
    while (static_cast<std::int64_t>(cameraArray_.size()) < k) cameraArray_.push_back(CourseWare::create(CourseWare::kTypePhoto));
    // The padding has brought the size to exactly k, so the append puts this page at index k.
    auto page = CourseWare::create(CourseWare::kTypePhoto, url);
    page->setPageIndex(static_cast<std::int32_t>(pageId));
    cameraArray_.push_back(std::move(page));
    return PhotoPlacement::Placed;
}

std::string CourseWarePageModel::getCameraImageUrls() {
    std::string text;
    const std::int32_t base = photoBase();
    for (std::size_t i = 0; i < cameraArray_.size(); ++i) {
        auto& page = cameraArray_[i];
        // Renumbered on each call, because a reload of the other lists may have moved the base.
        page->setPageIndex(static_cast<std::int32_t>(base + static_cast<std::int64_t>(i)));
        if (i > 0) text += ",";
        text += std::to_string(page->pageIndex()) + "," + page->url();
    }
    return text;
}

void CourseWarePageModel::receieveImageUrls(const std::string& list) {
    const auto parts = courseWarePageModelSplit(list);
    if (parts.size() < 2) return;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const auto id = courseWarePageModelParseId(parts[i]);
        // A bad id or a refused address loses its own pair only; the rest of the text is still
        // merged.
        if (!id) continue;
        placePhoto(*id, parts[i + 1]);
    }
}

}  // namespace kvr
