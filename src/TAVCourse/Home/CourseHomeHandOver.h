#pragma once
// What both course home pages share when they hand over to other screens: the section
// headers, the booking refusal, the classroom's lesson and the routes they open.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class ViewController;
}

namespace kvr {

class AdBannersDataModel;
class CourseTAVModel;
class SketchTAVModel;

namespace CourseHomeHandOver {

// "最近的课" for section 0, else "全部课程", in the device's look.
std::shared_ptr<ui::View> sectionHeader(long section, ui::Float tableWidth, const ui::Color& background, bool pad);
// True (after the toast) when the account has already booked.
bool refuseBookingWhenBooked(bool booked);
// The banner's link when it is a web address, else "" (the tap is then ignored).
std::string bannerLink(const AdBannersDataModel& item);
// A package row that opens its detail (trial or formal).
bool opensDetail(const SketchTAVModel& sketch);
// Routes to the screens of other parts of the app; each fails softly until its screen is
// registered.
void openCalendar(const std::shared_ptr<ui::ViewController>& from);
void openBooking(const std::shared_ptr<ui::ViewController>& from);
void openSketchDetail(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SketchTAVModel>& sketch);
void openLectureNotes(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<CourseTAVModel>& lesson,
                      bool pad);
// The classroom of the lesson for the device's kind: pushed on a phone, presented on a
// tablet (with the assistant's visibility).
void openClassroom(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<CourseTAVModel>& lesson,
                   bool assistantOnline);

}  // namespace CourseHomeHandOver

}  // namespace kvr
