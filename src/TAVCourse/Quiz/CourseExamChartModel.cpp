/*
 * Turns a count and its total into a whole percentage: 2 of 3 gives 67.
 */
#include "TAVCourse/Quiz/CourseExamChartModel.h"

#include <cmath>

namespace kvr {

std::uint64_t CourseExamChartModel::getPercent() const {
    if (total_ == 0) return 0;
    return std::uint64_t(std::llround(100.0 * double(number_) / double(total_)));
}

}  // namespace kvr
