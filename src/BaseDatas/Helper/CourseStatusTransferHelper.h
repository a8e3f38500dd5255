#pragma once
// Display state of a one-to-many course from the server's course, sale and order
// status codes, with the mask picture some states show.

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace kvr {

struct CourseStatusTransferHelper {
    using ImageSlot = std::shared_ptr<ui::Image>*;

    static std::string CourseOTMStatusDescSaleStatus(std::int64_t courseStatus, std::int64_t saleStatus);
    // Course type 1 single-course rules, 2 multi-course rules, anything else 0. A given
    // slot receives the mask picture of the code, when the code has one.
    static std::int64_t CourseTypeCourseStatusSaleStatusOrderStatusImage(std::int64_t courseType,
                                                                         std::int64_t courseStatus,
                                                                         std::int64_t saleStatus,
                                                                         std::int64_t orderStatus, ImageSlot image);
    static std::int64_t SingleCourseStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                     std::int64_t saleStatus,
                                                                     std::int64_t orderStatus, ImageSlot image);
    static std::int64_t MultiCourseStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                    std::int64_t saleStatus,
                                                                    std::int64_t orderStatus, ImageSlot image);
    // The order status and the slot are not read.
    static std::int64_t TeacherCourseListStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                          std::int64_t saleStatus,
                                                                          std::int64_t orderStatus,
                                                                          ImageSlot image);
};

}  // namespace kvr
