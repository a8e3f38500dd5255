/*
 * Maps a quiz type to its option keys and turns answer indexes into text through that one mapping.
 * JSON answers are parsed first and then take the same path.
 */
#include "TAVCourse/Quiz/CourseExamConfig.h"

#include "BaseDatas/Model/ReplyExamModel.h"
#include "Platform/Foundation/Device.h"

namespace kvr {

std::optional<std::vector<std::string>> CourseExamConfig::getKeys(std::uint64_t type) {
    switch (type) {
        case kSingleChoice:
        case kMultipleChoice:
            return std::vector<std::string>{"A", "B", "C", "D"};
        case kSurvey:
            return std::vector<std::string>{"是", "否"};
        default:
            return std::nullopt;
    }
}

std::string CourseExamConfig::getAnswerAndType(const std::optional<Indexes>& answer, std::uint64_t type) {
    std::string text;
    if (!answer) return text;
    // An unknown type yields an empty key list, so every index is skipped and the text stays
    // empty.
    const auto keys = getKeys(type).value_or(std::vector<std::string>{});
    for (std::uint64_t index : *answer)
        if (index < keys.size()) text += keys[index];
    return text;
}

std::string CourseExamConfig::getAnswerAndTypeFromJson(const std::optional<std::string>& answerJson,
                                                       std::uint64_t type) {
    return getAnswerAndType(ReplyExamModel::answerFromJsonText(answerJson), type);
}

bool CourseExamConfig::usesPadSizes() { return pf::Device::bundleName() == "KVRHD"; }

}  // namespace kvr
