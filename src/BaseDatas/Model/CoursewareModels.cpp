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

std::size_t CoursewareModels::keptPageCount(const std::shared_ptr<CoursewareModel>& list) {
    return list ? std::min(list->coursewares().size(), kMaxListPages) : 0;
}

std::uint64_t CoursewareModels::photoBaseWithWhiteBoardCount(const std::shared_ptr<CoursewareModels>& lists,
                                                             std::uint64_t whiteBoardCount) {
    if (!lists) return whiteBoardCount;
    return keptPageCount(lists->assistant()) + keptPageCount(lists->teacher()) + whiteBoardCount;
}

std::shared_ptr<CoursewareModels> CoursewareModels::createWithRecordedFiles(const std::vector<RecordedFile>& files) {
    auto assistant = CoursewareModel::create();
    auto teacher = CoursewareModel::create();
    auto pictures = CoursewareModel::create();
    std::vector<std::shared_ptr<CoursewareItemModel>> assistantPages, teacherPages, picturePages;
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
        target->push_back(page);
    }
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
