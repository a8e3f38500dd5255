#pragma once
// The three board page lists of one lesson: the teacher's courseware, the assistant's
// courseware and the photos taken in class. Read from the courseware reply, or built
// from the recorded files of a lesson (online play information or the replay-file
// records on the device).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CoursewareModel;

class CoursewareModels : public BaseModel {
public:
    // Kinds of recorded file that are board pages; any other kind is no page.
    static constexpr std::int64_t kTeacherPage = 1;
    static constexpr std::int64_t kPicturePage = 2;
    static constexpr std::int64_t kAssistantPage = 9;
    // Pages kept of one list, on the board and in the replay's page ids alike: the
    // classroom asks for the lists 10,000 pages at a time.
    static constexpr std::size_t kMaxListPages = 10000;
    // The pages of `list` that are kept.
    static std::size_t keptPageCount(const std::shared_ptr<CoursewareModel>& list);
    // The id of the first photo page: the kept assistant and teacher pages, then the white
    // boards.
    static std::uint64_t photoBaseWithWhiteBoardCount(const std::shared_ptr<CoursewareModels>& lists,
                                                      std::uint64_t whiteBoardCount);

    // A recorded file reduced to what the page lists need.
    struct RecordedFile {
        std::int64_t type = 0;
        std::string url;
    };

    static std::shared_ptr<CoursewareModels> create() { return std::make_shared<CoursewareModels>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Always three lists (empty for no input); pages keep their relative order, each
    // page's original and thumbnail are the file's address, and imgOrder stays unset.
    static std::shared_ptr<CoursewareModels> createWithRecordedFiles(const std::vector<RecordedFile>& files);

    // The play-information items and the replay-file records both answer type() and url().
    template <class Item>
    static std::shared_ptr<CoursewareModels> createWithAgoraPlayInfoItemList(
        const std::vector<std::shared_ptr<Item>>& list) {
        return createWithRecordedFiles(recordedFilesOf(list));
    }
    template <class Item>
    static std::shared_ptr<CoursewareModels> createWithPlaybackFileModelList(
        const std::vector<std::shared_ptr<Item>>& list) {
        return createWithRecordedFiles(recordedFilesOf(list));
    }

    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, teacher, setTeacher);
    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, assistant, setAssistant);
    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, pictures, setPictures);

private:
    static std::string textOf(const std::string& text) { return text; }
    static std::string textOf(const std::optional<std::string>& text) { return text.value_or(""); }
    template <class Item>
    static std::vector<RecordedFile> recordedFilesOf(const std::vector<std::shared_ptr<Item>>& list) {
        std::vector<RecordedFile> files;
        for (auto& item : list)
            if (item) files.push_back({static_cast<std::int64_t>(item->type()), textOf(item->url())});
        return files;
    }
};

}  // namespace kvr
