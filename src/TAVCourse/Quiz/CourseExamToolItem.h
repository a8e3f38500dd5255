#pragma once
// One row of the teacher's quiz type picker.

#include <cstdint>
#include <string>

namespace kvr {

struct CourseExamToolItem {
    std::string name;
    std::uint64_t type = 0;
};

}  // namespace kvr
