#include "TAVCourse/Home/CourseHomeHandOver.h"

#include "Base/Routing/BaseRoute.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr::CourseHomeHandOver {

using CourseHomeCellStyle::hex;

std::shared_ptr<ui::View> sectionHeader(long section, ui::Float tableWidth, const ui::Color& background, bool pad) {
    const ui::Float height = pad ? 50 : 45;
    auto container = ui::View::create(ui::Rect(0, 0, tableWidth, height));
    container->setBackgroundColor(background);
    auto title = ui::Button::create(pad ? ui::Rect(30, 15, 65, 30) : ui::Rect(19, (45 - 30) / 2.0, 105, 30));
    title->setTitleForState(section == 0 ? "最近的课" : "全部课程", ui::ControlStateNormal);
    title->setTitleColorForState(hex(pad ? "999999" : "666666"), ui::ControlStateNormal);
    title->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 15 : 14));
    title->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    if (pad) {
        auto rule = ui::View::create(ui::Rect(105, 30, std::max<ui::Float>(0, tableWidth - 105 - 30), 1));
        rule->setBackgroundColor(hex("dddddd"));
        container->addSubview(rule);
    } else {
        auto bar = ui::View::create(ui::Rect(10, (45 - 12) / 2.0, 3, 12));
        bar->setBackgroundColor(hex("f08300"));
        container->addSubview(bar);
    }
    container->addSubview(title);
    return container;
}

bool refuseBookingWhenBooked(bool booked) {
    if (booked) BaseHelper::showProgressHudWithText("你已预约，正在排课");
    return booked;
}

std::string bannerLink(const AdBannersDataModel& item) {
    return UserInfoHelper::openableLink(item.routeURL(), false).value_or("");
}

bool opensDetail(const SketchTAVModel& sketch) { return sketch.sketchType() != 0; }

void openCalendar(const std::shared_ptr<ui::ViewController>& from) {
    RouteHelper::navigationToVCWithSelfTargetName(from, "CourseCalendarListViewController");
}

void openBooking(const std::shared_ptr<ui::ViewController>& from) {
    RouteHelper::navigationToVCWithSelfTargetName(from, "ReserveCourseViewController");
}

void openSketchDetail(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SketchTAVModel>& sketch) {
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        from, "SketchDetailViewController", [sketch](RouteParameters& parameters) {
            parameters["sketchId"] = sketch->sketchId().value_or("");
            parameters["sketchModel"] = sketch;
        });
}

void openLectureNotes(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<CourseTAVModel>& lesson,
                      bool pad) {
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        from, "LectureNotesHelper",
        pad ? std::string("requestLectureNotesDataForPad") : std::string("requestLectureNotesDataForPhone"),
        [lesson](RouteParameters& parameters) { parameters["model"] = lesson; });
}

void openClassroom(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<CourseTAVModel>& lesson,
                   bool assistantOnline) {
    // The device decides, not the page asking: the app shows one course home everywhere.
    const bool pad = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    const bool hasComment = lesson->evaluateStatus() != 0;
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        from, pad ? "CourseViewController" : "CourseViewController_iPhone",
        [lesson, hasComment, pad, assistantOnline](RouteParameters& parameters) {
            parameters["model"] = lesson;
            parameters["hasComment"] = hasComment;
            if (pad) {
                parameters["navigationType"] = std::uint64_t{RouteNavigationPresent};
                parameters["assistantOnline"] = assistantOnline;
            }
        });
}

}  // namespace kvr::CourseHomeHandOver
