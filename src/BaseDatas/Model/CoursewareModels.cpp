/*
 * Sorts a lesson's recorded files into three page lists and works out where photo page ids begin.
 * One pass splits the files by type; photos then move to the slots their ids name, or stay in file
 * order if that fails. The base computed for this must match photoBaseWithWhiteBoardCount(), or
 * photos and strokes would disagree about ids.
 */
#include "BaseDatas/Model/CoursewareModels.h"

#include <algorithm>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"

namespace kvr {

const ModelSchema& CoursewareModels::schema() {
    using M = CoursewareModels;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CoursewareModels", {
        {"teacher", &M::teacher_, kOptional},
        {"assistant", &M::assistant_, kOptional},
        {"pictures", &M::pictures_, kOptional},
    }));
    return s;
}

// A null list counts as no pages, and a list of 10,003 pages counts as 10,000.
std::size_t CoursewareModels::keptPageCount(const std::shared_ptr<CoursewareModel>& list) {
    return list ? std::min(list->coursewares().size(), kMaxListPages) : 0;
}

// With 3 assistant pages, 5 teacher pages and 2 white boards the result is 10: ids 0 to 9 are
// taken and the first photo is page 10.
std::uint64_t CoursewareModels::photoBaseWithWhiteBoardCount(const std::shared_ptr<CoursewareModels>& lists,
                                                             std::uint64_t whiteBoardCount) {
    if (!lists) return whiteBoardCount;
    return keptPageCount(lists->assistant()) + keptPageCount(lists->teacher()) + whiteBoardCount;
}

namespace {

// The photo pages' slots by their page numbers from `base`, empty where no file names the
// page; none when a number is missing, repeated or outside the kept pages.
std::optional<std::vector<std::shared_ptr<CoursewareItemModel>>> photosByNumber(
    const std::vector<std::pair<std::int64_t, std::shared_ptr<CoursewareItemModel>>>& photos, std::uint64_t base) {
    std::vector<std::shared_ptr<CoursewareItemModel>> slots;
    for (const auto& [page, item] : photos) {
        // The sign is tested before the cast, which would turn -1 into a huge number that passes
        // the comparison with base.
        if (page < 0 || static_cast<std::uint64_t>(page) < base) return std::nullopt;
        const std::uint64_t index = static_cast<std::uint64_t>(page) - base;
        // Checked before the resize, so a stray page number cannot make the list grow past the
        // limit.
        if (index >= CoursewareModels::kMaxListPages) return std::nullopt;
        // With base 10, pages 12 and 10 land in slots 2 and 0, and slot 1 stays null until the
        // loop below.
        if (index >= slots.size()) slots.resize(index + 1);
        if (slots[index]) return std::nullopt;
        slots[index] = item;
    }
    // Fills the gaps with pages that have no address, so callers never meet a null entry.
    for (auto& slot : slots)
        if (!slot) slot = CoursewareItemModel::create();
    return slots;
}

}  // namespace

std::shared_ptr<CoursewareModels> CoursewareModels::createWithRecordedFiles(const std::vector<RecordedFile>& files,
                                                                            std::optional<std::uint64_t> whiteBoardCount) {
    auto assistant = CoursewareModel::create();
    auto teacher = CoursewareModel::create();
    auto pictures = CoursewareModel::create();
    std::vector<std::shared_ptr<CoursewareItemModel>> assistantPages, teacherPages, picturePages;
    std::vector<std::pair<std::int64_t, std::shared_ptr<CoursewareItemModel>>> numberedPhotos;
    // Without a white-board count there is no base to number from; a single photo without a page
    // id also turns numbering off for all of them.
    bool photosNumbered = whiteBoardCount.has_value();
    for (auto& file : files) {
        std::vector<std::shared_ptr<CoursewareItemModel>>* target = nullptr;
        if (file.type == kTeacherPage)
            target = &teacherPages;
        else if (file.type == kPicturePage)
            target = &picturePages;
        else if (file.type == kAssistantPage)
            target = &assistantPages;
        if (!target) continue;  // strokes, chat, voice and other recorded files
        auto page = CoursewareItemModel::create();
        page->setOriginal(file.url);
        page->setThumb(file.url);
        // The same page object goes into both picturePages and numberedPhotos, so placing by
        // number only rearranges pages.
        target->push_back(page);
        if (target == &picturePages) {
            if (file.pageId)
                numberedPhotos.emplace_back(*file.pageId, page);
            else
                photosNumbered = false;
        }
    }
    if (photosNumbered && !picturePages.empty()) {
        // The board numbers its photo pages after the kept assistant and teacher pages and
        // the white boards.
        const std::uint64_t base = std::min(assistantPages.size(), kMaxListPages) +
                                   std::min(teacherPages.size(), kMaxListPages) + *whiteBoardCount;
        // An enormous count could wrap the sum above, so base is used only once the count is known
        // to be within the limit. If placing fails, picturePages is left untouched.
        if (*whiteBoardCount <= kMaxListPages)
            if (auto slots = photosByNumber(numberedPhotos, base)) picturePages = std::move(*slots);
    }
    // Counts are taken before the vectors are moved away. They are full lengths, not cut to
    // kMaxListPages, and the photo count includes the empty pages put into gaps.
    assistant->setImageCount(static_cast<std::int64_t>(assistantPages.size()));
    teacher->setImageCount(static_cast<std::int64_t>(teacherPages.size()));
    pictures->setImageCount(static_cast<std::int64_t>(picturePages.size()));
    assistant->setCoursewares(std::move(assistantPages));
    teacher->setCoursewares(std::move(teacherPages));
    pictures->setCoursewares(std::move(picturePages));

    auto set = create();
    set->setAssistant(assistant);
    set->setTeacher(teacher);
    set->setPictures(pictures);
    return set;
}

}  // namespace kvr
