#pragma once
// The three board page lists of one lesson: the teacher's courseware, the assistant's
// courseware and the photos taken in class. Read from the courseware reply, or built
// from the recorded files of a lesson (online play information or the replay-file
// records on the device).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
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
        // The board page the file belongs to, where the record names one (-1: unusable).
        std::optional<std::int64_t> pageId;
    };

    static std::shared_ptr<CoursewareModels> create() { return std::make_shared<CoursewareModels>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Always three lists (empty for no input); pages keep their relative order, each
    // page's original and thumbnail are the file's address, and imgOrder stays unset.
    // Given the board's white-board count, photo pages go instead to the slots their page
    // numbers name past the courseware and the white boards, an empty page where the
    // records have none: a photo page the tablet registered without keeping its record
    // (a lost reply) would otherwise move every later photo onto its neighbour's strokes.
    // Numbers that cannot all be placed (missing, repeated, out of range) keep the order.
    static std::shared_ptr<CoursewareModels> createWithRecordedFiles(
        const std::vector<RecordedFile>& files, std::optional<std::uint64_t> whiteBoardCount = std::nullopt);

    // The play-information items and the replay-file records both answer type() and url(),
    // and pageId() where they have it.
    template <class Item>
    static std::shared_ptr<CoursewareModels> createWithAgoraPlayInfoItemList(
        const std::vector<std::shared_ptr<Item>>& list, std::optional<std::uint64_t> whiteBoardCount = std::nullopt) {
        return createWithRecordedFiles(recordedFilesOf(list), whiteBoardCount);
    }
    template <class Item>
    static std::shared_ptr<CoursewareModels> createWithPlaybackFileModelList(
        const std::vector<std::shared_ptr<Item>>& list, std::optional<std::uint64_t> whiteBoardCount = std::nullopt) {
        return createWithRecordedFiles(recordedFilesOf(list), whiteBoardCount);
    }

    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, teacher, setTeacher);
    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, assistant, setAssistant);
    KVR_PROPERTY(std::shared_ptr<CoursewareModel>, pictures, setPictures);

private:
    static std::string textOf(const std::string& text) { return text; }
    static std::string textOf(const std::optional<std::string>& text) { return text.value_or(""); }
    template <class Number>
    static std::int64_t pageOf(Number page) {
        if constexpr (std::is_signed_v<Number>)
            return page < 0 ? -1 : static_cast<std::int64_t>(page);
        else
            return page > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(page);
    }
    template <class Item>
    static std::vector<RecordedFile> recordedFilesOf(const std::vector<std::shared_ptr<Item>>& list) {
        std::vector<RecordedFile> files;
        for (auto& item : list) {
            if (!item) continue;
            RecordedFile file{static_cast<std::int64_t>(item->type()), textOf(item->url()), std::nullopt};
            if constexpr (requires { item->pageId(); }) file.pageId = pageOf(item->pageId());
            files.push_back(std::move(file));
        }
        return files;
    }
};

}  // namespace kvr
