/*
 * Turns numeric course, sale and order statuses into one display code, and puts a mask picture in
 * the caller's slot for some codes. The single and multi rules share two steps: orderCode lets the
 * order status decide first and asks the sale rule only when no order is placed, then withMask
 * picks the picture from the resulting code. The teacher list rule and the text description stand
 * apart and touch no picture. Nothing is kept between calls.
 */
#include "BaseDatas/Helper/CourseStatusTransferHelper.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"

namespace kvr {

namespace {

// A null slot is allowed, so a caller that wants just the code can pass none.
void putMask(CourseStatusTransferHelper::ImageSlot image, const char* name) {
    if (image) *image = BaseHelper::themeImageWithImageName(name);
}

// 10 once an order is placed, the sale rule's code while none is, 0 otherwise.
template <class SaleCode>
std::int64_t orderCode(std::int64_t orderStatus, SaleCode saleCode) {
    // The sale rule is a callable, so it runs for order status 0 alone. With order status 1 the
    // answer is 10 even when the course is sold out.
    if (orderStatus == 1) return 10;
    if (orderStatus == 0) return saleCode();
    return 0;
}

// Puts the mask of `code` (sold out, stopped, applied) over the picture; a cancelled
// sale (8) shows as stopped where `cancelledAsStopped`.
std::int64_t withMask(std::int64_t code, CourseStatusTransferHelper::ImageSlot image, bool cancelledAsStopped) {
    // Codes without a mask leave the slot as it was, so a reused slot keeps its earlier picture.
    if (code == 5)
        putMask(image, "courseFullMask");
    else if (code == 6 || (cancelledAsStopped && code == 8))
        putMask(image, "courseStopSoldMask");
    else if (code == 10)
        putMask(image, "courseApplyMask");
    // The mask never changes the code: a cancelled multi course shows the stopped picture but
    // still answers 8.
    return code;
}

}  // namespace

// The course status wins: 1, 2 or 3 answers at once and the sale status is not looked at. Course 2
// with sale 3 reads as published, while course 4 with sale 3 reads as sold out.
std::string CourseStatusTransferHelper::CourseOTMStatusDescSaleStatus(std::int64_t courseStatus,
                                                                      std::int64_t saleStatus) {
    switch (courseStatus) {
        case 1: return "课堂未发布";
        case 2: return "课堂已发布";
        case 3: return "课堂已结束";
        default: break;
    }
    switch (saleStatus) {
        case 2: return "课堂已取消";
        case 3: return "课堂已售罄";
        case 5: return "课堂已停售";
        default: return "课堂状态异常";
    }
}

std::int64_t CourseStatusTransferHelper::CourseTypeCourseStatusSaleStatusOrderStatusImage(
    std::int64_t courseType, std::int64_t courseStatus, std::int64_t saleStatus, std::int64_t orderStatus,
    ImageSlot image) {
    if (courseType == 1) return SingleCourseStatusSaleStatusOrderStatusImage(courseStatus, saleStatus, orderStatus, image);
    if (courseType == 2) return MultiCourseStatusSaleStatusOrderStatusImage(courseStatus, saleStatus, orderStatus, image);
    return 0;
}

std::int64_t CourseStatusTransferHelper::SingleCourseStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                                      std::int64_t saleStatus,
                                                                                      std::int64_t orderStatus,
                                                                                      ImageSlot image) {
    // Sale statuses 0 and 4 depend on the course status too; the others decide alone. For example,
    // order 0, sale 4 and course 2 give 4 with no mask, and order 0, sale 3 gives 5 with the
    // sold-out mask.
    const std::int64_t code = orderCode(orderStatus, [&]() -> std::int64_t {
        switch (saleStatus) {
            case 0:
                if (courseStatus == 2 || courseStatus == 4) return 2;
                if (courseStatus == 3) return 3;
                if (courseStatus == 1) std::puts("课程未发布怎么会是销售中？？？");
                return 1;
            case 2: return 8;
            case 3: return 5;
            case 4:
                if (courseStatus == 3) return 3;
                if (courseStatus == 2) return 4;
                if (courseStatus == 1) std::puts("这就有问题了，课程未发布为什么会正在等待销售呢");
                return 1;
            case 5: return 6;
            default: return 1;  // 1, and anything above 5
        }
    });
    // With false, a cancelled sale (code 8) gets no mask here, unlike in the multi rules.
    return withMask(code, image, false);
}

std::int64_t CourseStatusTransferHelper::MultiCourseStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                                     std::int64_t saleStatus,
                                                                                     std::int64_t orderStatus,
                                                                                     ImageSlot image) {
    const std::int64_t code = orderCode(orderStatus, [&]() -> std::int64_t {
        switch (saleStatus) {
            // Course status matters only here, and only 4 stands out: sale 0 with course 3 gives
            // 1, where the single rules give 3.
            case 0: return courseStatus == 4 ? 2 : 1;
            case 2: return 8;
            case 3: return 5;
            case 5: return 6;
            default: return 1;
        }
    });
    return withMask(code, image, true);
}

std::int64_t CourseStatusTransferHelper::TeacherCourseListStatusSaleStatusOrderStatusImage(
    std::int64_t courseStatus, std::int64_t saleStatus, std::int64_t orderStatus, ImageSlot image) {
    (void)orderStatus, (void)image;
    // Sale status is settled first, so the course status counts only when the sale status is 0.
    // Sale 1 with course 3 gives 7, not 3.
    if (saleStatus == 1) return 7;
    if (saleStatus != 0) return 1;
    switch (courseStatus) {
        case 2:
        case 4: return 1;
        case 3: return 3;
        case 5: return 9;
        default: return 0;  // no code is defined for the other states
    }
}

}  // namespace kvr
