#pragma once
// The fixed comments a teacher's star rating of a student shows, by item and stars.

#include <cstdint>
#include <string>

namespace kvr {

class AppraiseStandardsHelper {
public:
    // Item 0 class performance, 1 mastery, 2 application; stars 1..5. "" otherwise.
    static std::string commentByItemStars(std::uint64_t item, std::uint64_t stars);
    static std::string commentForPerformance_StudentByStars(std::uint64_t stars);
    static std::string commentForMastery_StudentByStars(std::uint64_t stars);
    static std::string commentForKnowledgeApply_StudentByStars(std::uint64_t stars);
};

}  // namespace kvr
