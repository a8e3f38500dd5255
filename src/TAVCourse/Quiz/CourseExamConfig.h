#pragma once
// The one place that knows a quiz type's option keys and writes answers with them.
// Types: 1 single choice, 2 multiple choice, 4 yes/no survey; there is no type 3.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class CourseExamConfig {
public:
    using Indexes = std::vector<std::uint64_t>;

    static constexpr std::uint64_t kSingleChoice = 1;
    static constexpr std::uint64_t kMultipleChoice = 2;
    static constexpr std::uint64_t kSurvey = 4;

    CourseExamConfig() = delete;

    // The keys in index order; none for any other type.
    static std::optional<std::vector<std::string>> getKeys(std::uint64_t type);
    // The keys of the indexes in list order, joined without separator ("AC"); indexes
    // without a key are skipped; "" for no list.
    static std::string getAnswerAndType(const std::optional<Indexes>& answer, std::uint64_t type);
    // The same for an answer kept as JSON text, as the quiz models keep it.
    static std::string getAnswerAndTypeFromJson(const std::optional<std::string>& answerJson, std::uint64_t type);

    // The quiz views take their pad sizes only under the tablet bundle name "KVRHD".
    static bool usesPadSizes();
};

}  // namespace kvr
