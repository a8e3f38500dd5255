#pragma once
// How a stored rate of the teacher is shown read-only (phone and tablet): 1 good, 2 average,
// 3 poor; any other value has no look.

#include <cstdint>
#include <optional>

#include "Platform/UI/Color.h"

namespace kvr {

struct AppraisalRateLook {
    const char* title;
    ui::Color color;
    const char* image;
};

inline std::optional<AppraisalRateLook> appraisalRateLook(std::int64_t exp) {
    switch (exp) {
        case 1: return AppraisalRateLook{"好评", ui::Color::rgb255(228, 126, 17), "student_good_comment_selected"};
        case 2: return AppraisalRateLook{"中评", ui::Color::rgb255(217, 170, 25), "student_normal_comment_selected"};
        case 3: return AppraisalRateLook{"差评", ui::Color::rgb255(124, 149, 161), "student_bad_comment_selected"};
        default: return std::nullopt;
    }
}

}  // namespace kvr
