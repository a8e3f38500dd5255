#pragma once
// Where the lesson's board commands and chat lines are handed for recording (the
// teacher's tablet attaches its recorder). The session decides when to hand over.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class LessonRecorder {
public:
    // Kinds of board command.
    static constexpr std::int64_t kStroke = 1;
    static constexpr std::int64_t kClean = 2;
    static constexpr std::int64_t kSelect = 3;
    static constexpr std::int64_t kScroll = 5;
    static constexpr std::int64_t kPhoto = 351;

    virtual ~LessonRecorder() = default;
    virtual void recordDoodleWithDoodleDicPageIdCmdType(const nlohmann::json& envelope, std::int64_t pageId,
                                                        std::int64_t kind) = 0;
    virtual void recordIMWithMessageDic(const nlohmann::json& chat) = 0;
    // A clear added to a page's existing board file.
    virtual void recordCleanCommandOnExistDoodleFileWithDataDicPageId(const nlohmann::json& envelope,
                                                                      std::int64_t pageId) = 0;
    // Ends the recording; harmless when nothing records.
    virtual void stopRecord() {}
};

}  // namespace kvr
