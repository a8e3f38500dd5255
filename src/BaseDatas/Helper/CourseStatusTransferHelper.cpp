#include "BaseDatas/Helper/CourseStatusTransferHelper.h"

#include <cstdio>

#include "Base/Helper/BaseHelper.h"

namespace kvr {

namespace {

void putMask(CourseStatusTransferHelper::ImageSlot image, const char* name) {
    if (image) *image = BaseHelper::themeImageWithImageName(name);
}

}  // namespace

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
    std::int64_t code = 0;
    if (orderStatus == 1) {
        code = 10;
    } else if (orderStatus == 0) {
        switch (saleStatus) {
            case 0:
                if (courseStatus == 2 || courseStatus == 4)
                    code = 2;
                else if (courseStatus == 3)
                    code = 3;
                else {
                    if (courseStatus == 1) std::puts("课程未发布怎么会是销售中？？？");
                    code = 1;
                }
                break;
            case 2: code = 8; break;
            case 3: code = 5; break;
            case 4:
                if (courseStatus == 3)
                    code = 3;
                else if (courseStatus == 2)
                    code = 4;
                else {
                    if (courseStatus == 1) std::puts("这就有问题了，课程未发布为什么会正在等待销售呢");
                    code = 1;
                }
                break;
            case 5: code = 6; break;
            default: code = 1; break;  // 1, and anything above 5
        }
    }
    if (code == 5)
        putMask(image, "courseFullMask");
    else if (code == 6)
        putMask(image, "courseStopSoldMask");
    else if (code == 10)
        putMask(image, "courseApplyMask");
    return code;
}

std::int64_t CourseStatusTransferHelper::MultiCourseStatusSaleStatusOrderStatusImage(std::int64_t courseStatus,
                                                                                     std::int64_t saleStatus,
                                                                                     std::int64_t orderStatus,
                                                                                     ImageSlot image) {
    std::int64_t code = 0;
    if (orderStatus == 1) {
        code = 10;
    } else if (orderStatus == 0) {
        switch (saleStatus) {
            case 0: code = courseStatus == 4 ? 2 : 1; break;
            case 2: code = 8; break;
            case 3: code = 5; break;
            case 5: code = 6; break;
            default: code = 1; break;
        }
    }
    if (code == 5)
        putMask(image, "courseFullMask");
    else if (code == 6 || code == 8)
        putMask(image, "courseStopSoldMask");
    else if (code == 10)
        putMask(image, "courseApplyMask");
    return code;
}

std::int64_t CourseStatusTransferHelper::TeacherCourseListStatusSaleStatusOrderStatusImage(
    std::int64_t courseStatus, std::int64_t saleStatus, std::int64_t orderStatus, ImageSlot image) {
    (void)orderStatus, (void)image;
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
